/*
 * Steps an engine through simulated time and checks what a player would see: a camera shake, a
 * burst of specks and a slider's fill image. The tests build objects through the fixture's engine,
 * advance it with Frame, Frames or RunSeconds, then read the results back from transforms,
 * component state and log counts. Tests that count log lines clear the log first, because the
 * counts are exact. The noise test calls a static function and needs no engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "kit/CameraShake.h"
#include "kit/ParticleBurst.h"
#include "ui/Image.h"
#include "ui/Slider.h"

namespace {
using platform::CameraShake;
using platform::Vec3;

class ShakeAndBurstTest : public testing_support::EngineFixture {
  protected:
    // The position is set before the component is added, so the shake finds the camera already at
    // the place it must return to.
    CameraShake& Camera(Vec3 at) {
        platform::SceneObject& o = engine().CreateObject("MainCamera");
        o.transform().localPosition = at;
        return o.AddComponent<CameraShake>();
    }
};

TEST_F(ShakeAndBurstTest, EachCallVibratesOnceAndTheShakeDiesBackToTheSamePlace) {
    const Vec3 home(0, 1.5f, -3.6f);
    CameraShake& shake = Camera(home);
    platform::Log::Clear();
    shake.Vibrate();
    shake.Vibrate();
    EXPECT_EQ(shake.vibrations(), 2);
    EXPECT_EQ(platform::Log::Count("Vibrate"), 2u);
    EXPECT_EQ(shake.trauma(), 1.0f) << "trauma stops at full";

    // The 30 frames must end before the trauma runs out, since each frame has to lower it
    // strictly. The bound uses the trauma left after the frame and its square: at trauma 0.5 an
    // axis may move a quarter of maxOffset.
    float largest = 0;
    float lastTrauma = shake.trauma();
    for (int i = 0; i < 30; ++i) {
        Frame();
        const Vec3 moved = Vec3(shake.Owner().transform().localPosition) - home;
        largest = std::max(largest, std::fabs(moved.x) + std::fabs(moved.y));
        // The shake never goes past its bound for the trauma left.
        const float bound = shake.maxOffset * shake.trauma() * shake.trauma() + 1e-5f;
        EXPECT_LE(std::fabs(moved.x), bound);
        EXPECT_LE(std::fabs(moved.y), bound);
        EXPECT_LT(shake.trauma(), lastTrauma);
        lastTrauma = shake.trauma();
    }
    EXPECT_GT(largest, 0.01f) << "it shook";
    RunSeconds(2);
    // Exact zero: the decay has to stop there, neither creeping towards it nor passing below.
    EXPECT_EQ(shake.trauma(), 0.0f);
    const Vec3 after = shake.Owner().transform().localPosition;
    EXPECT_NEAR(after.x, home.x, 1e-5f);
    EXPECT_NEAR(after.y, home.y, 1e-5f);
    EXPECT_NEAR(after.z, home.z, 1e-5f);
}

TEST_F(ShakeAndBurstTest, APausedGameHoldsTheShake) {
    CameraShake& shake = Camera(Vec3(0));
    shake.Vibrate();
    Frame();
    clock().timeScale = 0;
    const float held = shake.trauma();
    Frames(20);
    EXPECT_EQ(shake.trauma(), held);
}

TEST(CameraShakeNoise, StaysInRangeAndMovesSmoothly) {
    float previous = CameraShake::Noise(0, 0);
    // The 4000 steps of 0.005 cover times up to 20. A change under 0.02 per step limits the slope
    // to 4 per unit of time.
    for (int i = 1; i <= 4000; ++i) {
        const float t = static_cast<float>(i) * 0.005f;
        const float n = CameraShake::Noise(0, t);
        EXPECT_GE(n, -1.0f);
        EXPECT_LE(n, 1.0f);
        // Smooth: a small step in time is a small step in the noise (no jumps at lattice points).
        EXPECT_LT(std::fabs(n - previous), 0.02f) << "at " << t;
        previous = n;
    }
    EXPECT_NE(CameraShake::Noise(0, 3.5f), CameraShake::Noise(1, 3.5f)) << "channels differ";
}

TEST_F(ShakeAndBurstTest, ABurstFliesOutShrinksAwayAndStartsOverEachTime) {
    platform::SceneObject& dust = engine().CreateObject("Dust");
    // Kept inactive until the lifetime and the child are in place, so the first activation already
    // sees both.
    dust.SetActive(false);
    auto& burst = dust.AddComponent<platform::ParticleBurst>();
    burst.lifetime = 0.5f;
    platform::SceneObject& speck = dust.CreateChild("Speck");
    speck.transform().localPosition = Vec3(0.1f, 0, 0);
    platform::Log::Clear();
    for (int showing = 1; showing <= 2; ++showing) {
        dust.SetActive(true);
        EXPECT_EQ(platform::Log::Count("ParticleBurst Dust"), static_cast<std::size_t>(showing));
        EXPECT_NEAR(Vec3(speck.transform().localPosition).x, 0.1f, 1e-6f) << "starts where authored";
        RunSeconds(0.25);
        EXPECT_GT(Vec3(speck.transform().localPosition).x, 0.1f) << "flies out";
        EXPECT_GT(Vec3(speck.transform().localPosition).y, 0.0f) << "rises";
        // 0.25 + 0.3 = 0.55 seconds, just past the 0.5 lifetime.
        RunSeconds(0.3);
        EXPECT_NEAR(Vec3(speck.transform().localScale).x, 0.0f, 1e-6f) << "gone at its lifetime";
        // Switching off makes the next round's SetActive(true) a real activation, which must log
        // again and put the speck back at 0.1.
        dust.SetActive(false);
    }
}

TEST_F(ShakeAndBurstTest, ASlidersFillFollowsItsValue) {
    platform::SceneObject& o = engine().CreateObject("Bar");
    o.SetActive(false);
    auto& slider = o.AddComponent<platform::Slider>();
    auto& fill = o.CreateChild("Fill").AddComponent<platform::Image>();
    slider.fillImage = &fill;
    slider.minValue = 0;
    slider.maxValue = 2;
    slider.value = 1;
    // Waking alone must fill the image: (1 - 0) / (2 - 0) = 0.5, with no setter called.
    o.SetActive(true);
    EXPECT_EQ(fill.fillAmount(), 0.5f) << "shown from the authored value";
    slider.SetValue(1.5f);
    EXPECT_EQ(fill.fillAmount(), 0.75f);
    // Skipping the notification still updates the fill, and 5 is held to the maximum of 2, giving
    // 1.
    slider.SetValueWithoutNotify(5);
    EXPECT_EQ(fill.fillAmount(), 1.0f);
}

}  // namespace
