// Freshman 1's frame (the game ticking between frames, each frame drawn at 1280x720 and finished)
// at one quality level: the argument, 3 the game's low, 4 medium, 5 high; the median and the 99th
// percentile of 200 frames. Built from another revision beside this one, the same benchmark tells
// what a change to the renderer costs a level.
#include <benchmark/benchmark.h>

#include <algorithm>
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

namespace {

void BM_Freshman1FrameAtQuality(benchmark::State& state) {
    std::string why;
    const auto context = platform::OffscreenContext::Create(why);
    if (!context) return state.SkipWithError(("no offscreen context: " + why).c_str());
    game::Game g(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1});
    g.LoadScene("gameplay");
    for (int i = 0; i < 300; ++i) g.engine().Tick(0.02);
    platform::FrameBuffer target(1280, 720);
    target.Bind();
    platform::Renderer renderer(CAMPUS_CONTENT_DIR);
    renderer.ApplyQuality(platform::QualityLevels()[static_cast<std::size_t>(state.range(0))]);
    renderer.Draw(g.engine(), 1280, 720);
    platform::FinishDrawing();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        g.engine().Tick(1.0 / 60);
        renderer.Draw(g.engine(), 1280, 720);
        platform::FinishDrawing();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_Freshman1FrameAtQuality)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
