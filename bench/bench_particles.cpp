// Particles on the machine's GL (llvmpipe here): a whole frame (the emitters simulated on the game
// clock, then drawn at 1280x720) with 10,000 live particles against the same frame with 1,000, timed
// in alternating batches in one run; the ratio is the cost of ten times the particles. A steady
// frame allocates nothing: the emitters' room is taken as they start, and the renderer's particle
// buffers only grow to the largest frame seen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "fx/ParticleEmitter.h"
#include "render/Camera.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"
#include "support/CountingNew.h"
#include "support/Paired.h"

namespace {

constexpr int kPerEmitter = 1000;

// A world of `emitters` fountains of about a thousand live particles each, seen from the front.
struct ParticleWorld {
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    std::unique_ptr<platform::Renderer> renderer;
    std::uint64_t allocations = 0;
    int drawn = 0;

    explicit ParticleWorld(int emitters) {
        auto& camera = engine->CreateObject("Camera");
        camera.transform().localPosition = {0, 3, -14};
        camera.AddComponent<platform::Camera>();
        for (int i = 0; i < emitters; ++i) {
            auto& object = engine->CreateObject("Fountain" + std::to_string(i));
            object.transform().localPosition = {static_cast<float>(i % 5) * 3 - 6, 0,
                                                static_cast<float>(i / 5) * 3};
            auto& e = object.AddComponent<platform::ParticleEmitter>();
            e.seed = i + 1;  // each its own, none drawn from the other world's random service
            e.shape = platform::ParticleEmitter::Shape::Disc;
            e.spread = 20;
            e.speed = 5;
            e.rate = kPerEmitter;
            e.lifetime = 1;
            e.maxParticles = kPerEmitter + 50;
            e.startSize = 0.06f;
            e.endSize = 0.1f;
            e.Play();
        }
        renderer = std::make_unique<platform::Renderer>(CAMPUS_CONTENT_DIR);
        for (int i = 0; i < 100; ++i) Frame();  // two lifetimes: as many born as die
    }
    void Frame() {
        engine->Tick(0.02);
        drawn = renderer->Draw(*engine, 1280, 720).particlesDrawn;
        platform::FinishDrawing();
    }
    void CountedFrame() {
        const bench_support::CountingWindow counting;
        Frame();
        allocations += counting.Count();
    }
};

void BM_TenThousandParticlesOverOneThousand(benchmark::State& state) {
    std::string why;
    const auto context = platform::OffscreenContext::Create(why);
    if (!context) return state.SkipWithError(("no offscreen context: " + why).c_str());
    platform::FrameBuffer target(1280, 720);
    target.Bind();
    ParticleWorld small(1), big(10);
    bench_support::Compare(
        state, 4, [&] { big.CountedFrame(); }, [&] { small.CountedFrame(); });
    state.counters["particles_subject"] = big.drawn;
    state.counters["particles_peer"] = small.drawn;
    state.counters["allocations"] = static_cast<double>(big.allocations + small.allocations);
}

BENCHMARK(BM_TenThousandParticlesOverOneThousand)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
