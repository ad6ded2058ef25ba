#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace campus {

struct LevelTable;

// The whole game in one session from a fresh data folder: first launch at the splash, consent, then
// every level of every school year in order, each opened through the menu as a player taps it and
// played by its walkthrough's whole-game path, back to the menu through the end screen; then the
// Fight Club from the menu, both variants. On the way one reward is doubled with a video and one
// failed level is skipped with a video. At the end the store and the analytics file must hold what
// the end screens showed and what the plays did.
struct WholeGameConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;  // a fresh folder
    double frameSeconds = 0.02;
    double maxSeconds = 900;  // game time any one play may take
    // A level without a walkthrough fails the run; otherwise it is reported and its year ends there.
    bool everyLevel = false;
};

struct WholeGameResult {
    std::vector<std::string> mismatches;  // empty: the whole game went as it should
    int plays = 0;
    std::vector<std::string> notAuthored;  // "SeniorYear 3", levels without a walkthrough
    double gameSeconds = 0, wallSeconds = 0;
};

// Plays the session, printing a row per play to `rows` as it goes; the game's own lines of a play
// that goes wrong are printed there too.
WholeGameResult PlayWholeGame(const LevelTable& table, const WholeGameConfig& config, std::FILE* rows);

}  // namespace campus
