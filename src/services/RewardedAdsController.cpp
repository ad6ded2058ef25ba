#include "services/RewardedAdsController.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/Toasts.h"
#include "reflect/Reflection.h"
#include "services/AdsIds_Varnok.h"
#include "services/AdsManager_Varnok.h"
#include "services/Data_Varnok.h"

namespace game {

RewardedAdsController* RewardedAdsController::Instance(const platform::Engine& engine) {
    return engine.published().Get<RewardedAdsController>();
}

void RewardedAdsController::Awake() {
    // Only the first controller wakes (the engine keeps one survivor per type).
    engine().published().Publish(*this, true);
    // A controller on its own (a scene or a test without the ad services prefab) brings the ads
    // manager with it, so there is always a video loading behind it.
    if (!AdsManager_Varnok::instance(engine())) Owner().AddComponent<AdsManager_Varnok>();
}

void RewardedAdsController::OnDestroy() {
    engine().published().Withdraw(*this);
}

void RewardedAdsController::ShowRewardedAd() {
    if (AdsIds_Varnok::isHuaweiDevice(engine())) {
        SecondNetworkRewarded();
        return;
    }
    if (AdsManager_Varnok::RewardedLoaded(engine())) {
        AdsManager_Varnok::ShowRewardedPrimary(engine());
        return;
    }
    engine().toasts().Show(kNotAvailableToast);
}

void RewardedAdsController::SecondNetworkRewarded() {
    platform::SecondVideoNetwork& network = engine().secondAds();
    if (!network.IsReady(kSecondNetworkPlacement)) {
        engine().toasts().Show(kNotAvailableToast);
        return;
    }
    // The kind of this show, and no pointer to the controller: the result may come after a scene
    // load, and it pays what the player asked for.
    network.Show(kSecondNetworkPlacement, [&engine = engine(), kind = Data_Varnok::Of(engine()).AdType](
                                              platform::SecondVideoNetwork::ShowResult r) {
        if (RewardedAdsController* live = Instance(engine)) live->HandleShowResult(r, kind);
    });
}

void RewardedAdsController::HandleShowResult(platform::SecondVideoNetwork::ShowResult result) {
    HandleShowResult(result, Data_Varnok::Of(engine()).AdType);
}

void RewardedAdsController::HandleShowResult(platform::SecondVideoNetwork::ShowResult result, int kind) {
    using Result = platform::SecondVideoNetwork::ShowResult;
    switch (result) {
        case Result::Failed:
            platform::Log::Error("The ad failed to be shown.");
            break;
        case Result::Skipped:
            platform::Log::Info("The ad was skipped before reaching the end.");
            break;
        case Result::Finished:
            platform::Log::Info("The ad was successfully shown.");
            Data_Varnok::RewardedAdWatched(engine(), kind);
            break;
    }
}

void RewardedAdsController::Describe(platform::TypeBuilder<RewardedAdsController>& t) {
    t.Method<&RewardedAdsController::ShowRewardedAd>("ShowRewardedAd");
    t.Method<&RewardedAdsController::SecondNetworkRewarded>("SecondNetworkRewarded");
}

}  // namespace game
