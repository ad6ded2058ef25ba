#include "services/RewardedAdsController.h"

#include <memory>

#include "ads/RewardedVideoSimulator.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/Toasts.h"
#include "reflect/Reflection.h"
#include "services/Data_Varnok.h"

namespace game {

RewardedAdsController* RewardedAdsController::Instance = nullptr;

void RewardedAdsController::Awake() {
    // Only the first controller lives on; a later scene's copy stays inert and goes with its
    // scene, so controllers do not pile up among the survivors or reload the video.
    if (Instance && Instance != this) return;
    Instance = this;
    Owner().survivesSceneLoad = true;
    if (Owner().Parent())
        platform::Log::Error("RewardedAdsController: only a root object survives a scene load");
    platform::RewardedVideoSimulator::Initialize(appId);
    LoadNextVideo();
}

void RewardedAdsController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RewardedAdsController::LoadNextVideo() {
    platform::RewardedVideoSimulator::Load(rewardedAdID);
}

void RewardedAdsController::ShowRewardedAd() {
    using platform::RewardedVideoSimulator;
    // No reload here: a failed load is retried only after a shown video closes.
    if (!RewardedVideoSimulator::IsLoaded()) {
        platform::Toasts::Show(kNotAvailableToast);
        return;
    }
    // One grant per shown video, even if the network reports the reward twice.
    auto granted = std::make_shared<bool>(false);
    RewardedVideoSimulator::Callbacks callbacks;
    callbacks.onEarned = [granted] {
        if (*granted) return;
        *granted = true;
        Data_Varnok::RewardedAdWatched();
        platform::Toasts::Show(kRewardToast);
    };
    // The callback keeps the ad unit, not the controller, so a late close cannot reach a dead one.
    callbacks.onClosed = [adUnit = rewardedAdID] { RewardedVideoSimulator::Load(adUnit); };
    if (!RewardedVideoSimulator::Show(callbacks)) platform::Toasts::Show(kNotAvailableToast);
}

void RewardedAdsController::Describe(platform::TypeBuilder<RewardedAdsController>& t) {
    t.Field("appId", &RewardedAdsController::appId);
    t.Field("rewardedAdID", &RewardedAdsController::rewardedAdID);
    t.Method<&RewardedAdsController::ShowRewardedAd>("ShowRewardedAd");
}

}  // namespace game
