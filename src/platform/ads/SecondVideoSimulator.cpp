/*
 * Answers each show of a second video network from the outcome set beforehand. Show asks IsReady
 * first, then picks the result and leaves it in the queue until Poll reaches the end of the watch
 * time.
 */
#include "ads/SecondVideoSimulator.h"

#include <utility>

namespace platform {

void SecondVideoSimulator::SetOutcome(AdOutcome outcome) {
    outcome_ = outcome;
    if (outcome == AdOutcome::OfflineThenOnline) offlineUntil_ = queue_.now() + kOfflineSeconds;
}

void SecondVideoSimulator::Initialize(const std::string& gameId) {
    initialized_ = true;
    gameId_ = gameId;
}

bool SecondVideoSimulator::IsReady(const std::string& placement) const {
    return initialized_ && !placement.empty() && outcome_ != AdOutcome::NotReady &&
           queue_.now() >= offlineUntil_;
}

void SecondVideoSimulator::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    // A show that is not ready is answered inside this call and not counted, while the Failed
    // outcome counts as shown and is answered after the watch time.
    if (!IsReady(placement)) {
        if (onResult) onResult(ShowResult::Failed);
        return;
    }
    ++shown_;
    const ShowResult result = outcome_ == AdOutcome::ClosedEarly ? ShowResult::Skipped
                              : outcome_ == AdOutcome::Failed    ? ShowResult::Failed
                                                                 : ShowResult::Finished;
    queue_.Post(watchSeconds_, [onResult = std::move(onResult), result] {
        if (onResult) onResult(result);
    });
}

}  // namespace platform
