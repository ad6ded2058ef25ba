#pragma once
#include <memory>
#include <vector>

#include "net/Pinger.h"

namespace platform {

// Pings through the system's unprivileged ICMP echo sockets (datagram sockets, no raw access).
// Only numeric IPv4 addresses are taken, so a name never triggers a lookup inside a frame. Where
// the system forbids these sockets (net.ipv4.ping_group_range leaves out the process's group) the
// probe ends at once as unavailable.
class IcmpPinger final : public Pinger {
  public:
    IcmpPinger() = default;
    ~IcmpPinger() override;
    IcmpPinger(const IcmpPinger&) = delete;
    IcmpPinger& operator=(const IcmpPinger&) = delete;

    std::shared_ptr<PingProbe> Send(const std::string& ip) override;
    void Poll(double realTime) override;

    // Whether this process may open an ICMP echo socket at all.
    static bool Available();

  private:
    struct Pending {
        std::shared_ptr<PingProbe> probe;
        int socket = -1;
        double sentAt = 0;  // steady clock, seconds
        unsigned short sequence = 0;
    };
    std::vector<Pending> pending_;
    unsigned short nextSequence_ = 1;
};

}  // namespace platform
