/*
 * Checks what the completion and fail screens pay, show and play in a level that has started. The
 * fixture's constructor sets up sound, builds the level, adds the two scripts to the HUD's screens
 * and runs to the game's start. A test then sets the balances and switches a screen on through
 * Show, whose frame lets the script do its work. Reward videos go through the HUD's button
 * handler. Balances are read back through PrefsHandler and compared with the texts on screen, so a
 * payment and its display are checked separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FullDisk.h"
#include "LevelSceneBuilder.h"
#include "ads/RewardedVideoSimulator.h"
#include "anim/Animator.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "device/TempFolder.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "screens/GameCompleteScript.h"
#include "screens/GameOverScript.h"
#include "screens/GamePlayUIManager.h"
#include "services/RewardedAdsController.h"
#include "services/SoundController.h"
#include "store/SettingsStore.h"
#include "ui/Text.h"

namespace {
using game::GameCompleteScript;
using game::GameOverScript;
using game::PrefsHandler;
using platform::SceneObject;

// The clip's name is what the tests later compare with lastPlayedName, so each sound needs its
// own.
platform::AssetRef<platform::AudioClip> Clip(const std::string& name) {
    return {std::make_shared<platform::AudioClip>(platform::AudioClip{name, 2}), "sounds/" + name + ".json"};
}

class EndScreensTest : public testing_support::LevelSceneFixture {
  protected:
    // `beforeTheLevel` runs on the engine before the level is built (a store of its own, say).
    explicit EndScreensTest(const std::function<void(platform::Engine&)>& beforeTheLevel = {}) {
        // Has to come before the first PrefsHandler write, so that a store put in here receives
        // the sound setting and everything the level saves.
        if (beforeTheLevel) beforeTheLevel(engine());
        // Set before the controller is made, so it finds sound switched on whenever it reads the
        // setting.
        PrefsHandler::SetBool(PrefsHandler::soundString, true);
        SceneObject& soundObject = engine().CreateObject("SoundController");
        effects = &soundObject.AddComponent<platform::AudioSource>();
        auto& sound = soundObject.AddComponent<game::SoundController>();
        sound._soundAudioSource = effects;
        sound.gameCompleteSound = Clip("complete");
        sound.gameOverSound = Clip("gameover");

        // Creates the HUD and its screens, which the lines below add their scripts to.
        Build();
        engine().CreateObject("RewardedAds").AddComponent<game::RewardedAdsController>();
        SceneObject& complete = *scene.hud->_GameCompleteScreen;
        completion = &complete.AddComponent<GameCompleteScript>();
        completion->_CoinsRewardText = &complete.CreateChild("CoinsReward").AddComponent<platform::Text>();
        completion->_TrophiesRewardText =
            &complete.CreateChild("TrophiesReward").AddComponent<platform::Text>();
        fail = &scene.hud->_GameOverScreen->AddComponent<GameOverScript>();
        RunToGameStart();
    }
    ~EndScreensTest() override = default;

    // The frame after the switch gives the screen's script its turn, so its effects can be checked
    // as soon as this returns.
    void Show(SceneObject* screen, bool shown) {
        screen->SetActive(shown);
        Frame();
    }
    std::string ShownCoins() const { return completion->_CoinsRewardText->text; }
    std::string ShownTrophies() const { return completion->_TrophiesRewardText->text; }

    platform::AudioSource* effects = nullptr;
    GameCompleteScript* completion = nullptr;
    GameOverScript* fail = nullptr;
};

TEST_F(EndScreensTest, CompletionScreenPaysItsRewardOnce) {
    PrefsHandler::Coins(1000);
    PrefsHandler::Trophies(0);
    Show(scene.hud->_GameCompleteScreen, true);
    EXPECT_EQ(PrefsHandler::Coins(), 2000);
    EXPECT_EQ(PrefsHandler::Trophies(), 10);
    EXPECT_EQ(ShownCoins(), "1000");
    EXPECT_EQ(ShownTrophies(), "10");
    EXPECT_EQ(scene.CoinsText(), "2000");
    EXPECT_EQ(scene.TrophiesText(), "10");
    EXPECT_EQ(effects->lastPlayedName(), "complete");

    // Showing the screen again in the same run pays nothing more.
    Show(scene.hud->_GameCompleteScreen, false);
    // The script stays on the same object and is only switched on again, so it has to remember
    // that this run's reward was paid.
    Show(scene.hud->_GameCompleteScreen, true);
    EXPECT_EQ(PrefsHandler::Coins(), 2000);
    EXPECT_EQ(PrefsHandler::Trophies(), 10);
}

// A run whose disk filled in an earlier level and was freed again: this level saves its reward,
// so its completion screen shows it; a write of this level that fails is shown again.
// Made before the fixture's level, which the constructor builds, and gone after it.
struct FailedWriteParts {
    platform::TempFolder data;
    testing_support::FullDisk disk;
};

// Bases are constructed in the order listed, so the folder and the disk exist when the lambda runs
// inside EndScreensTest's constructor. With the two swapped, the lambda would use them before they
// are made.
class EndScreensAfterAFailedWriteTest : protected FailedWriteParts, public EndScreensTest {
  protected:
    EndScreensAfterAFailedWriteTest()
        : EndScreensTest([this](platform::Engine& e) {
              e.SetSettings(platform::SettingsStore::OpenFile(data.path() / "settings.db"));
              disk.Fill();
              EXPECT_FALSE(e.Settings().SetInt("mode0_UnlockLevel", 2));
              disk.Free();
              // The count stays at 1 after the disk is freed, so a completion screen that took any
              // count above zero for its own failure would wrongly mark this level's reward as
              // unsaved.
              EXPECT_EQ(e.Settings().FailedWrites(), 1u);
          }) {}
};

TEST_F(EndScreensAfterAFailedWriteTest, OnlyThisLevelsFailedWritesMarkItsRewardUnsaved) {
    PrefsHandler::Coins(1000);
    Show(scene.hud->_GameCompleteScreen, true);
    EXPECT_EQ(ShownCoins(), "1000");
    EXPECT_EQ(PrefsHandler::Coins(), 2000);

    disk.Fill();
    // The screen showed 1000, so this would pay another 1000. With the write failing, the balance
    // stays at 2000 and both texts turn into the notice.
    scene.hud->WatchVideoBtnClicked(3);  // the doubled winnings cannot be saved
    disk.Free();
    EXPECT_EQ(ShownCoins(), "未能保存");
    EXPECT_EQ(ShownTrophies(), "未能保存");
    EXPECT_EQ(PrefsHandler::Coins(), 2000);
}

TEST_F(EndScreensTest, CompletionScreenStopsItsEntryAnimationWhenAsked) {
    auto& entry = scene.hud->_GameCompleteScreen->AddComponent<platform::Animator>();
    // Called while `animator` is still unset, so it must do nothing rather than follow a null
    // pointer.
    completion->DisablePreviousAnimator();  // before the first frame it has no animator yet
    EXPECT_TRUE(entry.enabled());
    Show(scene.hud->_GameCompleteScreen, true);
    EXPECT_EQ(completion->animator, &entry);
    completion->DisablePreviousAnimator();
    EXPECT_FALSE(entry.enabled());
}

// Each video pays the amount shown and then doubles it, so the shown amount always equals what
// this level has paid so far. From 1000 coins, the screen and two videos pay 1000, 1000 and 2000,
// which makes 5000 with 4000 shown.
TEST_F(EndScreensTest, EachDoubleCoinsVideoPaysTheShownWinningsAgainAndDoublesThem) {
    PrefsHandler::Coins(1000);
    PrefsHandler::Trophies(0);
    Show(scene.hud->_GameCompleteScreen, true);  // +1000, +10

    scene.hud->WatchVideoBtnClicked(3);  // +1000, +10, shows 2000 and 20
    EXPECT_EQ(PrefsHandler::Coins(), 3000);
    EXPECT_EQ(ShownCoins(), "2000");
    EXPECT_EQ(ShownTrophies(), "20");

    scene.hud->WatchVideoBtnClicked(3);  // +2000, +20, shows 4000 and 40
    EXPECT_EQ(PrefsHandler::Coins(), 5000);
    EXPECT_EQ(PrefsHandler::Trophies(), 40);
    EXPECT_EQ(ShownCoins(), "4000");
    EXPECT_EQ(ShownTrophies(), "40");
    EXPECT_EQ(scene.CoinsText(), "5000");
    EXPECT_EQ(scene.TrophiesText(), "40");
}

TEST_F(EndScreensTest, FailScreenPlaysTheGameOverSound) {
    Show(scene.hud->_GameOverScreen, true);
    EXPECT_EQ(effects->lastPlayedName(), "gameover");
}

TEST_F(EndScreensTest, RewardsReachOnlyTheScreensShownAtThatMoment) {
    struct Case {
        const char* name;
        SceneObject* screen;
        int kind;
        std::function<int()> progress;  // what the reward moves
    };
    // Each case pairs a screen and its reward with the stored value that reward moves, so one loop
    // can check both.
    const Case cases[] = {
        {"double coins", scene.hud->_GameCompleteScreen, 3, [] { return PrefsHandler::Coins(); }},
        {"skip level", scene.hud->_GameOverScreen, 9, [] { return PrefsHandler::Mode0_UnlockLevel(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.screen, true);
        Show(c.screen, false);
        // Read after the first showing, because the completion screen's own payment would
        // otherwise look like the video's reward.
        const int before = c.progress();

        scene.hud->WatchVideoBtnClicked(c.kind);
        EXPECT_EQ(c.progress(), before);
        // A skip that reached the hidden fail screen could also show up as a level being loaded.
        EXPECT_FALSE(Active(scene.hud->_LoadingScreen));

        Show(c.screen, true);
        // Showing the completion screen again pays nothing by itself, so the rise checked next
        // comes from the video.
        scene.hud->WatchVideoBtnClicked(c.kind);
        EXPECT_GT(c.progress(), before);
        // Hidden again, so the next case starts without this screen on.
        Show(c.screen, false);
    }
}

}  // namespace
