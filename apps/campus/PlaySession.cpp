/*
 * Plays one session by stepping a SessionRun until it is done, and holds the small pieces around
 * it: the time stamp of printed lines, the routing of log lines, the words for each end and the
 * stored place. RunLogSink installs its sink when built and removes it when destroyed, so it has
 * to live as long as the lines are wanted.
 */
#include "PlaySession.h"

#include <cstdio>

#include "SessionRun.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "progress/PrefsHandler.h"
#include "store/SettingsStore.h"

namespace campus {

std::string Stamped(double gameTime, const std::string& line) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%8.2f] ", gameTime);
    return buf + line;
}

RunLogSink::RunLogSink(std::function<void(const std::string&)> hear,
                       std::function<void(std::string_view)> raw, platform::Engine* engine)
    : engine_(engine) {
    platform::Log::Sink sink = [hear = std::move(hear), raw = std::move(raw)](platform::LogLevel level,
                                                                              std::string_view line) {
        hear((level == platform::LogLevel::Error ? "error: " : "") + std::string(line));
        raw(line);
    };
    if (engine_) {
        engine_->log().sink = std::move(sink);
    } else {
        platform::Log::SetSink(std::move(sink));
    }
}

RunLogSink::~RunLogSink() {
    if (engine_) {
        // The sink holds both callbacks, so it is cleared before what they refer to goes away. The
        // engine must still be alive here.
        engine_->log().sink = nullptr;
    } else {
        platform::Log::SetSink(nullptr);
    }
}

std::string ToString(SessionResult::End end) {
    switch (end) {
        case SessionResult::End::Complete:
            return "complete";
        case SessionResult::End::Failed:
            return "fail";
        case SessionResult::End::Timeout:
            return "timeout";
        case SessionResult::End::StepFailed:
            return "step-failed";
        case SessionResult::End::BadContent:
            return "bad-content";
        case SessionResult::End::Unsaved:
            return "unsaved";
        case SessionResult::End::StoreUnusable:
            return "store-unusable";
    }
    // Reached only by a value outside the enum. `verify` compares these words with a walkthrough's
    // expected end, so changing one changes what passes.
    return "?";
}

SessionResult PlaySession(const SessionConfig& config, std::ostream& out) {
    SessionRun run(config, out);
    while (run.Step()) {
    }
    return run.Finish();
}

StoredPlace StoredModeAndLevel(const std::filesystem::path& dataDir) {
    const auto store = platform::SettingsStore::OpenFile(dataDir / game::kSettingsFile);
    return {store->GetInt(game::PrefsHandler::currentModeString, 0),
            store->GetInt(game::PrefsHandler::currentLevelString, 0), store->OpenNotices()};
}

}  // namespace campus
