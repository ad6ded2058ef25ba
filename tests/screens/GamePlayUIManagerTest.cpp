/*
 * Drives the HUD of a built level by calling its button handlers and display methods directly,
 * then reads the result from the scene objects, the clock, the level timer, the log and the
 * analytics. A test builds the scene first, and where the level has to be set up or running it
 * lets frames pass before touching the HUD. Time moves only by the frames a test asks for, so
 * waits and fades can be checked to the frame. Toasts, the sound setting, audio and analytics are
 * reached outside the scene, so they are reset where a check counts on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "ads/RewardedVideoSimulator.h"
#include "analytics/Analytics.h"
#include "audio/AudioListener.h"
#include "device/Toasts.h"
#include "mission/GamePlayManager.h"
#include "mission/MissionObjectives.h"
#include "mission/TimeController.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {
using game::GamePlayUIManager;
using game::PrefsHandler;
using platform::SceneObject;
using testing_support::LevelSceneFixture;
using testing_support::StatementOf;

class GamePlayUIManagerTest : public LevelSceneFixture {
  protected:
    // Leftover toasts would break the test that expects exactly one, and the pause test expects
    // the listener to play again on resume, which happens only while the sound setting is on.
    GamePlayUIManagerTest() {
        platform::Engine::Current().toasts().Clear();
        PrefsHandler::SetBool(PrefsHandler::soundString, true);
    }
    ~GamePlayUIManagerTest() override = default;

    GamePlayUIManager& hud() { return *scene.hud; }
    float FadeAlpha() { return hud()._FadePanel->color.a; }
    static std::string FirstChildText(SceneObject* object) {
        return GamePlayUIManager::FirstChildText(object)->text;
    }
};

// ---- objective ----------------------------------------------------------------------------------

struct TypingCase {
    const char* name;
    std::string statement;
    std::vector<std::string> steps;  // what the objective shows after each typed character
};

// Cuts by bytes, so it suits only text of one byte per character: "Freshman 1" gives "F", "Fr" and
// so on, ten steps. The Chinese case lists its steps by hand because each of its characters takes
// several bytes.
std::vector<std::string> AsciiPrefixes(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t n = 1; n <= s.size(); ++n) out.push_back(s.substr(0, n));
    return out;
}

TEST_F(GamePlayUIManagerTest, ObjectiveTypesOneCharacterEvery30msThenHolds3sAndStartsTheLevel) {
    const TypingCase cases[] = {
        {"ten characters", "Freshman 1", AsciiPrefixes("Freshman 1")},
        // Whole characters, never a part of one: the statements are often Chinese.
        {"Chinese", "去教室", {"去", "去教", "去教室"}},
        {"empty", "", {}},
    };
    // Ten-millisecond frames divide the 30 ms typing step evenly, three frames to a character, so
    // the measured times carry no rounding up to a coarser frame.
    frameTime = 0.01;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto texts = std::make_shared<game::MissionObjectives>();
        texts->mode0_LevelStatements = {c.statement};
        Build();
        // The statement has to be in place before the first frame, since that frame sets the level
        // up and begins typing.
        scene.manager->_LevelsData = {texts, "assets/mission_objectives.json"};
        SceneObject* screen = hud()._ObjectiveScreen;
        // The log goes on counting from case to case, so the level's start is checked as one more
        // than this count.
        const std::size_t startsBefore = platform::Log::Count("GameStart");

        Frame();  // the level sets itself up and the typing begins
        ASSERT_TRUE(Active(screen));
        const double opened = clock().time;
        double lastTyped = opened;
        std::vector<std::string> seen;
        // The first character may already be there in the frame that opens the screen, before the
        // loop has looked.
        if (!scene.ObjectiveText().empty()) seen.push_back(scene.ObjectiveText());
        // The ten-second limit turns a screen that never closes into a failed check instead of an
        // endless loop.
        while (Active(screen) && clock().time < opened + 10) {
            EXPECT_EQ(platform::Log::Count("GameStart"), startsBefore);
            Frame();
            // Records a text only when it differs from the last one, so the frames between two
            // characters add no steps.
            if (!scene.ObjectiveText().empty() && (seen.empty() || seen.back() != scene.ObjectiveText())) {
                seen.push_back(scene.ObjectiveText());
                lastTyped = clock().time;
            }
        }
        const double closed = clock().time;

        EXPECT_EQ(seen, c.steps);
        // The first character comes with the opening, so n characters take n - 1 intervals: 0.27 s
        // for ten, 0.06 s for three.
        const double typing = c.steps.empty() ? 0 : 0.03 * static_cast<double>(c.steps.size() - 1);
        EXPECT_NEAR(lastTyped - opened, typing, 1e-6);
        // The last character is followed by its own 30 ms wait and then the 3 s hold. An empty
        // statement has no character to wait for, which leaves the bare 3 s.
        EXPECT_NEAR(closed - lastTyped, c.steps.empty() ? 3.0 : 3.03, 1e-6);
        EXPECT_EQ(platform::Log::Count("GameStart"), startsBefore + 1);

        // The old level is removed so that the next case builds its own in an empty world.
        for (const auto& root : engine().Roots()) engine().Destroy(*root);
        Frame();
    }
}

TEST_F(GamePlayUIManagerTest, HintVideoShowsTheStatementAndOkClosesIt) {
    // Mode and level are chosen before the build, and the hint has to show the statement of this
    // very pair.
    PrefsHandler::CurrentMode(2);
    PrefsHandler::CurrentLevel(3);
    Build();
    engine().CreateObject("RewardedAds").AddComponent<game::RewardedAdsController>();
    RunToGameStart();

    hud().WatchVideoBtnClicked(8);
    EXPECT_EQ(game::Data_Varnok::Of(engine()).AdType, 8);
    EXPECT_TRUE(Active(hud()._HintsScreen));
    EXPECT_EQ(hud()._HintsText->text, StatementOf(2, 3));

    // Hidden by hand, so their return below can only come from the OK button.
    hud()._HumanControlsScreen->SetActive(false);
    hud().OkBtnClicked(hud()._HintsScreen);
    EXPECT_FALSE(Active(hud()._HintsScreen));
    EXPECT_TRUE(Active(hud()._HumanControlsScreen));
}

TEST_F(GamePlayUIManagerTest, VideoRequestWithoutAControllerTellsThePlayer) {
    Build();
    hud().WatchVideoBtnClicked(8);
    EXPECT_FALSE(Active(hud()._HintsScreen));
    ASSERT_EQ(platform::Engine::Current().toasts().Shown().size(), 1u);
    EXPECT_EQ(platform::Engine::Current().toasts().Shown()[0], "Video ad not available at this time");
}

// ---- fade, notification, counters, bars -------------------------------------------------------

TEST_F(GamePlayUIManagerTest, FadeStepsByEachFramesTimeAndKeepsItsLastValue) {
    struct FadeCase {
        bool fadeAway;
        float first;
        std::vector<double> frames;
        std::vector<float> alphas;
    };
    // Fading away goes 1 - 0.1 - 0.3 - 0.5 = 0.1; the next 0.2 would pass zero, so the fade ends
    // and 0.1 stays. Fading to black goes 0.4 + 0.5 = 0.9, and there the 0.2 would pass one.
    const FadeCase cases[] = {
        {true, 1.0f, {0.1, 0.3, 0.5, 0.2, 0.1}, {0.9f, 0.6f, 0.1f, 0.1f, 0.1f}},
        {false, 0.0f, {0.4, 0.5, 0.2, 0.3}, {0.4f, 0.9f, 0.9f, 0.9f}},
    };
    Build();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeAway ? "fade away" : "fade to black");
        hud().FadeImage(c.fadeAway);
        EXPECT_FLOAT_EQ(FadeAlpha(), c.first);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            Frame(c.frames[i]);
            EXPECT_NEAR(FadeAlpha(), c.alphas[i], 1e-5f) << "after frame " << i;
        }
        const platform::Color colour = hud()._FadePanel->color;
        EXPECT_EQ(colour.r + colour.g + colour.b, 0.0f);
    }
}

TEST_F(GamePlayUIManagerTest, NotificationHidesFourSecondsAfterTheFirstMessage) {
    Build();
    Frame();
    hud().ShowNotificationMsg("你已经完成了你的付款 100 Coins!");
    EXPECT_TRUE(Active(hud()._Notification));
    EXPECT_EQ(FirstChildText(hud()._Notification), "你已经完成了你的付款 100 Coins!");

    RunSeconds(2);
    hud().ShowNotificationMsg("second");
    EXPECT_EQ(FirstChildText(hud()._Notification), "second");
    // This makes 3.98 s since the first message, just short of its four; the 0.04 s after it
    // crosses them.
    RunSeconds(1.98);
    EXPECT_TRUE(Active(hud()._Notification));
    // The first message's hide cuts the second one short.
    RunSeconds(0.04);
    EXPECT_FALSE(Active(hud()._Notification));
}

TEST_F(GamePlayUIManagerTest, BarsAndTaskLineReachTheirOwnElements) {
    Build();
    Frame();
    // The fill needs a parent of its own, because switching the test progress acts on the object
    // above the image.
    SceneObject& bar = hud().Owner().CreateChild("TestProgressBar");
    hud()._TestProgressImage = &bar.CreateChild("Fill").AddComponent<platform::Image>();
    hud()._ParkingImage = &hud().Owner().CreateChild("Parking").AddComponent<platform::Image>();

    hud().SetParkingProgress(0.25f);
    hud().SetTestProgress(1.5f);  // clamped
    EXPECT_FLOAT_EQ(hud().GetParkingProgress(), 0.25f);
    EXPECT_FLOAT_EQ(hud().GetTestProgress(), 1.0f);

    hud().ActiveTestProgress(false);
    EXPECT_FALSE(bar.activeSelf());
    hud().ActiveTestProgress(true);
    EXPECT_TRUE(bar.activeSelf());

    hud().SetCurrentTaskText("去图书馆");
    EXPECT_EQ(scene.TaskText(), "去图书馆");
}

TEST_F(GamePlayUIManagerTest, SkipWithAPlainActiveObjectHidesTheButtonAndReportsTheSkip) {
    Build();
    RunToGameStart();
    // Drops what the level's start recorded, so the single record expected below is the skip's.
    platform::Engine::Current().analytics().Clear();
    // An object without a cut scene component: the skip has no sequence to end here, yet must
    // still hide the button and report.
    scene.manager->_ActiveCutScene = &engine().CreateObject("PlainObject");
    hud()._CutSceneSkipBtn->SetActive(true);

    hud().CutSceneSkipBtnClicked();
    EXPECT_FALSE(Active(hud()._CutSceneSkipBtn));
    ASSERT_EQ(platform::Engine::Current().analytics().Records().size(), 1u);
    EXPECT_EQ(platform::Engine::Current().analytics().Records()[0].kind, "design");
}

// ---- pause ------------------------------------------------------------------------------------

TEST_F(GamePlayUIManagerTest, PauseFreezesSequencesFadesAndTheTimerAndResumeRestoresThem) {
    Build({.timer = true, .hunger = true});
    RunToGameStart();
    game::TimeController& timer = *scene.timer;
    hud().FadeImage(true);
    hud().ShowNotificationMsg("note");
    RunSeconds(0.5);
    const float alpha = FadeAlpha();
    const float timeLeft = timer.time;
    const float hunger = timer.currentHunger;

    hud().PauseBtnClick();
    EXPECT_EQ(clock().timeScale, 0.0f);
    EXPECT_TRUE(Active(hud()._PauseScreen));
    EXPECT_TRUE(scene.manager->gamePauseFlag);
    EXPECT_FALSE(scene.manager->IsGameReadyToPlay());
    EXPECT_TRUE(platform::Engine::Current().audio().paused());
    EXPECT_FALSE(timer.startTimer);
    EXPECT_FALSE(timer.hungerStart);

    // Far longer than the four seconds of the notification, which must still be up: its wait
    // stands still with the time scale at zero, as the fade and both timers do.
    RunSeconds(10);
    EXPECT_FLOAT_EQ(FadeAlpha(), alpha);
    EXPECT_FLOAT_EQ(timer.time, timeLeft);
    EXPECT_FLOAT_EQ(timer.currentHunger, hunger);
    EXPECT_TRUE(Active(hud()._Notification));

    hud().PauseScreenBtnsClicked(0);
    EXPECT_EQ(clock().timeScale, 1.0f);
    EXPECT_FALSE(Active(hud()._PauseScreen));
    EXPECT_TRUE(scene.manager->IsGameReadyToPlay());
    EXPECT_FALSE(platform::Engine::Current().audio().paused());
    EXPECT_TRUE(timer.startTimer);
    EXPECT_TRUE(timer.hungerStart);

    RunSeconds(0.2);
    EXPECT_LT(FadeAlpha(), alpha);
    EXPECT_LT(timer.time, timeLeft);
    EXPECT_LT(timer.currentHunger, hunger);
    // The notification had 3.5 s left when the game paused.
    RunSeconds(3.2);
    EXPECT_TRUE(Active(hud()._Notification));
    // After the resume 0.2 + 3.2 = 3.4 s have run, within the 3.5 s left; this step brings them to
    // 3.6.
    RunSeconds(0.2);
    EXPECT_FALSE(Active(hud()._Notification));
}

TEST_F(GamePlayUIManagerTest, ResumeUnpausesTheListenerOnlyWhileSoundIsOn) {
    Build();
    RunToGameStart();
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        // Set before the pause, so the second round pauses a playing listener and checks that
        // resuming leaves it paused.
        PrefsHandler::SetBool(PrefsHandler::soundString, soundOn);
        hud().PauseBtnClick();
        hud().PauseScreenBtnsClicked(0);
        EXPECT_EQ(platform::Engine::Current().audio().paused(), !soundOn);
    }
}

}  // namespace
