// Costs of the engine's frame, each measured against a peer in the same run. Subject and peer run
// in alternating batches inside one benchmark, so both see the same machine state; the counters give
// the median time of each per operation and their ratio (subject / peer).
//
// Run: ./build/bench/bench_engine --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include "support/CountingNew.h"
#include "support/Paired.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Event.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "scene/SceneLoader.h"

using bench_support::CountingWindow;

namespace {
using bench_support::BareCounter;
using bench_support::BareLoop;
using bench_support::Compare;
using bench_support::Median;
using platform::Component;
using platform::Engine;
using platform::Routine;
using platform::SceneObject;

constexpr int kComponents = 10'000;
constexpr int kSleepers = 100'000;
constexpr int kDueSequences = 10'000;
constexpr double kFrame = 0.01;

// ---- the scene ---------------------------------------------------------------------------------
// Four updating types of different sizes, as a game's components are.
struct Mover : Component {
    float x = 0;
    void Update() override { x += 1.0f; }
};
struct Spinner : Component {
    double angle = 0;
    char state[24] = {};
    void Update() override { angle += 0.5; }
};
struct Ticker : Component {
    int ticks = 0;
    char state[72] = {};
    void Update() override { ticks += 1; }
};
struct Pulser : Component {
    long phase = 0;
    char state[136] = {};
    void Update() override { phase += 3; }
};
// No per-frame hook.
struct Inert : Component {
    int value = 0;
    void Awake() override { value = 1; }
};

// Objects under a few roots, one to three components each, with junk of random sizes allocated in
// between, so that components lie scattered over the heap as in a loaded scene.
class ScatteredScene {
  public:
    ScatteredScene(Engine& engine, int components, bool passive) {
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> junkSize(16, 600), type(0, 3), perObject(1, 3);
        SceneObject* roots[4];
        for (int r = 0; r < 4; ++r) roots[r] = &engine.CreateObject("Root" + std::to_string(r));
        int made = 0;
        while (made < components) {
            SceneObject& o = roots[made % 4]->CreateChild("Object" + std::to_string(made));
            for (int k = perObject(rng); k > 0 && made < components; --k, ++made) {
                junk_.push_back(std::make_unique<char[]>(static_cast<std::size_t>(junkSize(rng))));
                Component* c = nullptr;
                if (passive) {
                    c = &o.AddComponent<Inert>();
                } else {
                    switch (type(rng)) {
                        case 0:
                            c = &o.AddComponent<Mover>();
                            break;
                        case 1:
                            c = &o.AddComponent<Spinner>();
                            break;
                        case 2:
                            c = &o.AddComponent<Ticker>();
                            break;
                        default:
                            c = &o.AddComponent<Pulser>();
                            break;
                    }
                }
                order_.push_back(c);
            }
        }
    }
    // In creation order, which is the order the engine calls them in.
    const std::vector<Component*>& Components() const { return order_; }

  private:
    std::vector<std::unique_ptr<char[]>> junk_;
    std::vector<Component*> order_;
};

struct Host : Component {};

Routine Sleep(double seconds) {
    co_await platform::Wait(seconds);
}

Routine Loop(double seconds, int* counter) {
    for (;;) {
        ++*counter;
        co_await platform::Wait(seconds);
    }
}

Routine EndAtOnce() {
    co_return;
}

// The frame size of EndAtOnce: the same body under a promise that only records its size.
std::size_t g_probedFrameSize = 0;
struct SizeProbe {
    struct promise_type : Routine::promise_type {
        static void* operator new(std::size_t size) {
            g_probedFrameSize = size;
            return std::malloc(size);
        }
        static void operator delete(void* p) noexcept { std::free(p); }
        SizeProbe get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    };
    std::coroutine_handle<promise_type> handle;
};
SizeProbe EndAtOnceProbe() {
    co_return;
}

// ---- benchmarks --------------------------------------------------------------------------------
// A frame of 10,000 updating components against a plain loop of virtual calls over the same objects.
void BM_UpdateFrame_vs_VirtualCalls(benchmark::State& state) {
    Engine engine;
    const ScatteredScene scene(engine, kComponents, false);
    engine.Tick(kFrame);  // everything has started
    const std::vector<Component*>& same = scene.Components();
    Compare(
        state, 1, [&] { engine.Tick(kFrame); },
        [&] {
            for (Component* c : same) c->Update();
        });
}
BENCHMARK(BM_UpdateFrame_vs_VirtualCalls)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of 10,000 passive components against a frame of an empty world.
void BM_PassiveFrame_vs_EmptyFrame(benchmark::State& state) {
    Engine empty;
    Engine engine;
    const ScatteredScene scene(engine, kComponents, true);
    engine.Tick(kFrame);
    empty.Tick(kFrame);
    Compare(
        state, 2000, [&] { engine.Tick(kFrame); }, [&] { empty.Tick(kFrame); });
}
BENCHMARK(BM_PassiveFrame_vs_EmptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame with 100,000 sleeping sequences, none due, against a frame of an empty world.
void BM_SleepingSequencesFrame_vs_EmptyFrame(benchmark::State& state) {
    Engine empty;
    Engine engine;
    auto& host = engine.CreateObject("Sleepers").AddComponent<Host>();
    for (int i = 0; i < kSleepers; ++i) host.StartRoutine(Sleep(1e9 + i));
    engine.Tick(kFrame);
    empty.Tick(kFrame);
    Compare(
        state, 2000, [&] { engine.Tick(kFrame); }, [&] { empty.Tick(kFrame); });
    if (engine.routines().RunningCount() != static_cast<std::size_t>(kSleepers))
        state.SkipWithError("a sleeper woke");
}
BENCHMARK(BM_SleepingSequencesFrame_vs_EmptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 10,000 sequences all due every frame; one run resumes each once. The peer resumes as many bare
// coroutines through their handles. ns_per_resume is the subject's frame time over 10,000.
void BM_ResumeDueSequences_vs_BareResume(benchmark::State& state) {
    Engine engine;
    int counter = 0, bareCounter = 0;
    std::vector<Host*> hosts;
    hosts.reserve(100);
    for (int i = 0; i < 100; ++i) hosts.push_back(&engine.CreateObject("Host").AddComponent<Host>());
    for (int i = 0; i < kDueSequences; ++i)
        hosts[static_cast<std::size_t>(i % 100)]->StartRoutine(Loop(kFrame, &counter));
    std::vector<std::coroutine_handle<>> bare;
    bare.reserve(kDueSequences);
    for (int i = 0; i < kDueSequences; ++i) bare.push_back(BareCounter(&bareCounter).handle);
    engine.Tick(kFrame);
    counter = 0;
    Compare(
        state, 1, [&] { engine.Tick(kFrame); },
        [&] {
            for (auto h : bare) h.resume();
        });
    state.counters["ns_per_resume"] = state.counters["subject_ns"] / kDueSequences;
    state.counters["bare_ns_per_resume"] = state.counters["peer_ns"] / kDueSequences;
    if (counter != static_cast<int>(state.iterations()) * kDueSequences)
        state.SkipWithError("not every sequence resumed");
    for (auto h : bare) h.destroy();
}
BENCHMARK(BM_ResumeDueSequences_vs_BareResume)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Starting a sequence that ends at once, against malloc and free of a block of its frame's size.
void BM_SpawnAndEnd_vs_MallocFree(benchmark::State& state) {
    Engine engine;
    auto& host = engine.CreateObject("Spawner").AddComponent<Host>();
    {
        auto probe = EndAtOnceProbe();
        probe.handle.destroy();
    }
    const std::size_t frameSize = g_probedFrameSize;
    Compare(
        state, 1000, [&] { host.StartRoutine(EndAtOnce()); },
        [&] {
            void* p = std::malloc(frameSize);
            benchmark::DoNotOptimize(p);
            std::free(p);
        });
    state.counters["frame_bytes"] = static_cast<double>(frameSize);
    if (engine.routines().RunningCount() != 0) state.SkipWithError("a sequence did not end");
}
BENCHMARK(BM_SpawnAndEnd_vs_MallocFree)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Heap allocations in a steady frame: 10,000 components updating, 100,000 sequences sleeping and
// 1,000 waking every frame, none started. allocs_per_frame should be 0.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Engine engine;
    const ScatteredScene scene(engine, kComponents, false);
    auto& host = engine.CreateObject("Sequences").AddComponent<Host>();
    int counter = 0;
    for (int i = 0; i < kSleepers; ++i) host.StartRoutine(Sleep(1e9 + i));
    for (int i = 0; i < 1000; ++i) host.StartRoutine(Loop(kFrame, &counter));
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);  // lists and heaps reach their steady size
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const CountingWindow window;
        engine.Tick(kFrame);
        allocations += window.Count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

// ---- authored bindings -------------------------------------------------------------------------
// Many events, each with `perEvent` bindings loaded from scene data, each binding calling a float
// method on its own receiver. The peer is what a programmer would write instead: one
// std::function<void()> per binding, held by the same components, doing the same call.
struct Receiver : Component {
    float speed = 0;
    int calls = 0;
    // Out of line, as a game method in its own source file is.
    [[gnu::noinline]] void SetSpeed(float v) {
        speed = v;
        ++calls;
    }
    static void Describe(platform::TypeBuilder<Receiver>& t) { t.Method<&Receiver::SetSpeed>("SetSpeed"); }
};
struct Caller : Component {
    platform::Event<> onUse;
    std::vector<std::function<void()>> direct;
    static void Describe(platform::TypeBuilder<Caller>& t) { t.Field("onUse", &Caller::onUse); }
};

constexpr int kCallers = 256;

void BM_AuthoredBindings_vs_DirectFunctions(benchmark::State& state) {
    static const bool registered = [] {
        auto& r = platform::TypeRegistry::Instance();
        r.Register<Receiver>("BenchReceiver");
        r.Register<Caller>("BenchCaller");
        return true;
    }();
    (void)registered;
    const int perEvent = static_cast<int>(state.range(0));
    const bool rehome = state.range(1) != 0;
    // Callers and receivers interleaved in one scene, as a level's objects are.
    std::string json = R"({"objects": [)";
    for (int i = 0; i < kCallers; ++i) {
        json +=
            R"({"name": "C)" + std::to_string(i) + R"(", "components": [{"type": "BenchCaller", "onUse": [)";
        for (int k = 0; k < perEvent; ++k) {
            json += std::string(k ? "," : "") + R"({"target": "R)" + std::to_string(i) + "_" +
                    std::to_string(k) +
                    R"(", "component": "BenchReceiver", "method": "SetSpeed", "arg": 0.5})";
        }
        json += "]}]},";
        for (int k = 0; k < perEvent; ++k) {
            json += std::string(k ? "," : "") + R"({"name": "R)" + std::to_string(i) + "_" +
                    std::to_string(k) + R"(", "components": [{"type": "BenchReceiver"}]})";
        }
        json += i + 1 < kCallers ? "," : "";
    }
    json += "]}";
    Engine engine;
    for (auto& root : platform::SceneLoader::LoadString(engine, json, "bench/bindings.json"))
        engine.AddRoot(std::move(root));

    // Roots in file order: each caller, then its receivers.
    std::vector<Caller*> callers;
    std::vector<Receiver*> receivers;
    const auto& roots = engine.Roots();
    for (std::size_t at = 0; at < roots.size(); at += static_cast<std::size_t>(perEvent) + 1) {
        Caller* c = roots[at]->GetComponent<Caller>();
        // The loader's binding lists lie wherever its allocations fell among the parse's; the peer's
        // lists are made here in one tight loop. With `rehome`, each event's list is copied here too,
        // just before the peer's, so both have the same heap layout and only the calls differ.
        if (rehome) {
            std::vector<platform::EventBinding> copy = c->onUse.Bindings();
            c->onUse.Bindings() = std::move(copy);
        }
        c->direct.reserve(static_cast<std::size_t>(perEvent));
        for (int k = 1; k <= perEvent; ++k) {
            Receiver* r = roots[at + static_cast<std::size_t>(k)]->GetComponent<Receiver>();
            c->direct.emplace_back([r] { r->SetSpeed(0.5f); });
            receivers.push_back(r);
        }
        callers.push_back(c);
    }
    constexpr int kReps = 100;
    Compare(
        state, kReps,
        [&] {
            for (Caller* c : callers) c->onUse.Invoke();
        },
        [&] {
            for (Caller* c : callers)
                for (const auto& f : c->direct) f();
        });
    state.counters["bindings"] = static_cast<double>(receivers.size());
    // Subject and peer each called every receiver once per run.
    const auto runs = static_cast<long long>(state.iterations()) * kReps * 2;
    for (const Receiver* r : receivers) {
        if (r->calls != runs || r->speed != 0.5f) {
            state.SkipWithError("a binding or a direct call did not run");
            break;
        }
    }
}
BENCHMARK(BM_AuthoredBindings_vs_DirectFunctions)
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->ArgNames({"perEvent", "rehome"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
