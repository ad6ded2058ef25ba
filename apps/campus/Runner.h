#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace campus {

constexpr int kExitComplete = 0;
constexpr int kExitUsage = 2;  // bad usage or bad content
constexpr int kExitFailed = 3;
constexpr int kExitTimeout = 4;
// The run played, but a write of progress failed: the store does not hold what the game showed.
constexpr int kExitUnsaved = 5;

struct PlayOptions {
    std::optional<int> mode;
    std::optional<int> level;
    bool autoplay = false;
    std::optional<std::string> path;
    std::optional<std::string> dataDir;
    std::uint64_t seed = 1;
    double frameMs = 20;
    double maxSeconds = 900;
    std::string adOutcome = "earned";  // what a rewarded video does (AdOptions.h)
    // Trying the game as another player's device and day.
    std::optional<int> deviceMemory;  // megabytes
    std::optional<std::string> deviceModel;
    std::string locale;                // the system's locale, "en_US.UTF-8"
    std::optional<std::string> today;  // YYYY-MM-DD
    std::optional<int> fps;
    // With a mode or level: the graphics choice the level is played at (low, medium or high).
    std::optional<std::string> quality;
    std::optional<std::string> shots;  // folder for pictures of the run
    // Give the game a web client, as a player's window has; runs are offline otherwise.
    bool online = false;
};

struct VerifyOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> shots;  // folder for pictures: one subfolder per run
    double frameMs = 20;
    double maxSeconds = 900;
    // The whole game in one session instead of one run per path (WholeGame.h).
    bool full = false;
    bool everyLevel = false;  // with `full`: a level without a walkthrough fails the run
    // Checks the UI's layout at every change of what shows, on every standard window shape.
    bool layout = false;
    std::string locale;  // the system's locale every run's first launch sees ("en_US.UTF-8")
};

// The accepted ranges of the numeric options. Above kMaxFrameMs a frame is too coarse for the
// authored walkthroughs (the bot steps past trigger zones); kMaxGameSeconds bounds a run.
constexpr double kMinFrameMs = 1;
constexpr double kMaxFrameMs = 100;
constexpr double kMaxGameSeconds = 3600;
constexpr int kMaxDeviceMemoryMB = 1048576;  // 1 TiB
constexpr int kMaxFps = 1000;
constexpr std::size_t kMaxDeviceModelLength = 64;
// The menu walks: started at the splash from a fresh store, each played by `verify`.
constexpr const char* kMenuWalkthrough = "walkthroughs/menu.json";

// Usage checks of option values as typed: each gives the usage error, with the accepted range, or
// an empty string when the value is accepted.
std::string CheckFrameMs(const std::string& text);
std::string CheckMaxSeconds(const std::string& text);
std::string CheckSeed(const std::string& text);
std::string CheckDataDir(const std::string& text);
std::string CheckDeviceMemory(const std::string& text);
std::string CheckDeviceModel(const std::string& text);
std::string CheckToday(const std::string& text);
std::string CheckFps(const std::string& text);
// --mode and --level: a whole decimal number (the range is the content's, checked later).
std::string CheckIndex(const std::string& text);

int RunPlay(const PlayOptions& options);
struct SessionConfig;
// Plays one session, prints how it ended as `play` does, and returns the exit status.
int PlayAndReport(const SessionConfig& config);
struct LevelTable;
// `play --mode` of the Fight Club: its variant as the level.
int RunFightClubPlay(const LevelTable& table, const PlayOptions& options);
int RunVerify(const VerifyOptions& options);
int RunPrefs(const std::optional<std::string>& dataDir);
// The game in a window over the player's data folder.
struct WindowCommand {
    std::optional<std::string> dataDir;
    std::string screenshot;
    std::optional<int> mode, level;
    bool watch = false;  // reload on any change under content/
};
int RunWindowCommand(const WindowCommand& command);
// Loads every scene, level, asset and walkthrough without playing: 0 when all is sound, else 2
// with every fault printed.
int RunCheck();

// The content folder the runner plays: $CAMPUS_CONTENT_DIR, else the source tree's.
std::filesystem::path ContentDir();

}  // namespace campus
