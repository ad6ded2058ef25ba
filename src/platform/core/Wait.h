#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

struct RoutinePromiseBase;

// What a sequence may wait for.
enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame, Until };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const { return kind == WaitKind::Until && predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Park(h.promise(), h);
    }
    void await_resume() const noexcept {}

  private:
    void Park(RoutinePromiseBase& promise, std::coroutine_handle<> h);
};

// Waits `seconds` of game time; 0 or less resumes on the next frame.
inline WaitAwaiter Wait(double seconds) {
    return seconds > 0 ? WaitAwaiter{WaitKind::Seconds, seconds, {}}
                       : WaitAwaiter{WaitKind::NextFrame, 0, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Resumes at the end of this frame, after the animators.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Resumes once the predicate holds, tested once per frame; no wait when it already holds.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

// The game time of the sequence's frame, without waiting: `const double now = co_await SequenceTime();`.
// Waits are reckoned from the same clock, so a sequence can keep to a schedule without drifting.
struct GameTimeAwaiter {
    double now = 0;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) noexcept {
        now = Now(h.promise());
        return false;  // goes on at once
    }
    double await_resume() const noexcept { return now; }

  private:
    static double Now(const RoutinePromiseBase& promise) noexcept;
};
inline GameTimeAwaiter SequenceTime() {
    return {};
}

}  // namespace platform
