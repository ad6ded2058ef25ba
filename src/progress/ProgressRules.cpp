/*
 * Moves the stored progress on after a level. UnlockNextLevel compares the mode's unlock count
 * with its number of levels and stores what to play next. It ends with UnlockMode, which reads the
 * counts from the store, so the new count has to be saved before that call.
 */
#include "progress/ProgressRules.h"

#include <algorithm>

#include "progress/PrefsHandler.h"

namespace game {
namespace {

constexpr int kFightClubMode = 4;
constexpr int kFightClubOpensWithMode = 2;

int CountOf(const std::vector<int>& counts, int mode) {
    // std::clamp needs an upper bound that is not below the lower one, so an empty list is
    // answered first.
    if (counts.empty()) return 0;
    return counts[static_cast<std::size_t>(std::clamp(mode, 0, static_cast<int>(counts.size()) - 1))];
}

}  // namespace

void ProgressRules::UnlockNextLevel(const std::vector<int>& levelCounts) {
    const int mode = PrefsHandler::CurrentMode();
    const int level = PrefsHandler::CurrentLevel();
    int unlocked = PrefsHandler::UnlockLevelOfMode(mode);
    const int total = CountOf(levelCounts, mode);
    const int lastMode = static_cast<int>(levelCounts.size()) - 1;

    if (unlocked < total) {
        // Levels count from 0: with 3 of 10 open, finishing level 2 opens a fourth and stores
        // level 3, while replaying level 0 stores level 1 and opens nothing.
        if (level == unlocked - 1) ++unlocked;  // the highest open level was finished
        PrefsHandler::CurrentLevel(level + 1);
    } else if (unlocked == total) {
        if (level == unlocked - 1) {
            PrefsHandler::CurrentLevel(0);
        } else if (level >= 0 && level < unlocked - 1) {
            PrefsHandler::CurrentLevel(level + 1);
        }
    }

    PrefsHandler::UnlockLevelOfMode(mode, unlocked);

    // Tests the level just finished, since the stored one is already back at 0 here.
    if (total == level + 1 && total == unlocked) {
        if (mode >= lastMode) {
            PrefsHandler::CurrentMode(0);
        } else if (PrefsHandler::IsModeUnlocked(mode + 1)) {
            PrefsHandler::CurrentMode(mode + 1);
        }
    }
    UnlockMode(levelCounts);
}

void ProgressRules::UnlockMode(const std::vector<int>& levelCounts) {
    for (int mode = 1; mode < static_cast<int>(levelCounts.size()); ++mode) {
        const int before = levelCounts[static_cast<std::size_t>(mode - 1)];
        if (PrefsHandler::IsModeUnlocked(mode) || before <= 0 ||
            PrefsHandler::UnlockLevelOfMode(mode - 1) != before)
            continue;
        PrefsHandler::UnlockMode(mode);
        if (mode == kFightClubOpensWithMode) PrefsHandler::UnlockMode(kFightClubMode);
    }
}

}  // namespace game
