// Costs of the physics world, each measured against a smaller peer in the same run: the subject and
// the peer run in alternating batches inside one benchmark, so both see the same machine state; the
// counters give the median time of each per operation and their ratio (subject / peer). A world
// that scales with its contents keeps the ratio near the size ratio (10).
//
// Run: ./build/bench/bench_physics --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include "support/Paired.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "support/CountingMalloc.h"

namespace {
using bench_support::Median;
using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::Engine;
using platform::SceneObject;
using platform::SphereCollider;
using platform::Vec3;

// ---- paired measurement -----------------------------------------------------------------------
using Clock = std::chrono::steady_clock;

// Each iteration runs the subject and the peer `reps` times each, in alternating order; `run`
// returns the seconds one run took (so set-up can stay outside the timing). Counters: subject_ns
// and peer_ns (median per run) and ratio.
template <class Subject, class Peer>
void Compare(benchmark::State& state, int reps, Subject subject, Peer peer) {
    std::vector<double> s, p;
    bool subjectFirst = true;
    const auto batch = [reps](auto& run) {
        double total = 0;
        for (int i = 0; i < reps; ++i) total += run();
        return total / reps;
    };
    for (auto _ : state) {
        double ts, tp;
        if (subjectFirst) {
            ts = batch(subject);
            tp = batch(peer);
        } else {
            tp = batch(peer);
            ts = batch(subject);
        }
        subjectFirst = !subjectFirst;
        s.push_back(ts);
        p.push_back(tp);
        state.SetIterationTime(ts);
    }
    const double ms = Median(s), mp = Median(p);
    state.counters["subject_ns"] = ms * 1e9;
    state.counters["peer_ns"] = mp * 1e9;
    state.counters["ratio"] = mp > 0 ? ms / mp : 0;
}

template <class F>
double Seconds(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Unloading happens long after loading: the level's memory is no longer in the caches. Without
// this the small peer would be timed cache-hot straight after its set-up and the large one not,
// which measures the cache size rather than the unloading.
void EvictCaches() {
    static std::vector<char> junk(64u << 20);
    for (std::size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<char>(junk[i] + 1);
    benchmark::DoNotOptimize(junk.data());
}

// ---- the scene ---------------------------------------------------------------------------------
// A campus-like spread at constant density: solid colliders on a grid 2 m apart (boxes, balls and
// capsules in turn), trigger boxes of 3 m scattered over the same ground, and one collider in a
// hundred walking back and forth, so triggers see visits each step.
class PhysicsScene {
  public:
    PhysicsScene(int colliders, int triggers) : engine_(std::make_unique<Engine>()) {
        // Under one level root, as a loaded level holds them (the engine's list of roots is not
        // what is measured here).
        SceneObject& level = engine_->CreateObject("Level");
        const auto child = [&](std::string name) -> SceneObject& {
            return level.CreateChild(std::move(name));
        };
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(colliders))));
        for (int i = 0; i < colliders; ++i) {
            SceneObject& o = child("Solid" + std::to_string(i));
            o.transform().localPosition =
                Vec3(2.0f * static_cast<float>(i % side), 0, 2.0f * static_cast<float>(i / side));
            switch (i % 3) {
                case 0:
                    o.AddComponent<BoxCollider>();
                    break;
                case 1:
                    o.AddComponent<SphereCollider>();
                    break;
                default:
                    o.AddComponent<CapsuleCollider>();
                    break;
            }
            if (i % 100 == 0) movers_.push_back(&o);
        }
        // Spread the triggers over the grid with a stride prime to its side, so they do not line up.
        for (int i = 0; i < triggers; ++i) {
            const int cell = static_cast<int>((static_cast<long long>(i) * 7919) % colliders);
            SceneObject& o = child("Zone" + std::to_string(i));
            o.transform().localPosition = Vec3(2.0f * static_cast<float>(cell % side) + 1.0f, 0,
                                               2.0f * static_cast<float>(cell / side) + 1.0f);
            auto& box = o.AddComponent<BoxCollider>();
            box.size = Vec3(3.0f);
            box.isTrigger = true;
        }
        engine_->Tick(engine_->clock().fixedDeltaTime);  // starts everything and runs one physics step
    }

    // The movers walk 3 m along x and back over 60 steps.
    void Move() {
        const float offset = 1.5f * std::sin(static_cast<float>(step_++) * 0.105f);
        for (SceneObject* o : movers_) {
            Vec3 p = o->transform().localPosition;
            p.x = std::round(p.x / 2.0f) * 2.0f + offset;
            o->transform().localPosition = p;
        }
    }
    void Step() {
        Move();
        engine_->physics().Step(engine_->clock().fixedDeltaTime);
    }
    Engine& engine() { return *engine_; }
    void Unload() { engine_->DestroyAllButSurvivors(); }

  private:
    std::unique_ptr<Engine> engine_;
    std::vector<SceneObject*> movers_;
    int step_ = 0;
};

// One physics step of 10,000 colliders and 1,000 triggers against one of 1,000 and 100.
void BM_PhysicsStep10kVs1k(benchmark::State& state) {
    PhysicsScene big(10'000, 1'000);
    PhysicsScene small(1'000, 100);
    for (int i = 0; i < 5; ++i) {
        big.Step();
        small.Step();
    }
    Compare(
        state, 1, [&] { return Seconds([&] { big.Step(); }); },
        [&] { return Seconds([&] { small.Step(); }); });
}
BENCHMARK(BM_PhysicsStep10kVs1k)->UseManualTime()->Unit(benchmark::kMillisecond);

// Unloading 20,000 colliders (destroying their objects) against 2,000; building them is untimed.
void BM_UnloadColliders20kVs2k(benchmark::State& state) {
    const auto unload = [](int colliders) {
        PhysicsScene scene(colliders, 0);
        EvictCaches();
        return Seconds([&] { scene.Unload(); });
    };
    Compare(
        state, 1, [&] { return unload(20'000); }, [&] { return unload(2'000); });
}
BENCHMARK(BM_UnloadColliders20kVs2k)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same objects with no collider, for reference: what the engine's own unloading costs.
void BM_UnloadPlainObjects20kVs2k(benchmark::State& state) {
    const auto unload = [](int objects) {
        Engine engine;
        SceneObject& level = engine.CreateObject("Level");
        for (int i = 0; i < objects; ++i) level.CreateChild("Plain" + std::to_string(i));
        engine.Tick(engine.clock().fixedDeltaTime);
        EvictCaches();
        return Seconds([&] { engine.DestroyAllButSurvivors(); });
    };
    Compare(
        state, 1, [&] { return unload(20'000); }, [&] { return unload(2'000); });
}
BENCHMARK(BM_UnloadPlainObjects20kVs2k)->UseManualTime()->Unit(benchmark::kMillisecond);

// Heap allocations in a steady step (after warm-up) of 1,000 colliders and 100 triggers with
// movers entering and leaving triggers; the counter is per step and should be 0.
void BM_SteadyStepAllocations(benchmark::State& state) {
    PhysicsScene scene(1'000, 100);
    for (int i = 0; i < 600; ++i) scene.Step();  // ten full walks: every buffer has grown
    std::uint64_t allocations = 0, steps = 0;
    for (auto _ : state) {
        scene.Move();
        bench_support::MallocWindow window;
        scene.engine().physics().Step(scene.engine().clock().fixedDeltaTime);
        allocations += window.Count();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_SteadyStepAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
