#include "core/Log.h"

#include <algorithm>

namespace platform {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.lines.size() >= Log::kKeptLines) {
        // Drop the older half in one move so a long run stays bounded without per-line cost.
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(Log::kKeptLines / 2));
    }
    s.lines.push_back({level, std::string(text)});
    if (s.sink) s.sink(level, text);
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}

bool Log::Contains(std::string_view text) {
    return Count(text) > 0;
}

std::size_t Log::Count(std::string_view text) {
    const auto& lines = State().lines;
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::Clear() {
    State().lines.clear();
}
void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

}  // namespace platform
