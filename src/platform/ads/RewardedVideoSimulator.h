#pragma once
#include <memory>
#include <string>

#include "ads/AdCallQueue.h"
#include "ads/AdOutcome.h"
#include "ads/RewardedVideoNetwork.h"

namespace platform {

// A local stand-in for the primary rewarded-video network. A test or the runner decides what the
// next videos do (the outcome), how long a load and a viewing take (real seconds; 0 answers at
// once) and until when the network is offline; the game sees only the network's calls and
// callbacks.
class RewardedVideoSimulator final : public RewardedVideoNetwork {
  public:
    using Outcome = AdOutcome;

    RewardedVideoSimulator();

    void SetOutcome(Outcome outcome);
    Outcome outcome() const { return state_->outcome; }
    void SetLoadSeconds(double seconds) { state_->loadSeconds = seconds; }
    void SetWatchSeconds(double seconds) { state_->watchSeconds = seconds; }
    // Loads fail until this real time (OfflineThenOnline sets it kOfflineSeconds from now).
    void SetOfflineUntil(double realTime) { state_->offlineUntil = realTime; }
    static constexpr double kOfflineSeconds = 10;

    int shownCount() const { return state_->shown; }
    int loadAttempts() const { return state_->loads; }
    const std::string& appId() const { return state_->appId; }
    const AdRequest& lastRequest() const { return state_->lastRequest; }

    void Initialize(const std::string& appId) override;
    bool initialized() const override { return state_->initialized; }
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void Poll(double realTime) override { state_->queue.Poll(realTime); }

    // Shared with the ads it made, so an ad kept past its network answers nothing instead of
    // reaching a dead one.
    struct State {
        Outcome outcome = Outcome::Earned;
        double loadSeconds = 0, watchSeconds = 0, offlineUntil = -1;
        bool initialized = false;
        int shown = 0, loads = 0;
        std::string appId;
        AdRequest lastRequest;
        AdCallQueue queue;
    };

  private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
