#include "services/Data_Varnok.h"
#include "core/Engine.h"

#include "analytics/Analytics.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace game {

int Data_Varnok::AdType = 0;
platform::StaticEvent<> Data_Varnok::OnRewardCoins_1000;
platform::StaticEvent<> Data_Varnok::OnRewardCoins_3000;
platform::StaticEvent<> Data_Varnok::OnRewardCoins_5000;
platform::StaticEvent<> Data_Varnok::OnRewardCoins_10000;
platform::StaticEvent<> Data_Varnok::OnRewardCoins_2x;
platform::StaticEvent<> Data_Varnok::OnRewardCoins_3x;
platform::StaticEvent<> Data_Varnok::OnRewardMode;
platform::StaticEvent<> Data_Varnok::OnHintReward;
platform::StaticEvent<> Data_Varnok::OnSkipLevel;
platform::StaticEvent<int> Data_Varnok::OnRewardLevel;
platform::StaticEvent<float> Data_Varnok::OnPowerUp;

namespace {

struct RewardKind {
    int adType;
    platform::StaticEvent<>* event;
    const char* placement;
};

// Kind 7 and any kind not listed pay nothing and record nothing.
const RewardKind* FindKind(int adType) {
    static const RewardKind kinds[] = {
        {1, &Data_Varnok::OnRewardCoins_1000, "1000 Coins"},
        {2, &Data_Varnok::OnRewardCoins_3000, "3000 Coins"},
        {3, &Data_Varnok::OnRewardCoins_2x, "2x Coins"},
        {4, &Data_Varnok::OnRewardCoins_3x, "3x Coins"},
        {5, &Data_Varnok::OnRewardCoins_5000, "5000 Coins"},
        {6, &Data_Varnok::OnRewardCoins_10000, "10000 Coins"},
        {8, &Data_Varnok::OnHintReward, "Hint"},
        {9, &Data_Varnok::OnSkipLevel, "LevelFailSkipLevel"},
        {10, &Data_Varnok::OnRewardMode, "UnlockClubFightMode"},
    };
    for (const auto& k : kinds) {
        if (k.adType == adType) return &k;
    }
    return nullptr;
}

}  // namespace

void Data_Varnok::RewardedAdWatched(platform::Engine& engine) {
    RewardedAdWatched(engine, AdType);
}

void Data_Varnok::RewardedAdWatched(platform::Engine& engine, int adType) {
    platform::Log::Info("Reward Received");
    const RewardKind* kind = FindKind(adType);
    if (!kind) return;
    if (kind->event->HasSubscribers()) kind->event->Raise();
    engine.analytics().AdEvent("RewardReceived", "RewardedVideo", kPrimaryNetworkName, kind->placement);
}

}  // namespace game
