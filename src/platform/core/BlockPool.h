#pragma once
#include <cstddef>
#include <new>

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

// A base whose class-wide new and delete take blocks from the pool: scene objects and components
// are made and dropped by the thousand with each level. Over-aligned types and placement new keep
// the usual forms.
struct PooledBlocks {
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Release(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        (void)size;
        ::operator delete(p, align);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

}  // namespace platform
