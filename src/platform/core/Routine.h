#pragma once
#include <coroutine>
#include <utility>

#include "core/RoutinePromise.h"
// What a sequence's body and its starter use with it: the awaitables and the handle.
#include "core/RoutineHandle.h"
#include "core/Task.h"
#include "core/Wait.h"

namespace platform {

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

}  // namespace platform
