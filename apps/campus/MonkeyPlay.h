#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MonkeyActions.h"
#include "Walkthrough.h"

namespace campus {

// One level the monkey plays: a school year's level or a Fight Club variant, with its walkthrough.
struct MonkeyLevel {
    bool fightClub = false;
    int mode = 0, level = 0;  // the Fight Club: its mode number and the variant as the level
    std::string label;        // "SeniorYear 3", "FightClub 1"
    Walkthrough walk;
};

// One play of a level from a fresh data folder: the bot plays a walkthrough path while the monkey
// mixes in its own doings, and the checks look at every frame.
struct MonkeyPlayConfig {
    std::filesystem::path contentDir;
    const MonkeyLevel* level = nullptr;
    std::uint64_t seed = 1;
    double frameSeconds = 0.02;
    double maxSeconds = 900;
    // Runs the clock or the hunger out at the screen change of this number (counted from 1): a
    // play that is the same as the unforked one up to there, since every choice comes from the seed.
    struct Fork {
        int change = 0;
        MonkeyActions::RunOut what = MonkeyActions::RunOut::Clock;
    };
    std::optional<Fork> fork;
    bool actions = true;     // false: the walkthrough alone, with the checks
    bool verbose = false;    // every line of the play to stdout as it happens
    bool keepLines = false;  // every line of the play in the result's `lines`
};

struct MonkeyPlayResult {
    std::string end;          // "complete", "fail", "left" (a button left the level), "lost" (the walk
                              // could not go on), "timeout"
    std::string broken;       // the broken rule; empty when every rule held
    std::uint64_t frame = 0;  // the frame it broke at (or the last frame)
    std::string path;         // the walkthrough path played
    double gameSeconds = 0, wallSeconds = 0;
    int screenChanges = 0;               // screens opened or closed, the forks' places
    bool timer = false, hunger = false;  // the level's clock and hunger ran at some point
    int doings = 0;
    std::vector<std::string> tail;   // the play's last lines, for a broken rule's report
    std::vector<std::string> lines;  // with keepLines: all of them
};

MonkeyPlayResult PlayMonkey(const MonkeyPlayConfig& config);

}  // namespace campus
