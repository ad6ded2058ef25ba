// Frames drawn offscreen on the machine's GL (llvmpipe here): the campus's busiest Freshman 1
// frame, and the CPU cost of building and submitting frames as the number of drawn objects grows.
// A steady frame (nothing switched on or off, added or removed) reuses the draw list: it rebuilds
// nothing and allocates nothing; the counters say so.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "game/Game.h"
#include "net/PngImage.h"
#include "render/Camera.h"
#include "render/RuntimePictures.h"
#include "render/ShapeRenderer.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"
#include "store/SettingsStore.h"
#include "support/CountingNew.h"
#include "ui/Image.h"
#include "ui/UiLayout.h"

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
    std::uint64_t allocations = 0;
    int rebuilds = 0, glyphs = 0;
    for (auto _ : state) {
        {
            const bench_support::CountingWindow counting;
            stats = renderer.Draw(g.engine(), 1280, 720);
            allocations += counting.Count();
        }
        rebuilds += stats.drawListRebuilt ? 1 : 0;
        glyphs += stats.glyphsRasterised;
        platform::FinishDrawing();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shapes"] = stats.shapesDrawn;
    // Over all the steady frames measured: each of these is 0 when a steady frame does no work it
    // did before.
    state.counters["glyphs_rasterised"] = glyphs;
    state.counters["draw_list_rebuilds"] = rebuilds;
    state.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK(BM_Freshman1Frame)->Unit(benchmark::kMillisecond);

// Whole frames of Freshman 1 at 1280x720 on the machine's GL, the game ticking between them, each
// frame timed alone (drawn and finished): the median and the 99th percentile, with shadows off
// (argument 0) and on (1).
void BM_Freshman1FrameTimes(benchmark::State& state) {
    if (!Context()) return state.SkipWithError("no offscreen context");
    game::Game g(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1});
    g.LoadScene("gameplay");
    for (int i = 0; i < 300; ++i) g.engine().Tick(0.02);
    platform::FrameBuffer target(1280, 720);
    target.Bind();
    platform::Renderer renderer(CAMPUS_CONTENT_DIR);
    renderer.settings().shadows = state.range(0) != 0;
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
BENCHMARK(BM_Freshman1FrameTimes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

// CPU time of the thread that builds and submits a frame, for N shapes on screen: the draw list
// kept from the frame before, every instance written again, the batches submitted. The GL's own
// drawing is not waited for, and the driver's rasteriser threads are not counted (they draw; they
// do not build or submit).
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
    renderer.Draw(engine, 320, 180);
    platform::FrameStats stats;
    int rebuilds = 0;
    for (auto _ : state) {
        stats = renderer.Draw(engine, 320, 180);
        state.PauseTiming();
        rebuilds += stats.drawListRebuilt ? 1 : 0;
        platform::FinishDrawing();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["draw_list_rebuilds"] = rebuilds;
    state.counters["per_object_us"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildAndSubmit)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A UI frame with one 256 x 256 picture: Arg 0 from a content file, 1 from the runtime pictures
// (a downloaded icon) left as it is, 2 from the runtime pictures replaced before every frame. A
// steady runtime picture is uploaded once, so 1 costs what 0 does; 2 is what re-uploading would cost.
void BM_UiRuntimePicture(benchmark::State& state) {
    if (!Context()) return state.SkipWithError("no offscreen context");
    platform::Engine engine;
    engine.SetContentRoot(CAMPUS_CONTENT_DIR);
    auto& o = engine.CreateObject("Icon");
    auto& layout = o.AddComponent<platform::UiLayout>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.size = {256, 256};
    auto& image = o.AddComponent<platform::Image>();
    const std::string name = "runtime:bench/icon";
    platform::PngImage picture{256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 128)};
    image.sprite.path = state.range(0) == 0 ? "pictures/splash_logo.png" : name;
    if (state.range(0) != 0) engine.pictures().Put(name, picture);
    platform::FrameBuffer target(1280, 720);
    target.Bind();
    platform::Renderer renderer(CAMPUS_CONTENT_DIR);
    renderer.Draw(engine, 1280, 720);
    int uploads = 0;
    for (auto _ : state) {
        if (state.range(0) == 2) {
            state.PauseTiming();
            engine.pictures().Put(name, picture);
            state.ResumeTiming();
        }
        uploads += renderer.Draw(engine, 1280, 720).picturesUploaded;
        platform::FinishDrawing();
    }
    state.counters["pictures_uploaded"] = uploads;
}
BENCHMARK(BM_UiRuntimePicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
