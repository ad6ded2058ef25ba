/*
 * Runs one level completion per table row and compares the stored progress before and after it.
 * Each row seeds the current mode and level, that mode's unlock count and the open modes, then
 * ProgressRules::UnlockNextLevel works from the store and the level counts it is given. Levels are
 * numbered from 0 while counts start at 1, so level 3 with count 4 is the highest open level.
 */
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "progress/ProgressRules.h"

namespace {

using game::PrefsHandler;

// Collects the flags into a set so that one comparison catches both a mode that failed to open and
// one that opened wrongly.
std::set<int> OpenModes() {
    std::set<int> open;
    for (int mode = 0; mode <= 4; ++mode) {
        if (PrefsHandler::IsModeUnlocked(mode)) open.insert(mode);
    }
    return open;
}

struct UnlockCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    int mode, level, count;  // stored before the completion
    std::set<int> open;
    // nextCount belongs to the mode that was played, even when nextMode is another one.
    int nextMode, nextLevel, nextCount;  // stored after it
    std::set<int> nextOpen;
    // One entry per mode, so the length sets the number of modes: with {5, 5}, mode 1 is the last
    // and wraps to mode 0.
    std::vector<int> levelCounts = {5, 5, 5, 5};  // as the content has them
};

class UnlockRulesTest : public testing_support::EngineFixture,
                        public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockRulesTest, CompletingALevelAdvancesTheStoredProgress) {
    const UnlockCase& c = GetParam();
    PrefsHandler::CurrentMode(c.mode);
    PrefsHandler::CurrentLevel(c.level);
    PrefsHandler::UnlockLevelOfMode(c.mode, c.count);
    // Flags are only ever added here, which gives exactly the row's set because the store starts
    // without any.
    for (int mode : c.open) PrefsHandler::UnlockMode(mode);

    game::ProgressRules::UnlockNextLevel(c.levelCounts);

    EXPECT_EQ(PrefsHandler::CurrentMode(), c.nextMode);
    EXPECT_EQ(PrefsHandler::CurrentLevel(), c.nextLevel);
    EXPECT_EQ(PrefsHandler::UnlockLevelOfMode(c.mode), c.nextCount);
    EXPECT_EQ(OpenModes(), c.nextOpen);
}

// The fourth level of a mode opens the next mode, so finishing the fifth moves on to it.
INSTANTIATE_TEST_SUITE_P(
    Progress, UnlockRulesTest,
    ::testing::Values(
        UnlockCase{"FourthLevelOpensFifthAndNextMode", 0, 3, 4, {0}, 0, 4, 5, {0, 1}},
        UnlockCase{"LastLevelMovesToOpenNextMode", 0, 4, 5, {0, 1}, 1, 0, 5, {0, 1}},
        UnlockCase{"LastLevelWithNextModeClosedStays", 0, 4, 5, {0}, 0, 0, 5, {0, 1}},
        UnlockCase{"LastLevelOfLastModeWrapsToFirst", 3, 4, 5, {0, 1, 2, 3, 4}, 0, 0, 5, {0, 1, 2, 3, 4}},
        UnlockCase{"ReplayInFullModeKeepsCount", 0, 1, 5, {0, 1}, 0, 2, 5, {0, 1}},
        UnlockCase{"ReplayBelowHighestOpenKeepsCount", 2, 0, 3, {0, 1, 2, 4}, 2, 1, 3, {0, 1, 2, 4}},
        UnlockCase{"FourthLevelOfMode1OpensModes2And4", 1, 3, 4, {0, 1}, 1, 4, 5, {0, 1, 2, 4}},
        UnlockCase{"FirstLevelOfFreshStore", 0, 0, 1, {0}, 0, 1, 2, {0}},
        UnlockCase{"LevelAboveTheOpenOnesOpensNothing", 0, 3, 2, {0}, 0, 4, 2, {0}},
        // The counts are the content's: a three-level mode ends after its third.
        UnlockCase{"ShortModeSecondLevelOpensNextMode", 0, 1, 2, {0}, 0, 2, 3, {0, 1}, {3, 5, 5, 5}},
        UnlockCase{"ShortModeLastLevelMovesOn", 0, 2, 3, {0, 1}, 1, 0, 3, {0, 1}, {3, 5, 5, 5}},
        UnlockCase{"TwoModesLastModeWrapsToFirst", 1, 4, 5, {0, 1}, 0, 0, 5, {0, 1}, {5, 5}}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

}  // namespace
