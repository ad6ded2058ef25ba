/*
 * Lets one coroutine await another and take its result. Awaiting an unfinished Task passes its
 * frame and the parent's promise to StartChild; await_resume then moves the value out, so a Task
 * is awaited once.
 */
#pragma once
#include <coroutine>
#include <optional>
#include <utility>

#include "core/RoutinePromise.h"

namespace platform {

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

    // The source is left without a handle, so just one Task destroys the frame.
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
        // A child that ended by an exception stored no value; the parent then gets T{}, so T must
        // be default constructible.
        return v ? std::move(*v) : T{};
    }

  private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace platform
