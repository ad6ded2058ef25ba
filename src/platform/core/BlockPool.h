#pragma once
#include <cstddef>

namespace platform {

// Blocks for scene objects and components, carved from slabs by size class. A level makes and
// drops tens of thousands of them together: taking a block is popping a free list, giving it back
// is pushing one (it touches only the block, which the destructor just touched), and a level's
// objects lie side by side in the order they were made. Sanitizer builds use the plain heap, so
// use-after-free and leaks of these objects are still caught there.
struct BlockPool {
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size) noexcept;
};

}  // namespace platform
