#pragma once
#include <string>

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// The one entry point for showing a rewarded video. The caller writes Data_Varnok::AdType first;
// an earned video pays the kind that was set when it was shown, exactly once.
class RewardedAdsController : public platform::Component {
  public:
    static constexpr bool kSurvivesSceneLoads = true;
    static RewardedAdsController* Instance;

    // Network identifiers, authored (empty by default; none is built in).
    std::string appId;
    std::string rewardedAdID;

    // Shows the loaded video, or tells the player none is ready. Never grants without a video.
    void ShowRewardedAd();

    void Awake() override;
    void OnDestroy() override;

    static void Describe(platform::TypeBuilder<RewardedAdsController>& t);

    static constexpr const char* kRewardToast = "  获得奖励   ";
    static constexpr const char* kNotAvailableToast = "Video ad not available at this time";

  private:
    void LoadNextVideo();
};

}  // namespace game
