/*
 * Replaces the global operator new and delete with versions over malloc, aligned_alloc and free,
 * and counts the allocations while a window is open. All forms of new end in Allocate or
 * AllocateAligned, and all forms of delete end in Release. CountingWindow raises a process-wide
 * flag and reads the shared total against its value at construction, so windows must not overlap:
 * the first to close stops the counting.
 */
#include "CountingNew.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// ---- counting allocator -----------------------------------------------------------------------
// Every global operator new of this binary goes through here, so a window can count heap allocations.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing operator new would take for a failure, so an
    // empty request asks for one byte.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // Rounds up to the next multiple: 40 bytes aligned to 32 become (40 + 31) / 32 * 32 = 64.
    return std::aligned_alloc(a, (size + a - 1) / a * a);  // the size must be a multiple of the alignment
}

// Out of line, so the compiler does not pair the inlined operator new's malloc with a free in a
// caller and report a mismatch.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}

}  // namespace

namespace bench_support {
// The total is never reset; the window remembers where it stood, and Count returns the growth
// since then.
CountingWindow::CountingWindow() : start_(g_allocations.load()) {
    g_counting = true;
}
CountingWindow::~CountingWindow() {
    g_counting = false;
}
std::uint64_t CountingWindow::Count() const {
    return g_allocations.load() - start_;
}
}  // namespace bench_support

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, which counts the allocation once and throws on failure.
    return operator new(size);
}
// The nothrow forms hand a null from the allocator straight back to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
// Aligned blocks come from aligned_alloc, whose memory free accepts, so they need no release path
// of their own.
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
