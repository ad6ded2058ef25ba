#pragma once
#include <functional>
#include <vector>

namespace platform {

// The ad simulators' clock and pending callbacks. A call with no delay runs at once; a delayed one
// runs in the first Poll at or after its time, in the order posted.
class AdCallQueue {
  public:
    void Post(double delay, std::function<void()> call);
    void Poll(double realTime);
    double now() const { return now_; }

  private:
    struct Pending {
        double due;
        std::function<void()> call;
    };
    double now_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace platform
