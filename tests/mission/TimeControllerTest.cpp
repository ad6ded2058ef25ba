/*
 * Checks the level clock and the hunger bar, from plain arithmetic up to whole levels. The clock
 * text is tested as a function alone, and the bar rule on a TimeController put together by hand
 * with no frames run. The other tests build a scene, in most cases run it to the game start, then
 * advance time and look at the clock, the bar, the manager's game over flag and the power-up
 * subscription. Frame rate and music are tested on the same scenes, since both depend on time
 * passing there.
 */
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "audio/AudioSource.h"
#include "core/SceneObject.h"
#include "mission/FPSCounter.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/TimeController.h"
#include "progress/PrefsHandler.h"
#include "services/Data_Varnok.h"
#include "services/SoundController.h"
#include "ui/Image.h"

namespace {

using game::TimeController;

TEST(ClockText, ShowsMinutesWithOneLeadingZeroAndTwoDigitSeconds) {
    // Fractions of a second are cut, not rounded, so 59.99 shows 00:59. The zero is put in front
    // of the minutes whatever their size, which is why ten minutes show as 010:00.
    const std::vector<std::pair<float, std::string>> cases = {
        {60, "01:00"}, {65, "01:05"}, {9.5f, "00:09"}, {600, "010:00"}, {59.99f, "00:59"}, {0, "00:00"}};
    for (const auto& [left, text] : cases) EXPECT_EQ(TimeController::ClockText(left), text) << left;
}

// Hunger moves by fractions of a full bar of 10 units; the fill moves with it.
class HungerBarTest : public testing_support::EngineFixture {};

TEST_F(HungerBarTest, ChangesFollowTheBarRule) {
    struct Case {
        const char* name;
        float hunger, fill, change;
        float nextHunger, nextFill;
    };
    // A change is a fraction of the full bar: 0.5 of 10 adds 5 units, taking 3 to 8 and the fill
    // from 0.3 to 0.8. From 8 the sum would be 13, so it stops at 10. The drain of -0.0002 takes
    // 0.002 units, leaving 9.998.
    const std::vector<Case> cases = {
        {"RefillBelowTheTop", 3, 0.3f, 0.5f, 8, 0.8f},
        {"RefillPastTheTopCaps", 8, 0.8f, 0.5f, 10, 1.0f},
        {"RefillWhenFullDoesNothing", 10, 1.0f, 0.5f, 10, 1.0f},
        {"DrainOneStep", 10, 1.0f, -0.0002f, 9.998f, 0.9998f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SceneObject& bar = engine().CreateObject(std::string("LifeBar") + c.name);
        auto& image = bar.CreateChild("Fill").AddComponent<platform::Image>();
        image.SetFillAmount(c.fill);
        auto& timer = bar.AddComponent<TimeController>();
        timer._LifeBarParent = &bar.transform();
        timer.lifeBarImage = &image;
        timer.maxHunger = 10;
        // Hunger and fill are set to agree with each other, as UpdateHp is expected to move both
        // by the same fraction.
        timer.currentHunger = c.hunger;

        timer.UpdateHp(c.change);

        EXPECT_NEAR(timer.GetCurrentHp(), c.nextHunger, 1e-4);
        EXPECT_NEAR(image.fillAmount(), c.nextFill, 1e-5);
    }
}

class TimerLevelTest : public testing_support::LevelSceneFixture {};

TEST_F(TimerLevelTest, ClockShowsTheStartTimeOnItsFirstStepThenCountsDown) {
    Build({.timer = true, .time = 60});
    RunToGameStart();
    EXPECT_FLOAT_EQ(scene.timer->time, 60);
    Frame();
    // Because the text cuts fractions, 01:00 after one frame means the full time was shown before
    // anything was taken off.
    EXPECT_EQ(scene.ClockText(), "01:00");
    RunSeconds(1.5);
    EXPECT_EQ(scene.ClockText(), "00:58");
    // About 58.5 s are left here, and the current time is given in whole seconds, cut like the
    // text.
    EXPECT_EQ(scene.timer->GetCurrentTime(), 58);
}

TEST_F(TimerLevelTest, ClockReachingZeroOnACompletedLevelDoesNotFailIt) {
    Build({.timer = true, .time = 1});
    RunToGameStart();
    // Called while a second is still on the clock, so the run below passes zero with the level
    // already completed. The clock must then stop at exactly 0 and not go below it.
    scene.manager->SetGameToPlay(3);
    RunSeconds(2);
    EXPECT_FALSE(scene.timer->startTimer);
    EXPECT_EQ(scene.timer->time, 0);
    EXPECT_FALSE(LogHas("GameOver"));
    EXPECT_TRUE(Active(scene.timer->timerUI)) << "stopped, not closed";
}

TEST_F(TimerLevelTest, AddTimeAddsWhetherTheClockRunsOrNot) {
    Build({.timer = true, .time = 30});
    RunToGameStart();
    scene.timer->AddTime(10);
    EXPECT_FLOAT_EQ(scene.timer->time, 40);
    scene.timer->PauseTimer();
    EXPECT_FALSE(Active(scene.timer->timerUI));
    // Added while paused: 30 + 10 + 10 gives 50, and the second run afterwards must take nothing
    // off.
    scene.timer->AddTime(10);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(scene.timer->time, 50) << "a paused clock does not count";
    scene.timer->ResumeTimer();
    EXPECT_TRUE(Active(scene.timer->timerUI));
}

TEST_F(TimerLevelTest, LevelWithoutClockOrHungerIgnoresTheirOperations) {
    Build();
    RunToGameStart();
    TimeController& timer = *scene.timer;
    // The level was built without a clock or hunger, so starting or resuming either must change
    // nothing, even with a time passed in.
    timer.StartTimerLevel(30);
    timer.ResumeTimer();
    timer.ResumeHunger();
    EXPECT_FALSE(Active(timer.timerUI));
    EXPECT_FALSE(timer.startTimer);
    EXPECT_FALSE(timer.hungerStart);
    EXPECT_FALSE(Active(&timer._LifeBarParent->Owner()));
    EXPECT_FALSE(game::Data_Varnok::Of(engine()).OnPowerUp.HasSubscribers());
    // Closing what was never opened must not count as running out; the two seconds after it give a
    // wrong game over time to show.
    timer.CloseTimerLevel();
    timer.CloseHungerLevel();
    RunSeconds(2);
    EXPECT_FALSE(scene.manager->gameOverFlag);
    EXPECT_EQ(timer.GetPassedTime(), 60) << "the level's whole time";
}

TEST_F(TimerLevelTest, EmptyHungerBarFailsTheLevel) {
    Build({.hunger = true});
    RunToGameStart();
    TimeController& timer = *scene.timer;
    EXPECT_TRUE(Active(&timer._LifeBarParent->Owner()));
    EXPECT_FLOAT_EQ(timer.maxHunger, 10);
    EXPECT_TRUE(game::Data_Varnok::Of(engine()).OnPowerUp.HasSubscribers());
    // Each step now takes 0.01 of the bar, or 0.1 units. At 50 steps a second that is 5 units in
    // the first second, so the bar is half full at the check and empty about a second later.
    timer.defaultDecValue = -0.01f;  // 100 steps to empty instead of 5000

    RunSeconds(1);
    EXPECT_NEAR(timer.GetCurrentHp(), 5, 0.05);
    EXPECT_NEAR(scene.LifeBar().fillAmount(), 0.5f, 0.005f);
    ASSERT_TRUE(RunUntil([&] { return scene.manager->gameOverFlag; }, 2));
    EXPECT_EQ(timer.GetCurrentHp(), 0);
    EXPECT_FALSE(timer.hungerStart);
    EXPECT_FALSE(Active(&timer._LifeBarParent->Owner()));
    // Emptying the bar also ends the power-up subscription, unlike pausing, which keeps it.
    EXPECT_FALSE(game::Data_Varnok::Of(engine()).OnPowerUp.HasSubscribers());
}

TEST_F(TimerLevelTest, PowerUpsReachTheBarOnlyWhileItsSceneLives) {
    Build({.hunger = true});
    RunToGameStart();
    scene.timer->currentHunger = 4;
    // 0.2 of a full bar of 10 is 2 units, so 4 becomes 6. No frame runs in between, so no drain is
    // mixed in.
    game::Data_Varnok::Of(engine()).OnPowerUp.Raise(0.2f);
    EXPECT_NEAR(scene.timer->GetCurrentHp(), 6, 1e-4);
    scene.timer->PauseHunger();
    EXPECT_TRUE(game::Data_Varnok::Of(engine()).OnPowerUp.HasSubscribers())
        << "pausing keeps the subscription";

    // The level ends without the bar emptying: the scene goes, the hub must not keep it.
    engine().DestroyAllButSurvivors();
    EXPECT_FALSE(game::Data_Varnok::Of(engine()).OnPowerUp.HasSubscribers());
    // A subscription left behind would be called here on a TimeController that no longer exists.
    // The test only needs this call to do nothing.
    game::Data_Varnok::Of(engine()).OnPowerUp.Raise(0.2f);
}

TEST_F(TimerLevelTest, LowFrameRateDropsTheQualityEvenWhilePaused) {
    struct Case {
        double frameTime;
        float timeScale;
        bool dropped;
    };
    // Frames of 0.05 s are 20 a second and those of 0.01 s are 100. The row with time scale 0
    // shows that the rate is measured in real time, not in game time.
    const std::vector<Case> cases = {{0.05, 1, true}, {0.05, 0, true}, {0.01, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameTime << " s frames at time scale " << c.timeScale);
        // The scene of the row before must go first, or two would stand side by side.
        engine().DestroyAllButSurvivors();
        Build();
        frameTime = c.frameTime;
        clock().timeScale = c.timeScale;
        // Starts from High so that a drop to Low can be seen.
        game::PrefsHandler::QualityState(engine()) = game::GameQuality::High;
        // Long enough for the counter to have a reading, which the next check confirms before the
        // settings are chosen from it.
        RunSeconds(1.1);
        EXPECT_GT(scene.fps->m_CurrentFps, 0);
        scene.manager->SetSettingsAccordingToFps();
        EXPECT_EQ(game::PrefsHandler::QualityState(engine()) == game::GameQuality::Low, c.dropped);
    }
    // The quality is the process's own: leave it as a fresh run finds it.
    game::PrefsHandler::QualityState(engine()) = game::GameQuality::Low;
}

}  // namespace

namespace {

// A timed level's last seconds change the gameplay music to the tension piece; time added back
// above them brings the campus's piece back.
TEST_F(TimerLevelTest, TheLastSecondsOfATimedLevelPlayTheTensionPiece) {
    auto& object = engine().CreateObject("SoundController");
    auto& gameMusic = object.AddComponent<platform::AudioSource>();
    gameMusic.loop = true;
    auto& sound = object.AddComponent<game::SoundController>();
    // The clips only need a name, by which piece() tells them apart.
    const auto clip = [](const char* name) {
        platform::AssetRef<platform::AudioClip> ref;
        ref.data = std::make_shared<platform::AudioClip>(platform::AudioClip{name, 90});
        return ref;
    };
    sound.gamePlayBackgroundMusic = clip("campus");
    sound.tensionMusic = clip("tension");
    sound._gamePlayBgAudioSource = &gameMusic;
    game::PrefsHandler::SetBool(game::PrefsHandler::musicString, true);
    // Gives an empty name when nothing is playing, so a stopped source fails the checks as surely
    // as the wrong piece.
    const auto piece = [&] { return gameMusic.isPlaying() && gameMusic.clip ? gameMusic.clip->name : ""; };

    Build({.timer = true, .time = 20});
    RunToGameStart();
    sound.PlayGamePlayBackgroundMusic();
    // With the tension starting at 15 s, this runs 4.5 s of the 20, half a second short of the
    // change. One more second crosses it; adding 10 s goes back above it to 24.5 s, and ten more
    // seconds cross it again, which shows the change can happen more than once.
    RunSeconds(20 - TimeController::kTensionSeconds - 0.5);
    EXPECT_EQ(piece(), "campus") << "15.5 s left";
    RunSeconds(1);
    EXPECT_EQ(piece(), "tension") << "14.5 s left";
    scene.timer->AddTime(10);
    RunSeconds(0.1);
    EXPECT_EQ(piece(), "campus") << "24 s left again";
    RunSeconds(10);
    EXPECT_EQ(piece(), "tension");
}

}  // namespace
