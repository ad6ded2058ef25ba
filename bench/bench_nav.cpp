// The crowd's step with 100 agents against one with 10, in the same run: each walks a level of the
// same density (ground grows with the crowd, a pillar every 8 m), and an agent that arrives is
// sent to a new place near it, so paths are asked for and avoided around all the time. A crowd
// that scales with its agents keeps the ratio near 10. A steady step allocates nothing.
//
//   ./build/bench/bench_nav --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <DetourAlloc.h>

#include "support/CountingNew.h"
#include "support/Paired.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "nav/NavAgent.h"
#include "nav/Navigation.h"
#include "nav/NavigationArea.h"
#include "nav/NavigationMesh.h"
#include "physics/Collider.h"

namespace {
using platform::NavAgent;
using platform::SceneObject;
using platform::Vec3;

// The library's own allocations, counted beside operator new's.
std::atomic<std::uint64_t> g_libraryAllocations{0};
void* CountedAlloc(size_t size, dtAllocHint) {
    g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedFree(void* p) {
    std::free(p);
}

class Crowd {
  public:
    // `spacing` metres of ground per agent each way: 6 gives one walker in 36 square metres.
    Crowd(int agents, float spacing) : engine_(std::make_unique<platform::Engine>()) {
        side_ = spacing * std::sqrt(static_cast<float>(agents));
        SceneObject& level = engine_->CreateObject("Level");
        SceneObject& floor = level.CreateChild("Floor");
        floor.transform().localPosition = Vec3(0, -0.1f, 0);
        floor.AddComponent<platform::BoxCollider>().size = Vec3(side_, 0.2f, side_);
        floor.AddComponent<platform::NavigationArea>();
        for (float x = -side_ / 2 + 4; x < side_ / 2; x += 8) {
            for (float z = -side_ / 2 + 4; z < side_ / 2; z += 8) {
                SceneObject& pillar = level.CreateChild("Pillar");
                pillar.transform().localPosition = Vec3(x, 1, z);
                pillar.AddComponent<platform::BoxCollider>().size = Vec3(1, 2, 1);
                pillar.AddComponent<platform::NavigationArea>().walkable = false;
            }
        }
        level.AddComponent<platform::NavigationMesh>();
        for (int i = 0; i < agents; ++i) {
            SceneObject& o = engine_->CreateObject("Agent" + std::to_string(i));
            o.transform().localPosition = Place();
            agents_.push_back(&o.AddComponent<NavAgent>());
            agents_.back()->SetDestination(Near(o.transform().localPosition));
        }
        for (int i = 0; i < 200; ++i) Step();  // every agent placed, paths found, buffers grown
    }

    // Arrived agents get somewhere new near them (untimed). Walks stay as long in both levels, so
    // the two crowds differ in their number only, not in the length of their paths.
    void Retarget() {
        for (NavAgent* a : agents_) {
            if (a->arrived() || !a->hasDestination()) a->SetDestination(Near(a->transform().position()));
        }
    }
    void Step() {
        Retarget();
        engine_->navigation().Step(0.02f);
    }
    platform::Navigation& navigation() { return engine_->navigation(); }

  private:
    // A point on the ground from a fixed sequence, so every run walks the same ways.
    Vec3 Place() {
        seed_ = seed_ * 1664525u + 1013904223u;
        const float u = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
        seed_ = seed_ * 1664525u + 1013904223u;
        const float v = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
        return {(u - 0.5f) * (side_ - 2), 0, (v - 0.5f) * (side_ - 2)};
    }

    // A point up to 6 m away on each axis, turned back off the level's edges (held at the edge,
    // walkers would pile up along it).
    Vec3 Near(const Vec3& p) {
        const Vec3 r = Place() / (side_ - 2) * 12.0f;
        const float edge = side_ / 2 - 1;
        const auto back = [edge](float v) { return v > edge ? 2 * edge - v : v < -edge ? -2 * edge - v : v; };
        return {back(p.x + r.x), 0, back(p.z + r.z)};
    }

    std::unique_ptr<platform::Engine> engine_;
    std::vector<NavAgent*> agents_;
    float side_ = 0;
    std::uint32_t seed_ = 12345;
};

// The crowd step at a courtyard's density (one walker in 36 square metres) and, for reference, at a
// packed one (one in 16). A small crowd's level is small, so its edges are within its walkers' reach
// and they have fewer neighbours to steer round than the large crowd's (about 1.9 against 3.3 at
// the courtyard's density, more apart at the packed one): the ratio carries that too.
void BM_CrowdStep100Vs10(benchmark::State& state) {
    const auto spacing = static_cast<float>(state.range(0));
    Crowd big(100, spacing), small(10, spacing);
    bench_support::Compare(
        state, 1,
        [&] {
            big.Retarget();
            big.navigation().Step(0.02f);
        },
        [&] {
            small.Retarget();
            small.navigation().Step(0.02f);
        });
}
BENCHMARK(BM_CrowdStep100Vs10)
    ->ArgName("spacing")
    ->Arg(6)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Heap allocations per steady crowd step of 100 agents (ours and the library's); should be 0.
void BM_SteadyCrowdStepAllocations(benchmark::State& state) {
    dtAllocSetCustom(&CountedAlloc, &CountedFree);
    Crowd crowd(100, 6);
    std::uint64_t allocations = 0, steps = 0;
    for (auto _ : state) {
        crowd.Retarget();
        const std::uint64_t library = g_libraryAllocations.load();
        bench_support::CountingWindow window;
        crowd.navigation().Step(0.02f);
        allocations += window.Count() + (g_libraryAllocations.load() - library);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_SteadyCrowdStepAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
