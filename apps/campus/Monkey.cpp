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

std::string ReplayFlags(const MonkeyLevel& level, std::uint64_t seed) {
    return "--seed " + std::to_string(seed) + " --mode " + std::to_string(level.mode) + " --level " +
           std::to_string(level.level);
}

struct Tally {
    int runs = 0, plays = 0, broken = 0;
    double gameSeconds = 0;
};

void Count(Tally& tally, const MonkeyPlayResult& r) {
    ++tally.plays;
    tally.gameSeconds += r.gameSeconds;
}

// A broken rule as the report gives it: where, when, and the play's last lines.
void ReportBroken(const MonkeyLevel& level, std::uint64_t seed, const std::string& play,
                  const MonkeyPlayResult& r, bool withTail) {
    std::printf("BROKEN seed %llu, %s (path \"%s\"), %s, frame %llu (%.2f s of game time): %s\n",
                static_cast<unsigned long long>(seed), level.label.c_str(), r.path.c_str(), play.c_str(),
                static_cast<unsigned long long>(r.frame), r.gameSeconds, r.broken.c_str());
    std::printf("  replay: campus monkey %s\n", ReplayFlags(level, seed).c_str());
    if (!withTail) return;
    for (const std::string& line : r.tail) std::printf("    %s\n", line.c_str());
}

}  // namespace

std::vector<MonkeyLevel> MonkeyLevels(const LevelTable& table, const std::filesystem::path& contentDir) {
    std::vector<MonkeyLevel> levels;
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        for (int level = 0; level < table.LevelCount(mode); ++level) {
            const game::LevelEntry& entry = *table.At(mode, level);
            if (entry.walkthrough.path.empty()) continue;
            MonkeyLevel l;
            l.mode = mode;
            l.level = level;
            l.label = game::PrefsHandler::GetModeName(mode) + " " + std::to_string(level + 1);
            l.walk = Walkthrough::Load(WalkthroughFile(contentDir, table, mode, level), entry.walkthrough.path);
            levels.push_back(std::move(l));
        }
    }
    for (int variant = 0; variant < static_cast<int>(table.fightClub.size()); ++variant) {
        const game::LevelEntry& entry = table.fightClub[static_cast<std::size_t>(variant)];
        if (entry.walkthrough.path.empty()) continue;
        MonkeyLevel l;
        l.fightClub = true;
        l.mode = table.FightClubMode();
        l.level = variant;
        l.label = "FightClub " + std::to_string(variant + 1);
        l.walk = Walkthrough::Load(contentDir / entry.walkthrough.path, entry.walkthrough.path);
        levels.push_back(std::move(l));
    }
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
    const MonkeyLevel* only = nullptr;
    if (options.mode || options.level) {
        const int mode = options.mode.value_or(0), level = options.level.value_or(0);
        for (const MonkeyLevel& l : levels) {
            if (l.mode == mode && l.level == level) only = &l;
        }
        if (!only) {
            std::cerr << "campus: no level with a walkthrough at --mode " << mode << " --level " << level << "\n";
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
        const MonkeyLevel& level = only ? *only : levels[seed % levels.size()];
        MonkeyPlayConfig config;
        config.contentDir = content;
        config.level = &level;
        config.seed = seed;
        config.frameSeconds = options.frameMs / 1000.0;
        config.maxSeconds = options.maxSeconds;
        config.verbose = options.verbose;
        const MonkeyPlayResult plain = PlayMonkey(config);
        ++tally.runs;
        Count(tally, plain);
        int broken = 0;
        if (!plain.broken.empty()) {
            ++broken;
            ReportBroken(level, seed, "the play", plain, true);
        }
        // The same play again, with the clock or the hunger running out at each screen change.
        std::vector<MonkeyActions::RunOut> kinds;
        if (plain.timer) kinds.push_back(MonkeyActions::RunOut::Clock);
        if (plain.hunger) kinds.push_back(MonkeyActions::RunOut::Hunger);
        int forks = 0;
        double forkWall = 0;
        // With a bound on the forks they spread evenly over the changes, from a place the seed picks.
        const int changes = plain.screenChanges;
        const int wanted = options.forks ? std::min(*options.forks, changes) : changes;
        for (int i = 0; !kinds.empty() && i < wanted; ++i) {
            const int change = wanted == changes
                                   ? i + 1
                                   : 1 + static_cast<int>((static_cast<std::uint64_t>(i) * changes / wanted + seed) %
                                                          static_cast<std::uint64_t>(changes));
            // Both bars alternate over the changes, starting from the seed's side.
            const MonkeyActions::RunOut what = kinds[(static_cast<std::size_t>(change) + seed) % kinds.size()];
            config.fork = MonkeyPlayConfig::Fork{change, what};
            const MonkeyPlayResult r = PlayMonkey(config);
            ++forks;
            forkWall += r.wallSeconds;
            Count(tally, r);
            if (r.broken.empty()) continue;
            const std::string play = std::string(what == MonkeyActions::RunOut::Clock ? "clock" : "hunger") +
                                     " out at screen change " + std::to_string(change);
            ReportBroken(level, seed, play, r, broken == 0);
            ++broken;
        }
        tally.broken += broken;
        std::printf("run %d seed %llu %s path \"%s\": %s, %.1f game s, %d doings, %d screen changes, %d forks, "
                    "%d broken, %.2f wall s\n",
                    run + 1, static_cast<unsigned long long>(seed), level.label.c_str(), plain.path.c_str(),
                    plain.broken.empty() ? plain.end.c_str() : "broken", plain.gameSeconds, plain.doings,
                    plain.screenChanges, forks, broken, plain.wallSeconds + forkWall);
        std::fflush(stdout);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("monkey: %d runs, %d plays, %.1f game seconds, %.1f wall seconds: %s\n", tally.runs, tally.plays,
                tally.gameSeconds, wall,
                tally.broken == 0 ? "every rule held" : (std::to_string(tally.broken) + " broken").c_str());
    return tally.broken == 0 ? 0 : 1;
}

}  // namespace campus
