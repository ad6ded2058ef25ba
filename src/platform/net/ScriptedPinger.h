#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/Pinger.h"

namespace platform {

// A ping layer for tests: each address answers as scripted (after a delay of real time, reporting
// a round trip) or never. Unscripted addresses never answer.
class ScriptedPinger final : public Pinger {
  public:
    void Answer(const std::string& ip, double afterSeconds, int reportedMs) {
        replies_[ip] = {afterSeconds, reportedMs};
    }
    int sentCount() const { return sent_; }

    std::shared_ptr<PingProbe> Send(const std::string& ip) override;
    void Poll(double realTime) override;

  private:
    struct Reply {
        double afterSeconds;
        int reportedMs;
    };
    struct Pending {
        std::shared_ptr<PingProbe> probe;
        double dueAt;
        int reportedMs;
    };
    std::map<std::string, Reply> replies_;
    std::vector<Pending> pending_;
    double now_ = 0;
    int sent_ = 0;
};

}  // namespace platform
