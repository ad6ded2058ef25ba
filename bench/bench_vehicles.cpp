// Costs of the car on the physics world's wheels, each measured against a peer in the same run
// (alternating batches, so both see the same machine state; the ratio is subject / peer).
//
// Run: ./build/bench/bench_vehicles --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "input/Input.h"
#include "kit/CarDriverInput.h"
#include "kit/PhysicsCar.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "support/CountingMalloc.h"
#include "support/Paired.h"

namespace {
using platform::Engine;
using platform::SceneObject;
using platform::Vec3;

// A ground with `solids` boxes on a grid beside the road and a car driving round in circles on
// it, with or without its wheels (without, the same body just drifts).
class DrivingScene {
  public:
    DrivingScene(int solids, bool wheels) : engine_(std::make_unique<Engine>()) {
        SceneObject& level = engine_->CreateObject("Level");
        SceneObject& ground = level.CreateChild("Ground");
        ground.transform().localPosition = Vec3(0, -0.5f, 0);
        ground.AddComponent<platform::BoxCollider>().size = Vec3(2000, 1, 2000);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(solids))));
        for (int i = 0; i < solids; ++i) {
            SceneObject& o = level.CreateChild("Solid" + std::to_string(i));
            o.transform().localPosition =
                Vec3(40.0f + 2.0f * static_cast<float>(i % side), 0.5f, 2.0f * static_cast<float>(i / side));
            o.AddComponent<platform::BoxCollider>();
        }
        SceneObject& car = level.CreateChild("Car");
        car.transform().localPosition = Vec3(0, 0.6f, 0);
        auto& box = car.AddComponent<platform::BoxCollider>();
        box.size = Vec3(1.8f, 0.9f, 4.0f);
        box.center = Vec3(0, 0.75f, 0);
        auto& body = car.AddComponent<platform::RigidBody>();
        body.mass = 900;
        body.useGravity = true;
        auto& kit = car.AddComponent<platform::PhysicsCar>();
        if (wheels) {
            for (const float x : {-0.8f, 0.8f}) {
                for (const float z : {1.3f, -1.3f}) {
                    platform::WheelSetup w;
                    w.position = Vec3(x, 0.65f, z);
                    w.steers = z > 0;
                    kit.wheels.push_back(w);
                }
            }
        }
        car.AddComponent<platform::CarDriverInput>().allowDrive = true;
        engine_->input().SetAxis("Horizontal", 0.6f);
        engine_->input().SetAxis("Vertical", 0.5f);
        for (int i = 0; i < 300; ++i) Frame();  // up to speed and round the circle a few times
    }
    // One frame of one physics step, as the game runs at 50 frames a second.
    void Frame() { engine_->Tick(engine_->clock().fixedDeltaTime); }

  private:
    std::unique_ptr<Engine> engine_;
};

// A frame with the car on its wheels against the same frame with the bare body: what the wheels'
// rays, springs and tyres add to a frame of a level of 1,000 and of 10,000 colliders. The rays go
// through the broadphase tree, so what they add should barely grow with the level.
void BM_FrameWithCarWheelsVsBareBody(benchmark::State& state) {
    const int solids = static_cast<int>(state.range(0));
    DrivingScene car(solids, true);
    DrivingScene bare(solids, false);
    bench_support::Compare(
        state, solids > 5'000 ? 4 : 20, [&] { car.Frame(); }, [&] { bare.Frame(); });
    state.counters["wheels_ns"] = state.counters["subject_ns"] - state.counters["peer_ns"];
}
BENCHMARK(BM_FrameWithCarWheelsVsBareBody)
    ->Arg(1'000)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Heap allocations in steady driving (after warm-up); the counter is per frame and should be 0.
void BM_SteadyDrivingAllocations(benchmark::State& state) {
    DrivingScene scene(1'000, true);
    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        {
            const bench_support::MallocWindow window;
            scene.Frame();
            allocations += window.Count();
        }
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyDrivingAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
