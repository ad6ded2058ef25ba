/*
 * Sends one ICMP echo per probe on a socket of its own and collects the reply without blocking.
 * Send opens the socket, sends the request and queues it in pending_; Poll then reads each queued
 * socket and fills the shared probe once the matching reply arrives. A probe that fails in Send
 * comes back already done and is not queued. An entry in pending_ owns its socket, so whichever
 * path drops the entry must close it.
 */
#include "net/IcmpPinger.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int OpenEchoSocket() {
    // Non-blocking, so the recv in Poll returns at once when no reply is waiting instead of
    // stalling the frame.
    return socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
}

std::string Unavailable(int err) {
    if (err == EACCES || err == EPERM)
        return "ping unavailable: the system does not allow ICMP echo sockets for this process "
               "(net.ipv4.ping_group_range)";
    return std::string("ping unavailable: ") + std::strerror(err);
}

}  // namespace

IcmpPinger::~IcmpPinger() {
    for (auto& p : pending_) close(p.socket);
}

bool IcmpPinger::Available() {
    const int s = OpenEchoSocket();
    if (s < 0) return false;
    close(s);
    return true;
}

std::shared_ptr<PingProbe> IcmpPinger::Send(const std::string& ip) {
    auto probe = std::make_shared<PingProbe>();
    probe->ip = ip;
    auto finish = [&](std::string error, bool unavailable) {
        probe->error = std::move(error);
        probe->unavailable = unavailable;
        probe->isDone = true;
        return probe;
    };
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // inet_pton takes only the full dotted form, so host names and short forms such as 10.1 end
    // here before a socket is opened.
    if (inet_pton(AF_INET, ip.c_str(), &to.sin_addr) != 1) return finish("not a numeric IPv4 address", false);
    const int s = OpenEchoSocket();
    if (s < 0) return finish(Unavailable(errno), true);

    icmphdr echo{};
    echo.type = ICMP_ECHO;
    // The kernel sets the identifier and the checksum of an echo socket's requests.
    const unsigned short sequence = nextSequence_++;
    echo.un.echo.sequence = htons(sequence);
    const double sentAt = SteadySeconds();
    if (sendto(s, &echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        close(s);
        return finish(std::string("ping not sent: ") + std::strerror(err), false);
    }
    pending_.push_back({probe, s, sentAt, sequence});
    return probe;
}

void IcmpPinger::Poll(double /*realTime*/) {
    // Round trips are timed on the steady clock: a reply's delay is real, whatever the frame time.
    std::erase_if(pending_, [](Pending& p) {
        if (p.probe.use_count() == 1) {  // nobody waits for it any more
            close(p.socket);
            return true;
        }
        unsigned char buffer[256];
        for (;;) {
            const ssize_t n = recv(p.socket, buffer, sizeof buffer, 0);
            if (n < 0) return false;  // nothing yet (or a transient error): keep waiting
            if (n < static_cast<ssize_t>(sizeof(icmphdr))) continue;
            icmphdr reply{};
            std::memcpy(&reply, buffer, sizeof reply);
            // Other ICMP messages and echoes with another sequence number are skipped, and the
            // loop reads on until the socket is empty.
            if (reply.type != ICMP_ECHOREPLY || ntohs(reply.un.echo.sequence) != p.sequence) continue;
            // The cast drops the fraction: 12.7 ms is reported as 12.
            p.probe->time = static_cast<int>((SteadySeconds() - p.sentAt) * 1000.0);
            p.probe->isDone = true;
            close(p.socket);
            return true;
        }
    });
}

}  // namespace platform
