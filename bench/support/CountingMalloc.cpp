/*
 * Replaces the C allocation functions for the whole process: each one calls Count and then
 * forwards to glibc's own __libc_ entry point. Count adds to one shared total only while the gate
 * flag is up, which MallocWindow raises on construction and lowers on destruction. Allocations of
 * other threads land in the same total. Windows must not overlap, since the first one closed stops
 * the counting for both.
 */
#include "CountingMalloc.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_allocations{0};

void Count() {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    Count();
    *out = __libc_memalign(align, size);
    // posix_memalign reports failure through its return value, not through errno.
    return *out ? 0 : 12;  // ENOMEM
}
}

namespace bench_support {

MallocWindow::MallocWindow() : start_(g_allocations.load()) {
    g_counting = true;
}
MallocWindow::~MallocWindow() {
    g_counting = false;
}
std::uint64_t MallocWindow::Count() const {
    return g_allocations.load() - start_;
}

}  // namespace bench_support
