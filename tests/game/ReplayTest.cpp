// The engine is deterministic: the same walkthrough from a fresh store plays the same way, down to
// the last object's place and the last line the player was shown.
#include <gtest/gtest.h>

#include <sstream>

#include "Content.h"
#include "PlaySession.h"
#include "Walkthrough.h"

namespace {

using campus::PlaySession;
using campus::SessionConfig;
using campus::SessionResult;
using campus::TempFolder;
using campus::Walkthrough;

const std::filesystem::path kContent = CAMPUS_CONTENT_DIR;

Walkthrough WalkthroughOf(int mode, int level) {
    return Walkthrough::Load(
        campus::WalkthroughFile(kContent, campus::ReadLevelTable(kContent), mode, level));
}

SessionResult PlayFresh(const campus::WalkPath& path, int mode, int level, std::uint64_t seed) {
    TempFolder data;
    SessionConfig config;
    config.contentDir = kContent;
    config.dataDir = data.path();
    config.mode = mode;
    config.level = level;
    config.path = &path;
    config.seed = seed;
    config.maxSeconds = 300;
    std::ostringstream out;
    SessionResult r = PlaySession(config, out);
    EXPECT_NE(r.end, SessionResult::End::StepFailed) << r.message << "\n" << out.str();
    return r;
}

TEST(Replay, EveryFirstYearPathPlaysTheSameTwice) {
    for (int level = 0; level < 2; ++level) {
        const Walkthrough w = WalkthroughOf(0, level);
        for (const auto& path : w.paths) {
            SCOPED_TRACE("level " + std::to_string(level + 1) + " path " + path.name);
            const SessionResult first = PlayFresh(path, 0, level, 7);
            const SessionResult second = PlayFresh(path, 0, level, 7);
            ASSERT_NE(first.stateHash, 0u);
            EXPECT_EQ(first.stateHash, second.stateHash);
            EXPECT_EQ(first.gameSeconds, second.gameSeconds);
        }
    }
}

// The car's physics and the bicycle ride replay too: the same drive ends in the same place.
TEST(Replay, EveryDrivingAndRidingPathPlaysTheSameTwice) {
    for (int level = 0; level < 2; ++level) {
        const Walkthrough w = WalkthroughOf(1, level);
        for (const auto& path : w.paths) {
            SCOPED_TRACE("sophomore level " + std::to_string(level + 1) + " path " + path.name);
            const SessionResult first = PlayFresh(path, 1, level, 7);
            const SessionResult second = PlayFresh(path, 1, level, 7);
            EXPECT_EQ(campus::ToString(first.end), path.expect);  // a timed drive can also be lost
            EXPECT_EQ(first.stateHash, second.stateHash);
            EXPECT_EQ(first.gameSeconds, second.gameSeconds);
        }
    }
}

// Going on to the next level shows the loading screen, whose tip is picked at random: another seed
// picks another tip, and the replay tells the runs apart.
TEST(Replay, AnotherSeedGivesAnotherRunWhereTheLevelDrawsAtRandom) {
    const Walkthrough w = WalkthroughOf(0, 0);
    const campus::WalkPath* next = w.Find(std::string("next"));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(PlayFresh(*next, 0, 0, 1).stateHash, PlayFresh(*next, 0, 0, 2).stateHash);
}

}  // namespace
