// Frames drawn offscreen on the machine's GL (llvmpipe here): the campus's busiest Freshman 1
// frame, and the CPU cost of building and submitting frames as the number of drawn objects grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Engine.h"
#include "game/Game.h"
#include "render/Camera.h"
#include "render/ShapeRenderer.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"
#include "store/SettingsStore.h"

namespace {

platform::OffscreenContext* Context() {
    static std::string why;
    static std::unique_ptr<platform::OffscreenContext> context = platform::OffscreenContext::Create(why);
    return context.get();
}

void BM_Freshman1Frame(benchmark::State& state) {
    if (!Context()) return state.SkipWithError("no offscreen context");
    game::Game g(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1});
    g.LoadScene("gameplay");
    for (int i = 0; i < 300; ++i) g.engine().Tick(0.02);  // past the opening, the level running
    platform::FrameBuffer target(1280, 720);
    target.Bind();
    platform::Renderer renderer(CAMPUS_CONTENT_DIR);
    renderer.Draw(g.engine(), 1280, 720);
    platform::FrameStats stats;
    for (auto _ : state) {
        stats = renderer.Draw(g.engine(), 1280, 720);
        platform::FinishDrawing();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["glyphs_rasterised"] = stats.glyphsRasterised;
    state.counters["shapes"] = stats.shapesDrawn;
}

BENCHMARK(BM_Freshman1Frame)->Unit(benchmark::kMillisecond);

// CPU time to walk the scene, build the draw list and submit it, for N shapes on screen (the GL's
// own drawing is not waited for).
void BM_BuildAndSubmit(benchmark::State& state) {
    if (!Context()) return state.SkipWithError("no offscreen context");
    platform::Engine engine;
    engine.CreateObject("Camera").AddComponent<platform::Camera>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = engine.CreateObject("Shape");
        o.transform().localPosition = {static_cast<float>(i % 40) - 20.0f,
                                       static_cast<float>(i / 40 % 25) - 12.0f, 30.0f};
        auto& s = o.AddComponent<platform::ShapeRenderer>();
        s.shape = static_cast<platform::ShapeRenderer::Shape>(i % 5);
        s.size = platform::Vec3(0.4f);
    }
    platform::FrameBuffer target(320, 180);
    target.Bind();
    platform::Renderer renderer(CAMPUS_CONTENT_DIR);
    platform::FrameStats stats;
    for (auto _ : state) {
        stats = renderer.Draw(engine, 320, 180);
        state.PauseTiming();
        platform::FinishDrawing();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["per_object_us"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildAndSubmit)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
BENCHMARK_MAIN();
