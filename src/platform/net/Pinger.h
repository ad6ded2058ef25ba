#pragma once
#include <memory>
#include <string>

namespace platform {

// One echo request. `isDone` turns true in a Poll when the reply came (with its round trip in
// `time`, milliseconds) or when the ping cannot be sent at all (`time` stays -1, `error` says why).
// A request that is never answered simply stays not done: the caller decides how long to wait.
struct PingProbe {
    std::string ip;
    bool isDone = false;
    int time = -1;
    bool unavailable = false;
    std::string error;
};

// Sends pings to numeric addresses. The engine holds one and polls it at the start of each frame.
class Pinger {
  public:
    virtual ~Pinger() = default;
    virtual std::shared_ptr<PingProbe> Send(const std::string& ip) = 0;
    virtual void Poll(double realTime) = 0;
};

}  // namespace platform
