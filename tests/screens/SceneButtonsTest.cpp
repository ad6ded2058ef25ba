#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "LevelSceneBuilder.h"
#include "ads/RewardedVideoSimulator.h"
#include "audio/AudioSource.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "scene/Scenes.h"
#include "screens/GameOverScript.h"
#include "screens/GamePlayUIManager.h"
#include "services/RewardedAdsController.h"
#include "services/SoundController.h"
#include "story/CutSceneManager.h"
#include "story/GraduationSequence.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace {
using game::GamePlayUIManager;
using game::PrefsHandler;
using platform::SceneObject;
using platform::Scenes;
namespace fs = std::filesystem;

// A content root with the game's scene names whose scenes hold only a marker object named after
// their build index, so a test can see which scene a button loaded.
class MarkerScenes {
  public:
    // The process id in the folder name keeps test processes running side by side from sharing or
    // deleting each other's scenes.
    MarkerScenes() : root_(fs::temp_directory_path() / ("campus_screens_" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "scenes");
        const char* names[] = {"splash", "menu", "gameplay", "fightclub"};
        // The order of this list sets the build index: splash 0, menu 1, gameplay 2, fightclub 3.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the engine is pointed at it.
        std::ofstream(root_ / "build.json") << R"({"scenes": ["scenes/splash.json", "scenes/menu.json", )"
                                               R"("scenes/gameplay.json", "scenes/fightclub.json"]})";
        // Writes one object per scene, so gameplay.json holds just "Scene2".
        for (int i = 0; i < 4; ++i) {
            std::ofstream(root_ / "scenes" / (std::string(names[i]) + ".json"))
                << R"({"objects": [{"name": "Scene)" << i << R"("}]})";
        }
        platform::Engine::Current().SetContentRoot(root_.string());
    }
    ~MarkerScenes() {
        // The error code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

  private:
    fs::path root_;
};

platform::AssetRef<platform::AudioClip> Clip(const std::string& name) {
    return {std::make_shared<platform::AudioClip>(platform::AudioClip{name, 60}), "sounds/" + name + ".json"};
}

class SceneButtonsTest : public testing_support::LevelSceneFixture {
  protected:
    // Sound and music are switched on in the store first, because the cases compare whether the
    // gameplay music still plays after a press.
    SceneButtonsTest() {
        PrefsHandler::SetBool(PrefsHandler::soundString, true);
        PrefsHandler::SetBool(PrefsHandler::musicString, true);
        // Built before the level, so the level controller finds it and starts the gameplay music.
        SceneObject& object = engine().CreateObject("SoundController");
        auto& effects = object.AddComponent<platform::AudioSource>();
        gameMusic = &object.AddComponent<platform::AudioSource>();
        gameMusic->loop = true;
        auto& sound = object.AddComponent<game::SoundController>();
        sound._soundAudioSource = &effects;
        sound._gamePlayBgAudioSource = gameMusic;
        sound.gamePlayBackgroundMusic = Clip("gameplay");
    }
    ~SceneButtonsTest() override = default;

    GamePlayUIManager& hud() { return *scene.hud; }
    void StoreLevel(int mode, int level) {
        PrefsHandler::CurrentMode(mode);
        PrefsHandler::CurrentLevel(level);
    }
    // Checks that nothing loads during the 1 s loading wait, then that `index` loads.
    void ExpectSceneLoadedAfterOneSecond(int index) {
        EXPECT_TRUE(Active(hud()._LoadingScreen));
        const game::LevelBasedParams* level = game::GamePlayManager::instance(engine())->_CurrentLevel;
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->Owner().activeSelf()) << "nothing of the level over the loading screen";
        RunSeconds(0.98);
        EXPECT_EQ(platform::Engine::Current().scenes().ActiveIndex(), -1);
        EXPECT_NE(engine().Find("GameManager"), nullptr);
        Frames(2);
        EXPECT_EQ(platform::Engine::Current().scenes().ActiveIndex(), index)
            << platform::Engine::Current().scenes().LastError();
        EXPECT_NE(engine().Find("Scene" + std::to_string(index)), nullptr);
        EXPECT_EQ(engine().Find("GameManager"), nullptr);
    }

    // Needs the current engine, which the base fixture has made by the time members are
    // constructed; its folder is removed before that fixture goes.
    MarkerScenes scenes;
    platform::AudioSource* gameMusic = nullptr;
};

// One button: `press` is the handler of its screen, `no` the number passed to it, and `scene` the
// build index expected to load.
struct ButtonCase {
    const char* name;
    void (GamePlayUIManager::*press)(int);
    int no;
    int scene;
    bool mutesMusic;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneButtonTest : public SceneButtonsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SceneButtonTest, RestartsTheClockAndLoadsItsSceneAfterTheLoadingWait) {
    const ButtonCase& c = GetParam();
    // Mode 1 level 2 differs from 0 in both values, so a button that reset the store would show.
    StoreLevel(1, 2);
    Build();
    RunToGameStart();
    ASSERT_TRUE(gameMusic->isPlaying());
    // The pause buttons are reached through a real pause; for the other screens the clock is
    // stopped by hand, so in each case the press has to start it again.
    if (c.press == &GamePlayUIManager::PauseScreenBtnsClicked) {
        hud().PauseBtnClick();
    } else {
        clock().timeScale = 0;  // whatever stopped the clock, leaving the level restarts it
    }

    (hud().*c.press)(c.no);
    EXPECT_EQ(clock().timeScale, 1.0f);
    ExpectSceneLoadedAfterOneSecond(c.scene);
    // The buttons themselves leave the stored level alone.
    EXPECT_EQ(PrefsHandler::CurrentMode(), 1);
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 2);
    // Leaving for the menu stops the gameplay music, while restart, retry and next keep it playing
    // into the gameplay scene.
    EXPECT_EQ(gameMusic->isPlaying(), !c.mutesMusic);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SceneButtonTest,
    ::testing::Values(
        ButtonCase{"PauseRestart", &GamePlayUIManager::PauseScreenBtnsClicked, 1, 2, false},
        ButtonCase{"PauseMenu", &GamePlayUIManager::PauseScreenBtnsClicked, 2, 1, true},
        ButtonCase{"FailRetry", &GamePlayUIManager::GameOverScreenBtnsClicked, 0, 2, false},
        ButtonCase{"FailMenu", &GamePlayUIManager::GameOverScreenBtnsClicked, 1, 1, true},
        ButtonCase{"CompleteNext", &GamePlayUIManager::GameCompleteScreenBtnsClicked, 0, 2, false},
        ButtonCase{"CompleteMenu", &GamePlayUIManager::GameCompleteScreenBtnsClicked, 3, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// `unlocked` is the mode's stored level progress before play, and the want fields are what the
// store must hold once the button has done its work.
struct CompletionCase {
    const char* name;
    int mode, level, unlocked;
    bool nextModeOpen;
    int button;
    int wantMode, wantLevel;
    int scene = 2;  // the gameplay scene
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionButtonTest : public SceneButtonsTest, public ::testing::WithParamInterface<CompletionCase> {};

// Completing a level already moves the store on, so "next" keeps it and "replay" has to go back.
// After mode 0 level 4 with mode 1 open the store names 1/0: next stays there, replay returns to
// 0/4.
TEST_P(CompletionButtonTest, LoadsTheGameplaySceneForTheRightLevel) {
    const CompletionCase& c = GetParam();
    StoreLevel(c.mode, c.level);
    // Progress is stored before Build, so the level is set up with the same unlocks a player would
    // have.
    PrefsHandler::UnlockLevelOfMode(c.mode, c.unlocked);
    if (c.nextModeOpen) PrefsHandler::UnlockMode(c.mode + 1);
    Build();
    RunToGameStart();
    scene.manager->GameComplete(0);
    // The complete screen does not have to appear at once, so the test waits for it and presses
    // only then.
    ASSERT_TRUE(RunUntil([&] { return Active(hud()._GameCompleteScreen); }, 5));

    // The fixture's last level is mode 3 level 4; only its completion finishes the game.
    EXPECT_EQ(LogHas("GameFinished"), c.mode == 3 && c.level == 4);

    hud().GameCompleteScreenBtnsClicked(c.button);
    ExpectSceneLoadedAfterOneSecond(c.scene);
    EXPECT_EQ(PrefsHandler::CurrentMode(), c.wantMode);
    EXPECT_EQ(PrefsHandler::CurrentLevel(), c.wantLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CompletionButtonTest,
    ::testing::Values(CompletionCase{"NextAfterMiddleLevel", 0, 2, 3, false, 0, 0, 3},
                      CompletionCase{"ReplayMiddleLevel", 0, 2, 3, false, 1, 0, 2},
                      CompletionCase{"NextAfterLastLevelMovesToNextMode", 0, 4, 5, true, 0, 1, 0},
                      // The store already names level 0 of the next mode; the replay must not step to -1.
                      CompletionCase{"ReplayLastLevelOfMode", 0, 4, 5, true, 1, 0, 4},
                      CompletionCase{"ReplayLastLevelOfLastMode", 3, 4, 5, false, 1, 3, 4},
                      // The game's last level: nothing follows, so "next" leaves to the menu.
                      CompletionCase{"NextAfterTheGamesLastLevelGoesToTheMenu", 3, 4, 5, false, 0, 0, 0, 1},
                      CompletionCase{"NextAfterLastModesMiddleLevel", 3, 3, 5, false, 0, 3, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Like a completion case, but always reached from the fail screen; `scene` has no default because
// the two cases load different ones.
struct SkipCase {
    const char* name;
    int mode, level;
    bool nextModeOpen;
    int wantMode, wantLevel;
    int scene;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

class SkipLevelTest : public SceneButtonsTest, public ::testing::WithParamInterface<SkipCase> {};

// From mode 0 level 4 with mode 1 open the skip stores 1/0 and loads gameplay. From mode 3 level 4
// nothing follows, so the store goes back to 0/0 and the menu loads.
TEST_P(SkipLevelTest, SkipLevelVideoOnTheFailScreenCountsTheLevelAndLoadsTheNext) {
    const SkipCase& c = GetParam();
    StoreLevel(c.mode, c.level);
    PrefsHandler::UnlockLevelOfMode(c.mode, 5);
    if (c.nextModeOpen) PrefsHandler::UnlockMode(c.mode + 1);
    Build();
    // The fail screen's script and the ads controller are added before the level starts, so both
    // are in place when the video is asked for.
    hud()._GameOverScreen->AddComponent<game::GameOverScript>();
    engine().CreateObject("RewardedAds").AddComponent<game::RewardedAdsController>();
    RunToGameStart();
    scene.manager->GameOver();
    ASSERT_TRUE(RunUntil([&] { return Active(hud()._GameOverScreen); }, 5));

    hud().WatchVideoBtnClicked(9);
    // Progress moves on as for a completion of the mode's last level, at once.
    EXPECT_EQ(PrefsHandler::CurrentMode(), c.wantMode);
    // No frame has run since the press, so the reward must have stored the new level within the
    // call itself.
    EXPECT_EQ(PrefsHandler::CurrentLevel(), c.wantLevel);
    ExpectSceneLoadedAfterOneSecond(c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SkipLevelTest,
    ::testing::Values(SkipCase{"LastLevelOfModeLoadsTheNextMode", 0, 4, true, 1, 0, 2},
                      // Nothing follows the game's last level: the skip leaves to the menu.
                      SkipCase{"LastLevelOfGameLeavesToTheMenu", 3, 4, false, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the story's close --------------------------------------------------------------------------

class GraduationTest : public SceneButtonsTest {
  protected:
    // The graduation as the gameplay scene authors it, in short: a two-caption cut scene whose end
    // rolls the credits for two seconds.
    game::GraduationSequence& AddGraduation() {
        SceneObject& root = engine().CreateObject("Graduation");
        auto& graduation = root.AddComponent<game::GraduationSequence>();
        SceneObject& cutScene = root.CreateChild("CutScene");
        cutScene.SetActive(false);
        auto& manager = cutScene.AddComponent<game::CutSceneManager>();
        manager.cutSceneType = game::CutSceneManager::CutSceneType::Custom;
        manager.userCanSkip = true;
        manager.cutSceneStartWaitTime = 4;
        manager.cutSceneEndWaitTime = 0;
        manager.OnEnds.AddListener([&graduation] { graduation.RollCredits(); });
        SceneObject& credits = root.CreateChild("Credits");
        credits.SetActive(false);
        graduation._CutScene = &cutScene;
        graduation._Credits = &credits;
        graduation._CreditsRoll = &credits.CreateChild("Roll").AddComponent<platform::UiLayout>();
        graduation._Caption = &cutScene.CreateChild("Caption").AddComponent<platform::Text>();
        graduation.captions = {"caps thrown", "first year"};
        graduation.captionSeconds = 1;
        graduation.creditsSeconds = 2;
        scene.manager->_Graduation = &graduation.Owner();
        return graduation;
    }
    // Plays the game's last level to its completion screen.
    void FinishTheGame() {
        StoreLevel(3, 4);
        PrefsHandler::UnlockLevelOfMode(3, 5);
        Build();
        RunToGameStart();
        scene.manager->GameComplete(0);
        ASSERT_TRUE(RunUntil([&] { return Active(hud()._GameCompleteScreen); }, 5));
    }
};

// The first finish plays the cut scene with its captions, then the credits, then the menu; a
// second finish (a later installation's replay of the last level) goes straight to the menu.
TEST_F(GraduationTest, PlaysOnceOnTheWayToTheMenuAndIsSkippedOnASecondFinish) {
    FinishTheGame();
    game::GraduationSequence& graduation = AddGraduation();
    hud().GameCompleteScreenBtnsClicked(0);
    Frame();
    EXPECT_TRUE(graduation.Playing());
    EXPECT_TRUE(Active(graduation._CutScene));
    EXPECT_FALSE(Active(hud()._GameCompleteScreen));
    EXPECT_FALSE(Active(hud()._LoadingScreen)) << "the menu waits for the graduation";
    EXPECT_EQ(graduation._Caption->text, "caps thrown");
    RunSeconds(1.02);
    EXPECT_EQ(graduation._Caption->text, "first year");
    EXPECT_FALSE(Active(graduation._Credits));

    ASSERT_TRUE(RunUntil([&] { return Active(graduation._Credits); }, 6));
    const float rollStart = graduation._CreditsRoll->position.y;
    RunSeconds(1);
    EXPECT_LT(graduation._CreditsRoll->position.y, rollStart - 40) << "the credits roll up";
    EXPECT_FALSE(Active(hud()._LoadingScreen));
    ASSERT_TRUE(RunUntil([&] { return LogHas("CreditsEnd"); }, 2));
    ExpectSceneLoadedAfterOneSecond(1);
    EXPECT_TRUE(PrefsHandler::GetBool(game::GraduationSequence::kSeenKey));

    // Finished again: the menu button leaves at once and nothing of the graduation shows.
    engine().DestroyAllButSurvivors();
    FinishTheGame();
    game::GraduationSequence& again = AddGraduation();
    hud().GameCompleteScreenBtnsClicked(3);
    EXPECT_FALSE(again.Playing());
    EXPECT_TRUE(Active(hud()._LoadingScreen));
    RunSeconds(0.5);
    EXPECT_FALSE(Active(again._CutScene));
    EXPECT_FALSE(Active(again._Credits));
    RunSeconds(0.6);
    EXPECT_EQ(engine().Find("GameManager"), nullptr) << "the menu has loaded";
}

// The HUD's skip button ends the cut scene and the credits' own button ends the credits.
TEST_F(GraduationTest, CutSceneAndCreditsEachHaveTheirSkip) {
    FinishTheGame();
    game::GraduationSequence& graduation = AddGraduation();
    hud().GameCompleteScreenBtnsClicked(3);
    ASSERT_TRUE(RunUntil([&] { return Active(hud()._CutSceneSkipBtn); }, 3));
    hud().CutSceneSkipBtnClicked();
    ASSERT_TRUE(RunUntil([&] { return Active(graduation._Credits); }, 1));
    EXPECT_FALSE(LogHas("CreditsEnd"));
    graduation.Finish();
    graduation.Finish();  // a second press while the menu loads opens nothing more
    EXPECT_EQ(platform::Log::Count("CreditsEnd"), 1u);
    EXPECT_FALSE(Active(graduation._Credits));
    ExpectSceneLoadedAfterOneSecond(1);
}

}  // namespace
