/*
 * Turns an earned rewarded video into a game event and an analytics record. The grant looks its
 * kind up in a fixed table, which pairs a kind with one event of the engine's hub and a placement
 * name, then raises that event and records the placement.
 */
#include "services/Data_Varnok.h"
#include "core/Engine.h"

#include "analytics/Analytics.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace game {

Data_Varnok::Rewards& Data_Varnok::Of(platform::Engine& engine) {
    return engine.services().Get<Rewards>();
}

namespace {

struct RewardKind {
    int adType;
    // A pointer to a member, not to an event: the one table serves any engine, and the event is
    // picked from the hub of the engine in hand.
    platform::StaticEvent<> Data_Varnok::Rewards::*event;
    const char* placement;
};

// Kind 7 and any kind not listed pay nothing and record nothing.
const RewardKind* FindKind(int adType) {
    static const RewardKind kinds[] = {
        {1, &Data_Varnok::Rewards::OnRewardCoins_1000, "1000 Coins"},
        {2, &Data_Varnok::Rewards::OnRewardCoins_3000, "3000 Coins"},
        {3, &Data_Varnok::Rewards::OnRewardCoins_2x, "2x Coins"},
        {4, &Data_Varnok::Rewards::OnRewardCoins_3x, "3x Coins"},
        {5, &Data_Varnok::Rewards::OnRewardCoins_5000, "5000 Coins"},
        {6, &Data_Varnok::Rewards::OnRewardCoins_10000, "10000 Coins"},
        {8, &Data_Varnok::Rewards::OnHintReward, "Hint"},
        {9, &Data_Varnok::Rewards::OnSkipLevel, "LevelFailSkipLevel"},
        {10, &Data_Varnok::Rewards::OnRewardMode, "UnlockClubFightMode"},
    };
    for (const auto& k : kinds) {
        if (k.adType == adType) return &k;
    }
    return nullptr;
}

}  // namespace

void Data_Varnok::RewardedAdWatched(platform::Engine& engine) {
    RewardedAdWatched(engine, Of(engine).AdType);
}

void Data_Varnok::RewardedAdWatched(platform::Engine& engine, int adType) {
    platform::Log::Info("Reward Received");
    const RewardKind* kind = FindKind(adType);
    if (!kind) return;
    platform::StaticEvent<>& event = Of(engine).*(kind->event);
    // A reward with no listener is still recorded: kind 8 with nobody subscribed raises nothing,
    // yet "Hint" goes to the analytics.
    if (event.HasSubscribers()) event.Raise();
    engine.analytics().AdEvent("RewardReceived", "RewardedVideo", kPrimaryNetworkName, kind->placement);
}

}  // namespace game
