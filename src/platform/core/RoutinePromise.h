#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>

#include "core/FramePool.h"

namespace platform {

class Scheduler;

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

}  // namespace platform
