// Heap allocations per frame while the runner plays Freshman level 1 with the bot and the HUD
// watcher, counted at malloc itself (malloc, calloc, realloc and the aligned forms are replaced in
// this binary), so that allocations outside operator new are seen too: the coroutine frame pool,
// SQLite, C library calls.
//
// A steady frame is one in which nothing was printed (no log line, no HUD change, no bot step) and
// no scene loaded. Goal: allocs_per_steady_frame = 0. The filter cannot see every event that prints
// nothing (a trigger entered, the save written at the level's end); steady_frames_that_allocate
// says how many frames allocated at all, and CAMPUS_TRACE_ALLOCS shows what they were.
//
// Run: ./build/bench/bench_frame_allocations
// With CAMPUS_TRACE_ALLOCS=1 the call stacks of the allocations in steady frames go to stderr
// (resolve them with addr2line -Cfpe build/bench/bench_frame_allocations).
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <streambuf>

#include "Content.h"
#include "PlaySession.h"
#include "Walkthrough.h"

// ---- counting malloc ------------------------------------------------------------------------------
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<std::uint64_t> g_allocations{0};

// Stacks of the allocations of the current frame, kept only when tracing.
constexpr int kTraceDepth = 24, kTraceSlots = 32;
bool g_tracing = false;
thread_local bool t_inTrace = false;
void* g_traces[kTraceSlots][kTraceDepth];
int g_traceDepths[kTraceSlots];
int g_traceCount = 0;

void Counted() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_tracing || t_inTrace || g_traceCount >= kTraceSlots) return;
    t_inTrace = true;
    g_traceDepths[g_traceCount] = backtrace(g_traces[g_traceCount], kTraceDepth);
    ++g_traceCount;
    t_inTrace = false;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    Counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Counted();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t size) {
    Counted();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Counted();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    Counted();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

// Counts what the session prints and keeps none of it, so printing itself allocates nothing.
class CountingBuffer : public std::streambuf {
  public:
    std::uint64_t written = 0;

  protected:
    int overflow(int c) override {
        ++written;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += static_cast<std::uint64_t>(n);
        return n;
    }
};

void BM_FreshmanLevel1FrameAllocations(benchmark::State& state) {
    const bool trace = std::getenv("CAMPUS_TRACE_ALLOCS") != nullptr;
    if (trace) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder now, not inside malloc
    }
    const std::filesystem::path content = CAMPUS_CONTENT_DIR;
    const campus::Walkthrough w =
        campus::Walkthrough::Load(campus::WalkthroughFile(content, campus::ReadLevelTable(content), 0, 0));
    std::uint64_t frames = 0, steadyFrames = 0, steadyAllocations = 0, allAllocations = 0, worst = 0;
    std::uint64_t allocatingSteadyFrames = 0;
    for (auto _ : state) {
        campus::TempFolder dir;
        CountingBuffer buffer;
        std::ostream out(&buffer);
        campus::SessionConfig config;
        config.contentDir = content;
        config.dataDir = dir.path();
        config.mode = 0;
        config.level = 0;
        config.path = &w.paths.front();
        std::uint64_t lastCount = 0, lastWritten = 0;
        bool first = true;
        config.afterFrame = [&] {
            const std::uint64_t now = g_allocations.load(std::memory_order_relaxed);
            const std::uint64_t made = now - lastCount;
            const bool printed = buffer.written != lastWritten;
            // The first frame after the scene load is not steady: the level starts in it.
            if (!first && !printed) {
                ++steadyFrames;
                steadyAllocations += made;
                worst = std::max(worst, made);
                allocatingSteadyFrames += made > 0 ? 1 : 0;
                if (trace && made > 0) {
                    std::fprintf(stderr, "steady frame %llu: %llu allocations\n",
                                 static_cast<unsigned long long>(frames),
                                 static_cast<unsigned long long>(made));
                    for (int i = 0; i < g_traceCount; ++i) {
                        std::fprintf(stderr, "  allocation %d:\n", i);
                        backtrace_symbols_fd(g_traces[i], g_traceDepths[i], STDERR_FILENO);
                    }
                }
            }
            if (!first) allAllocations += made;
            first = false;
            ++frames;
            g_traceCount = 0;
            g_tracing = trace;
            lastWritten = buffer.written;
            lastCount = g_allocations.load(std::memory_order_relaxed);
        };
        const campus::SessionResult r = campus::PlaySession(config, out);
        g_tracing = false;
        if (r.end != campus::SessionResult::End::Complete)
            state.SkipWithError(("level did not complete: " + r.message).c_str());
    }
    const auto per = [](std::uint64_t a, std::uint64_t b) {
        return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0;
    };
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs_per_steady_frame"] = per(steadyAllocations, steadyFrames);
    state.counters["most_in_a_steady_frame"] = static_cast<double>(worst);
    state.counters["steady_frames_that_allocate"] = static_cast<double>(allocatingSteadyFrames);
    state.counters["allocs_per_frame_all"] = per(allAllocations, frames);
}
BENCHMARK(BM_FreshmanLevel1FrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every level of every school year, walked by the bot along its walkthrough's first path: the
// frames after the level's first second of game time that allocate at all, the level's last frame
// (its end and its writes) included. Each such frame is listed on stderr with its level, frame and
// count (with CAMPUS_TRACE_ALLOCS=1, with the call stacks too). Goal: frames_that_allocate = 0.
void BM_EveryWalkthroughFramesThatAllocate(benchmark::State& state) {
    const bool trace = std::getenv("CAMPUS_TRACE_ALLOCS") != nullptr;
    if (trace) {
        void* warm[2];
        backtrace(warm, 2);
    }
    const std::filesystem::path content = CAMPUS_CONTENT_DIR;
    const campus::LevelTable table = campus::ReadLevelTable(content);
    std::uint64_t levels = 0, counted = 0, allocating = 0, allocations = 0;
    for (auto _ : state) {
        for (int mode = 0; mode < table.ModeCount(); ++mode) {
            for (int level = 0; level < table.LevelCount(mode); ++level) {
                const campus::Walkthrough w =
                    campus::Walkthrough::Load(campus::WalkthroughFile(content, table, mode, level));
                campus::TempFolder dir;
                CountingBuffer buffer;
                std::ostream out(&buffer);
                campus::SessionConfig config;
                config.contentDir = content;
                config.dataDir = dir.path();
                config.mode = mode;
                config.level = level;
                config.path = &w.paths.front();
                const auto firstSecond = static_cast<std::uint64_t>(1.0 / config.frameSeconds + 0.5);
                std::uint64_t frame = 0, lastCount = 0;
                const auto close = [&] {
                    const std::uint64_t made = g_allocations.load(std::memory_order_relaxed) - lastCount;
                    if (frame > firstSecond) {
                        ++counted;
                        if (made > 0) {
                            ++allocating;
                            allocations += made;
                            std::fprintf(stderr, "mode %d level %d frame %llu: %llu allocations\n", mode,
                                         level, static_cast<unsigned long long>(frame),
                                         static_cast<unsigned long long>(made));
                            for (int i = 0; trace && i < g_traceCount; ++i) {
                                std::fprintf(stderr, "  allocation %d:\n", i);
                                backtrace_symbols_fd(g_traces[i], g_traceDepths[i], STDERR_FILENO);
                            }
                        }
                    }
                };
                config.afterFrame = [&] {
                    close();
                    ++frame;
                    g_traceCount = 0;
                    g_tracing = trace && frame > firstSecond;
                    lastCount = g_allocations.load(std::memory_order_relaxed);
                };
                const campus::SessionResult r = campus::PlaySession(config, out);
                g_tracing = false;
                ++levels;
                if (r.end != campus::SessionResult::End::Complete)
                    std::fprintf(stderr, "mode %d level %d did not complete: %s\n", mode, level,
                                 r.message.c_str());
            }
        }
    }
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["frames_after_first_second"] = static_cast<double>(counted);
    state.counters["frames_that_allocate"] = static_cast<double>(allocating);
    state.counters["allocations_in_them"] = static_cast<double>(allocations);
}
BENCHMARK(BM_EveryWalkthroughFramesThatAllocate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
