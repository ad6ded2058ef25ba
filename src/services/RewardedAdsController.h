#pragma once
#include "ads/SecondVideoNetwork.h"
#include "core/Component.h"
#include "progress/GameTexts.h"

namespace platform {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The one entry point for showing a rewarded video. The caller writes Data_Varnok::Of(engine).AdType first;
// an earned video pays the kind that was set when it was shown, exactly once. Devices of the second
// network are served by it; all others by the primary network (AdsManager_Varnok).
class RewardedAdsController : public platform::Component {
  public:
    static constexpr bool kSurvivesSceneLoads = true;
    // The live one in `engine`'s world; nullptr when there is none.
    static RewardedAdsController* Instance(const platform::Engine& engine);

    // Shows a video, or tells the player none is ready. Never grants without a video. Starts no
    // reload: the ads manager keeps the primary video loaded.
    void ShowRewardedAd();
    void SecondNetworkRewarded();
    void HandleShowResult(platform::SecondVideoNetwork::ShowResult result);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(platform::TypeBuilder<RewardedAdsController>& t);

    static constexpr std::string_view kRewardToast = texts::kRewardToast;
    static constexpr const char* kNotAvailableToast = "Video ad not available at this time";
    static constexpr const char* kSecondNetworkPlacement = "rewardedVideo";

  private:
    void HandleShowResult(platform::SecondVideoNetwork::ShowResult result, int kind);
};

}  // namespace game
