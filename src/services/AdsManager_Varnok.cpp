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

AdsManager_Varnok* AdsManager_Varnok::instance(const platform::Engine& engine) {
    return engine.published().Get<AdsManager_Varnok>();
}

AdsManager_Varnok::Video::Video() = default;
AdsManager_Varnok::Video::~Video() = default;

AdsManager_Varnok::Video& AdsManager_Varnok::State(platform::Engine& engine) {
    return engine.services().Get<Video>();
}

double AdsManager_Varnok::RetryDelay(int failures) {
    if (failures < 1) return kFirstRetrySeconds;
    // Doubles per failure up to the cap: 3 failures give 2 * 2^2 = 8 s, and 6 would give 64 s, cut
    // to 60. Limiting the exponent to 16 keeps the power small however long the failures go on.
    return std::min(kMaxRetrySeconds, kFirstRetrySeconds * std::pow(2.0, std::min(failures - 1, 16)));
}

void AdsManager_Varnok::Awake() {
    engine().published().Publish(*this);
}

void AdsManager_Varnok::Start() {
    platform::Engine& engine = Owner().engine();
    engine.analytics().Initialize();
    if (AdsIds_Varnok::isHuaweiDevice(engine)) return;
    engine.ads().Initialize(State(engine).appId);
    CreateAndLoadRewardedAd(engine);
}

void AdsManager_Varnok::OnDestroy() {
    if (instance(engine()) != this) return;
    engine().published().Withdraw(*this);
    // The video belongs to this engine's network.
    State(engine()).rewardedAd.reset();
}

void AdsManager_Varnok::CreateAndLoadRewardedAd(platform::Engine& engine) {
    AdsManager_Varnok* self = instance(engine);
    if (!self) return;
    if (self->retry_) {
        self->StopRoutine(self->retry_);
        self->retry_ = {};
    }
    Video& video = State(engine);
    video.rewardedAd = engine.ads().CreateRewardedAd(video.rewardedAdID);
    platform::RewardedAd::Callbacks& c = video.rewardedAd->callbacks;
    c.onLoaded = [&engine] {
        if (AdsManager_Varnok* live = instance(engine)) live->failedLoads_ = 0;
    };
    c.onFailedToLoad = [&engine](const std::string& error) {
        if (AdsManager_Varnok* live = instance(engine)) live->LoadFailed(error);
    };
    // The grant is connected when the video is shown (ShowRewardedPrimary), with that moment's kind.
    c.onClosed = [&engine] { CreateAndLoadRewardedAd(engine); };
    // A video that fails to play is used up as a shown one is: the next is loaded, or the network
    // would offer none for the rest of the run. Replaced after the callback, not inside it, since
    // the network is still running a callback of the video being replaced.
    c.onFailedToShow = [&engine](const std::string& error) {
        platform::Log::Info("Rewarded ad failed to show: " + error);
        engine.CallDeferred([&engine] { CreateAndLoadRewardedAd(engine); });
    };
    platform::AdRequest request;
    if (!video.testDeviceID.empty()) request.testDeviceIds.push_back(video.testDeviceID);
    video.rewardedAd->Load(request);
}

void AdsManager_Varnok::LoadFailed(const std::string& error) {
    ++failedLoads_;
    const double delay = RetryDelay(failedLoads_);
    platform::Log::Info("Rewarded ad failed to load: " + error + "; next try in " +
                        std::to_string(static_cast<int>(delay)) + " s");
    retry_ = InvokeAfter(delay, [&engine = engine()] { CreateAndLoadRewardedAd(engine); });
}

bool AdsManager_Varnok::RewardedLoaded(platform::Engine& engine) {
    const Video& video = State(engine);
    return video.rewardedAd && video.rewardedAd->IsLoaded();
}

void AdsManager_Varnok::ShowRewardedPrimary(platform::Engine& engine) {
    if (!RewardedLoaded(engine)) {
        CreateAndLoadRewardedAd(engine);
        platform::Log::Info("Rewarded ad is not ready yet");
        return;
    }
    // The kind is taken now: a second tap while this video plays must not change what it pays, and
    // a network that reports the reward twice still pays once.
    Video& video = State(engine);
    video.rewardedAd->callbacks.onEarned = [&engine, kind = Data_Varnok::Of(engine).AdType,
                                            granted = false]() mutable {
        if (granted) return;
        granted = true;
        Data_Varnok::RewardedAdWatched(engine, kind);
        engine.toasts().Show(engine.strings().Resolve(RewardedAdsController::kRewardToast));
    };
    video.rewardedAd->Show();
}

void AdsManager_Varnok::Describe(platform::TypeBuilder<AdsManager_Varnok>& /*t*/) {}

}  // namespace game
