#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace platform {

class Component;
class Scheduler;

// Names one running timed sequence; stale once the sequence has ended.
struct RoutineHandle {
    std::uint32_t index = 0xffffffffu;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0xffffffffu; }
    bool operator==(const RoutineHandle&) const = default;
};

// Coroutine frames come from a small free-list pool: starting and ending sequences is frequent
// (every fade, every step), and the pool keeps that off the general heap.
struct FramePool {
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size) noexcept;
};

// State shared by every kind of sequence frame: which scheduler slot it runs in (a child runs in
// its parent's slot) and whom to resume when it finishes.
struct RoutinePromiseBase {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0xffffffffu;
    std::coroutine_handle<> continuation;

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::Release(p, size); }

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;
};

// Runs a child frame inside the parent's slot and resumes the parent when the child ends.
template <class Promise>
std::coroutine_handle<> StartChild(std::coroutine_handle<Promise> child, RoutinePromiseBase& parent,
                                   std::coroutine_handle<> parentHandle) {
    auto& p = child.promise();
    p.scheduler = parent.scheduler;
    p.slot = parent.slot;
    p.continuation = parentHandle;
    return child;
}

// A timed sequence. Started on a component with StartRoutine, or awaited inside another sequence,
// where it runs to its end before the awaiting one goes on.
class [[nodiscard]] Routine {
  public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        void return_void() noexcept {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        return StartChild(handle_, parent.promise(), parent);
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A child sequence that yields a value (a download's result, say). Only awaited, never started.
template <class T>
class [[nodiscard]] Task {
  public:
    struct promise_type : RoutinePromiseBase {
        std::optional<T> value;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        template <class U>
        void return_value(U&& v) {
            value.emplace(std::forward<U>(v));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool await_ready() const noexcept { return handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        return StartChild(handle_, parent.promise(), parent);
    }
    T await_resume() {
        auto& v = handle_.promise().value;
        return v ? std::move(*v) : T{};
    }

  private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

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

}  // namespace platform
