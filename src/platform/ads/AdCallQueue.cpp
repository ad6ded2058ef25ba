#include "ads/AdCallQueue.h"

#include <utility>

namespace platform {

void AdCallQueue::Post(double delay, std::function<void()> call) {
    if (delay <= 0) {
        call();
        return;
    }
    pending_.push_back({now_ + delay, std::move(call)});
}

void AdCallQueue::Poll(double realTime) {
    now_ = realTime;
    // Taken out first: a call may post the next ones.
    std::vector<std::function<void()>> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > now_) return false;
        due.push_back(std::move(p.call));
        return true;
    });
    for (auto& call : due) call();
}

}  // namespace platform
