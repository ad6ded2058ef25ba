// Costs that must grow the right way with the size of the world, each measured against a peer in
// the same run (subject and peer in alternating batches, median of each; ratio = subject / peer):
//   point transform at hierarchy depth 8 / depth 1                      goal <= 1.5
//   scene unload of 50,000 roots / 5,000 roots, caches cold            goal <= 11 (linear: 10)
//   scene unload of 50,000 roots / 50,000 calls of free, caches cold   goal <= 1.5
//   deferred destroy of 10,000 components / 1,000, caches cold         goal <= 12 (linear: 10)
//   point transform at depth 8 / depth 1, the root moved every frame   goal <= 3
//   resuming sequences of 10,000 lengths spread over 50 frames         goal <= 100 ns each
//   loading 50,000 root objects / parsing their file                   goal <= 1.25
//
// Run: ./build/bench/bench_costs --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include "support/Paired.h"

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "scene/SceneLoader.h"

namespace {
using bench_support::BareCounter;
using bench_support::BareLoop;
using bench_support::Median;
using bench_support::Paired;
using platform::Component;
using platform::Engine;
using platform::Routine;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

// Writes a buffer four times the size of the last-level cache, so that what a benchmark built
// before is no longer cached. The size-growth benchmarks start both sides cold: otherwise the small
// side fits in the cache and the big side does not, and the ratio would show the cache's size
// rather than how the work grows.
void EvictCaches() {
    static std::vector<char> buffer(64u << 20);
    static char round = 0;
    std::memset(buffer.data(), ++round, buffer.size());
    benchmark::ClobberMemory();
}

struct Inert : Component {
    int value = 0;
    void Awake() override { value = 1; }
};

struct Host : Component {};

// ---- transforms --------------------------------------------------------------------------------
// The deepest transform of a chain of `depth` objects, each offset, turned and scaled a little.
Transform& Chain(Engine& engine, int depth) {
    SceneObject* o = &engine.CreateObject("Level0");
    for (int i = 1; i < depth; ++i) o = &o->CreateChild("Level" + std::to_string(i));
    for (Transform* t = &o->transform(); t; t = t->Parent()) {
        t->localPosition = Vec3(1, 0.5f, 0);
        t->SetLocalEulerAngles(Vec3(0, 10, 0));
        t->localScale = Vec3(1.01f);
    }
    return o->transform();
}

constexpr int kPointReps = 1000;

// A point carried into the world by a transform 8 deep, against one at the root, nothing moving.
void BM_PointTransform_Depth8_vs_Depth1(benchmark::State& state) {
    Engine engine;
    Transform& deep = Chain(engine, 8);
    Transform& flat = Chain(engine, 1);
    Vec3 p(0.25f, 0.5f, 1), sum(0);
    Paired(
        state, kPointReps, [](bool) {},
        [&](bool subject) {
            Transform& t = subject ? deep : flat;
            for (int i = 0; i < kPointReps; ++i) {
                sum += t.TransformPoint(p);
                benchmark::DoNotOptimize(sum);
            }
        });
}
BENCHMARK(BM_PointTransform_Depth8_vs_Depth1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same while the transform itself moves before each point (an animated part of a rig).
void BM_PointTransformOfAMovingPart_Depth8_vs_Depth1(benchmark::State& state) {
    Engine engine;
    Transform& deep = Chain(engine, 8);
    Transform& flat = Chain(engine, 1);
    Vec3 p(0.25f, 0.5f, 1), sum(0);
    Paired(
        state, kPointReps, [](bool) {},
        [&](bool subject) {
            Transform& t = subject ? deep : flat;
            for (int i = 0; i < kPointReps; ++i) {
                t.localPosition = Vec3(static_cast<float>(i & 7), 0.5f, 0);
                sum += t.TransformPoint(p);
                benchmark::DoNotOptimize(sum);
            }
        });
}
BENCHMARK(BM_PointTransformOfAMovingPart_Depth8_vs_Depth1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a frame does to a rig: its root moves once, then points are carried into the world through
// the deepest part (drawing, physics and gameplay each read it). The move makes the chain's cached
// world poses stale; the first read of the frame brings them up to date, the rest use them.
constexpr int kPointsPerFrame = 16;
constexpr int kMovedFrames = 100;

void BM_PointTransformUnderAMovingAncestor_Depth8_vs_Depth1(benchmark::State& state) {
    Engine engine;
    Transform& deep = Chain(engine, 8);
    Transform& flat = Chain(engine, 1);
    Transform* deepRoot = &deep;
    while (deepRoot->Parent()) deepRoot = deepRoot->Parent();
    Vec3 p(0.25f, 0.5f, 1), sum(0);
    Paired(
        state, kMovedFrames, [](bool) {},
        [&](bool subject) {
            Transform& t = subject ? deep : flat;
            Transform& root = subject ? *deepRoot : flat;
            for (int f = 0; f < kMovedFrames; ++f) {
                root.localPosition = Vec3(static_cast<float>(f & 7), 0.5f, 0);
                for (int i = 0; i < kPointsPerFrame; ++i) {
                    sum += t.TransformPoint(p);
                    benchmark::DoNotOptimize(sum);
                }
            }
        });
}
BENCHMARK(BM_PointTransformUnderAMovingAncestor_Depth8_vs_Depth1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- scene unload -------------------------------------------------------------------------------
void MakeRoots(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.CreateObject("Root").AddComponent<Inert>();
}

// Unloading a scene of 50,000 roots against one of 5,000 (each root has one passive component).
void BM_SceneUnload_50000Roots_vs_5000Roots(benchmark::State& state) {
    Engine engine;
    engine.CreateObject("Survivor").survivesSceneLoad = true;
    Paired(
        state, 1,
        [&](bool subject) {
            MakeRoots(engine, subject ? 50'000 : 5'000);
            EvictCaches();
        },
        [&](bool) { engine.DestroyAllButSurvivors(); });
    if (engine.Roots().size() != 1) state.SkipWithError("the unload left roots behind or took the survivor");
}
BENCHMARK(BM_SceneUnload_50000Roots_vs_5000Roots)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same unload against the least it could cost with one heap block per object: 50,000 calls
// of free, in the order the blocks were taken, on blocks of a scene object's size taken as the
// scene's were (interleaved with their components' blocks) and as cold.
void BM_SceneUnload_50000Roots_vs_50000Frees(benchmark::State& state) {
    constexpr int kRoots = 50'000;
    Engine engine;
    engine.CreateObject("Survivor").survivesSceneLoad = true;
    std::vector<void*> blocks, companions;
    blocks.reserve(kRoots);
    companions.reserve(kRoots);
    Paired(
        state, 1,
        [&](bool subject) {
            if (subject) {
                MakeRoots(engine, kRoots);
            } else {
                for (void* b : companions) std::free(b);
                companions.clear();
                for (int i = 0; i < kRoots; ++i) {
                    blocks.push_back(std::malloc(sizeof(SceneObject)));
                    companions.push_back(std::malloc(sizeof(Inert)));
                }
            }
            EvictCaches();
        },
        [&](bool subject) {
            if (subject) {
                engine.DestroyAllButSurvivors();
            } else {
                for (void* b : blocks) std::free(b);
                blocks.clear();
            }
        });
    for (void* b : companions) std::free(b);
    if (engine.Roots().size() != 1) state.SkipWithError("the unload left roots behind or took the survivor");
}
BENCHMARK(BM_SceneUnload_50000Roots_vs_50000Frees)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- deferred component destroys ---------------------------------------------------------------
// Objects with three passive components each; one frame destroys every middle one.
void BM_DestroyComponents_10000_vs_1000(benchmark::State& state) {
    Engine engine;
    std::vector<Component*> doomed;
    std::vector<SceneObject*> objects;
    Paired(
        state, 1,
        [&](bool subject) {
            for (SceneObject* o : objects) engine.Destroy(*o);
            objects.clear();
            engine.Tick(0.01);
            doomed.clear();
            for (int i = 0, n = subject ? 10'000 : 1'000; i < n; ++i) {
                SceneObject& o = engine.CreateObject("Holder");
                o.AddComponent<Inert>();
                doomed.push_back(&o.AddComponent<Inert>());
                o.AddComponent<Inert>();
                objects.push_back(&o);
            }
            engine.Tick(0.01);
            EvictCaches();
        },
        [&](bool) {
            for (Component* c : doomed) engine.Destroy(*c);
            engine.Tick(0.01);
        });
    if (objects.front()->Components().size() != 2) state.SkipWithError("the component was not destroyed");
}
BENCHMARK(BM_DestroyComponents_10000_vs_1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- due sequences of many lengths ----------------------------------------------------------------
constexpr int kDue = 10'000;
constexpr double kFrame = 0.01;

Routine Loop(double seconds, int* counter) {
    for (;;) {
        ++*counter;
        co_await platform::Wait(seconds);
    }
}

// 10,000 sequences, each waiting its own length, the lengths spread over 50 frames: a frame
// resumes the ones that came due (about a tenth of them), as a level's timers, fades and steps
// do. The peer resumes as many bare coroutines through their handles as the frame resumed.
// ns_per_resume is the subject's frame over the sequences it resumed. (One engine: sequences start
// on the current one.)
void BM_ResumeDueSequencesOfManyLengths_vs_BareResume(benchmark::State& state) {
    Engine engine;
    int counter = 0, bareCounter = 0;
    std::vector<Host*> hosts;
    for (int i = 0; i < 100; ++i) hosts.push_back(&engine.CreateObject("Host").AddComponent<Host>());
    for (int i = 0; i < kDue; ++i) {
        const double length = kFrame * (1.0 + 49.0 * i / (kDue - 1));
        hosts[static_cast<std::size_t>(i % 100)]->StartRoutine(Loop(length, &counter));
    }
    std::vector<std::coroutine_handle<>> bare;
    for (int i = 0; i < kDue; ++i) bare.push_back(BareCounter(&bareCounter).handle);
    for (int f = 0; f < 60; ++f) engine.Tick(kFrame);  // every length has come round once
    std::size_t resumed = 0;
    std::vector<double> perResume;
    bench_support::Paired(
        state, 1, [](bool) {},
        [&](bool subject) {
            if (subject) {
                const int before = counter;
                engine.Tick(kFrame);
                resumed = static_cast<std::size_t>(counter - before);
            } else {
                for (std::size_t i = 0; i < resumed; ++i) bare[i].resume();
            }
        });
    const double perFrame = static_cast<double>(counter) / static_cast<double>(state.iterations());
    state.counters["resumes_per_frame"] = perFrame;
    state.counters["ns_per_resume"] = perFrame > 0 ? state.counters["subject_ns"] / perFrame : 0;
    if (perFrame < kDue / 50.0) state.SkipWithError("fewer sequences resumed than came due");
    for (auto h : bare) h.destroy();
}
BENCHMARK(BM_ResumeDueSequencesOfManyLengths_vs_BareResume)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- loading many roots -----------------------------------------------------------------------------
struct LoadMover : Component {
    float speed = 1;
    int lane = 0;
    std::string label;
    SceneObject* target = nullptr;
    static void Describe(platform::TypeBuilder<LoadMover>& t) {
        t.Field("speed", &LoadMover::speed);
        t.Field("lane", &LoadMover::lane);
        t.Field("label", &LoadMover::label);
        t.Field("target", &LoadMover::target);
    }
};

constexpr int kLoadRoots = 50'000;

const std::filesystem::path& ManyRootsFile() {
    static const std::filesystem::path path = [] {
        platform::TypeRegistry::Instance().Register<LoadMover>("LoadMover");
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < kLoadRoots; ++i) {
            objects.push_back(
                {{"name", "Root" + std::to_string(i)},
                 {"transform", {{"position", {i * 0.5, 0, -i * 0.25}}, {"rotation", {0, i % 360, 0}}}},
                 {"components",
                  {{{"type", "LoadMover"},
                    {"speed", 1.5 + i % 7},
                    {"lane", i % 4},
                    {"label", "mover-" + std::to_string(i)},
                    {"target", "Root" + std::to_string((i * 7 + 13) % kLoadRoots)}}}}});
        }
        const nlohmann::json scene = {{"objects", std::move(objects)}};
        auto file = std::filesystem::temp_directory_path() / "campus_bench_many_roots.json";
        std::ofstream(file, std::ios::binary) << scene.dump(1);
        return file;
    }();
    return path;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// Reading, parsing, building and resolving 50,000 roots against reading and parsing the file with
// nlohmann-json alone (freeing the parsed tree included, as the loader frees its own). Freeing the
// built objects is not loading, so it happens off the clock.
void BM_Load50000Roots_vs_ParseTheFile(benchmark::State& state) {
    const std::filesystem::path& path = ManyRootsFile();
    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    Paired(
        state, 1, [&](bool) { roots.clear(); },
        [&](bool subject) {
            if (subject) {
                roots = platform::SceneLoader::LoadFile(engine, path.string());
            } else {
                nlohmann::json doc = nlohmann::json::parse(ReadAll(path));
                benchmark::DoNotOptimize(doc);
            }
        });
    state.counters["objects"] = kLoadRoots;
}
BENCHMARK(BM_Load50000Roots_vs_ParseTheFile)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
