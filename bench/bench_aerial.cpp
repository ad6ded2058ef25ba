// The aerial view behind the splash and the menu against a level: a menu frame (the view drifting,
// the campus drawn whole) over a Freshman 1 frame, both drawn at 1280x720 on the machine's GL
// (llvmpipe here) at one quality level (the argument: 3 the game's low, 5 its high), timed in
// alternating batches in one run. The ratio counter is the menu's cost in level frames; the shadow
// passes counters say how often each drew its shadow map (the menu's still campus keeps its map
// while the view drifts; the level's walking player draws it every frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "game/Game.h"
#include "render/Quality.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"
#include "support/Paired.h"

namespace {

constexpr int kFramesPerBatch = 30;

// Frames of one scene, the game ticking between them (the first ones, which fill caches, left
// out): the median seconds a frame, and how many drew their shadow map.
struct Frames {
    double median = 0;
    int shadowPasses = 0;
};

Frames TimeFrames(const char* scene, int warmTicks, const platform::QualityLevel& quality) {
    game::Game g(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1});
    g.LoadScene(scene);
    for (int i = 0; i < warmTicks; ++i) g.engine().Tick(0.02);
    platform::Renderer renderer(CAMPUS_CONTENT_DIR);
    renderer.ApplyQuality(quality);
    for (int i = 0; i < 3; ++i) {
        g.engine().Tick(1.0 / 60);
        renderer.Draw(g.engine(), 1280, 720);
        platform::FinishDrawing();
    }
    Frames out;
    std::vector<double> seconds;
    for (int i = 0; i < kFramesPerBatch; ++i) {
        const auto start = bench_support::Clock::now();
        g.engine().Tick(1.0 / 60);
        out.shadowPasses += renderer.Draw(g.engine(), 1280, 720).shadowPass ? 1 : 0;
        platform::FinishDrawing();
        seconds.push_back(std::chrono::duration<double>(bench_support::Clock::now() - start).count());
    }
    out.median = bench_support::Median(seconds);
    return out;
}

// Each iteration plays a batch of Freshman 1 frames (past its opening, the player walking) and a
// batch of menu frames, in alternating order, one world at a time.
void BM_MenuFrameOverFreshman1Frame(benchmark::State& state) {
    std::string why;
    const auto context = platform::OffscreenContext::Create(why);
    if (!context) return state.SkipWithError(("no offscreen context: " + why).c_str());
    platform::FrameBuffer target(1280, 720);
    target.Bind();
    const auto& quality = platform::QualityLevels()[static_cast<std::size_t>(state.range(0))];
    std::vector<double> menu, level;
    int menuShadows = 0, levelShadows = 0;
    bool menuFirst = true;
    for (auto _ : state) {
        for (int half = 0; half < 2; ++half) {
            if ((half == 0) == menuFirst) {
                const Frames f = TimeFrames("menu", 50, quality);
                menu.push_back(f.median);
                menuShadows += f.shadowPasses;
            } else {
                const Frames f = TimeFrames("gameplay", 300, quality);
                level.push_back(f.median);
                levelShadows += f.shadowPasses;
            }
        }
        menuFirst = !menuFirst;
        state.SetIterationTime(menu.back());
    }
    const double m = bench_support::Median(menu), l = bench_support::Median(level);
    const double frames = static_cast<double>(menu.size()) * kFramesPerBatch;
    state.counters["menu_ms"] = m * 1e3;
    state.counters["level_ms"] = l * 1e3;
    state.counters["ratio"] = l > 0 ? m / l : 0;
    state.counters["menu_shadow_passes_per_frame"] = menuShadows / frames;
    state.counters["level_shadow_passes_per_frame"] = levelShadows / frames;
}

BENCHMARK(BM_MenuFrameOverFreshman1Frame)
    ->Arg(3)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
