/*
 * Plays the basketball activity inside a started level and checks the attempt count, the goals,
 * the reward and the flight of a thrown ball. The fixture builds the match on the level object and
 * a shooter on a court below it, and the tests then call the shooter's steps by hand in the order
 * of a shot: PlayShootAnimation, Shoot, StopBallForce, CountAttemp, SetDefault. Trophies and the
 * log show what the match paid and when it completed the level.
 */
#include <gtest/gtest.h>

#include "LevelSceneBuilder.h"
#include "activities/basketball/BasketBall.h"
#include "activities/basketball/BasketBallMatch.h"
#include "activities/basketball/BasketBallPlayer.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Text.h"

namespace {

using game::BasketBall;
using game::BasketBallMatch;
using game::BasketBallPlayer;
using game::PrefsHandler;
using platform::SceneObject;
using platform::Vec3;

// The parent takes ownership of the new object; the returned reference is good for as long as that
// object lives.
platform::Text& TextOn(SceneObject& parent, const std::string& name) {
    return parent.AddChild(std::make_unique<SceneObject>(name)).AddComponent<platform::Text>();
}

// A started level whose object carries the match, and a shooter on the court below it.
class BasketBallTest : public testing_support::LevelSceneFixture {
  protected:
    BasketBallTest() {
        Build();
        // Starting from 3 and not 0 lets the tests tell a reward that is added from one that
        // overwrites the total.
        PrefsHandler::Trophies(3);
        RunToGameStart();
        SceneObject& level = scene.Level(0, 0).Owner();
        canvas = &level.AddChild(std::make_unique<SceneObject>("MatchCanvas"));
        match = &level.AddComponent<BasketBallMatch>();
        match->matchCanvas = canvas;
        match->attempsRemainingText = &TextOn(*canvas, "Attempts");
        match->goalsCounterText = &TextOn(*canvas, "Goals");
        match->rewardText = &TextOn(*canvas, "Reward");
        match->completePopUp = &canvas->AddChild(std::make_unique<SceneObject>("PopUp"));
        match->completePopUp->SetActive(false);

        auto court = std::make_unique<SceneObject>("Court");
        // Kept inactive while it is being put together, so that the shooter becomes active only
        // once its template, aim and hands are set.
        court->SetActive(false);
        SceneObject& c = level.AddChild(std::move(court));
        ballTemplate = &c.AddChild(std::make_unique<SceneObject>("BallTemplate"));
        // The template itself stays off; a shot is expected to activate a new ball made from it.
        ballTemplate->SetActive(false);
        ballTemplate->tag = "Ball";
        ballTemplate->AddComponent<platform::SphereCollider>().radius = 0.12f;
        auto& body = ballTemplate->AddComponent<platform::RigidBody>();
        auto& ball = ballTemplate->AddComponent<BasketBall>();
        ball.rb = &body;
        SceneObject& aim = c.AddChild(std::make_unique<SceneObject>("Aim"));
        aim.transform().SetEulerAngles({-45, 0, 0});  // up and forward
        SceneObject& hands = c.AddChild(std::make_unique<SceneObject>("Hands"));
        hands.transform().localPosition = Vec3(0, 2, 0);
        shooter = &c.AddComponent<BasketBallPlayer>();
        shooter->ballTemplate = ballTemplate;
        shooter->directionObject = &aim.transform();
        shooter->defaultPosition = &hands.transform();
        c.SetActive(true);
        Frame();
    }
    std::string AttemptsText() const { return match->attempsRemainingText->text; }
    // One whole shot, as the clip's events run it.
    void Shot() {
        shooter->PlayShootAnimation();
        shooter->Shoot();
        // Gives the release a length, since the time between Shoot and StopBallForce sets the
        // strength of the push.
        Frames(3);
        shooter->StopBallForce();
        shooter->CountAttemp();
        shooter->SetDefault();
    }

    BasketBallMatch* match = nullptr;
    BasketBallPlayer* shooter = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* ballTemplate = nullptr;
};

TEST_F(BasketBallTest, TheShooterFindsTheLevelsMatch) {
    // The fixture never assigns shooter->match, so the shooter must have found it by itself from
    // its place below the level.
    EXPECT_EQ(shooter->match, match);
}

TEST_F(BasketBallTest, TenAttemptsCountDownToZeroThenTheMatchEndsWithNoGoalsAndTheLevelCompletes) {
    for (int shot = 1; shot <= 10; ++shot) {
        shooter->PlayShootAnimation();
        shooter->Shoot();
        shooter->StopBallForce();
        shooter->CountAttemp();
        // Shot 1 leaves 9 and shot 10 leaves 0, so the text has already counted the shot just
        // made.
        EXPECT_EQ(AttemptsText(), "剩余尝试次数：" + std::to_string(10 - shot));
        EXPECT_EQ(match->isAttempsCompleted, shot == 10) << shot;
        shooter->SetDefault();
        // The two flags belong to different steps: isAttempsCompleted is checked after
        // CountAttemp, matchEndFlag after SetDefault.
        EXPECT_EQ(match->matchEndFlag, shot == 10) << shot;
    }
    EXPECT_TRUE(match->completePopUp->activeSelf());
    EXPECT_EQ(match->rewardText->text, "0");
    EXPECT_EQ(PrefsHandler::Trophies(), 3);
    // The pop-up is already up, but the level must not complete until kResultTime has passed; the
    // extra 0.1 s below steps just beyond it.
    EXPECT_FALSE(LogHas("GameComplete"));
    RunSeconds(BasketBallMatch::kResultTime + 0.1);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(LogHas("GameComplete"));
    EXPECT_TRUE(RunUntil([&] { return Active(scene.hud->_GameCompleteScreen); }, 5));
}

// Two goals before the end pay 2 × 10 = 20, which makes 3 + 20 = 23 trophies. The third still
// raises goalCount to 3 but leaves the reward text and the trophies alone.
TEST_F(BasketBallTest, AGoalAfterTheEndHasBegunDoesNotChangeThePaidReward) {
    match->Goal();
    match->Goal();
    EXPECT_EQ(match->goalsCounterText->text, "进球: 2");
    match->EndMatch();
    match->Goal();
    RunSeconds(BasketBallMatch::kResultTime + 0.1);
    EXPECT_EQ(match->goalCount, 3);
    EXPECT_EQ(match->rewardText->text, "20");
    EXPECT_EQ(PrefsHandler::Trophies(), 3 + 20);
}

TEST_F(BasketBallTest, EndMatchCalledDirectlyEndsWithTheGoalsSoFarAndPaysOnce) {
    match->Goal();
    match->EndMatch();
    // A direct end does not set this flag, so it cannot be used to tell whether the match has been
    // paid.
    EXPECT_FALSE(match->matchEndFlag);
    EXPECT_EQ(PrefsHandler::Trophies(), 3 + 10);
    // The remaining shots still run their clip; the last one's reset must not pay again.
    for (int shot = 0; shot < 10; ++shot) Shot();
    RunSeconds(BasketBallMatch::kResultTime + 0.1);
    EXPECT_EQ(PrefsHandler::Trophies(), 3 + 10);
    // A second completion would show here even if it paid nothing.
    EXPECT_EQ(platform::Log::Count("GameComplete"), 1u);
}

TEST_F(BasketBallTest, AShotLaunchesANewBallPushedAlongTheAimForTheReleaseTime) {
    shooter->PlayShootAnimation();
    shooter->Shoot();
    ASSERT_NE(shooter->ball, nullptr);
    // Taken now because SetDefault clears shooter->ball, while the checks at the end still need
    // the thrown object.
    SceneObject& made = shooter->ball->Owner();
    EXPECT_NE(&made, ballTemplate);
    EXPECT_TRUE(made.ActiveInHierarchy());
    EXPECT_FALSE(ballTemplate->activeSelf());
    const Vec3 aim = shooter->tempDirection;
    // The aim is tilted 45° upwards, so a unit direction has a y of about 0.71.
    EXPECT_GT(aim.y, 0.5f);
    // Held in the hand until the stop says how long the release lasted.
    Frames(5);
    // 2 is the height of the hands, so the ball has not moved although five frames have passed.
    EXPECT_NEAR(made.transform().position().y, 2, 1e-4);
    auto* body = made.GetComponent<platform::RigidBody>();
    shooter->StopBallForce();  // 5 frames of 0.02 s after the release
    Frames(20);
    // Comes to 0.5: force 5 for 0.1 s on mass 1. The upward part is about 0.35, which over the 20
    // frames (0.4 s) lifts the ball by about 0.14, from 2 to above the 2.1 checked below. The
    // velocity is expected unchanged after those frames, so gravity must not act on the ball.
    const float speed = 5 * 0.1f / 1;  // throwingForce × release time / mass
    EXPECT_NEAR(body->velocity.x, aim.x * speed, 1e-4);
    EXPECT_NEAR(body->velocity.y, aim.y * speed, 1e-4);
    EXPECT_NEAR(body->velocity.z, aim.z * speed, 1e-4);
    EXPECT_GT(made.transform().position().y, 2.1f);

    shooter->CountAttemp();
    shooter->SetDefault();
    EXPECT_EQ(shooter->ball, nullptr);
    // The template's tag was "Ball"; a spent ball must lose it and have its BasketBall component
    // disabled.
    EXPECT_EQ(made.tag, "Fire");
    EXPECT_FALSE(made.GetComponent<BasketBall>()->enabled());
    EXPECT_TRUE(made.ActiveInHierarchy());  // spent balls stay in the scene
}

}  // namespace
