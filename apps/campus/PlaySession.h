#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "LayoutCheck.h"
#include "Walkthrough.h"
#include "ads/AdOutcome.h"
#include "device/DateClock.h"
#include "device/TempFolder.h"
#include "scene/ParsedFiles.h"

namespace platform {
class Engine;
}

namespace campus {

struct SessionConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::optional<int> mode, level;  // stored as the current mode and level when given
    std::string scene = "gameplay";  // the scene a run not started at the splash plays
    const WalkPath* path = nullptr;  // the bot's steps; none: the level runs on its own
    double frameSeconds = 0.02;
    double maxSeconds = 900;
    std::uint64_t seed = 1;
    // Parsed content files shared between runs one after another; none: each run parses its own.
    std::shared_ptr<platform::ParsedFiles> parsedFiles;
    // What every rewarded video does in this run.
    platform::AdOutcome adOutcome = platform::AdOutcome::Earned;
    // Starting at the splash instead of a level: `path` then walks the menus; with `autoplay`
    // and no path the menu pilot picks a level and `levelPath` gives that level's walk.
    bool fromSplash = false;
    bool autoplay = false;
    std::function<const WalkPath*(int mode, int level)> levelPath;
    // The player's device and day, when given.
    std::optional<int> deviceMemoryMB;
    std::optional<std::string> deviceModel;
    std::string systemLocale;  // the system's locale a first launch speaks the language of
    std::optional<platform::CalendarDate> today;
    std::optional<int> fps;      // what the frame-rate counter reports
    std::optional<int> quality;  // the graphics choice, 0 low to 2 high, when the splash does not make it
    // When set, a picture of the screen at every walkthrough step and at the end goes here.
    std::optional<std::filesystem::path> shotsDir;
    // Called after every frame and HUD poll (a benchmark measures what each frame costs).
    std::function<void()> afterFrame;
    // With a web client (the promotion panels download), as in a player's window; offline otherwise,
    // so runs do not depend on the network.
    bool online = false;
    // When set, the UI's layout is checked at every frame in which the visible elements change;
    // each fault, the first time it shows, goes to `layoutFault` with the scene, the walkthrough
    // step and (with `shotsDir`) the picture of that frame.
    LayoutCheck* layout = nullptr;
    std::function<void(const LayoutFault&, const std::string& scene, int step, const std::string& picture)>
        layoutFault;
    // What an open of the store before this run had to tell the player (the runner reads the
    // stored place first, and that open is the one that repairs): reported as the run's own.
    std::vector<std::string> earlierStoreNotices;
};

struct SessionResult {
    // Unsaved: the level ended (or ran out of time) but some write of progress failed.
    // StoreUnusable: the data folder's store cannot be opened or saved (the message says why).
    enum class End { Complete, Failed, Timeout, StepFailed, BadContent, Unsaved, StoreUnusable };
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

// A line of a run as it is printed: "[   12.34] line", stamped with the game time.
std::string Stamped(double gameTime, const std::string& line);

// While it lives, the game's log lines go to `hear` as a run prints them ("error: " in front of an
// error) and, unchanged, to `raw` (the bot's log expectations); the log's own sink after that.
// With an engine, only that engine's lines (another engine's run prints its own); without one,
// the lines of every engine of the process (a session that makes engines as it goes).
class RunLogSink {
  public:
    RunLogSink(std::function<void(const std::string&)> hear, std::function<void(std::string_view)> raw,
               platform::Engine* engine = nullptr);
    ~RunLogSink();
    RunLogSink(const RunLogSink&) = delete;
    RunLogSink& operator=(const RunLogSink&) = delete;

  private:
    platform::Engine* engine_;
};

// One run of the gameplay scene: loads it over the data folder's store, plays it (with the bot when
// a path is given) and writes what the player would see to `out`, each line stamped with game time.
// The result is the first end screen the level reaches.
SessionResult PlaySession(const SessionConfig& config, std::ostream& out);

// The stored current mode and level of a data folder (0 when unset).
struct StoredPlace {
    int mode = 0, level = 0;
    std::vector<std::string> storeNotices;  // as in SessionResult: this open may be the one that repairs
};
// Throws SettingsStoreError when the store cannot be used.
StoredPlace StoredModeAndLevel(const std::filesystem::path& dataDir);

using platform::TempFolder;

}  // namespace campus
