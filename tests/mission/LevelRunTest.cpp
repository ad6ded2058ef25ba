/*
 * Plays whole levels frame by frame on the engine's clock and checks what each stage leaves in the
 * screens, the log, the analytics and the stored progress. A test first writes the store, then
 * calls Build, since the scene picks its mode and level from what is stored. From there it runs
 * through set-up, the typed objective and the start to a completion, a failure or a cut scene that
 * holds the level up. The stored values outlast a scene, which lets some tests load a second one
 * and see what it makes of them.
 */
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "analytics/Analytics.h"
#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "kit/FollowCamera.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/TimeController.h"
#include "progress/PrefsHandler.h"
#include "render/Camera.h"
#include "screens/GamePlayUIManager.h"
#include "services/SoundController.h"

namespace {

using game::PrefsHandler;
using platform::Analytics;
using testing_support::LevelSceneOptions;

// Records what the store holds at the moment the completion screen comes on.
class StoreProbe : public platform::Component {
  public:
    // Stays -1 if the screen never comes on, so the test's checks for 1 and 2 then fail.
    int seenLevel = -1;
    int seenCount = -1;
    // Runs as the screen is switched on, so progress stored even slightly later would be missed
    // here. Reading the store after the test's run could not tell the two orders apart.
    void OnEnable() override {
        seenLevel = PrefsHandler::CurrentLevel();
        seenCount = PrefsHandler::Mode0_UnlockLevel();
    }
};

// Finds the first record matching in all three fields, or null. In these tests a progression
// record has status 1 for a level set up, 2 for one completed and 3 for one failed; design records
// are looked up with the default 0.
const Analytics::Record* FindRecord(const std::string& kind, const std::string& name, int status = 0) {
    for (const auto& r : platform::Engine::Current().analytics().Records()) {
        if (r.kind == kind && r.name == name && r.status == status) return &r;
    }
    return nullptr;
}

class LevelRunTest : public testing_support::LevelSceneFixture {
  protected:
    // Counts over every mode, so a result of 1 also shows that no level of another mode was left
    // on.
    int ActiveLevelCount() const {
        int n = 0;
        for (const auto& mode : scene.levels) {
            for (const auto* level : mode) n += Active(&level->Owner()) ? 1 : 0;
        }
        return n;
    }
    // A scene load: the world goes, the store stays, and a fresh scene reads it again.
    void Reload(const LevelSceneOptions& options) {
        // The old scene has to go before the new one is built, or two controllers would be alive
        // at once.
        engine().DestroyAllButSurvivors();
        Build(options);
    }
};

TEST_F(LevelRunTest, SetsUpTheStoredLevelAndStartsItOnceTheObjectiveIsTyped) {
    // Stored ahead of Build so that set-up finds them; both are indexes from 0, so this is the
    // third level of the second mode.
    PrefsHandler::CurrentMode(1);
    PrefsHandler::CurrentLevel(2);
    Build();
    Frame();

    EXPECT_EQ(scene.manager->_CurrentLevel, &scene.Level(1, 2));
    EXPECT_TRUE(Active(&scene.Level(1, 2).Owner()));
    EXPECT_EQ(ActiveLevelCount(), 1);
    EXPECT_EQ(scene.manager->_CurrentPlayer, scene.player);
    EXPECT_FALSE(Active(&scene.player->Owner())) << "set-up neither places nor shows the character";
    EXPECT_FALSE(scene.manager->gameStartFlag);

    // One more character per step of the typing, then the level starts.
    std::vector<std::string> shown;
    double lastCharacterAt = 0;
    // Keeps a text only when it differs from the last one, so frames between two typing steps add
    // nothing. The 10 s limit ends the loop if the level never starts, and the GameStart check
    // below then fails.
    while (!LogHas("GameStart") && clock().time < 10) {
        if (shown.empty() || shown.back() != scene.ObjectiveText()) {
            shown.push_back(scene.ObjectiveText());
            lastCharacterAt = clock().time;
        }
        Frame();
    }
    const std::string statement = testing_support::StatementOf(1, 2);
    std::vector<std::string> prefixes;
    // Builds the expected texts: for "Go" they would be "G" and "Go". There is no empty one, so
    // the first character must already show when the loop first looks.
    for (std::size_t n = 1; n <= statement.size(); ++n) prefixes.push_back(statement.substr(0, n));
    EXPECT_EQ(shown, prefixes);
    ASSERT_TRUE(LogHas("GameStart"));
    // The full objective stays up for at least three seconds before play begins.
    EXPECT_GE(clock().time - lastCharacterAt, 3.0);
    EXPECT_FALSE(Active(scene.hud->_ObjectiveScreen));
    EXPECT_TRUE(scene.manager->IsGameReadyToPlay());
}

TEST_F(LevelRunTest, LevelStartPlacesThePlayerShowsTasksInOrderAndInvokesOnLevelStart) {
    Build();
    game::LevelBasedParams& level = scene.Level(0, 0);
    // Set before the start, which is when the camera takes its height from the character.
    scene.player->cameraHeight = 1.8f;
    int started = 0;
    bool playerShownFirst = false;
    // The state is noted inside the listener because after RunToGameStart the player is in play
    // anyway, whichever came first.
    level.OnLevelStart.AddListener([&] {
        ++started;
        playerShownFirst = Active(&scene.player->Owner()) && scene.manager->IsGameReadyToPlay();
    });

    RunToGameStart();

    EXPECT_EQ(started, 1);
    EXPECT_TRUE(playerShownFirst) << "OnLevelStart comes last, once the player is in play";
    EXPECT_TRUE(Active(level.playArea));
    EXPECT_TRUE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_TRUE(Active(&scene.followCamera->Owner()));
    EXPECT_FLOAT_EQ(scene.followCamera->CurrentState().height, 1.8f);
    EXPECT_FLOAT_EQ(scene.camera->farClipPlane, 120.0f);
    EXPECT_EQ(scene.player->Owner().transform().position(), level.playerPos->position());
    EXPECT_EQ(scene.manager->currentControlsType, game::GamePlayManager::ControlsType::HumanControls);

    // The first task waits 0 s: it shows on the next frame.
    EXPECT_EQ(scene.TaskText(), "");
    Frame();
    EXPECT_EQ(scene.TaskText(), level.tasks[0]);

    // Overlapping waits each take the entry that is next when their own wait ends.
    scene.manager->SetCurrentTask(1.0f);
    scene.manager->SetCurrentTask(0.5f);
    // At 0.6 s only the second call's 0.5 s wait is over, so it takes tasks[1]. At 1.1 s the first
    // call's 1 s wait has ended too and takes tasks[2], although it was asked for earlier.
    RunSeconds(0.6);
    EXPECT_EQ(scene.TaskText(), level.tasks[1]);
    RunSeconds(0.5);
    EXPECT_EQ(scene.TaskText(), level.tasks[2]);
    // The number counts the tasks shown, so it is also the index of the next entry; with three
    // shown, the request below looks for a fourth.
    EXPECT_EQ(scene.manager->currentTaskNo, 3);

    // Asking for more tasks than the level lists is logged, not a crash.
    scene.manager->SetCurrentTask(0);
    Frame();
    EXPECT_TRUE(LogHas("SetCurrentTask: the level has no task 4"));
    EXPECT_EQ(scene.TaskText(), level.tasks[2]);
}

TEST_F(LevelRunTest, TimedLevelRunningOutShowsTheFailScreenOneSecondLater) {
    Build({.timer = true, .time = 2});
    RunToGameStart();
    EXPECT_TRUE(Active(scene.timer->timerUI));

    // The flag is set as the clock runs out, while the screen follows later, so this moment is the
    // start of the measured second.
    ASSERT_TRUE(RunUntil([&] { return scene.manager->gameOverFlag; }, 5));
    EXPECT_TRUE(LogHas("GameOver"));
    EXPECT_FALSE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_FALSE(Active(scene.timer->timerUI));
    EXPECT_FALSE(Active(scene.hud->_GameOverScreen));
    const double failedAt = clock().time;
    ASSERT_TRUE(RunUntil([&] { return Active(scene.hud->_GameOverScreen); }, 3));
    // Both moments are seen only between frames, so the second is compared with a small tolerance.
    EXPECT_NEAR(clock().time - failedAt, 1.0, 0.021);
    EXPECT_NE(FindRecord("progression", "Mode Freshman Level 1", 3), nullptr);
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 0) << "a failure records no progress";
}

TEST_F(LevelRunTest, LevelEndSceneStoresProgressBeforeTheCompletionScreenShows) {
    Build();
    // Attached before the level runs, so it is in place when the screen is switched on.
    auto& probe = scene.hud->_GameCompleteScreen->AddComponent<StoreProbe>();
    RunToGameStart();

    scene.manager->StartLevelEndScene();
    // The completion is reported only after the closing fade, so the checks wait just over a
    // second.
    RunSeconds(1.02);
    EXPECT_FALSE(Active(scene.Level(0, 0).playArea));
    EXPECT_FALSE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_TRUE(LogHas("GameComplete"));
    EXPECT_TRUE(scene.manager->gameCompleteFlag);

    // Without an end cut scene the level completes with a one-second celebration.
    ASSERT_TRUE(RunUntil([&] { return Active(scene.manager->_WinCelebration); }, 3));
    EXPECT_FALSE(Active(&scene.player->Owner()));
    const double shownAt = clock().time;
    ASSERT_TRUE(RunUntil([&] { return !Active(scene.manager->_WinCelebration); }, 3));
    EXPECT_NEAR(clock().time - shownAt, 1.0, 0.021);
    EXPECT_TRUE(Active(scene.hud->_GameCompleteScreen));

    // Level index 0 was won, so the stored level moves on to 1 and the unlock count becomes 2, for
    // indexes 0 and 1.
    EXPECT_EQ(probe.seenLevel, 1);
    EXPECT_EQ(probe.seenCount, 2);
    // The stored level already names the next one, so the controller keeps the level just won
    // separately.
    EXPECT_EQ(scene.manager->lastCompletedMode, 0);
    EXPECT_EQ(scene.manager->lastCompletedLevel, 0);
    EXPECT_NE(FindRecord("progression", "Mode Freshman Level 1", 2), nullptr);
    // No clock in this level: the passed time is the level's whole time.
    const auto* time = FindRecord("design", "ModeFreshmanLevel 1 Complete Time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->value, 60.0f);
}

// The last step reached a moment before the clock or the hunger bar runs out: the closing fade must
// not let either fail the level it has just completed.
TEST_F(LevelRunTest, LevelEndSceneStopsTheClockAndHungerBeforeItsFade) {
    struct Case {
        const char* what;
        LevelSceneOptions options;
    };
    const Case cases[] = {
        {"0.2 s left on the clock", {.timer = true, .time = 2}},
        {"hunger nearly empty", {.hunger = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh scene, but the store stays: the first case's win moves the stored
        // level on, so the second plays the next level. The checks therefore name no level.
        engine().DestroyAllButSurvivors();
        Build(c.options);
        RunToGameStart();
        if (c.options.timer) {
            // Leaves less time than the closing fade takes, so a clock still running would fail
            // the level during it.
            ASSERT_TRUE(RunUntil([&] { return scene.timer->time <= 0.2f; }, 5));
        } else {
            scene.timer->currentHunger = 0.2f;
        }
        scene.manager->StartLevelEndScene();
        ASSERT_TRUE(RunUntil([&] { return Active(scene.hud->_GameCompleteScreen); }, 5));
        EXPECT_FALSE(Active(scene.hud->_GameOverScreen));
        EXPECT_FALSE(LogHas("GameOver"));
    }
}

TEST_F(LevelRunTest, SecondCompletionReportStoresNoMoreProgress) {
    Build();
    RunToGameStart();
    scene.manager->GameComplete(0);
    scene.manager->GameComplete(0);  // an activity and the end cut scene both reporting
    RunSeconds(2);
    EXPECT_TRUE(Active(scene.hud->_GameCompleteScreen));
    // Counting both reports would have given level 2 and an unlock count of 3.
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 1);
    EXPECT_EQ(PrefsHandler::Mode0_UnlockLevel(), 2);
    EXPECT_EQ(platform::Log::Count("GameComplete"), 1u);
    EXPECT_TRUE(LogHas("LevelState: complete refused while completing"));
}

TEST_F(LevelRunTest, LevelEndCutSceneTakesOverTheCompletion) {
    Build({.levelEndCutScene = true});
    RunToGameStart();
    scene.manager->StartLevelEndScene();
    // Well past the second or so after which a level without an end cut scene reports its
    // completion, so the missing log line means something.
    RunSeconds(3);
    EXPECT_TRUE(Active(scene.Level(0, 0).levelEndCutScene));
    EXPECT_FALSE(Active(&scene.player->Owner()));
    EXPECT_FALSE(LogHas("GameComplete")) << "the cut scene's end completes the level";
}

TEST_F(LevelRunTest, AnalyticsNameTheStoredModeAndLevel) {
    PrefsHandler::CurrentMode(1);
    PrefsHandler::CurrentLevel(2);
    Build({.timer = true, .time = 60});
    Frame();
    EXPECT_NE(FindRecord("progression", "Mode Sophomore Level 3", 1), nullptr);
    RunToGameStart();

    RunSeconds(10.5);
    // The clock counts whole seconds left: after 10.5 s of 60, 49.5 s remain and read as 49, so 60
    // - 49 gives 11.
    EXPECT_EQ(scene.timer->GetPassedTime(), 11);
    scene.manager->GameComplete(0);
    // Looked up with no frame run since GameComplete(0), so the record must be made within that
    // call.
    EXPECT_NE(FindRecord("progression", "Mode Sophomore Level 3", 2), nullptr);
    const auto* time = FindRecord("design", "ModeSophomoreLevel 3 Complete Time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->value, 11.0f);

    scene.manager->GASkipCutSceneEvent();
    EXPECT_NE(
        FindRecord("design", "Mode Sophomore Level 3 CutSceneType CutSceneManager CutScenePlacement Custom"),
        nullptr);
}

TEST_F(LevelRunTest, OpeningCutSceneEndLeadsIntoTheLevelSetUp) {
    Build({.openingCutScene = true});
    Frame();
    EXPECT_TRUE(Active(scene.openingCutScene));
    // The level is not even chosen while the opening cut scene plays; CurrentLevelSettings does
    // that below.
    EXPECT_EQ(scene.manager->_CurrentLevel, nullptr);
    EXPECT_FALSE(Active(scene.hud->_ObjectiveScreen));

    scene.manager->CurrentLevelSettings();  // what the opening cut scene does when it ends
    EXPECT_EQ(scene.manager->_CurrentLevel, &scene.Level(0, 0));
    RunToGameStart();
}

TEST_F(LevelRunTest, OpeningCutSceneShowsOncePerInstallationEvenWhenLeftDuringIt) {
    Build({.openingCutScene = true});
    Frame();
    ASSERT_TRUE(Active(scene.openingCutScene));
    EXPECT_TRUE(PrefsHandler::GetBool(PrefsHandler::startingCutSceneString)) << "marked before it plays";
    Frames(10);  // the player leaves during the cut scene

    // The new scene has the same cut scene to offer, so only the stored mark can keep it from
    // playing.
    Reload({.openingCutScene = true});
    Frame();
    EXPECT_FALSE(Active(scene.openingCutScene));
    EXPECT_EQ(scene.manager->_CurrentLevel, &scene.Level(0, 0));
    EXPECT_TRUE(Active(scene.hud->_ObjectiveScreen));
}

TEST_F(LevelRunTest, LevelStartCutSceneComesBeforeTheObjective) {
    Build({.levelStartCutScene = true});
    Frame();
    EXPECT_TRUE(Active(scene.Level(0, 0).levelStartCutScene));
    // Without this cut scene the objective is up within the first frame, so five quiet seconds
    // show that the level is waiting for ShowObjectives.
    RunSeconds(5);
    EXPECT_FALSE(Active(scene.hud->_ObjectiveScreen));
    EXPECT_FALSE(LogHas("GameStart"));

    scene.hud->ShowObjectives();  // what the start cut scene does when it ends
    RunToGameStart();
}

TEST_F(LevelRunTest, LevelFollowsTheSoundOptionAndSwapsMenuMusicForGameplayMusic) {
    // The sound controller survives from the menu, where its music plays.
    platform::SceneObject& soundObject = engine().CreateObject("SoundController");
    auto& menuMusic = soundObject.AddComponent<platform::AudioSource>();
    auto& gameMusic = soundObject.AddComponent<platform::AudioSource>();
    auto& sound = soundObject.AddComponent<game::SoundController>();
    sound._bgAudioSource = &menuMusic;
    sound._gamePlayBgAudioSource = &gameMusic;
    sound.mainMenuBackgroundMusic.data =
        std::make_shared<platform::AudioClip>(platform::AudioClip{"menu", 30});
    sound.gamePlayBackgroundMusic.data =
        std::make_shared<platform::AudioClip>(platform::AudioClip{"gameplay", 30});
    PrefsHandler::SetBool(PrefsHandler::musicString, true);
    // The menu music has to be playing before the first load, or finding it stopped afterwards
    // would prove nothing.
    sound.PlayMainMenuBackgroundMusic();

    // Off comes first, so the second pass also shows that a load lifts the pause the first one
    // set.
    for (const bool soundOn : {false, true}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        PrefsHandler::SetBool(PrefsHandler::soundString, soundOn);
        Reload({});
        // Sound off pauses the listener as a whole; the music source still counts as playing,
        // which is why the checks below hold in both passes.
        EXPECT_EQ(platform::Engine::Current().audio().paused(), !soundOn);
        EXPECT_FALSE(menuMusic.isPlaying());
        EXPECT_TRUE(gameMusic.isPlaying());
        EXPECT_EQ(gameMusic.lastPlayedName(), "gameplay");
        EXPECT_FLOAT_EQ(gameMusic.volume, 0.8f);
    }
}

// A stored pair that names no level in the scene built by the test.
struct BadStoredLevel {
    int mode, level;
};

class StoredLevelFallbackTest : public testing_support::LevelSceneFixture,
                                public ::testing::WithParamInterface<BadStoredLevel> {};

TEST_P(StoredLevelFallbackTest, StoredValueNamingNoLevelStartsTheFirstLevel) {
    const auto [mode, level] = GetParam();
    PrefsHandler::CurrentMode(mode);
    PrefsHandler::CurrentLevel(level);
    // Two levels per mode leave only the indexes 0 and 1 valid.
    Build({.levelsPerMode = 2});
    Frame();

    // The message gives the values as they were stored, before the fallback overwrites them.
    EXPECT_TRUE(LogHas("No level at mode " + std::to_string(mode) + " level " + std::to_string(level) +
                       "; starting mode 0 level 0"));
    EXPECT_EQ(scene.manager->_CurrentLevel, &scene.Level(0, 0));
    EXPECT_TRUE(Active(&scene.Level(0, 0).Owner()));
    // Stored, so the objective, analytics and progress speak of the level being played.
    EXPECT_EQ(PrefsHandler::CurrentMode(), 0);
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 0);
    // The start event too: it is the one progression event so far, and it names the level played.
    ASSERT_EQ(platform::Engine::Current().analytics().Records().size(), 1u);
    EXPECT_NE(FindRecord("progression", "Mode Freshman Level 1", 1), nullptr)
        << platform::Engine::Current().analytics().Records()[0].name;
    RunToGameStart();
    EXPECT_EQ(scene.ObjectiveText(), testing_support::StatementOf(0, 0));
}

// The pair {0, 2} is just past the last level, {3, 7} far past it, and {4, 0} has a good level
// index, so its mode is at fault. The last two make the mode and then the level negative, which a
// check against the upper bound alone would let through.
INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelFallbackTest,
                         ::testing::Values(BadStoredLevel{0, 2}, BadStoredLevel{3, 7}, BadStoredLevel{4, 0},
                                           BadStoredLevel{-1, 0}, BadStoredLevel{2, -1}));

}  // namespace
