/*
 * Drives randomized play sessions over the levels that have a walkthrough and reports the rules
 * they break. RunMonkey loads the level list, settles on one level or lets each seed choose, and
 * hands every run to PlayRun. That plays the level once undisturbed by a fork, then uses the
 * result to decide which screen changes to fork at and what runs out there. Each play adds to one
 * shared Tally, which supplies the summary and the exit code. Everything random derives from the
 * seed, so a report needs only a few flags to be replayed.
 */
#include "Monkey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "Content.h"
#include "Runner.h"
#include "progress/PrefsHandler.h"

namespace campus {
namespace {

// Mode and level go out as the zero-based indexes that RunMonkey compares against, while the label
// beside them in a report counts levels from 1.
std::string ReplayFlags(const MonkeyLevel& level, std::uint64_t seed) {
    return "--seed " + std::to_string(seed) + " --mode " + std::to_string(level.mode) + " --level " +
           std::to_string(level.level);
}

// A run is one plain play plus its forks, so `plays` is at least `runs`. `broken` counts plays
// that broke a rule, with a plain play left out under --fork.
struct Tally {
    int runs = 0, plays = 0, broken = 0;
    double gameSeconds = 0;
};

void Count(Tally& tally, const MonkeyPlayResult& r) {
    ++tally.plays;
    tally.gameSeconds += r.gameSeconds;
}

// A broken rule as the report gives it: where, when, how to replay it, and the play's last lines.
void ReportBroken(const MonkeyLevel& level, std::uint64_t seed,
                  const std::optional<MonkeyPlayConfig::Fork>& fork, const MonkeyPlayResult& r,
                  bool withTail) {
    const std::string play =
        fork ? std::string(fork->what == MonkeyActions::RunOut::Clock ? "the clock" : "the hunger") +
                   " out at screen change " + std::to_string(fork->change)
             : std::string("the play");
    std::printf("BROKEN seed %llu, %s (path \"%s\"), %s, frame %llu (%.2f s of game time): %s\n",
                static_cast<unsigned long long>(seed), level.label.c_str(), r.path.c_str(), play.c_str(),
                static_cast<unsigned long long>(r.frame), r.gameSeconds, r.broken.c_str());
    // The change number is enough: on replay ForkRunOut works out again, from the same seed and
    // plain play, whether the clock or the hunger runs out.
    const std::string forkFlag = fork ? " --fork " + std::to_string(fork->change) : "";
    std::printf("  replay: campus monkey %s%s --verbose\n", ReplayFlags(level, seed).c_str(),
                forkFlag.c_str());
    if (!withTail) return;
    for (const std::string& line : r.tail) std::printf("    %s\n", line.c_str());
}

// What runs out at a fork: the clock and the hunger, whichever the play had, alternate over the
// changes, starting from the seed's side.
MonkeyActions::RunOut ForkRunOut(const MonkeyPlayResult& plain, int change, std::uint64_t seed) {
    // ForkChanges gives no changes when the play had neither, so here a missing timer means there
    // was hunger.
    if (!plain.timer) return MonkeyActions::RunOut::Hunger;
    if (!plain.hunger) return MonkeyActions::RunOut::Clock;
    // With seed 7, change 1 sums to 8 and takes the clock, change 2 sums to 9 and takes the
    // hunger.
    return (static_cast<std::uint64_t>(change) + seed) % 2 == 0 ? MonkeyActions::RunOut::Clock
                                                                : MonkeyActions::RunOut::Hunger;
}

// The screen changes a run forks at: every one, or `forks` of them spread evenly from a place the
// seed picks, or the one --fork names.
std::vector<int> ForkChanges(const MonkeyOptions& options, const MonkeyPlayResult& plain,
                             std::uint64_t seed) {
    std::vector<int> changes;
    if (!plain.timer && !plain.hunger) return changes;
    const int count = plain.screenChanges;
    if (options.fork) {
        // A change the plain play never reached gives no fork at all.
        if (*options.fork <= count) changes.push_back(*options.fork);
        return changes;
    }
    // With no screen changes `wanted` is at most 0, so the loop is skipped and the divisions by
    // `wanted` and `count` never see zero.
    const int wanted = options.forks ? std::min(*options.forks, count) : count;
    for (int i = 0; i < wanted; ++i) {
        // For 10 changes, 3 forks and seed 4 the offsets 0, 3 and 6 become 4, 7 and 0 after the
        // wrap, giving changes 5, 8 and 1. The offsets differ because `wanted` is below `count`
        // whenever they are used.
        const auto spread = (static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(count) /
                                 static_cast<std::uint64_t>(wanted) +
                             seed) %
                            static_cast<std::uint64_t>(count);
        changes.push_back(wanted == count ? i + 1 : 1 + static_cast<int>(spread));
    }
    return changes;
}

// One run: the play with the monkey's doings, then its forks.
void PlayRun(const MonkeyOptions& options, const MonkeyLevel& level, std::uint64_t seed, int number,
             Tally& tally) {
    MonkeyPlayConfig config;
    config.contentDir = ContentDir();
    config.level = &level;
    config.seed = seed;
    config.frameSeconds = options.frameMs / 1000.0;
    config.maxSeconds = options.maxSeconds;
    // A replay of one fork shows that fork's lines only.
    config.verbose = options.verbose && !options.fork;
    // `config.fork` is still unset here. The forks below reuse the same config, so level, seed and
    // frame length stay equal and only the fork differs.
    const MonkeyPlayResult plain = PlayMonkey(config);
    ++tally.runs;
    Count(tally, plain);
    int broken = 0;
    // Under --fork the plain play serves only to tell ForkChanges and ForkRunOut what the level
    // had; a rule it breaks is neither reported nor counted.
    if (!plain.broken.empty() && !options.fork) {
        ++broken;
        ReportBroken(level, seed, std::nullopt, plain, !options.verbose);
    }
    // The same play again, with the clock or the hunger running out at a screen change.
    int forks = 0;
    double wall = plain.wallSeconds;
    config.verbose = options.verbose;
    for (const int change : ForkChanges(options, plain, seed)) {
        config.fork = MonkeyPlayConfig::Fork{change, ForkRunOut(plain, change, seed)};
        const MonkeyPlayResult r = PlayMonkey(config);
        ++forks;
        wall += r.wallSeconds;
        Count(tally, r);
        if (r.broken.empty()) continue;
        // Only the run's first broken play prints its last lines, and none do when verbose has
        // already shown them.
        ReportBroken(level, seed, config.fork, r, broken == 0 && !options.verbose);
        ++broken;
    }
    tally.broken += broken;
    std::printf(
        "run %d seed %llu %s path \"%s\": %s, %.1f game s, %d doings, %d screen changes, %d forks, "
        "%d broken, %.2f wall s\n",
        number, static_cast<unsigned long long>(seed), level.label.c_str(), plain.path.c_str(),
        plain.broken.empty() ? plain.end.c_str() : "broken", plain.gameSeconds, plain.doings,
        plain.screenChanges, forks, broken, wall);
    // Shows each row as its run ends, even when stdout is a pipe or file and would be buffered.
    std::fflush(stdout);
}

}  // namespace

std::vector<MonkeyLevel> MonkeyLevels(const LevelTable& table, const std::filesystem::path& contentDir) {
    std::vector<MonkeyLevel> levels;
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        for (int level = 0; level < table.LevelCount(mode); ++level) {
            const game::LevelEntry& entry = *table.At(mode, level);
            // Levels without a walkthrough are left out, so a position in this list is not a level
            // index.
            if (entry.walkthrough.path.empty()) continue;
            MonkeyLevel l;
            l.mode = mode;
            l.level = level;
            l.label = game::PrefsHandler::GetModeName(mode) + " " + std::to_string(level + 1);
            l.walk =
                Walkthrough::Load(WalkthroughFile(contentDir, table, mode, level), entry.walkthrough.path);
            levels.push_back(std::move(l));
        }
    }
    for (int variant = 0; variant < static_cast<int>(table.fightClub.size()); ++variant) {
        const game::LevelEntry& entry = table.fightClub[static_cast<std::size_t>(variant)];
        if (entry.walkthrough.path.empty()) continue;
        MonkeyLevel l;
        l.fightClub = true;
        // Stored as a mode number so that --mode and --level can select a variant like any other
        // level.
        l.mode = table.FightClubMode();
        l.level = variant;
        l.label = "FightClub " + std::to_string(variant + 1);
        l.walk = Walkthrough::Load(contentDir / entry.walkthrough.path, entry.walkthrough.path);
        levels.push_back(std::move(l));
    }
    // Must happen before a seed picks by position, since removing entries shifts the ones behind
    // them.
    std::erase_if(levels, [](const MonkeyLevel& l) { return l.walk.paths.empty(); });
    return levels;
}

int RunMonkey(const MonkeyOptions& options) {
    const auto content = ContentDir();
    std::vector<MonkeyLevel> levels;
    try {
        levels = MonkeyLevels(ReadLevelTable(content), content);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    // Points into `levels`, which must not change from here on.
    const MonkeyLevel* only = nullptr;
    if (options.mode || options.level) {
        // One flag alone is enough, the other counts as 0: --level 3 means mode 0, level 3.
        const int mode = options.mode.value_or(0), level = options.level.value_or(0);
        for (const MonkeyLevel& l : levels) {
            if (l.mode == mode && l.level == level) only = &l;
        }
        if (!only) {
            std::cerr << "campus: no level with a walkthrough at --mode " << mode << " --level " << level
                      << "\n";
            return kExitUsage;
        }
    }
    if (levels.empty()) {
        std::cerr << "campus: no level has a walkthrough to play\n";
        return kExitUsage;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    Tally tally;
    const std::uint64_t first = options.seed.value_or(1);
    for (int run = 0; run < options.runs; ++run) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(run);
        // With 12 levels, seed 25 plays index 1. The list is known not to be empty here. A fixed
        // level still gets a new seed each run.
        PlayRun(options, only ? *only : levels[seed % levels.size()], seed, run + 1, tally);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("monkey: %d runs, %d plays, %.1f game seconds, %.1f wall seconds: %s\n", tally.runs,
                tally.plays, tally.gameSeconds, wall,
                tally.broken == 0 ? "every rule held" : (std::to_string(tally.broken) + " broken").c_str());
    return tally.broken == 0 ? 0 : 1;
}

}  // namespace campus
