/*
 * Checks how the reward hub turns a watched rewarded ad into a grant. A test sets AdType, calls
 * RewardedAdWatched, and then looks at two independent results: which argument-free events were
 * raised, counted by Grant subscribers, and which "ad" records reached analytics. The events live
 * in the hub state that Data_Varnok::Of returns for the engine, while the analytics are read
 * through the current engine, so both are reset between cases. The last test turns to the hub as a
 * scene component and which copy outlives a scene load.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "analytics/Analytics.h"
#include "core/StaticEvent.h"
#include "services/Data_Varnok.h"

namespace {
using game::Data_Varnok;
using platform::Analytics;
using platform::StaticEvent;

// A subscriber that only counts. Events hold its address, so it must stay in place while
// subscribed, and Remove needs the same object and method pair that Add was given.
struct Grant {
    int count = 0;
    void Take() { ++count; }
};

// The hub's argument-free reward events, by name, in one place for the tables below.
struct HubEvent {
    const char* name;
    // A pointer to member rather than to an event: it names the field, and the hub it belongs to
    // is supplied only when SubscribeAll applies it.
    StaticEvent<> Data_Varnok::Rewards::*event;
};
// The position in this table is also the index into grants, and it fixes the order in which Raised
// lists names. A new event needs a row here and a larger array size.
const std::array<HubEvent, 9> kEvents = {{
    {"OnRewardCoins_1000", &Data_Varnok::Rewards::OnRewardCoins_1000},
    {"OnRewardCoins_3000", &Data_Varnok::Rewards::OnRewardCoins_3000},
    {"OnRewardCoins_5000", &Data_Varnok::Rewards::OnRewardCoins_5000},
    {"OnRewardCoins_10000", &Data_Varnok::Rewards::OnRewardCoins_10000},
    {"OnRewardCoins_2x", &Data_Varnok::Rewards::OnRewardCoins_2x},
    {"OnRewardCoins_3x", &Data_Varnok::Rewards::OnRewardCoins_3x},
    {"OnRewardMode", &Data_Varnok::Rewards::OnRewardMode},
    {"OnHintReward", &Data_Varnok::Rewards::OnHintReward},
    {"OnSkipLevel", &Data_Varnok::Rewards::OnSkipLevel},
}};

class RewardHubTest : public testing_support::EngineFixture {
  protected:
    // Starts with empty analytics, so records made by an earlier test cannot appear in Placements.
    RewardHubTest() { platform::Engine::Current().analytics().Clear(); }
    void SubscribeAll() {
        for (std::size_t i = 0; i < kEvents.size(); ++i)
            (Data_Varnok::Of(engine()).*(kEvents[i].event)).Add(&grants[i], &Grant::Take);
    }
    // Repeats a name once per raise, so an event fired twice gives two equal entries and fails a
    // comparison that expects one.
    std::vector<std::string> Raised() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < kEvents.size(); ++i) {
            for (int n = 0; n < grants[i].count; ++n) names.emplace_back(kEvents[i].name);
        }
        return names;
    }
    // Keeps only records of kind "ad", in the order they were made.
    static std::vector<std::string> Placements() {
        std::vector<std::string> out;
        for (const auto& r : platform::Engine::Current().analytics().Records()) {
            if (r.kind == "ad") out.push_back(r.name);
        }
        return out;
    }
    std::array<Grant, kEvents.size()> grants{};
};

struct KindCase {
    int adType;
    const char* event;      // nullptr: nothing raised
    const char* placement;  // nullptr: nothing recorded
};

TEST_F(RewardHubTest, EachKindRaisesItsEventAndRecordsItsPlacement) {
    // The kinds do not follow the size of the reward: 3 and 4 are the multipliers, 5 and 6 the
    // larger sums. Kind 7 lies inside the range yet gives nothing, like 0, 11 and -3 outside it.
    const KindCase cases[] = {
        {1, "OnRewardCoins_1000", "1000 Coins"},
        {2, "OnRewardCoins_3000", "3000 Coins"},
        {3, "OnRewardCoins_2x", "2x Coins"},
        {4, "OnRewardCoins_3x", "3x Coins"},
        {5, "OnRewardCoins_5000", "5000 Coins"},
        {6, "OnRewardCoins_10000", "10000 Coins"},
        {7, nullptr, nullptr},
        {8, "OnHintReward", "Hint"},
        {9, "OnSkipLevel", "LevelFailSkipLevel"},
        {10, "OnRewardMode", "UnlockClubFightMode"},
        {0, nullptr, nullptr},
        {11, nullptr, nullptr},
        {-3, nullptr, nullptr},
    };
    SubscribeAll();
    for (const auto& c : cases) {
        SCOPED_TRACE("AdType " + std::to_string(c.adType));
        // The subscriptions stay for the whole loop; only the counts, records and log lines start
        // afresh for each kind.
        for (auto& g : grants) g.count = 0;
        platform::Engine::Current().analytics().Clear();
        platform::Log::Clear();

        Data_Varnok::Of(engine()).AdType = c.adType;
        Data_Varnok::RewardedAdWatched(engine());

        // Expected for the kinds that give nothing as well: the line reports the watched ad, not
        // the grant.
        EXPECT_TRUE(LogHas("Reward Received"));
        const std::vector<std::string> wantEvents =
            c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
        EXPECT_EQ(Raised(), wantEvents);
        if (c.placement) {
            // An assertion, not an expectation, because the next line reads element 0.
            ASSERT_EQ(platform::Engine::Current().analytics().Records().size(), 1u);
            const auto& r = platform::Engine::Current().analytics().Records()[0];
            EXPECT_EQ(r.kind, "ad");
            EXPECT_EQ(r.name, c.placement);
            EXPECT_EQ(r.action, "RewardReceived");
            EXPECT_EQ(r.adType, "RewardedVideo");
            EXPECT_EQ(r.network, Data_Varnok::kPrimaryNetworkName);
        } else {
            EXPECT_TRUE(platform::Engine::Current().analytics().Records().empty());
        }
        // The kind is read, never reset.
        EXPECT_EQ(Data_Varnok::Of(engine()).AdType, c.adType);
    }
}

TEST_F(RewardHubTest, RewardWithNobodySubscribedStillRecordsItsPlacement) {
    // Kind 4 has no granting screen in the game; others may arrive while their screen is hidden.
    for (int kind : {4, 1, 9}) {
        Data_Varnok::Of(engine()).AdType = kind;
        Data_Varnok::RewardedAdWatched(engine());
    }
    // The list follows the order of the calls: 4, 1, 9.
    EXPECT_EQ(Placements(), (std::vector<std::string>{"3x Coins", "1000 Coins", "LevelFailSkipLevel"}));
}

TEST_F(RewardHubTest, EverySubscriberOfAKindIsGranted) {
    Grant store, selling, other;
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Add(&store, &Grant::Take);
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Add(&selling, &Grant::Take);
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Add(&other, &Grant::Take);

    Data_Varnok::Of(engine()).AdType = 1;
    Data_Varnok::RewardedAdWatched(engine());
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Remove(&selling, &Grant::Take);
    // AdType is still 1, so the same event is raised again, now with only store listening. That
    // gives store 2, selling 1, and other 0 because its event was not raised.
    Data_Varnok::RewardedAdWatched(engine());

    // Both counters are locals, so they are unsubscribed before they go out of scope and leave the
    // events with stale addresses.
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Remove(&store, &Grant::Take);
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Remove(&other, &Grant::Take);
    EXPECT_EQ(store.count, 2);
    EXPECT_EQ(selling.count, 1);
    EXPECT_EQ(other.count, 0);
}

TEST_F(RewardHubTest, OnlyTheFirstHubSurvivesSceneLoads) {
    auto& first = engine().CreateObject("RewardHub");
    first.AddComponent<Data_Varnok>();
    Frame();
    auto& second = engine().CreateObject("RewardHubAgain");
    second.AddComponent<Data_Varnok>();
    // The first hub still exists at this point, so the second does not get the mark that carries
    // an object across scene loads.
    Frame();
    EXPECT_TRUE(first.survivesSceneLoad);
    EXPECT_FALSE(second.survivesSceneLoad);

    // Once the first hub is gone, the next scene's hub takes over.
    engine().Destroy(first);
    Frame();
    auto& third = engine().CreateObject("RewardHubLater");
    third.AddComponent<Data_Varnok>();
    Frame();
    EXPECT_TRUE(third.survivesSceneLoad);
}

}  // namespace
