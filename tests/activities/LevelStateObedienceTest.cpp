// What plays in a level obeys the level's one state: a lost level cannot be won afterwards, a
// second pause does not lose what the first closed, a resume reopens only what was open, and
// boards one object down the level close with the pause and the failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "activities/Assignment.h"
#include "activities/FinancialAidFormFilling.h"
#include "activities/Interview.h"
#include "activities/OnlineShop.h"
#include "activities/PosterDesigning.h"
#include "activities/basketball/BasketBallMatch.h"
#include "activities/dragdrop/DragNDrop.h"
#include "activities/quiz/Quiz.h"
#include "analytics/Analytics.h"
#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/TimeController.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace {

using game::PrefsHandler;
using platform::SceneObject;

class LevelStateObedienceTest : public testing_support::LevelSceneFixture {
  public:
    void Start(const testing_support::LevelSceneOptions& options = {}) {
        Build(options);
        RunToGameStart();
        level = &scene.Level(0, 0).Owner();
    }
    SceneObject& Screen(SceneObject& parent, const std::string& name) {
        SceneObject& s = parent.CreateChild(name);
        s.SetActive(false);
        return s;
    }
    int Records(int status) {
        int n = 0;
        for (const auto& r : engine().analytics().Records())
            n += r.kind == "progression" && r.status == status ? 1 : 0;
        return n;
    }
    void Pause() {
        scene.hud->PauseBtnClick();
        Frame();
    }
    void Resume() {
        scene.hud->PauseScreenBtnsClicked(0);
        Frame();
    }

    SceneObject* level = nullptr;
};

// The clock runs out with an activity under way; what the player does next would have completed
// the level. It stays lost: no completion, no reward, no next level, one end in the analytics.
TEST_F(LevelStateObedienceTest, ALostLevelCannotBeWonAfterwards) {
    struct Case {
        const char* what;
        // Sets the activity up on the level; returns what the player does after the loss.
        std::function<std::function<void()>(LevelStateObedienceTest&, SceneObject&)> arrange;
        bool beforeTheLoss = false;  // the winning move is made just before the clock runs out
    };
    const Case cases[] = {
        {"the poster's options tapped on after the clock ran out",
         [](LevelStateObedienceTest& t, SceneObject& level) {
             auto& poster = level.AddComponent<game::PosterDesigning>();
             poster.designingCanvas = &t.Screen(level, "Poster");
             poster.StartDesigning();
             return std::function<void()>([&poster] {
                 for (int i = 0; i < 11; ++i) poster.DoCount();
             });
         }},
        {"logging in after the clock ran out on the login screen",
         [](LevelStateObedienceTest& t, SceneObject& level) {
             auto& login = level.AddComponent<game::Interview>();
             login.interviewCanvas = &t.Screen(level, "Login");
             login.requiredUserNameString = "student";
             login.requiredPasswordString = "pass";
             login.userNameField =
                 &login.interviewCanvas->CreateChild("User").AddComponent<platform::InputField>();
             login.passwordField =
                 &login.interviewCanvas->CreateChild("Pass").AddComponent<platform::InputField>();
             login.OnLogin.AddListener(
                 [] { game::GamePlayManager::instance(platform::Engine::Current())->StartLevelEndScene(); });
             login.StartInterview();
             return std::function<void()>([&login] {
                 login.Help();
                 login.LogIn();
             });
         }},
        {"the shoot-out's result pop-up still up when the clock ran out",
         [](LevelStateObedienceTest& t, SceneObject& level) {
             auto& match = level.AddComponent<game::BasketBallMatch>();
             match.matchCanvas = &t.Screen(level, "Match");
             match.matchCanvas->SetActive(true);
             return std::function<void()>([&match] { match.EndMatch(); });
         },
         true},
        {"the type control still held as the clock ran out",
         [](LevelStateObedienceTest& t, SceneObject& level) {
             auto& assignment = level.AddComponent<game::Assignment>();
             assignment.assignmentCanvas = &t.Screen(level, "Typing");
             assignment.endPanel = &assignment.assignmentCanvas->CreateChild("End");
             assignment.assignmentText =
                 &assignment.assignmentCanvas->CreateChild("Typed").AddComponent<platform::Text>();
             assignment.assignmentString = "abcdefghijklmnopqrstuvwxyz";
             assignment.StartAssignment();
             assignment.TextFilling(true);  // still held as the clock runs out
             return std::function<void()>([] {});
         },
         true},
        {"a step's cut scene ending after the clock ran out, and the hint's OK",
         [](LevelStateObedienceTest& t, SceneObject& level) {
             SceneObject& cut = t.Screen(level, "CutScene");
             return std::function<void()>([&cut] {
                 game::GamePlayManager::instance(platform::Engine::Current())->EndCutScene(&cut);
                 game::GamePlayManager::instance(platform::Engine::Current())->EnablePlayer();
                 game::GamePlayManager::instance(platform::Engine::Current())->SwitchControls(1);
                 dynamic_cast<game::GamePlayUIManager&>(
                     *game::GamePlayManager::instance(platform::Engine::Current())->_UIManager)
                     .OkBtnClicked(nullptr);
             });
         }},
        {"the level's last step reached after the clock ran out",
         [](LevelStateObedienceTest&, SceneObject&) {
             return std::function<void()>(
                 [] { game::GamePlayManager::instance(platform::Engine::Current())->StartLevelEndScene(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine().DestroyAllButSurvivors();
        platform::Log::Clear();
        engine().analytics().Clear();
        PrefsHandler::CurrentLevel(0);
        Start({.timer = true, .time = 3});
        const std::function<void()> winningMove = c.arrange(*this, *level);
        if (c.beforeTheLoss) {
            ASSERT_TRUE(RunUntil([&] { return scene.timer->time <= 1.0f; }, 5));
            winningMove();
        }
        ASSERT_TRUE(RunUntil([&] { return scene.manager->gameOverFlag; }, 5));
        if (!c.beforeTheLoss) winningMove();
        RunSeconds(6);
        EXPECT_TRUE(Active(scene.hud->_GameOverScreen));
        EXPECT_FALSE(Active(scene.hud->_GameCompleteScreen));
        EXPECT_FALSE(LogHas("GameComplete"));
        EXPECT_EQ(PrefsHandler::CurrentLevel(), 0) << "the next level was opened";
        EXPECT_EQ(Records(3), 1);
        EXPECT_EQ(Records(2), 0) << "a completion was reported for a lost level";
        EXPECT_TRUE(scene.player->stopMovement) << "the character walks on after the loss";
        EXPECT_FALSE(Active(scene.hud->_HumanControlsScreen)) << "the controls came back after the loss";
        EXPECT_FALSE(Active(scene.hud->_VehicleControlsScreen));
        EXPECT_FALSE(Active(scene.Level(0, 0).playArea));
    }
}

// Escape in the window presses pause again on the pause screen: the second press must not lose
// what the first one closed.
TEST_F(LevelStateObedienceTest, ASecondPauseDoesNotLoseThePanelsTheFirstClosed) {
    Start();
    auto& quiz = level->AddComponent<game::Quiz>();
    quiz.quizCanvas = &Screen(*level, "Quiz");
    auto& match = level->AddComponent<game::BasketBallMatch>();
    match.matchCanvas = &Screen(*level, "Match");
    quiz.QuizStartedFlag(true);
    quiz.quizCanvas->SetActive(true);
    match.matchCanvas->SetActive(true);
    Pause();
    Pause();
    EXPECT_TRUE(scene.manager->gamePauseFlag);
    EXPECT_TRUE(Active(scene.hud->_PauseScreen));
    Resume();
    EXPECT_TRUE(Active(quiz.quizCanvas));
    EXPECT_TRUE(Active(match.matchCanvas));
    EXPECT_TRUE(scene.manager->IsGameReadyToPlay());
    Resume();  // a resume when not paused changes nothing
    EXPECT_TRUE(scene.manager->IsGameReadyToPlay());
    EXPECT_EQ(platform::Engine::Current().clock().timeScale, 1.0f);
}

// A level lost while paused: Resume takes the pause screen down and the fail screen follows.
TEST_F(LevelStateObedienceTest, ALevelLostWhilePausedLeavesNoStuckPauseScreen) {
    Start();
    Pause();
    scene.manager->GameOver();
    Resume();
    EXPECT_FALSE(Active(scene.hud->_PauseScreen));
    EXPECT_EQ(platform::Engine::Current().clock().timeScale, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return Active(scene.hud->_GameOverScreen); }, 2));
}

// A pause holds what runs and the resume restarts only that: the clock stopped for the level's
// end scene stays stopped (it would otherwise run out and fail a won level), and a pause during
// the intro goes back to the intro, whose end starts the level as usual.
TEST_F(LevelStateObedienceTest, AResumeRestartsOnlyTheClocksThePauseStopped) {
    Start({.timer = true, .time = 3});
    scene.manager->StartLevelEndScene();
    RunSeconds(0.5);
    ASSERT_FALSE(scene.timer->startTimer);
    Pause();
    Resume();
    EXPECT_FALSE(scene.timer->startTimer) << "the resume restarted the stopped clock";
    ASSERT_TRUE(RunUntil([&] { return Active(scene.hud->_GameCompleteScreen); }, 8));
    EXPECT_FALSE(LogHas("GameOver"));

    engine().DestroyAllButSurvivors();
    platform::Log::Clear();
    PrefsHandler::CurrentLevel(0);
    Build({.timer = true, .time = 30});
    Frames(5);  // the objective is being typed
    Pause();
    EXPECT_TRUE(Active(scene.hud->_PauseScreen));
    Resume();
    EXPECT_FALSE(scene.timer->startTimer);
    EXPECT_FALSE(scene.manager->gameStartFlag);
    RunToGameStart();
    EXPECT_TRUE(scene.manager->IsGameReadyToPlay());
    EXPECT_TRUE(scene.timer->startTimer);
}

// Escape and Start toggle: on the pause screen they resume.
TEST_F(LevelStateObedienceTest, TogglingThePauseResumesOnThePauseScreen) {
    Start();
    scene.hud->TogglePause();
    EXPECT_TRUE(scene.manager->gamePauseFlag);
    EXPECT_TRUE(Active(scene.hud->_PauseScreen));
    scene.hud->TogglePause();
    EXPECT_TRUE(scene.manager->IsGameReadyToPlay());
    EXPECT_FALSE(Active(scene.hud->_PauseScreen));
    EXPECT_EQ(platform::Engine::Current().clock().timeScale, 1.0f);
    scene.manager->GameOver();
    RunSeconds(1.1);
    scene.hud->TogglePause();
    EXPECT_FALSE(Active(scene.hud->_PauseScreen)) << "a lost level cannot be paused";
}

// A screen its activity has closed (a correct login, a handed-in assignment) stays closed over a
// pause: the resume reopens only what was open at the pause.
TEST_F(LevelStateObedienceTest, AResumeReopensOnlyWhatWasOpenAtThePause) {
    Start();
    auto& login = level->AddComponent<game::Interview>();
    login.interviewCanvas = &Screen(*level, "Login");
    login.requiredUserNameString = "u";
    login.requiredPasswordString = "p";
    login.userNameField = &login.interviewCanvas->CreateChild("User").AddComponent<platform::InputField>();
    login.passwordField = &login.interviewCanvas->CreateChild("Pass").AddComponent<platform::InputField>();
    auto& form = level->AddComponent<game::FinancialAidFormFilling>();
    form.formCanvas = &Screen(*level, "Form");
    auto& poster = level->AddComponent<game::PosterDesigning>();
    poster.designingCanvas = &Screen(*level, "Poster");
    login.StartInterview();
    form.StartFilling();
    poster.StartDesigning();
    login.Help();
    login.LogIn();  // correct: the login closes
    form.formCanvas->SetActive(false);
    ASSERT_FALSE(Active(login.interviewCanvas));
    Pause();
    Resume();
    EXPECT_FALSE(Active(login.interviewCanvas)) << "the login came back after a correct login";
    EXPECT_FALSE(Active(form.formCanvas));
    EXPECT_TRUE(Active(poster.designingCanvas)) << "the poster was open and comes back";
}

// The drag boards sit one object down the level (Rules0..2 beside the board): the pause and the
// failure close the board, so it never covers Resume or Retry.
TEST_F(LevelStateObedienceTest, ADragBoardOneObjectDownClosesWithThePauseAndTheFailure) {
    Start();
    SceneObject& board = Screen(*level, "DragBoard");
    board.SetActive(true);
    SceneObject& piece = board.CreateChild("Piece0");
    SceneObject& slot = board.CreateChild("Slot0");
    std::vector<game::DragNDrop*> rules;
    for (int i = 0; i < 3; ++i) {
        auto& r = level->CreateChild("Rules" + std::to_string(i)).AddComponent<game::DragNDrop>();
        r.activityPerformer = &piece;
        r.target = &slot;
        rules.push_back(&r);
    }
    Frame();
    Pause();
    EXPECT_FALSE(Active(&board));
    Resume();
    EXPECT_TRUE(Active(&board));
    scene.manager->GameOver();
    Frame();
    EXPECT_FALSE(Active(&board));
    RunSeconds(1.1);
    EXPECT_TRUE(Active(scene.hud->_GameOverScreen));
}

// Tapping the type control ten times a second types the text in order, one character a step.
TEST_F(LevelStateObedienceTest, QuickTapsOnTheTypeControlTypeTheTextInOrder) {
    Start();
    auto& a = level->AddComponent<game::Assignment>();
    a.assignmentCanvas = &Screen(*level, "Typing");
    a.endPanel = &a.assignmentCanvas->CreateChild("End");
    a.endPanel->SetActive(false);
    a.assignmentText = &a.assignmentCanvas->CreateChild("Typed").AddComponent<platform::Text>();
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    a.assignmentString = text;
    a.StartAssignment();
    for (int tap = 0; tap < 10; ++tap) {
        a.TextFilling(true);
        RunSeconds(0.05);
        a.TextFilling(false);
        RunSeconds(0.05);
    }
    const std::string typed = a.assignmentText->text;
    EXPECT_FALSE(typed.empty());
    EXPECT_EQ(typed, text.substr(0, typed.size())) << "the typed text is scrambled";
}

// Closing the shop before its list is done gives the player the controls back and tells the level.
TEST_F(LevelStateObedienceTest, ClosingTheShopGivesThePlayerTheControlsBack) {
    Start();
    SceneObject& shopScreen = scene.hud->Owner().CreateChild("Shop");
    shopScreen.SetActive(false);
    auto& shop = shopScreen.AddComponent<game::OnlineShop>();
    scene.player->StopMovement(true);  // the shop's step holds the player while it shops
    scene.hud->_HumanControlsScreen->SetActive(false);
    shopScreen.SetActive(true);
    Frame();
    shop.CloseShop();
    Frame();
    EXPECT_FALSE(Active(&shopScreen));
    EXPECT_FALSE(scene.player->stopMovement) << "the player can neither move nor shop";
    EXPECT_TRUE(Active(scene.hud->_HumanControlsScreen));

    // Opened again, it is one of the level's activities from outside the level: the pause closes it.
    shopScreen.SetActive(true);
    Frame();
    Pause();
    EXPECT_FALSE(Active(&shopScreen));
    Resume();
    EXPECT_TRUE(Active(&shopScreen));
}

}  // namespace
