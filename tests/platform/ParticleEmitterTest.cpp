// Particle emitters on the game clock: bursts that end, budgets that hold, the same seed making the
// same particles, and bad authored values refused at load.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "fx/ParticleEmitter.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"

namespace {

using platform::ParticleEmitter;
using platform::Vec3;

// Each test builds its emitters through this fixture's engine, so they run on the clock that Frame
// and RunSeconds move on.
class ParticleEmitterTest : public testing_support::EngineFixture {
  protected:
    // Gives back the component rather than its object, since the tests mostly set emitter fields;
    // the object is still reached through Owner(). The default position is the origin.
    ParticleEmitter& Add(const char* name, Vec3 at = Vec3(0.0f)) {
        auto& object = engine().CreateObject(name);
        object.transform().localPosition = at;
        return object.AddComponent<ParticleEmitter>();
    }
};

// A one-shot burst: every particle lives out its time and is gone, and playing again brings back
// exactly one burst's worth, never more.
TEST_F(ParticleEmitterTest, AFinishedBurstLeavesNoParticlesAndPlayingAgainDoesNotGrow) {
    // Steps of 0.02 s make the burst times below fall on frame counts: 0.1 s is five frames.
    frameTime = 0.02;
    auto& e = Add("Confetti");
    e.rate = 0;
    e.looping = false;
    e.duration = 0.5f;
    e.lifetime = 0.4f;
    // The first burst is due at once and the second 0.1 s later. With a lifetime of 0.4 s the two
    // overlap, so 40 and then 40 + 20 = 60 particles are alive.
    e.bursts = {{0, 40}, {0.1f, 20}};
    // Far above the 60 a cycle lets out, so the budget cannot hide particles piling up from one
    // Play to the next.
    e.maxParticles = 500;
    e.Play();
    Frame();
    EXPECT_EQ(e.liveCount(), 40);
    RunSeconds(0.1);
    EXPECT_EQ(e.liveCount(), 60);
    // The second burst dies at about 0.5 s, which is also when the cycle ends, so one more second
    // outlasts both.
    RunSeconds(1);
    EXPECT_FALSE(e.emitting());
    EXPECT_EQ(e.liveCount(), 0);
    for (int round = 0; round < 3; ++round) {
        e.Play();
        // 0.2 s lies after the second burst at 0.1 s and before the first one dies at 0.4 s, so
        // the full 60 must be alive. Leftovers from an earlier round would push the count higher.
        RunSeconds(0.2);
        EXPECT_EQ(e.liveCount(), 60) << "round " << round;
        RunSeconds(1);
        EXPECT_EQ(e.liveCount(), 0) << "round " << round;
    }
}

TEST_F(ParticleEmitterTest, TheRateAndTheBudgetDecideHowManyLive) {
    struct Case {
        float rate, lifetime;
        int budget;
        int expected;  // live after the emitter has run for two seconds
    } cases[] = {
        {50, 1, 1000, 50},  // rate × lifetime
        {50, 1, 30, 30},    // held to the budget
        {0, 1, 1000, 0},    // nothing asked for
        {200, 0.5f, 1000, 100},
    };
    for (const Case& c : cases) {
        auto& e = Add("Stream");
        e.rate = c.rate;
        e.lifetime = c.lifetime;
        e.maxParticles = c.budget;
        e.Owner().SetActive(false);
        e.Owner().SetActive(true);  // the budget is taken as it wakes
        int most = 0;
        for (int i = 0; i < 100; ++i) {
            Frame();
            // The peak is kept as well as the final count, because an emitter that went over its
            // budget for a few frames and settled back would otherwise pass.
            most = std::max(most, e.liveCount());
        }
        // Births and deaths happen on whole frames, so the steady count may be off by a particle
        // or two: at a rate of 50 one particle is due per 0.02 s frame.
        EXPECT_NEAR(e.liveCount(), c.expected, 2) << "rate " << c.rate << " budget " << c.budget;
        EXPECT_LE(most, c.budget);
        engine().Destroy(e.Owner());
        Frame();
    }
}

TEST_F(ParticleEmitterTest, ParticlesFlyWithinTheSpreadFallWithGravityAndStopEmittingOnStop) {
    auto& e = Add("Jet", {3, 1, 0});
    e.Owner().transform().SetLocalEulerAngles({0, 90, 0});  // the object's +Z points along +X
    e.direction = {0, 0, 1};
    e.spread = 10;
    e.speed = 4;
    e.gravity = {0, -10, 0};
    e.rate = 100;
    e.lifetime = 3;
    // Ten frames are 0.2 s, enough for about 20 particles at 100 a second. The check after it also
    // makes reading the first particle further down valid.
    Frames(10);
    ASSERT_GT(e.liveCount(), 5);
    // Half a degree beyond the spread, and the 0.99 factor below loosens it further, to about 13
    // degrees, so rounding at the edge of the cone does not fail the test.
    const float cosSpread = std::cos(10.5f * 3.14159265f / 180);
    for (const auto& p : e.particles()) {
        // Gravity bends the path down, so only the level part of the velocity keeps the heading.
        const Vec3 flat(p.velocity.x, 0, p.velocity.z);
        // The x share of a level vector's length is the cosine of its angle from +X, so a larger
        // value means a tighter heading.
        EXPECT_GT(flat.x / glm::length(flat), cosSpread * 0.99f);
        EXPECT_GE(p.position.x, 3.0f);
    }
    const float youngestHeight = e.particles()[0].position.y;
    // From rest, a second at 10 m/s² drops a particle 5 m. The spread can give it at most about
    // 0.7 m/s upward, so a fall of more than 2 m leaves a wide margin.
    RunSeconds(1);
    float lowest = 10;
    for (const auto& p : e.particles()) lowest = std::min(lowest, p.position.y);
    EXPECT_LT(lowest, youngestHeight - 2) << "a second under gravity brings them down";
    e.Stop();
    const int live = e.liveCount();
    Frame();
    EXPECT_LE(e.liveCount(), live) << "no more let out after Stop";
    // Longer than the 3 s lifetime, so even a particle let out just before Stop has died by then.
    RunSeconds(3.1);
    EXPECT_EQ(e.liveCount(), 0);
}

// Two worlds seeded the same make the same particles; another seed makes others.
TEST(ParticleEmitterSeedTest, TheEnginesSeedDecidesTheParticles) {
    // Builds a whole engine for each run and seeds it before the emitter exists, so no random draw
    // comes from an unseeded state and nothing carries over between runs.
    const auto run = [](std::uint64_t seed) {
        platform::Engine engine;
        engine.random().Seed(seed);
        auto& e = engine.CreateObject("Fountain").AddComponent<ParticleEmitter>();
        e.shape = ParticleEmitter::Shape::Disc;
        e.spread = 30;
        e.speedVariation = 0.5f;
        for (int i = 0; i < 30; ++i) engine.Tick(0.02);
        std::vector<float> xs;
        // Folds the three coordinates into one number per particle. The unequal weights keep a
        // swap of, say, x and y from giving the same sum.
        for (const auto& p : e.particles()) xs.push_back(p.position.x + p.position.y * 7 + p.position.z * 13);
        return xs;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Two empty lists would be equal and prove nothing.
    ASSERT_FALSE(a.empty());
    // Compared without tolerance: the same seed and the same ticks must repeat every value
    // exactly, and in the same order.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// One row of the table: the name becomes the test's suffix, so it must be unique and made of
// letters and digits; the fields are spliced into the component's JSON; each expected string must
// occur somewhere in the message.
struct BadEmitter {
    const char* name;
    const char* fields;
    std::vector<std::string> expected;
};

// A value wrong by itself is reported at its own field. One wrong only against another field or
// limit, such as a burst at 2 s in a cycle of 1 s, is reported at the component with a sentence
// saying why.
const BadEmitter kBadEmitters[] = {
    {"NegativeRate", R"("rate": -5)", {"scenes/fx.json: /objects/0/components/0/rate"}},
    {"NegativeLifetime", R"("lifetime": -1)", {"scenes/fx.json: /objects/0/components/0/lifetime"}},
    {"NoLifetime", R"("lifetime": 0)", {"scenes/fx.json: /objects/0/components/0/lifetime"}},
    {"NegativeBurst",
     R"("bursts": [{"time": 0, "count": -3}])",
     {"scenes/fx.json: /objects/0/components/0/bursts/0/count"}},
    {"BurstAfterTheCycle",
     R"("duration": 1, "bursts": [{"time": 2, "count": 3}])",
     {"scenes/fx.json", "/objects/0/components/0", "bursts/0 comes after the cycle's duration"}},
    {"NoBudget", R"("maxParticles": 0)", {"scenes/fx.json: /objects/0/components/0/maxParticles"}},
    {"WholeLifetimeVariation",
     R"("lifetimeVariation": 1)",
     {"scenes/fx.json", "/objects/0/components/0", "lifetimeVariation must be below 1"}},
};

class BadEmitterTest : public testing_support::EngineFixture,
                       public ::testing::WithParamInterface<BadEmitter> {};

TEST_P(BadEmitterTest, IsALoadErrorNamingTheFileAndPlace) {
    const BadEmitter& bad = GetParam();
    const std::string json =
        std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEmitter", )") +
        bad.fields + "}]}]}";
    // Stays empty when nothing is thrown, which is how the check below tells that the scene loaded
    // after all.
    std::string message;
    try {
        (void)platform::SceneLoader::LoadString(engine(), json, "scenes/fx.json");
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "the load must fail";
    for (const std::string& part : bad.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Table, BadEmitterTest, ::testing::ValuesIn(kBadEmitters),
                         [](const ::testing::TestParamInfo<BadEmitter>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ParticleEmitterTest, AWellAuthoredEmitterLoads) {
    const auto roots = platform::SceneLoader::LoadString(
        engine(),
        R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEmitter", "shape": "Disc", "rate": 0,
            "bursts": [{"time": 0.5, "count": 30}], "tints": [[1, 0, 0, 1], [0, 0, 1, 1]]}]}]})",
        "scenes/fx.json");
    // Stops the test here if the count is wrong, so that taking the first root below stays within
    // the vector.
    ASSERT_EQ(roots.size(), 1u);
    const auto* e = roots[0]->GetComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->shape, ParticleEmitter::Shape::Disc);
    ASSERT_EQ(e->bursts.size(), 1u);
    EXPECT_EQ(e->bursts[0].count, 30);
    EXPECT_EQ(e->tints.size(), 2u);
}

}  // namespace
