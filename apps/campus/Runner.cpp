#include "Runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "Bot.h"
#include "DataFolder.h"
#include "HudWatcher.h"
#include "PlaySession.h"
#include "Walkthrough.h"
#include "store/SettingsStore.h"

namespace campus {
namespace {

std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("CAMPUS_CONTENT_DIR"); dir && *dir) return dir;
    return CAMPUS_CONTENT_DIR;
}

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

}  // namespace

int RunPlay(const PlayOptions& options) {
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
    using Outcome = platform::RewardedVideoSimulator::Outcome;
    config.adOutcome = options.adOutcome == "closed" ? Outcome::ClosedEarly
                       : options.adOutcome == "none" ? Outcome::NotReady
                                                     : Outcome::Earned;

    Walkthrough walkthrough;
    if (options.autoplay) {
        try {
            const StoredPlace stored = StoredModeAndLevel(data.path);
            for (const auto& notice : stored.storeNotices) std::cerr << "campus: " << notice << "\n";
            const int mode = options.mode.value_or(stored.mode);
            const int level = options.level.value_or(stored.level);
            walkthrough = Walkthrough::Load(Walkthrough::FileFor(config.contentDir, mode, level));
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            return kExitUsage;
        }
        config.path = walkthrough.Find(options.path);
        if (!config.path) {
            std::cerr << "campus: the walkthrough has no path \"" << *options.path << "\"\n";
            return kExitUsage;
        }
    }
    const SessionResult result = PlaySession(config, std::cout);
    if (!result.message.empty()) std::cerr << "campus: " << result.message << "\n";
    std::cout << "Result: " << ToString(result.end) << " after " << result.gameSeconds << " s of game time\n";
    return ExitFor(result.end);
}

int RunVerify(const VerifyOptions& options) {
    const auto content = ContentDir();
    std::optional<DataFolder> given;
    if (options.dataDir) {
        try {
            given = DataFolder::Resolve(options.dataDir);
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            return kExitUsage;
        }
    }
    std::printf("%-5s %-6s %-10s %-13s %9s %9s\n", "mode", "level", "path", "result", "game_s", "wall_ms");
    int bad = 0;
    for (int mode = 0; mode < 4; ++mode) {
        for (int level = 0; level < 5; ++level) {
            const auto file = Walkthrough::FileFor(content, mode, level);
            if (!std::filesystem::exists(file)) {
                std::printf("%-5d %-6d %-10s %-13s %9s %9s\n", mode, level + 1, "-", "not authored", "-",
                            "-");
                continue;
            }
            Walkthrough w;
            try {
                w = Walkthrough::Load(file);
            } catch (const std::exception& e) {
                std::printf("%-5d %-6d %-10s %-13s %9s %9s\n", mode, level + 1, "-", "bad file", "-", "-");
                std::fprintf(stderr, "campus: %s\n", e.what());
                ++bad;
                continue;
            }
            for (const WalkPath& path : w.paths) {
                // Each run starts from a fresh store unless the caller named a folder.
                TempFolder temp;
                const std::filesystem::path dir = given ? given->path : temp.path();
                SessionConfig config;
                config.contentDir = content;
                config.dataDir = dir;
                config.mode = w.mode;
                config.level = w.level;
                config.path = &path;
                config.frameSeconds = options.frameMs / 1000.0;
                config.maxSeconds = 900;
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
    std::printf("%s\n", bad == 0 ? "verify: every authored level played as its walkthrough says"
                                 : "verify: some runs did not end as their walkthrough says");
    return bad == 0 ? 0 : 1;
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

}  // namespace campus
