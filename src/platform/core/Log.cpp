#include "core/Log.h"

#include <algorithm>

#include "core/Engine.h"

namespace platform {
namespace {

// The sink is the process's output (the runner's terminal, a window's console), not world state:
// it outlives engines the way stderr does, so it is the one piece of the log kept process-wide.
Log::Sink& ProcessSink() {
    static Log::Sink sink;
    return sink;
}

LogBook* Book() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->log() : nullptr;
}

std::vector<LogLine>* KeptLines() {
    LogBook* book = Book();
    return book ? &book->lines : nullptr;
}

void Write(LogLevel level, std::string_view text) {
    LogBook* book = Book();
    if (auto* lines = book ? &book->lines : nullptr) {
        if (lines->size() >= Log::kKeptLines) {
            // Drop the older half in one move so a long run stays bounded without per-line cost.
            lines->erase(lines->begin(), lines->begin() + static_cast<std::ptrdiff_t>(Log::kKeptLines / 2));
        }
        lines->push_back({level, std::string(text)});
    }
    if (book && book->sink) {
        book->sink(level, text);
    } else if (const auto& sink = ProcessSink()) {
        sink(level, text);
    }
}

const std::vector<LogLine>& NoLines() {
    static const std::vector<LogLine> none;
    return none;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Log::Lines() {
    const auto* lines = KeptLines();
    return lines ? *lines : NoLines();
}

bool Log::Contains(std::string_view text) {
    return Count(text) > 0;
}

std::size_t Log::Count(std::string_view text) {
    const auto& lines = Lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::Clear() {
    if (auto* lines = KeptLines()) lines->clear();
}
void Log::SetSink(Sink sink) {
    ProcessSink() = std::move(sink);
}

}  // namespace platform
