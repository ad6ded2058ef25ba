#pragma once
#include <cstddef>

namespace platform {

// Coroutine frames come from a small free-list pool: starting and ending sequences is frequent
// (every fade, every step), and the pool keeps that off the general heap.
struct FramePool {
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size) noexcept;
};

}  // namespace platform
