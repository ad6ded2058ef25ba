/*
 * Applies ad outcomes to a fresh engine and checks what the second network then reports: whether a
 * video is ready, what showing it returns, and whether it comes back after an offline spell. Both
 * tests apply the outcome before Initialize and ask for readiness after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdOptions.h"
#include "ads/RewardedVideoSimulator.h"
#include "ads/SecondVideoSimulator.h"
#include "core/Engine.h"

namespace {

// Each runner outcome sets both networks: what one device sees on the primary, another sees on the
// second network.
TEST(AdOptionsTest, EveryOutcomeNameSetsBothNetworks) {
    using Result = platform::SecondVideoNetwork::ShowResult;
    struct Case {
        std::string name;
        bool readyAtOnce;
        Result result;
    };
    const Case cases[] = {
        {"earned", true, Result::Finished},
        {"closed", true, Result::Skipped},
        {"none", false, Result::Failed},
        {"failed", true, Result::Failed},
        {"offline-then-online", false, Result::Failed},
    };
    ASSERT_EQ(campus::AdOutcomeNames().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine engine;
        const auto outcome = campus::ParseAdOutcome(c.name);
        ASSERT_TRUE(outcome);
        campus::ApplyAdOutcome(engine, *outcome);
        EXPECT_EQ(engine.adSimulator()->outcome(), *outcome);
        engine.secondAds().Initialize("game");
        EXPECT_EQ(engine.secondAds().IsReady("rewardedVideo"), c.readyAtOnce);
        std::vector<Result> results;
        engine.secondAds().Show("rewardedVideo", [&](Result r) { results.push_back(r); });
        // Comparing the whole vector also checks that the callback ran exactly once and before
        // Show returned, as nothing ticks the engine in between.
        EXPECT_EQ(results, std::vector<Result>{c.result});
    }
    EXPECT_FALSE(campus::ParseAdOutcome("sometimes"));
}

TEST(AdOptionsTest, OfflineThenOnlineRecoversAfterItsOfflineSpell) {
    platform::Engine engine;
    campus::ApplyAdOutcome(engine, platform::AdOutcome::OfflineThenOnline);
    engine.secondAds().Initialize("game");
    EXPECT_FALSE(engine.secondAds().IsReady("rewardedVideo"));
    // 501 steps of 0.02 add up to about 10.02, one step past 10, so the network must be back by
    // then; the exact moment is not checked.
    for (int i = 0; i < 501; ++i) engine.Tick(0.02);
    EXPECT_TRUE(engine.secondAds().IsReady("rewardedVideo"));
}

}  // namespace
