#include "services/AdsManager_Varnok.h"

#include <algorithm>
#include <cmath>

#include "ads/RewardedVideoNetwork.h"
#include "analytics/Analytics.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "device/Toasts.h"
#include "reflect/Reflection.h"
#include "services/AdsIds_Varnok.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "ui/Strings.h"

namespace game {

AdsManager_Varnok* AdsManager_Varnok::instance = nullptr;
std::unique_ptr<platform::RewardedAd> AdsManager_Varnok::rewardedAd;
std::string AdsManager_Varnok::appId;
std::string AdsManager_Varnok::rewardedAdID;
std::string AdsManager_Varnok::testDeviceID;

double AdsManager_Varnok::RetryDelay(int failures) {
    if (failures < 1) return kFirstRetrySeconds;
    return std::min(kMaxRetrySeconds, kFirstRetrySeconds * std::pow(2.0, std::min(failures - 1, 16)));
}

void AdsManager_Varnok::Awake() {
    instance = this;
}

void AdsManager_Varnok::Start() {
    platform::Engine& engine = platform::Engine::Current();
    engine.analytics().Initialize();
    if (AdsIds_Varnok::isHuaweiDevice) return;
    engine.ads().Initialize(appId);
    CreateAndLoadRewardedAd();
}

void AdsManager_Varnok::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // The video belongs to this engine's network.
    rewardedAd.reset();
}

void AdsManager_Varnok::CreateAndLoadRewardedAd() {
    if (!instance) return;
    platform::Engine& engine = platform::Engine::Current();
    if (instance->retry_) {
        instance->StopRoutine(instance->retry_);
        instance->retry_ = {};
    }
    rewardedAd = engine.ads().CreateRewardedAd(rewardedAdID);
    platform::RewardedAd::Callbacks& c = rewardedAd->callbacks;
    c.onLoaded = [] {
        if (instance) instance->failedLoads_ = 0;
    };
    c.onFailedToLoad = [](const std::string& error) {
        if (instance) instance->LoadFailed(error);
    };
    // The grant is connected when the video is shown (ShowRewardedPrimary), with that moment's kind.
    c.onClosed = [] { CreateAndLoadRewardedAd(); };
    // A video that fails to play is used up as a shown one is: the next is loaded, or the network
    // would offer none for the rest of the run. Replaced after the callback, not inside it, since
    // the network is still running a callback of the video being replaced.
    c.onFailedToShow = [](const std::string& error) {
        platform::Log::Info("Rewarded ad failed to show: " + error);
        platform::Engine::Current().CallDeferred([] { CreateAndLoadRewardedAd(); });
    };
    platform::AdRequest request;
    if (!testDeviceID.empty()) request.testDeviceIds.push_back(testDeviceID);
    rewardedAd->Load(request);
}

void AdsManager_Varnok::LoadFailed(const std::string& error) {
    ++failedLoads_;
    const double delay = RetryDelay(failedLoads_);
    platform::Log::Info("Rewarded ad failed to load: " + error + "; next try in " +
                        std::to_string(static_cast<int>(delay)) + " s");
    retry_ = InvokeAfter(delay, [] { CreateAndLoadRewardedAd(); });
}

bool AdsManager_Varnok::RewardedLoaded() {
    return rewardedAd && rewardedAd->IsLoaded();
}

void AdsManager_Varnok::ShowRewardedPrimary() {
    if (!RewardedLoaded()) {
        CreateAndLoadRewardedAd();
        platform::Log::Info("Rewarded ad is not ready yet");
        return;
    }
    // The kind is taken now: a second tap while this video plays must not change what it pays, and
    // a network that reports the reward twice still pays once.
    rewardedAd->callbacks.onEarned = [kind = Data_Varnok::AdType, granted = false]() mutable {
        if (granted) return;
        granted = true;
        Data_Varnok::RewardedAdWatched(kind);
        platform::Engine& engine = platform::Engine::Current();
        engine.toasts().Show(engine.strings().Resolve(RewardedAdsController::kRewardToast));
    };
    rewardedAd->Show();
}

void AdsManager_Varnok::Describe(platform::TypeBuilder<AdsManager_Varnok>& /*t*/) {}

}  // namespace game
