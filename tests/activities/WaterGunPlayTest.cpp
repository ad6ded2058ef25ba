/*
 * Checks the water-gun countdown through a real engine, with a hand-made level object and time
 * bar. The tests drive the timer by its public calls and fields, then advance physics, because the
 * countdown moves per fixed step. Time, fill, bar visibility and the end-event count are read back
 * after each stage. Starting sets the time afresh, so tests that need a special time must write it
 * after the start call.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "activities/watergun/WaterGunPlay.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "ui/Image.h"

namespace {

using game::WaterGunPlay;
using platform::SceneObject;

// A level object with the timer and its bar (a container whose first child is the fill).
class WaterGunPlayTest : public testing_support::EngineFixture {
  protected:
    WaterGunPlayTest() {
        SceneObject& level = engine().CreateObject("Level");
        SceneObject& bar = engine().CreateObject("TimeBar");
        bar.SetActive(false);
        fill = &bar.AddChild(std::make_unique<SceneObject>("Fill")).AddComponent<platform::Image>();
        water = &level.AddComponent<WaterGunPlay>();
        water->_TimeBarParent = &bar.transform();
        water->OnTimerEnd.AddListener([this] { ++ends; });
        Frame();
    }
    bool BarShown() const { return water->_TimeBarParent->Owner().activeSelf(); }
    // Physics steps only: one frame of exactly one fixed step.
    void Steps(int n) {
        // Passing the fixed delta as the frame time makes n frames equal n drains, which the exact
        // arithmetic in the tests relies on.
        for (int i = 0; i < n; ++i) Frame(clock().fixedDeltaTime);
    }

    WaterGunPlay* water = nullptr;
    platform::Image* fill = nullptr;
    int ends = 0;
};

TEST_F(WaterGunPlayTest, TheBarEndsOnlyBelowOneTenth) {
    struct Case {
        // The limit is strict: 0.1 left still runs, while 0.0999 ends the run in that same step.
        float timeLeft;
        bool running;
    } const cases[] = {{0.1f, true}, {0.0999f, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        water->StartTimeLevel(100);
        water->defaultDecValue = 0;  // the step keeps the time where it is
        water->currentTime = c.timeLeft;
        Steps(1);
        EXPECT_EQ(water->timeStart, c.running);
        EXPECT_EQ(ends, c.running ? 0 : 1);
        EXPECT_EQ(BarShown(), c.running);
        // All cases share one fixture, so the count must return to zero before the next one.
        ends = 0;
    }
}

TEST_F(WaterGunPlayTest, DrainsBothTimeAndFillEachPhysicsStep) {
    water->StartTimeLevel(100);
    Steps(10);
    // A step takes 0.0002 of the start value from the time but 0.0002 flat from the fill: ten
    // steps leave 99.8 and 0.998.
    EXPECT_NEAR(water->currentTime, 100 - 10 * 100 * 0.0002f, 1e-3);
    EXPECT_NEAR(fill->fillAmount(), 1 - 10 * 0.0002f, 1e-5);
}

TEST_F(WaterGunPlayTest, PauseHidesAndFreezesTheBarAndResumeGoesOnFromThere) {
    water->StartTimeLevel(100);
    Steps(5);
    water->PauseTimer();
    const float time = water->currentTime;
    const float filled = fill->fillAmount();
    // Twenty running steps would take 0.4 off the time, so exact equality proves the freeze.
    Steps(20);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(water->currentTime, time);
    EXPECT_EQ(fill->fillAmount(), filled);
    water->ResumeTimer();
    EXPECT_TRUE(BarShown());
    Steps(1);
    EXPECT_NEAR(water->currentTime, time - 0.02f, 1e-4);
}

TEST_F(WaterGunPlayTest, StartValueZeroEndsAtTheFirstStepAndTheEndIsRemembered) {
    water->StartTimeLevel(0);
    EXPECT_TRUE(BarShown());
    Steps(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(water->isWaterGunPlayStarted);

    // The HUD resumes every started water-gun play; a run-out bar stays over.
    water->ResumeTimer();
    EXPECT_FALSE(water->timeStart);
    EXPECT_FALSE(BarShown());
    Steps(3);
    // Closing after the run-out must not raise the end event a second time.
    water->CloseTimerLevel();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(water->timeStart);
    EXPECT_FALSE(BarShown());

    // A new start from the level is a new run.
    water->StartTimeLevel(0);
    Steps(1);
    EXPECT_EQ(ends, 2);
}

TEST_F(WaterGunPlayTest, AWonLevelStopsTheBarForGoodWithoutTheEndEvent) {
    water->StartTimeLevel(100);
    Steps(2);
    water->StopTimerLevel();
    water->ResumeTimer();
    const float left = water->currentTime;
    Steps(5);
    EXPECT_EQ(water->currentTime, left);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(ends, 0);
}

TEST_F(WaterGunPlayTest, FillingStepsStopAtFull) {
    struct Case {
        float timeBefore, value, timeAfter;
    } const cases[] = {{50, 0.1f, 60}, {95, 0.1f, 100}, {100, 0.1f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeBefore);
        // No start call and no steps here, so the maximum is set by hand and no drain mixes in.
        // The value is a share of it: 50 + 0.1 * 100 = 60, while 95 + 10 is held at 100.
        water->maxTime = 100;
        water->currentTime = c.timeBefore;
        fill->SetFillAmount(c.timeBefore / 100);
        water->UpdateTime(c.value);
        EXPECT_FLOAT_EQ(water->currentTime, c.timeAfter);
        EXPECT_NEAR(fill->fillAmount(), c.timeAfter / 100, 1e-6);
    }
}

}  // namespace
