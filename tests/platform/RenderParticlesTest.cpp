// Particles drawn offscreen: the same seed draws the same pixels, and a finished burst draws nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "fx/ParticleEmitter.h"
#include "render/Camera.h"

namespace {

using platform::ParticleEmitter;
using platform::Vec3;

// Fires one burst of 80 particles in front of a fixed camera and judges it by comparing drawn
// pixels. Sparkles builds the emitter from a seed and starts it, the engine is stepped to age the
// particles, and Differing counts the pixels in which two pictures disagree. Both tests draw the
// world without an emitter first and measure the later pictures against that one.
class RenderParticlesTest : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The skip in the base SetUp only returns from that function, so it has to be asked about
        // here before the scene is built.
        if (IsSkipped()) return;
        auto& camera = engine().CreateObject("Camera");
        camera.transform().localPosition = {0, 1, -6};
        camera.AddComponent<platform::Camera>();
    }
    ParticleEmitter& Sparkles(int seed) {
        auto& object = engine().CreateObject("Sparkles");
        object.transform().localPosition = {0, 0.5f, 0};
        auto& e = object.AddComponent<ParticleEmitter>();
        e.seed = seed;
        e.shape = ParticleEmitter::Shape::Sphere;
        e.spread = 180;
        e.speed = 1.5f;
        e.gravity = {0, -1, 0};
        // With no steady rate and no looping, the burst of 80 is the sole source, which lets the
        // tests expect exact particle counts.
        e.rate = 0;
        e.looping = false;
        e.lifetime = 0.6f;
        e.bursts = {{0, 80}};
        e.startSize = 0.2f;
        e.endSize = 0.05f;
        e.startColor = {1, 0.8f, 0.2f, 1};
        e.endColor = {1, 0.3f, 0.1f, 0.5f};
        e.Play();
        return e;
    }
    // Compares three bytes per pixel, so alpha is ignored. The loops follow a's size; b must be at
    // least as large.
    static int Differing(const platform::RgbaImage& a, const platform::RgbaImage& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) n += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(RenderParticlesTest, AnEmitterWithAFixedSeedDrawsTheSamePixelsTwice) {
    constexpr int W = 160, H = 120;
    const auto empty = Draw(W, H);
    const auto burstAfter = [&](int seed) {
        ParticleEmitter& e = Sparkles(seed);
        Frames(10);
        const auto image = Draw(W, H);
        EXPECT_EQ(lastStats.particlesDrawn, 80);
        // Removes this emitter and steps a frame before the next burst, so that its particles do
        // not count towards the next picture.
        engine().Destroy(e.Owner());
        Frame();
        return image;
    };
    const auto first = burstAfter(42), second = burstAfter(42), other = burstAfter(43);
    EXPECT_GT(Differing(first, empty), 200) << "the sparkles show";
    EXPECT_EQ(Differing(first, second), 0);
    EXPECT_GT(Differing(first, other), 50) << "another seed scatters them elsewhere";
}

TEST_F(RenderParticlesTest, AFinishedBurstDrawsNothing) {
    constexpr int W = 160, H = 120;
    const auto empty = Draw(W, H);
    ParticleEmitter& e = Sparkles(5);
    Frames(5);
    EXPECT_GT(Differing(Draw(W, H), empty), 200);
    // One second outlasts the 0.6 second lifetime, and nothing is emitted to replace what expires.
    RunSeconds(1);
    EXPECT_EQ(e.liveCount(), 0);
    const auto after = Draw(W, H);
    EXPECT_EQ(lastStats.particlesDrawn, 0);
    EXPECT_EQ(Differing(after, empty), 0) << "nothing left behind";
}

}  // namespace
