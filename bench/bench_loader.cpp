// Scene loading against parsing alone, and an authored binding against a direct call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Paired.h"

#include "core/Engine.h"
#include "core/Event.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "scene/SceneLoader.h"

namespace {
using platform::Component;
using platform::SceneObject;
using platform::Transform;
using platform::TypeBuilder;

// The fields cover a float, an int, a bool, a string and a reference to a scene object, so loading
// one exercises a different conversion for each.
struct BenchMover : Component {
    float speed = 1;
    int lane = 0;
    bool loop = false;
    std::string label;
    SceneObject* target = nullptr;
    // Counts runs of SetSpeed. It is left out of Describe, so a scene file does not set it, and
    // the benchmarks compare it with their iteration count to prove the call really happened.
    int calls = 0;
    // Out of line, as a game method in its own source file would be: otherwise the direct call
    // below would fold the body into the lambda and compare a store against a call.
    [[gnu::noinline]] void SetSpeed(float v) {
        speed = v;
        ++calls;
    }
    // The strings are the keys that GeneratedObject and the binding scene write in their JSON.
    // Renaming one here means renaming it there too.
    static void Describe(TypeBuilder<BenchMover>& t) {
        t.Field("speed", &BenchMover::speed);
        t.Field("lane", &BenchMover::lane);
        t.Field("loop", &BenchMover::loop);
        t.Field("label", &BenchMover::label);
        t.Field("target", &BenchMover::target);
        t.Method<&BenchMover::SetSpeed>("SetSpeed");
    }
};

struct BenchHealth : Component {
    int hp = 100;
    float regen = 0;
    bool invulnerable = false;
    // Authored as the path of an object, like the mover's target, but typed as that object's
    // transform.
    Transform* anchor = nullptr;
    static void Describe(TypeBuilder<BenchHealth>& t) {
        t.Field("hp", &BenchHealth::hp);
        t.Field("regen", &BenchHealth::regen);
        t.Field("invulnerable", &BenchHealth::invulnerable);
        t.Field("anchor", &BenchHealth::anchor);
    }
};

struct BenchTag : Component {
    std::string id;
    int weight = 0;
    float ratio = 0;
    // A reference typed as a component: the path names an object and the loader has to find the
    // BenchMover on it. GeneratedObject gives the tag's own object here.
    BenchMover* mover = nullptr;
    static void Describe(TypeBuilder<BenchTag>& t) {
        t.Field("id", &BenchTag::id);
        t.Field("weight", &BenchTag::weight);
        t.Field("ratio", &BenchTag::ratio);
        t.Field("mover", &BenchTag::mover);
    }
};

struct BenchButton : Component {
    platform::Event<> onClick;
    static void Describe(TypeBuilder<BenchButton>& t) { t.Field("onClick", &BenchButton::onClick); }
};

void RegisterBenchTypes() {
    // The static's initialiser runs on the first call only, so every benchmark can ask for the
    // types, and be entered repeatedly by the library, without registering a name twice.
    static const bool once = [] {
        auto& r = platform::TypeRegistry::Instance();
        r.Register<BenchMover>("BenchMover");
        r.Register<BenchHealth>("BenchHealth");
        r.Register<BenchTag>("BenchTag");
        r.Register<BenchButton>("BenchButton");
        return true;
    }();
    (void)once;
}

// On a shared machine the fastest repetition is the steadiest figure (run with --benchmark_repetitions).
double Fastest(const std::vector<double>& v) {
    // Needs at least one value, since the result of min_element is dereferenced. Repetitions of
    // 5.1, 4.8 and 5.6 give 4.8.
    return *std::min_element(v.begin(), v.end());
}

constexpr int kRoots = 500;
constexpr int kPartsPerRoot = 9;  // 500 roots with 9 parts each: 5,000 objects

// A negative part means the root itself: (3, -1) gives "Obj3" and (3, 2) gives "Obj3/Part2".
std::string PathOf(int root, int part) {
    std::string p = "Obj" + std::to_string(root);
    if (part >= 0) p += "/Part" + std::to_string(part);
    return p;
}

// Builds one object with its three components. Part -1 makes a root, which then calls this
// function once for each of its parts; parts have no children, so the recursion is one level deep.
nlohmann::json GeneratedObject(int root, int part) {
    // Numbers the objects without gaps or repeats: root 0 is 0, its parts are 1 to 9, root 1 is
    // 10, and the last part of root 499 is 4999. The field values below derive from it, so every
    // run loads the same data.
    const int i = root * (kPartsPerRoot + 1) + part + 1;
    // References reach across the file, forwards and backwards.
    const int otherRoot = (root * 7 + 13) % kRoots;
    // Stays within 0 to 8, also for a root: part -1 gives 3, part 5 gives 0. With the line above,
    // root 0 points at Obj13/Part3 and root 499 points back at Obj6/Part3.
    const int otherPart = (part + 4) % kPartsPerRoot;
    nlohmann::json o = {
        {"name", part < 0 ? "Obj" + std::to_string(root) : "Part" + std::to_string(part)},
        {"transform",
         {{"position", {i * 0.5, 0, -i * 0.25}}, {"rotation", {0, (i * 15) % 360, 0}}, {"scale", {1, 1, 1}}}},
        {"components",
         {{{"type", "BenchMover"},
           {"speed", 1.5 + i % 7},
           {"lane", i % 4},
           {"loop", i % 2 == 0},
           {"label", "mover-" + std::to_string(i)},
           {"target", PathOf(otherRoot, otherPart)}},
          {{"type", "BenchHealth"},
           {"hp", 50 + i % 50},
           {"regen", 0.25 * (i % 3)},
           {"invulnerable", i % 11 == 0},
           {"anchor", PathOf(otherRoot, -1)}},
          {{"type", "BenchTag"},
           {"id", "tag" + std::to_string(i)},
           {"weight", i % 9},
           {"ratio", 0.1 * (i % 10)},
           {"mover", PathOf(root, part)}}}}};
    if (part < 0) {
        nlohmann::json children = nlohmann::json::array();
        for (int p = 0; p < kPartsPerRoot; ++p) children.push_back(GeneratedObject(root, p));
        o["children"] = std::move(children);
    }
    return o;
}

// Written once per run, in the system's temporary folder.
const std::filesystem::path& SceneFile() {
    static const std::filesystem::path path = [] {
        nlohmann::json objects = nlohmann::json::array();
        for (int r = 0; r < kRoots; ++r) objects.push_back(GeneratedObject(r, -1));
        const nlohmann::json scene = {{"objects", std::move(objects)}};
        auto file = std::filesystem::temp_directory_path() / "campus_bench_loader_scene.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone reads the file or asks its size.
        std::ofstream(file, std::ios::binary) << scene.dump(1);
        return file;
    }();
    return path;
}

std::string ReadAll(const std::filesystem::path& path) {
    // Opened at the end so that tellg gives the size; binary mode keeps that equal to the number
    // of bytes read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// Read, parse, build 5,000 detached objects with 15,000 components and resolve every reference,
// against the floor: reading the file, parsing it with nlohmann-json and freeing the tree (the loader
// does all three). Each iteration times one load and one parse, alternating which goes first, so the
// ratio compares runs under the same machine state. Freeing the built scene is not loading, so it
// happens off the clock.
void BM_LoadSceneFile_vs_ParseTheFile(benchmark::State& state) {
    RegisterBenchTypes();
    platform::Engine engine;
    const std::filesystem::path& path = SceneFile();
    std::vector<std::unique_ptr<SceneObject>> roots;
    bench_support::Paired(
        state, 1, [&](bool) { roots.clear(); },
        [&](bool subject) {
            if (subject) {
                roots = platform::SceneLoader::LoadFile(engine, path.string());
                benchmark::DoNotOptimize(roots.data());
            } else {
                nlohmann::json doc = nlohmann::json::parse(ReadAll(path));
                benchmark::DoNotOptimize(doc);
            }
        });
    state.counters["objects"] = kRoots * (kPartsPerRoot + 1);
}
BENCHMARK(BM_LoadSceneFile_vs_ParseTheFile)->UseManualTime()->Unit(benchmark::kMillisecond);

struct BindingScene {
    platform::Engine engine;
    BenchButton* button = nullptr;
    BenchMover* mover = nullptr;
    BindingScene() {
        RegisterBenchTypes();
        for (auto& root : platform::SceneLoader::LoadString(engine, R"({"objects": [
              {"name": "Button", "components": [{"type": "BenchButton", "onClick": [
                {"target": "Player", "component": "BenchMover", "method": "SetSpeed", "arg": 0.5}]}]},
              {"name": "Player", "components": [{"type": "BenchMover"}]}]})",
                                                            "bench/binding.json")) {
            engine.AddRoot(std::move(root));
        }
        button = engine.Find("Button")->GetComponent<BenchButton>();
        mover = engine.Find("Player")->GetComponent<BenchMover>();
    }
};

void BM_AuthoredBindingInvoke(benchmark::State& state) {
    BindingScene scene;
    platform::Event<>& onClick = scene.button->onClick;
    for (auto _ : state) {
        onClick.Invoke();
        // Makes the compiler treat the stores to speed and calls as observed, so they cannot be
        // merged across iterations.
        benchmark::ClobberMemory();
    }
    if (scene.mover->calls != static_cast<int>(state.iterations()))
        state.SkipWithError("the binding did not run");
}
BENCHMARK(BM_AuthoredBindingInvoke)->ComputeStatistics("min", Fastest);

// The same binding called without the event around it: splits the figure above into the reflected
// call itself and the event's own bookkeeping (its re-entrancy guard and listener pass).
void BM_BindingThunkAlone(benchmark::State& state) {
    BindingScene scene;
    // Relies on the one binding authored in the scene. The reference is taken outside the loop so
    // that only the call is timed.
    const platform::EventBinding& binding = scene.button->onClick.Bindings().front();
    for (auto _ : state) {
        binding.invoke(binding);
        benchmark::ClobberMemory();
    }
    if (scene.mover->calls != static_cast<int>(state.iterations()))
        state.SkipWithError("the binding did not run");
}
BENCHMARK(BM_BindingThunkAlone)->ComputeStatistics("min", Fastest);

// The baseline goes through std::function, so it still pays for one indirect call, with the same
// argument as the authored binding.
void BM_DirectFunctionCall(benchmark::State& state) {
    BindingScene scene;
    BenchMover& mover = *scene.mover;
    const std::function<void()> direct = [&mover] { mover.SetSpeed(0.5f); };
    // Lets the address escape, so the compiler cannot assume which callable is stored and inline
    // it into the loop.
    benchmark::DoNotOptimize(&direct);
    for (auto _ : state) {
        direct();
        benchmark::ClobberMemory();
    }
    if (mover.calls != static_cast<int>(state.iterations())) state.SkipWithError("the call did not run");
}
BENCHMARK(BM_DirectFunctionCall)->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
