#include "services/RewardedAdsController.h"

#include <memory>

#include "ads/RewardedVideoNetwork.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/Toasts.h"
#include "reflect/Reflection.h"
#include "services/Data_Varnok.h"

namespace game {

RewardedAdsController* RewardedAdsController::Instance = nullptr;

void RewardedAdsController::Awake() {
    // Only the first controller wakes (the engine keeps one survivor per type), so controllers do
    // not pile up among the survivors or reload the video.
    Instance = this;
    platform::Engine::Current().ads().Initialize(appId);
    LoadNextVideo();
}

void RewardedAdsController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RewardedAdsController::LoadNextVideo() {
    platform::Engine::Current().ads().Load(rewardedAdID);
}

void RewardedAdsController::ShowRewardedAd() {
    using platform::Engine;
    // No reload here: a failed load is retried only after a shown video closes.
    if (!Engine::Current().ads().IsLoaded()) {
        platform::Engine::Current().toasts().Show(kNotAvailableToast);
        return;
    }
    // One grant per shown video, even if the network reports the reward twice.
    auto granted = std::make_shared<bool>(false);
    platform::RewardedVideoNetwork::Callbacks callbacks;
    // The kind is taken now: a second tap while this video plays must not change what it pays.
    callbacks.onEarned = [granted, kind = Data_Varnok::AdType] {
        if (*granted) return;
        *granted = true;
        Data_Varnok::RewardedAdWatched(kind);
        platform::Engine::Current().toasts().Show(kRewardToast);
    };
    // The callback keeps the ad unit, not the controller, so a late close cannot reach a dead one.
    callbacks.onClosed = [adUnit = rewardedAdID] { Engine::Current().ads().Load(adUnit); };
    if (!Engine::Current().ads().Show(callbacks))
        platform::Engine::Current().toasts().Show(kNotAvailableToast);
}

void RewardedAdsController::Describe(platform::TypeBuilder<RewardedAdsController>& t) {
    t.Field("appId", &RewardedAdsController::appId);
    t.Field("rewardedAdID", &RewardedAdsController::rewardedAdID);
    t.Method<&RewardedAdsController::ShowRewardedAd>("ShowRewardedAd");
}

}  // namespace game
