#pragma once
#include <string>

#include "ads/RewardedVideoNetwork.h"

namespace platform {

// A local stand-in for a rewarded-video network. A test or the runner decides what the next video
// does; the game sees only the network's calls and callbacks.
class RewardedVideoSimulator final : public RewardedVideoNetwork {
  public:
    enum class Outcome { Earned, ClosedEarly, NotReady };

    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    Outcome outcome() const { return outcome_; }
    int shownCount() const { return shown_; }

    void Initialize(const std::string& appId) override;
    bool initialized() const override { return initialized_; }
    // Loads a video for the ad unit; it loads unless the outcome is NotReady.
    void Load(const std::string& adUnitId) override;
    bool IsLoaded() const override { return loaded_; }
    // The earned callback (when earned), then the closed one. One-shot: the video must be loaded
    // again afterwards.
    bool Show(const Callbacks& callbacks) override;

  private:
    Outcome outcome_ = Outcome::Earned;
    bool initialized_ = false;
    bool loaded_ = false;
    int shown_ = 0;
};

}  // namespace platform
