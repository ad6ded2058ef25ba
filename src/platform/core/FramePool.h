#pragma once
#include <cstddef>

namespace platform {

// Coroutine frames come from a small free-list pool carved from slabs: starting and ending sequences
// is frequent (every fade, every step), and the pool keeps that off the general heap.
struct FramePool {
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size) noexcept;
    // Called as a level loads: each size of frame in use gets a slab's worth free beyond the frames
    // in use (16 KiB: 256 of the smallest), so the level's frames do not reach the heap.
    static void Reserve();
};

}  // namespace platform
