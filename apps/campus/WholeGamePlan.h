#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Walkthrough.h"
#include "screens/AchievementsScript.h"

namespace campus {

struct LevelTable;
struct WholeGameResult;

// The whole-game run's parts: what it plans to play, what it saw of each play, and the checks
// of what the session left behind.

struct Balance {
    int coins = 0, trophies = 0;
};

// One thing the session does in a scene: a school-year level or a Fight Club variant.
struct Play {
    bool fightClub = false;
    int mode = 0, level = 0;  // the Fight Club: its variant as the level
    std::string label;        // the analytics name of the play ("Mode Freshman Level 1")
    std::shared_ptr<const Walkthrough> walk;
    const WalkPath* path = nullptr;
    bool doubleReward = false;  // the end screen's reward doubled with a video
    bool skip = false;          // played to its fail screen, then skipped with a video
    bool viaMenu = true;        // else loaded by the previous play's end screen
};

// What the session saw of one play, for its row and the sums at the end.
struct Played {
    Balance atStart, beforeReward, shown, afterLeaving;
    bool ended = false;
    double gameStart = 0, wallStart = 0;
};

// The plays of the whole game from the level table: the years in order up to each year's first level
// without a walkthrough (listed in the result's notAuthored), then the Fight Club's variants, the
// second one reached from the first one's end screen. The first play doubles its reward; the first
// later level with a failing path and a next level in its year is failed and skipped, and that next
// level loads from the skip. A walkthrough that cannot be read or has no completion path is a
// mismatch in the result.
std::vector<Play> PlanWholeGame(const LevelTable& table, const std::filesystem::path& content,
                                WholeGameResult& result);

// What the session saw besides the plays.
struct SessionSeen {
    Balance firstMenu;  // the balance the main menu showed at the first arrival
    std::vector<game::AchievementsScript::Achievement> achievements;  // as the menu lists them
    double gameSeconds = 0, wallSeconds = 0;
};

// Reads back the store and the analytics file the session left in `dataDir` and checks them against
// the plays: every mode open, each year's unlock count, the balances against the rewards shown and
// the plays' own takings, the achievements reached, and each play's start and end event once in
// order. Prints a summary to `rows`; returns the mismatches.
std::vector<std::string> CheckWholeGame(const LevelTable& table, const std::filesystem::path& dataDir,
                                        const std::vector<Play>& plays, const std::vector<Played>& played,
                                        const SessionSeen& seen, std::FILE* rows);

}  // namespace campus
