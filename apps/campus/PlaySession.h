#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Walkthrough.h"
#include "ads/RewardedVideoSimulator.h"
#include "device/TempFolder.h"

namespace campus {

struct SessionConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::optional<int> mode, level;  // stored as the current mode and level when given
    const WalkPath* path = nullptr;  // the bot's steps; none: the level runs on its own
    double frameSeconds = 0.02;
    double maxSeconds = 900;
    std::uint64_t seed = 1;
    // What every rewarded video does in this run.
    platform::RewardedVideoSimulator::Outcome adOutcome = platform::RewardedVideoSimulator::Outcome::Earned;
    // When set, a picture of the screen at every walkthrough step and at the end goes here.
    std::optional<std::filesystem::path> shotsDir;
};

struct SessionResult {
    enum class End { Complete, Failed, Timeout, StepFailed, BadContent };
    End end = End::Timeout;
    std::string message;
    double gameSeconds = 0;
    double wallMs = 0;
    // Where the run ended (StateHash); 0 when the scene never loaded.
    std::uint64_t stateHash = 0;
    // What opening the store had to tell the player (a damaged file moved aside, keys kept).
    std::vector<std::string> storeNotices;
};
std::string ToString(SessionResult::End end);

// One run of the gameplay scene: loads it over the data folder's store, plays it (with the bot when
// a path is given) and writes what the player would see to `out`, each line stamped with game time.
// The result is the first end screen the level reaches.
SessionResult PlaySession(const SessionConfig& config, std::ostream& out);

// The stored current mode and level of a data folder (0 when unset).
struct StoredPlace {
    int mode = 0, level = 0;
    std::vector<std::string> storeNotices;  // as in SessionResult: this open may be the one that repairs
};
StoredPlace StoredModeAndLevel(const std::filesystem::path& dataDir);

using platform::TempFolder;

}  // namespace campus
