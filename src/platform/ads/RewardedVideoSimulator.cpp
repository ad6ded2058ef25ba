#include "ads/RewardedVideoSimulator.h"

namespace platform {

void RewardedVideoSimulator::Initialize(const std::string& /*appId*/) {
    initialized_ = true;
}

void RewardedVideoSimulator::Load(const std::string& /*adUnitId*/) {
    if (outcome_ != Outcome::NotReady) loaded_ = true;
}

bool RewardedVideoSimulator::Show(const Callbacks& callbacks) {
    if (!loaded_) return false;
    loaded_ = false;
    ++shown_;
    // Copies: a callback may load the next video or drop the caller's callbacks.
    const Callbacks run = callbacks;
    const bool earned = outcome_ == Outcome::Earned;
    if (earned && run.onEarned) run.onEarned();
    if (run.onClosed) run.onClosed();
    return true;
}

}  // namespace platform
