#include "services/Data_Varnok.h"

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
Data_Varnok* Data_Varnok::survivor_ = nullptr;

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

void Data_Varnok::RewardedAdWatched() {
    platform::Log::Info("Reward Received");
    const RewardKind* kind = FindKind(AdType);
    if (!kind) return;
    if (kind->event->HasSubscribers()) kind->event->Raise();
    platform::Analytics::AdEvent("RewardReceived", "RewardedVideo", kPrimaryNetworkName, kind->placement);
}

void Data_Varnok::Start() {
    // Every menu visit builds another hub; only the first one is kept, so they do not pile up
    // among the survivors. The state is static, so the later ones lose nothing by going.
    if (survivor_ && survivor_ != this) return;
    survivor_ = this;
    Owner().survivesSceneLoad = true;
    if (Owner().Parent()) platform::Log::Error("Data_Varnok: only a root object survives a scene load");
}

void Data_Varnok::OnDestroy() {
    if (survivor_ == this) survivor_ = nullptr;
}

}  // namespace game
