#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log: plain lines, kept (the most recent ones) by the current engine so tests and the
// runner can read them, and passed to an optional sink as they happen. Lines written while no
// engine runs reach only the sink.
class Log {
  public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);

    static const std::vector<LogLine>& Lines();
    static bool Contains(std::string_view text);
    static std::size_t Count(std::string_view text);
    static void Clear();

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);

    static constexpr std::size_t kKeptLines = 20000;
};

// The lines one engine keeps, and where that engine's lines go as they happen (a run's printer);
// an engine without a sink of its own uses the process's (SetSink).
struct LogBook {
    std::vector<LogLine> lines;
    Log::Sink sink;
};

}  // namespace platform
