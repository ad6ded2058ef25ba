#include "Runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "AdOptions.h"
#include "Bot.h"
#include "Content.h"
#include "DataFolder.h"
#include "HudWatcher.h"
#include "PlaySession.h"
#include "StateHash.h"
#include "Walkthrough.h"
#include "Window.h"
#include "device/DateClock.h"
#include "mission/SceneNames.h"
#include "store/SettingsStore.h"

namespace campus {
namespace {

int ExitFor(SessionResult::End end) {
    switch (end) {
        case SessionResult::End::Complete:
            return kExitComplete;
        case SessionResult::End::Failed:
            return kExitFailed;
        case SessionResult::End::Timeout:
            return kExitTimeout;
        case SessionResult::End::StepFailed:
            return kExitFailed;
        case SessionResult::End::BadContent:
            return kExitUsage;
    }
    return kExitUsage;
}

std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A finite number in [low, high] (`lowOpen`: above low), spelt as a whole decimal number.
std::string CheckNumber(const std::string& text, double low, bool lowOpen, double high, const char* unit) {
    const std::string range = std::string(lowOpen ? "more than " : "from ") + Number(low) +
                              (lowOpen ? " up to " : " to ") + Number(high) + " " + unit;
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
        return "takes a number " + range + ", not \"" + text + "\"";
    if ((lowOpen ? v <= low : v < low) || v > high) return "takes a number " + range + ", not " + text;
    return {};
}

LevelTable TableOrThrow() {
    return ReadLevelTable(ContentDir());
}

std::string Range(int count) {
    return count > 0 ? "0.." + std::to_string(count - 1) : "none";
}

}  // namespace

std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("CAMPUS_CONTENT_DIR"); dir && *dir) return dir;
    return CAMPUS_CONTENT_DIR;
}

std::string CheckFrameMs(const std::string& text) {
    return CheckNumber(text, kMinFrameMs, false, kMaxFrameMs, "milliseconds");
}

std::string CheckMaxSeconds(const std::string& text) {
    return CheckNumber(text, 0, true, kMaxGameSeconds, "seconds of game time");
}

std::string CheckSeed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
    // from_chars takes no sign, prefix or space, so only plain decimal digits get through.
    if (text.empty() || ec != std::errc() || ptr != end)
        return "takes a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
    return {};
}

std::string CheckDataDir(const std::string& text) {
    if (text.empty()) return "takes a folder; leave the option out for the default folder";
    return {};
}

namespace {
// A whole decimal number from `low` to `high`.
std::string CheckWhole(const std::string& text, long long low, long long high, const char* unit) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
    const std::string range =
        "a whole number from " + std::to_string(low) + " to " + std::to_string(high) + " " + unit;
    if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high)
        return "takes " + range + ", not \"" + text + "\"";
    return {};
}
}  // namespace

std::string CheckDeviceMemory(const std::string& text) {
    return CheckWhole(text, 1, kMaxDeviceMemoryMB, "(megabytes)");
}

std::string CheckFps(const std::string& text) {
    return CheckWhole(text, 1, kMaxFps, "(frames per second)");
}

std::string CheckDeviceModel(const std::string& text) {
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u != 0x7f;
    });
    if (text.empty() || text.size() > kMaxDeviceModelLength || !printable)
        return "takes a model name of 1 to " + std::to_string(kMaxDeviceModelLength) +
               " printable characters";
    return {};
}

std::string CheckToday(const std::string& text) {
    if (!platform::CalendarDate::Parse(text))
        return "takes a date YYYY-MM-DD (such as 2024-05-01), not \"" + text + "\"";
    return {};
}

namespace {
// Usage faults of a chosen mode and level, naming the content's range; empty when it plays.
// `play` takes the Fight Club too; the window opens the gameplay scene's modes only.
std::string ModeFault(const LevelTable& table, const std::optional<int>& mode, bool withFightClub = false) {
    const int count = withFightClub ? table.PlayableModes() : table.ModeCount();
    if (!mode || (*mode >= 0 && *mode < count)) return {};
    return "--mode takes a mode from " + Range(count) + ", not " + std::to_string(*mode);
}
std::string LevelFault(const LevelTable& table, int mode, int level) {
    if (level >= 0 && level < table.LevelCount(mode)) return {};
    return "--level takes a level index of mode " + std::to_string(mode) + " from " +
           Range(table.LevelCount(mode)) + ", not " + std::to_string(level);
}
}  // namespace

// Points the session at the walkthrough path `name` asks for (the first when none is named); false,
// after saying so, when `what` has no such path.
bool ChoosePath(SessionConfig& config, const Walkthrough& walkthrough, const std::optional<std::string>& name,
                const char* what) {
    config.path = walkthrough.Find(name);
    if (config.path) return true;
    std::cerr << "campus: " << what << " has no path \"" << name.value_or("") << "\"\n";
    return false;
}

// Plays one session and prints how it ended, as `play` reports every run.
int PlayAndReport(const SessionConfig& config) {
    const SessionResult result = PlaySession(config, std::cout);
    if (!result.message.empty()) std::cerr << "campus: " << result.message << "\n";
    std::cout << "Result: " << ToString(result.end) << " after " << result.gameSeconds << " s of game time\n";
    if (result.stateHash) std::cout << "State: " << HashText(result.stateHash) << "\n";
    return ExitFor(result.end);
}

// ---- the Fight Club ----------------------------------------------------------------------------
namespace {

std::string FightClubLevelFault(const LevelTable& table, int level) {
    const int count = static_cast<int>(table.fightClub.size());
    if (level >= 0 && level < count) return {};
    return "--level takes a Fight Club variant from " + Range(count) + ", not " + std::to_string(level);
}

SessionConfig FightClubConfig(const LevelTable& table, int variant) {
    SessionConfig config;
    config.contentDir = ContentDir();
    config.mode = table.FightClubMode();
    config.level = variant;
    config.scene = game::kFightClubScene;
    return config;
}

}  // namespace

int RunFightClubPlay(const LevelTable& table, const PlayOptions& options) {
    DataFolder data;
    try {
        data = DataFolder::Resolve(options.dataDir);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    const int variant = options.level.value_or(StoredModeAndLevel(data.path).level);
    if (const std::string fault = FightClubLevelFault(table, variant); !fault.empty()) {
        std::cerr << "campus: " << fault << "\n";
        return kExitUsage;
    }
    SessionConfig config = FightClubConfig(table, variant);
    config.dataDir = data.path;
    config.frameSeconds = options.frameMs / 1000.0;
    config.maxSeconds = options.maxSeconds;
    config.seed = options.seed;
    if (options.shots) config.shotsDir = *options.shots;
    config.adOutcome = ParseAdOutcome(options.adOutcome).value_or(platform::AdOutcome::Earned);
    Walkthrough walkthrough;
    if (options.autoplay) {
        const game::LevelEntry& entry = table.fightClub[static_cast<std::size_t>(variant)];
        try {
            walkthrough =
                Walkthrough::Load(config.contentDir / entry.walkthrough.path, entry.walkthrough.path);
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            return kExitUsage;
        }
        if (!ChoosePath(config, walkthrough, options.path, "the walkthrough")) return kExitUsage;
    }
    return PlayAndReport(config);
}

// Plays every path of every Fight Club variant from a fresh store; the number of runs that did not
// end as their walkthrough says.
int VerifyFightClub(const LevelTable& table, const VerifyOptions& options, std::vector<std::string>& runs) {
    int bad = 0;
    for (int variant = 0; variant < static_cast<int>(table.fightClub.size()); ++variant) {
        const game::LevelEntry& entry = table.fightClub[static_cast<std::size_t>(variant)];
        const int mode = table.FightClubMode();
        if (entry.walkthrough.path.empty()) {
            std::printf("%-5d %-6d %-10s %-13s %9s %9s\n", mode, variant + 1, "-", "not authored", "-", "-");
            continue;
        }
        Walkthrough w;
        try {
            w = Walkthrough::Load(ContentDir() / entry.walkthrough.path, entry.walkthrough.path);
        } catch (const std::exception& e) {
            std::printf("%-5d %-6d %-10s %-13s %9s %9s\n", mode, variant + 1, "-", "bad file", "-", "-");
            std::fprintf(stderr, "campus: %s\n", e.what());
            ++bad;
            continue;
        }
        for (const WalkPath& path : w.paths) {
            TempFolder temp;
            SessionConfig config = FightClubConfig(table, variant);
            config.dataDir = temp.path();
            config.path = &path;
            config.frameSeconds = options.frameMs / 1000.0;
            config.maxSeconds = options.maxSeconds;
            if (options.shots) {
                const std::string run = "fightclub_" + std::to_string(variant) + "_" + path.name;
                config.shotsDir = std::filesystem::path(*options.shots) / run;
                runs.push_back(run);
            }
            std::ostringstream quiet;
            const SessionResult r = PlaySession(config, quiet);
            const bool ok = ToString(r.end) == path.expect;
            if (!ok) ++bad;
            std::printf("%-5d %-6d %-10s %-13s %9.1f %9.0f\n", mode, variant + 1, path.name.c_str(),
                        ToString(r.end).c_str(), r.gameSeconds, r.wallMs);
            if (!ok) {
                std::printf("      expected %s%s%s; the run:\n", path.expect.c_str(),
                            r.message.empty() ? "" : ": ", r.message.c_str());
                std::fputs(quiet.str().c_str(), stdout);
            }
        }
    }
    return bad;
}
// ---- (end of the Fight Club) ----------------------------------------------------------------------

int RunPlay(const PlayOptions& options) {
    LevelTable table;
    try {
        table = TableOrThrow();
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    // ---- the Fight Club: the mode after the school years, its variants as levels ----
    const bool fightClub = options.mode && table.IsFightClub(*options.mode);
    if (fightClub) return RunFightClubPlay(table, options);
    // ---- (end of the Fight Club) ----
    if (const std::string fault = ModeFault(table, options.mode, true); !fault.empty()) {
        std::cerr << "campus: " << fault << "\n";
        return kExitUsage;
    }
    DataFolder data;
    try {
        data = DataFolder::Resolve(options.dataDir);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    SessionConfig config;
    config.contentDir = ContentDir();
    config.dataDir = data.path;
    config.mode = options.mode;
    config.level = options.level;
    config.frameSeconds = options.frameMs / 1000.0;
    config.maxSeconds = options.maxSeconds;
    config.seed = options.seed;
    if (options.shots) config.shotsDir = *options.shots;
    config.adOutcome = ParseAdOutcome(options.adOutcome).value_or(platform::AdOutcome::Earned);
    config.deviceMemoryMB = options.deviceMemory;
    config.deviceModel = options.deviceModel;
    config.online = options.online;
    if (options.today) config.today = platform::CalendarDate::Parse(*options.today);
    config.fps = options.fps;
    // Without a mode or level the game starts as a player's would: at the splash.
    config.fromSplash = !options.mode && !options.level;
    config.autoplay = options.autoplay;

    if (options.level) {
        const int mode = options.mode.value_or(StoredModeAndLevel(data.path).mode);
        if (const std::string fault = LevelFault(table, mode, *options.level); !fault.empty()) {
            std::cerr << "campus: " << fault << "\n";
            return kExitUsage;
        }
    }

    Walkthrough walkthrough;
    std::map<std::pair<int, int>, Walkthrough> levelWalks;
    if (options.autoplay && config.fromSplash) {
        if (options.path) {
            try {
                walkthrough = Walkthrough::Load(config.contentDir / kMenuWalkthrough, kMenuWalkthrough);
            } catch (const std::exception& e) {
                std::cerr << "campus: " << e.what() << "\n";
                return kExitUsage;
            }
            if (!ChoosePath(config, walkthrough, options.path, "the menu walkthrough")) return kExitUsage;
        }
        // The level the menu pilot opens is played by its walkthrough's first path.
        config.levelPath = [&table, &levelWalks, content = config.contentDir](int mode,
                                                                              int level) -> const WalkPath* {
            const auto key = std::make_pair(mode, level);
            auto it = levelWalks.find(key);
            if (it == levelWalks.end()) {
                Walkthrough w;
                try {
                    w = Walkthrough::Load(WalkthroughFile(content, table, mode, level),
                                          table.At(mode, level)->walkthrough.path);
                } catch (const std::exception& e) {
                    std::cerr << "campus: " << e.what() << "\n";
                }
                it = levelWalks.emplace(key, std::move(w)).first;
            }
            return it->second.Find(std::nullopt);
        };
    } else if (options.autoplay) {
        try {
            const StoredPlace stored = StoredModeAndLevel(data.path);
            for (const auto& notice : stored.storeNotices) std::cerr << "campus: " << notice << "\n";
            const int mode = options.mode.value_or(stored.mode);
            const int level = options.level.value_or(stored.level);
            const auto file = WalkthroughFile(config.contentDir, table, mode, level);
            walkthrough = Walkthrough::Load(file, table.At(mode, level)->walkthrough.path);
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            return kExitUsage;
        }
        if (!ChoosePath(config, walkthrough, options.path, "the walkthrough")) return kExitUsage;
    }
    return PlayAndReport(config);
}

int RunVerify(const VerifyOptions& options) {
    const auto content = ContentDir();
    LevelTable table;
    std::optional<DataFolder> given;
    try {
        table = TableOrThrow();
        if (options.dataDir) given = DataFolder::Resolve(options.dataDir);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    std::printf("%-5s %-6s %-10s %-13s %9s %9s\n", "mode", "level", "path", "result", "game_s", "wall_ms");
    const auto row = [](int mode, int level, const char* path, const char* result) {
        std::printf("%-5d %-6d %-10s %-13s %9s %9s\n", mode, level + 1, path, result, "-", "-");
    };
    int bad = 0;
    std::vector<std::string> runs;  // the shots' subfolders
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        for (int level = 0; level < table.LevelCount(mode); ++level) {
            const game::LevelEntry& entry = *table.At(mode, level);
            if (entry.walkthrough.path.empty()) {
                row(mode, level, "-", "not authored");
                continue;
            }
            Walkthrough w;
            try {
                w = Walkthrough::Load(WalkthroughFile(content, table, mode, level), entry.walkthrough.path);
            } catch (const std::exception& e) {
                row(mode, level, "-", "bad file");
                std::fprintf(stderr, "campus: %s\n", e.what());
                ++bad;
                continue;
            }
            for (const WalkPath& path : w.paths) {
                // Each run starts from a fresh store unless the caller named a folder.
                TempFolder temp;
                SessionConfig config;
                config.contentDir = content;
                config.dataDir = given ? given->path : temp.path();
                config.mode = mode;
                config.level = level;
                config.path = &path;
                config.frameSeconds = options.frameMs / 1000.0;
                config.maxSeconds = options.maxSeconds;
                if (options.shots) {
                    const std::string run = "mode" + std::to_string(mode) + "_level" +
                                            std::to_string(level + 1) + "_" + path.name;
                    config.shotsDir = std::filesystem::path(*options.shots) / run;
                    runs.push_back(run);
                }
                std::ostringstream quiet;
                const SessionResult r = PlaySession(config, quiet);
                for (const auto& notice : r.storeNotices)
                    std::fprintf(stderr, "campus: %s\n", notice.c_str());
                const bool ok = ToString(r.end) == path.expect;
                if (!ok) ++bad;
                std::printf("%-5d %-6d %-10s %-13s %9.1f %9.0f\n", mode, level + 1, path.name.c_str(),
                            ToString(r.end).c_str(), r.gameSeconds, r.wallMs);
                if (!ok) {
                    // The run's own report shows where it went wrong.
                    std::printf("      expected %s%s%s; the run:\n", path.expect.c_str(),
                                r.message.empty() ? "" : ": ", r.message.c_str());
                    std::fputs(quiet.str().c_str(), stdout);
                }
            }
        }
    }
    bad += VerifyFightClub(table, options, runs);
    // The menu walks, each from the splash of a fresh installation.
    Walkthrough menu;
    try {
        menu = Walkthrough::Load(content / kMenuWalkthrough, kMenuWalkthrough);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "campus: %s\n", e.what());
        ++bad;
    }
    for (const WalkPath& path : menu.paths) {
        TempFolder temp;
        SessionConfig config;
        config.contentDir = content;
        config.dataDir = given ? given->path : temp.path();
        config.fromSplash = true;
        config.autoplay = true;
        config.path = &path;
        config.today = platform::CalendarDate{2024, 5, 1};
        config.frameSeconds = options.frameMs / 1000.0;
        config.maxSeconds = options.maxSeconds;
        if (options.shots) {
            const std::string run = "menu_" + path.name;
            config.shotsDir = std::filesystem::path(*options.shots) / run;
            runs.push_back(run);
        }
        std::ostringstream quiet;
        const SessionResult r = PlaySession(config, quiet);
        const bool ok = ToString(r.end) == path.expect;
        if (!ok) ++bad;
        std::printf("%-5s %-6s %-10s %-13s %9.1f %9.0f\n", "menu", "-", path.name.c_str(),
                    ToString(r.end).c_str(), r.gameSeconds, r.wallMs);
        if (!ok) {
            std::printf("      expected %s%s%s; the run:\n", path.expect.c_str(),
                        r.message.empty() ? "" : ": ", r.message.c_str());
            std::fputs(quiet.str().c_str(), stdout);
        }
    }
    if (options.shots) {
        std::ofstream html(std::filesystem::path(*options.shots) / "index.html");
        html << "<!doctype html>\n<meta "
                "charset=\"utf-8\">\n<title>Walkthroughs</title>\n<h1>Walkthroughs</h1>\n<ul>\n";
        for (const auto& run : runs)
            html << "<li><a href=\"" << run << "/index.html\">" << run << "</a></li>\n";
        html << "</ul>\n";
    }
    std::printf("%s\n", bad == 0 ? "verify: every authored level played as its walkthrough says"
                                 : "verify: some runs did not end as their walkthrough says");
    return bad == 0 ? 0 : 1;
}

int RunWindowCommand(const WindowCommand& command) {
    try {
        const LevelTable table = TableOrThrow();
        std::string fault = ModeFault(table, command.mode);
        if (fault.empty() && command.level)
            fault = LevelFault(table, command.mode.value_or(0), *command.level);
        if (!fault.empty()) {
            std::cerr << "campus: " << fault << "\n";
            return kExitUsage;
        }
        const DataFolder data = DataFolder::Resolve(command.dataDir);
        WindowOptions options;
        options.contentDir = ContentDir();
        options.dataDir = data.path;
        options.screenshot = command.screenshot;
        options.watch = command.watch;
        // A chosen place goes straight to that level, as `play` does; otherwise the splash.
        if (command.mode || command.level)
            options.place = {command.mode.value_or(0), command.level.value_or(0)};
        return RunWindow(options);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
}

int RunPrefs(const std::optional<std::string>& dataDir) {
    // Read-only: creates no folder and no file, and repairs nothing (the game does that).
    try {
        const std::filesystem::path file = DataFolder::Locate(dataDir).SettingsFile();
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            std::cerr << "campus: nothing saved yet: no store at " << file.string() << "\n";
            return 0;
        }
        const auto store = platform::SettingsStore::OpenReadOnly(file);
        for (const auto& e : store->Entries()) std::cout << e.key << "=" << e.text << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
}

int RunCheck() {
    const CheckReport report = CheckContent(ContentDir());
    for (const std::string& f : report.faults) std::cerr << "campus: " << f << "\n";
    std::printf("check: %d scenes, %d levels, %d walkthroughs: %s\n", report.scenes, report.levels,
                report.walkthroughs, report.faults.empty() ? "ok" : "faults found");
    return report.faults.empty() ? 0 : kExitUsage;
}

}  // namespace campus
