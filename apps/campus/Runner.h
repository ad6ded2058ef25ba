#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace campus {

constexpr int kExitComplete = 0;
constexpr int kExitUsage = 2;  // bad usage or bad content
constexpr int kExitFailed = 3;
constexpr int kExitTimeout = 4;

struct PlayOptions {
    std::optional<int> mode;
    std::optional<int> level;
    bool autoplay = false;
    std::optional<std::string> path;
    std::optional<std::string> dataDir;
    std::uint64_t seed = 1;
    double frameMs = 20;
    double maxSeconds = 900;
    std::string adOutcome = "earned";  // what a rewarded video does: earned, closed, none
};

struct VerifyOptions {
    std::optional<std::string> dataDir;
    double frameMs = 20;
};

int RunPlay(const PlayOptions& options);
int RunVerify(const VerifyOptions& options);
int RunPrefs(const std::optional<std::string>& dataDir);

}  // namespace campus
