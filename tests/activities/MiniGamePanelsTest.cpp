/*
 * Checks how the pause button, the resume button and a lost level act on the panels of the
 * mini-games. The fixture hangs a quiz, a basketball match and a water-gun timer on one running
 * level, and the tests reach them only through the HUD and the manager. A pause closes the panels
 * and a resume brings back those that counted as running, which for the quiz depends on a flag and
 * not on its screen alone. The last test sends the shoot button to a shooter placed below the
 * level's object.
 */
#include <gtest/gtest.h>

#include "LevelSceneBuilder.h"
#include "activities/basketball/BasketBallMatch.h"
#include "activities/basketball/BasketBallPlayer.h"
#include "activities/quiz/Quiz.h"
#include "activities/watergun/WaterGunPlay.h"
#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"

namespace {

using game::BasketBallMatch;
using game::Quiz;
using game::WaterGunPlay;
using platform::SceneObject;

// A started level whose object carries a quiz, a shoot-out and a water-gun timer, each with its
// screen, as the HUD and the level controller find them.
class MiniGamePanelsTest : public testing_support::LevelSceneFixture {
  protected:
    MiniGamePanelsTest() {
        Build();
        RunToGameStart();
        SceneObject& level = scene.Level(0, 0).Owner();
        // The panels are children of the level's object and start hidden, so each test opens just
        // those it needs.
        const auto panel = [&](const char* name) {
            SceneObject& p = level.AddChild(std::make_unique<SceneObject>(name));
            p.SetActive(false);
            return &p;
        };
        quiz = &level.AddComponent<Quiz>();
        quiz->quizCanvas = panel("QuizCanvas");
        match = &level.AddComponent<BasketBallMatch>();
        match->matchCanvas = panel("MatchCanvas");
        water = &level.AddComponent<WaterGunPlay>();
        // The timer holds the bar's transform, not its object, so the tests go through Owner() to
        // ask whether the bar is shown.
        water->_TimeBarParent = &panel("TimeBar")->transform();
        Frame();
    }
    // The frame after the click lets work left to the next update happen before the checks.
    void Pause() {
        scene.hud->PauseBtnClick();
        Frame();
    }
    // Index 0 is the resume button of the pause screen.
    void Resume() {
        scene.hud->PauseScreenBtnsClicked(0);
        Frame();
    }
    bool Shown(SceneObject* o) const { return o->activeSelf(); }

    Quiz* quiz = nullptr;
    BasketBallMatch* match = nullptr;
    WaterGunPlay* water = nullptr;
};

TEST_F(MiniGamePanelsTest, PauseClosesTheOpenPanelsAndResumeReopensThem) {
    // The quiz needs both its flag and its screen to be reopened later; the match is reopened with
    // only its screen shown.
    quiz->QuizStartedFlag(true);
    quiz->quizCanvas->SetActive(true);
    match->matchCanvas->SetActive(true);
    water->StartTimeLevel(100);
    Frame();
    Pause();
    EXPECT_FALSE(Shown(quiz->quizCanvas));
    EXPECT_FALSE(Shown(match->matchCanvas));
    EXPECT_FALSE(water->timeStart);
    EXPECT_FALSE(Shown(&water->_TimeBarParent->Owner()));
    Resume();
    EXPECT_TRUE(Shown(quiz->quizCanvas));
    EXPECT_TRUE(Shown(match->matchCanvas));
    EXPECT_TRUE(water->timeStart);
    EXPECT_TRUE(Shown(&water->_TimeBarParent->Owner()));
}

TEST_F(MiniGamePanelsTest, PanelsNotOpenAtThePauseStayClosedOnResume) {
    // A quiz screen up before its steps have started the quiz, a match screen not yet shown and a
    // water-gun play not started.
    quiz->quizCanvas->SetActive(true);
    // The quiz screen is open but its flag was never set, so the pause closes it and the resume
    // leaves it closed.
    Pause();
    Resume();
    EXPECT_FALSE(Shown(quiz->quizCanvas));
    EXPECT_FALSE(Shown(match->matchCanvas));
    EXPECT_FALSE(water->timeStart);
    EXPECT_FALSE(Shown(&water->_TimeBarParent->Owner()));
}

// The quiz flag is not set here either, yet failure closes its screen: closing does not depend on
// the quiz having started.
TEST_F(MiniGamePanelsTest, FailureClosesThePanelsAndStopsTheWaterGunBar) {
    quiz->quizCanvas->SetActive(true);
    match->matchCanvas->SetActive(true);
    water->StartTimeLevel(100);
    scene.manager->GameOver();
    Frame();
    EXPECT_FALSE(Shown(quiz->quizCanvas));
    EXPECT_FALSE(Shown(match->matchCanvas));
    // The time is sampled after the failure and compared exactly a second later, since a stopped
    // bar must not move at all.
    const float left = water->currentTime;
    RunSeconds(1);
    EXPECT_EQ(water->currentTime, left);
}

// The shooter sits on a child of the level's object and is never handed to the HUD, so the button
// has to find it.
TEST_F(MiniGamePanelsTest, TheShootButtonStartsTheShotOfTheLevelsShooter) {
    SceneObject& court = scene.Level(0, 0).Owner().AddChild(std::make_unique<SceneObject>("Court"));
    SceneObject& aim = court.AddChild(std::make_unique<SceneObject>("Aim"));
    // A turn of 90 degrees about the y axis carries the forward direction (0, 0, 1) to (1, 0, 0),
    // hence the x near 1 below; the tolerance covers rounding in the rotation.
    aim.transform().SetEulerAngles({0, 90, 0});
    auto& shooter = court.AddComponent<game::BasketBallPlayer>();
    shooter.directionObject = &aim.transform();
    Frame();
    scene.hud->ShootBtnClicked();
    EXPECT_NEAR(shooter.tempDirection.x, 1, 1e-4);
}

}  // namespace
