#include "core/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CAMPUS_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAMPUS_PLAIN_HEAP 1
#endif
#endif

namespace platform {
#ifndef CAMPUS_PLAIN_HEAP
namespace {
constexpr std::size_t kGranule = 16;  // the heap's own alignment
constexpr std::size_t kClasses = 33;  // blocks up to 512 bytes are pooled
constexpr std::size_t kSlabBytes = 64u << 10;
constexpr std::size_t kLine = 64;
// Blocks past a few granules are whole cache lines, on line boundaries: a pass over many objects then
// reads the one line that holds what it needs (see SceneObject), not two.
constexpr std::size_t BlockBytes(std::size_t cls) {
    const std::size_t bytes = cls * kGranule;
    return bytes > 3 * kGranule ? (bytes + kLine - 1) / kLine * kLine : bytes;
}
struct FreeBlock {
    FreeBlock* next;
};
// Process-wide on purpose: it holds only free memory, no world state, and an object made under one
// engine may be freed under another (a test's engine inside another). Single-threaded, as the
// engine is. Slabs are never handed back: the next level reuses them.
FreeBlock* g_free[kClasses] = {};

[[gnu::noinline]] FreeBlock* CarveSlab(std::size_t blockBytes) {
    auto* slab = static_cast<char*>(std::aligned_alloc(kLine, kSlabBytes));
    if (!slab) throw std::bad_alloc();
    // Linked in address order, so blocks taken one after another lie one after another.
    const std::size_t count = kSlabBytes / blockBytes;
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * blockBytes);
        b->next = head;
        head = b;
    }
    return head;
}
}  // namespace
#endif

void* BlockPool::Allocate(std::size_t size) {
#ifndef CAMPUS_PLAIN_HEAP
    const std::size_t cls = std::max<std::size_t>(1, (size + kGranule - 1) / kGranule);
    if (cls < kClasses) {
        FreeBlock* b = g_free[cls];
        if (!b) b = CarveSlab(BlockBytes(cls));
        g_free[cls] = b->next;
        return b;
    }
#endif
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void BlockPool::Release(void* p, std::size_t size) noexcept {
    if (!p) return;
#ifndef CAMPUS_PLAIN_HEAP
    const std::size_t cls = std::max<std::size_t>(1, (size + kGranule - 1) / kGranule);
    if (cls < kClasses) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = g_free[cls];
        g_free[cls] = b;
        return;
    }
#else
    (void)size;
#endif
    std::free(p);
}

}  // namespace platform
