#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/TimeController.h"
#include "screens/GameOverScript.h"
#include "screens/GamePlayUIManager.h"
#include "story/CutSceneManager.h"
#include "ui/Text.h"

namespace {

using game::FailCause;
using game::GamePlayManager;
using testing_support::LevelScene;
using testing_support::LevelSceneOptions;

class FailReasonTest : public testing_support::LevelSceneFixture {
  protected:
    // The scene with the fail screen as the HUD authors it: the screen and its reason line.
    void BuildWithFailScreen(const LevelSceneOptions& options) {
        Build(options);
        platform::SceneObject& screen = *scene.hud->_GameOverScreen;
        auto& script = screen.AddComponent<game::GameOverScript>();
        reason = &screen.CreateChild("Reason").AddComponent<platform::Text>();
        script._ReasonText = reason;
    }
    bool FailScreenShown() const { return Active(scene.hud->_GameOverScreen); }

    platform::Text* reason = nullptr;
};

// Each way a level is lost reaches the fail screen through its own path and the screen says why;
// a second failure on the way (the clock running out behind the fail screen, an authored failure
// after the caught scene) is refused and keeps the first cause.
TEST_F(FailReasonTest, FailScreenSaysWhyTheLevelFailed) {
    struct Case {
        const char* name;
        LevelSceneOptions options;
        std::function<void(LevelScene&)> fail;  // starts the failure; nothing for the clock
        FailCause cause;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"ClockRunsOut", {.timer = true, .time = 2}, [](LevelScene&) {}, FailCause::TimeUp, "时间到了！"},
        {"HungerBarEmpties",
         {.hunger = true},
         [](LevelScene& s) { s.timer->defaultDecValue = -0.01f; },
         FailCause::Hunger,
         "你太饿了！"},
        // The caught sequence plays the fail cut scene, whose end fails the level; a fail cut scene
        // is the player caught also where a level's step starts it (the lawn of Freshman 5).
        {"Caught",
         {},
         [](LevelScene& s) {
             auto& cutScene = s.manager->_LevelFailCutScene->AddComponent<game::CutSceneManager>();
             cutScene.cutSceneType = game::CutSceneManager::CutSceneType::GameOver;
             s.manager->BabyCaught();
         },
         FailCause::Caught,
         "你被抓住了！"},
        {"AuthoredFailure",
         {},
         [](LevelScene& s) { s.manager->GameOver(); },
         FailCause::Other,
         "这次没能完成任务。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene load as the retry button makes it: the world goes and the clock runs again.
        engine().DestroyAllButSurvivors();
        clock().timeScale = 1;
        BuildWithFailScreen(c.options);
        RunToGameStart();
        c.fail(scene);
        ASSERT_TRUE(RunUntil([&] { return FailScreenShown(); }, 10));
        EXPECT_EQ(scene.manager->State().Cause(), c.cause);
        EXPECT_EQ(reason->text, c.line);

        // Another way of losing after the first is refused, and the screen keeps its reason.
        scene.manager->GameOverBecause(c.cause == FailCause::TimeUp ? FailCause::Hunger : FailCause::TimeUp);
        scene.manager->GameOver();
        scene.hud->_GameOverScreen->SetActive(false);
        scene.hud->_GameOverScreen->SetActive(true);
        Frame();
        EXPECT_EQ(scene.manager->State().Cause(), c.cause);
        EXPECT_EQ(reason->text, c.line);
    }
}

}  // namespace
