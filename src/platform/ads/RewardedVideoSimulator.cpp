/*
 * Turns a chosen outcome into the callbacks of a video network. The simulator and its ads share
 * one State: an ad holds it weakly, reads the outcome and times from it and posts its answers to
 * the State's queue. What the answer will be is settled when Load or Show is called, and Poll
 * delivers it once its delay is over.
 */
#include "ads/RewardedVideoSimulator.h"

namespace platform {

namespace {

class SimulatedAd final : public RewardedAd {
  public:
    explicit SimulatedAd(std::weak_ptr<RewardedVideoSimulator::State> network)
        : network_(std::move(network)), self_(std::make_shared<Self>()) {}

    void Load(const AdRequest& request) override {
        auto net = network_.lock();
        if (!net) return;
        ++net->loads;
        net->lastRequest = request;
        // Read now and not when the answer comes: with offlineUntil at 15, a load at 14 fails even
        // if its answer is due at 16.
        const bool offline = net->queue.now() < net->offlineUntil;
        const bool fills = net->initialized && !offline && net->outcome != AdOutcome::NotReady;
        std::weak_ptr<Self> self = self_;
        net->queue.Post(net->loadSeconds, [this, self, fills, offline] {
            // The call holds a raw this, so the weak pointer has to tell first whether the ad
            // still lives; self_ dies with the ad.
            if (self.expired()) return;
            if (fills) {
                self_->loaded = true;
                if (callbacks.onLoaded) callbacks.onLoaded();
            } else if (callbacks.onFailedToLoad) {
                callbacks.onFailedToLoad(offline ? "network unreachable" : "no fill");
            }
        });
    }

    bool IsLoaded() const override { return self_->loaded && !self_->shown; }

    void Show() override {
        auto net = network_.lock();
        if (!net || !IsLoaded()) {
            if (callbacks.onFailedToShow) callbacks.onFailedToShow("no video loaded");
            return;
        }
        // Set before the callbacks run, so IsLoaded is already false inside them. A video that
        // fails to play is used up and counted too.
        self_->shown = true;
        ++net->shown;
        // Copies: a closed callback may replace this ad (and so destroy it) while the rest run.
        const Callbacks run = callbacks;
        const AdOutcome outcome = net->outcome;
        if (outcome == AdOutcome::Failed) {
            if (run.onFailedToShow) run.onFailedToShow("video failed to play");
            return;
        }
        if (run.onOpening) run.onOpening();
        net->queue.Post(net->watchSeconds, [run, outcome] {
            if (outcome != AdOutcome::ClosedEarly && run.onEarned) run.onEarned();
            if (run.onClosed) run.onClosed();
        });
    }

  private:
    struct Self {
        bool loaded = false, shown = false;
    };
    std::weak_ptr<RewardedVideoSimulator::State> network_;
    std::shared_ptr<Self> self_;
};

}  // namespace

RewardedVideoSimulator::RewardedVideoSimulator() : state_(std::make_shared<State>()) {}

void RewardedVideoSimulator::SetOutcome(Outcome outcome) {
    state_->outcome = outcome;
    if (outcome == Outcome::OfflineThenOnline) state_->offlineUntil = state_->queue.now() + kOfflineSeconds;
}

void RewardedVideoSimulator::Initialize(const std::string& appId) {
    state_->initialized = true;
    state_->appId = appId;
}

std::unique_ptr<RewardedAd> RewardedVideoSimulator::CreateRewardedAd(const std::string& /*adUnitId*/) {
    return std::make_unique<SimulatedAd>(state_);
}

}  // namespace platform
