#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "MonkeyPlay.h"

namespace campus {

struct LevelTable;

struct MonkeyOptions {
    int runs = 1;
    std::optional<std::uint64_t> seed;  // the first run's seed (1 when not given)
    std::optional<int> mode, level;     // one level only; else each run's seed picks the level
    double frameMs = 20;
    double maxSeconds = 900;
    // Forks per run at the screen changes (see MonkeyPlayConfig::Fork); all of them when not given.
    std::optional<int> forks;
    // Only the fork at this screen change (a broken rule's report names it), after its play.
    std::optional<int> fork;
    bool verbose = false;  // print every play's lines as they happen
};

// `campus monkey`: every run plays one level from a fresh data folder with the monkey's doings mixed
// into the walkthrough, then plays it again once for each screen change with the clock or the
// hunger running out there. Run i has the seed seed + i; without --mode and --level the seed picks
// the level (seed modulo the number of levels), so --seed S alone replays run S exactly. Prints a
// row per run, each broken rule with its seed, level and frame, and a summary; 1 when any rule
// broke, 2 on bad usage or content.
int RunMonkey(const MonkeyOptions& options);

// Every level that has a walkthrough, school years first, then the Fight Club's variants.
std::vector<MonkeyLevel> MonkeyLevels(const LevelTable& table, const std::filesystem::path& contentDir);

}  // namespace campus
