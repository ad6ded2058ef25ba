// The game from its first screen, on the authored splash and menu scenes: the first launch, the
// consent, the menu's balances and locks, its screens, the daily reward and the loading sequence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "device/DateClock.h"
#include "device/DeviceInfo.h"
#include "device/TempFolder.h"
#include "device/Toasts.h"
#include "game/Game.h"
#include "kit/DailyRewards.h"
#include "progress/PrefsHandler.h"
#include "scene/Scenes.h"
#include "screens/AchievementsScript.h"
#include "screens/LevelSelectionScript.h"
#include "screens/MenusManager.h"
#include "services/Data_Varnok.h"
#include "services/SoundController.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace {
using game::PrefsHandler;
using platform::SceneObject;

// Fifty frames a second, so a one-second wait is still open after 0.98 s, 49 frames, and the tests
// look there for anything that comes too early.
constexpr double kFrame = 0.02;

// One launch of the game over a data folder: a fresh engine on the folder's store, at the splash.
class Launch {
  public:
    explicit Launch(const std::filesystem::path& data, int memoryMB = 8000)
        : game_(std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, data, 1})) {
        // Memory and date are set before the splash loads: the splash picks the quality by the
        // memory, and a fixed day keeps the daily reward from depending on the real calendar.
        engine().device().SetSystemMemorySize(memoryMB);
        engine().dateClock().SetToday({2024, 5, 1});
        game_->LoadScene("splash");
    }
    platform::Engine& engine() { return game_->engine(); }
    // Ticks whole frames. The tiny amount taken off the end absorbs the rounding of the added
    // frame times, which could otherwise cost one frame too many.
    void Run(double seconds) {
        const double end = engine().clock().realTime + seconds - 1e-9;
        while (engine().clock().realTime < end) engine().Tick(kFrame);
    }
    // Tests the condition before the first tick, so one that already holds uses no time. On
    // running out of time it returns false and leaves the judgement to the caller.
    template <class Pred>
    bool RunUntil(Pred pred, double maxSeconds = 10) {
        const double end = engine().clock().realTime + maxSeconds;
        while (!pred()) {
            if (engine().clock().realTime >= end) return false;
            engine().Tick(kFrame);
        }
        return true;
    }
    // Finds switched-off objects too, which lets tests read buttons and locks on closed screens;
    // it may return null, and some callers use the result unchecked.
    SceneObject* At(const std::string& path) { return engine().Find(path); }
    // True only when the object and all its parents are on. A lock on a closed screen therefore
    // never shows, and tests that mean the lock's own state read activeSelf instead.
    bool Shows(const std::string& path) {
        const SceneObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // Taps a button without the pointer, so a screen lying on top does not block it. A missing,
    // hidden or disabled button gives false, as does a click the button itself refuses.
    bool Click(const std::string& path) {
        SceneObject* o = At(path);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        return b && o->ActiveInHierarchy() && b->interactable && b->Click();
    }
    // A missing object or text gives a marker of its own, so it cannot be mistaken for an empty
    // line.
    std::string TextOf(const std::string& path) {
        const SceneObject* o = At(path);
        const auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // In these tests 0 is the splash, 1 the menu, 2 a school level and 3 the Fight Club.
    int Scene() { return engine().scenes().ActiveIndex(); }
    // A missing controller or source counts as silence, so a false here does not prove that the
    // music was set up.
    bool MenuMusicPlaying() {
        auto* s = game::SoundController::instance(engine());
        return s && s->_bgAudioSource && s->_bgAudioSource->isPlaying();
    }
    // From the splash to the menu, accepting the policy when asked.
    void ToMenu() {
        // Either outcome ends the wait: a folder where the policy was accepted goes to the menu by
        // itself, any other stops at the panel. A failed assertion here leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(RunUntil([&] { return Scene() == 1 || Shows("Splash/PrivacyPolicyPanel"); }));
        if (Scene() != 1) {
            ASSERT_TRUE(Click("Splash/PrivacyPolicyPanel/AcceptBtn"));
            ASSERT_TRUE(RunUntil([&] { return Scene() == 1; }));
        }
        // One more frame lets the freshly loaded menu set itself up before a test reads it.
        Run(kFrame);
    }

  private:
    // Owns the engine that engine() hands out, so pointers from At die with the launch.
    std::unique_ptr<game::Game> game_;
};

class MenuFlowTest : public ::testing::Test {
  protected:
    // A folder for each test makes its first launch a fresh install. A second Launch over the same
    // folder is the same player coming back.
    platform::TempFolder data{"campus_menu"};
};

TEST_F(MenuFlowTest, FirstLaunchSetsUpOnceSilentlyAndDeclineAsksAgainNextTime) {
    {
        // The block ends the first launch before the second one opens the same store.
        Launch first(data.path());
        // A single frame is enough for the first-launch set-up, whose stored values are read next.
        first.Run(kFrame);
        // The music request came before the set-up switched music on: the splash is silent.
        EXPECT_FALSE(first.MenuMusicPlaying());
        EXPECT_EQ(PrefsHandler::GetBool("FirstPlay"), true);
        for (const char* key : {"Sound", "Music", "mode0", "playerFeetNo0", "playerHairsNo0", "playerPentNo0",
                                "playerShirtNo0"})
            EXPECT_EQ(first.engine().Settings().GetInt(key, -1), 1) << key;
        // Only the first school year is open after the set-up.
        EXPECT_FALSE(PrefsHandler::IsModeUnlocked(1));
        // One second of splash, then the consent panel, which waits for the player.
        first.Run(0.9);
        // At 0.92 s the splash second is not over; the next 0.2 s bring it to 1.12 s, past the
        // moment the panel opens.
        EXPECT_FALSE(first.Shows("Splash/PrivacyPolicyPanel"));
        first.Run(0.2);
        EXPECT_TRUE(first.Shows("Splash/PrivacyPolicyPanel"));
        // Five seconds without an answer must not move the game on from the splash.
        first.Run(5);
        EXPECT_EQ(first.Scene(), 0);
        ASSERT_TRUE(first.Click("Splash/PrivacyPolicyPanel/DeclineBtn"));
        EXPECT_FALSE(first.Shows("Splash/PrivacyPolicyPanel"));
        // Declining still leads to the menu but is not stored as consent, which is why the next
        // launch asks again.
        EXPECT_EQ(first.engine().Settings().GetInt("PrivacyPolicy", 0), 0);
        ASSERT_TRUE(first.RunUntil([&] { return first.Scene() == 1; }, 1.1));
        first.Run(kFrame);
        EXPECT_TRUE(first.MenuMusicPlaying()) << "the menu starts the music";
        // The player turns the music off; a later launch must not switch it on again.
        first.engine().Settings().SetInt("Music", 0);
    }
    Launch second(data.path());
    // Long enough for the set-up to have run again and for the splash second to pass, so both the
    // music setting and the panel can be judged.
    second.Run(1.1);
    EXPECT_EQ(second.engine().Settings().GetInt("Music", -1), 0) << "the set-up ran again";
    EXPECT_FALSE(platform::Log::Contains("FirstPlay"));
    EXPECT_TRUE(second.Shows("Splash/PrivacyPolicyPanel")) << "declined: asked again";
}

TEST_F(MenuFlowTest, AcceptIsRememberedAndLaterLaunchesGoStraightToTheMenu) {
    {
        Launch first(data.path());
        first.ToMenu();
        EXPECT_EQ(first.engine().Settings().GetInt("PrivacyPolicy", 0), 1);
    }
    Launch second(data.path());
    // With consent stored the panel is skipped, but the splash keeps its second: still there after
    // 49 frames, gone within the next 0.1 s.
    second.Run(0.98);
    EXPECT_EQ(second.Scene(), 0);
    ASSERT_TRUE(second.RunUntil([&] { return second.Scene() == 1; }, 0.1));
    EXPECT_FALSE(platform::Log::Contains("FirstPlay"));
}

TEST_F(MenuFlowTest, FreshInstallMenuShowsBalancesAndLocks) {
    Launch game(data.path());
    game.ToMenu();
    EXPECT_EQ(game.TextOf("MainMenu/Balances/Coins"), "1000");
    EXPECT_EQ(game.TextOf("MainMenu/Balances/Trophies"), "0");
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(game.Shows("MainMenu/Modes/Mode" + std::to_string(m) + "/Lock"), m != 0) << m;
    ASSERT_TRUE(game.Click("MainMenu/PlayBtn"));
    EXPECT_FALSE(game.Shows("MainMenu"));
    EXPECT_FALSE(game.Shows("MainMenuLiveScene"));
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(game.Shows("ModeSelection/Mode" + std::to_string(m) + "/Lock"), m != 0) << m;
    // A locked mode does not open.
    ASSERT_TRUE(game.Click("ModeSelection/Mode1"));
    // The locked button did take the tap, as asserted above, so the lock works by opening nothing
    // and not by disabling the button.
    EXPECT_FALSE(game.Shows("LevelSelection"));
    ASSERT_TRUE(game.Click("ModeSelection/Mode0"));
    ASSERT_TRUE(game.Shows("LevelSelection/Freshman"));
    EXPECT_FALSE(game.Shows("ModeSelection"));
    EXPECT_TRUE(game.Shows("LevelSelection/FightClub/Lock"));
    const char* modes[] = {"Freshman", "Sophomore", "JuniorYear", "SeniorYear"};
    for (const char* mode : modes) {
        // Object names count levels from 1. The first level of a mode is open even where the mode
        // itself is locked, and the other modes' panels need not be showing, so the lock's own
        // switch is read.
        for (int i = 1; i <= 5; ++i) {
            const std::string path = std::string("LevelSelection/") + mode + "/Level" + std::to_string(i);
            const auto* button = game.At(path)->GetComponent<platform::Button>();
            EXPECT_EQ(button->interactable, i == 1) << path;
            EXPECT_EQ(game.At(path + "/Lock")->activeSelf(), i != 1) << path;
        }
    }
    EXPECT_EQ(game.engine().analytics().Records().front().name, "GameStart");
}

TEST_F(MenuFlowTest, SettingsOpenOverTheMainMenuAndCloseBackToIt) {
    Launch game(data.path());
    game.ToMenu();
    ASSERT_TRUE(game.Click("MainMenu/SettingsBtn"));
    EXPECT_TRUE(game.Shows("Settings"));
    // Settings is the one screen here that leaves the main menu and its live scene on behind it.
    EXPECT_TRUE(game.Shows("MainMenu"));
    EXPECT_TRUE(game.Shows("MainMenuLiveScene"));
    ASSERT_TRUE(game.Click("Settings/BackBtn"));
    EXPECT_FALSE(game.Shows("Settings"));
    EXPECT_TRUE(game.Shows("MainMenu"));
    // Other main-menu buttons replace the main menu, and back returns to it.
    const struct {
        const char* button;
        const char* screen;
        const char* back;
    } screens[] = {{"MainMenu/StoreBtn", "Store", "Store/BackBtn"},
                   {"MainMenu/AchievementsBtn", "Achievements", "Achievements/BackBtn"},
                   {"MainMenu/ExitBtn", "Exit", "Exit/NoBtn"},
                   {"MainMenu/CharacterBtn", "CharacterSelection", "CharacterSelection/BackBtn"}};
    // Each round must end on the main menu, since the next button can be clicked only while that
    // menu shows.
    for (const auto& s : screens) {
        ASSERT_TRUE(game.Click(s.button)) << s.button;
        EXPECT_TRUE(game.Shows(s.screen)) << s.screen;
        EXPECT_FALSE(game.Shows("MainMenu")) << s.screen;
        ASSERT_TRUE(game.Click(s.back)) << s.back;
        EXPECT_FALSE(game.Shows(s.screen)) << s.screen;
        EXPECT_TRUE(game.Shows("MainMenu") && game.Shows("MainMenuLiveScene")) << s.screen;
    }
    // The loop left the exit screen with its No button, so it is opened again for the Yes.
    ASSERT_TRUE(game.Click("MainMenu/ExitBtn"));
    ASSERT_TRUE(game.Click("Exit/YesBtn"));
    EXPECT_TRUE(game.engine().QuitRequested());
}

TEST_F(MenuFlowTest, LevelButtonShowsTheLoadingScreenForOneSecondThenLoadsTheLevel) {
    Launch game(data.path());
    game.ToMenu();
    ASSERT_TRUE(game.Click("MainMenu/PlayBtn"));
    ASSERT_TRUE(game.Click("ModeSelection/Mode0"));
    ASSERT_TRUE(game.Click("LevelSelection/Freshman/Level1"));
    EXPECT_TRUE(game.Shows("Loading"));
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the tip itself free.
    EXPECT_EQ(game.TextOf("Loading/Tip").rfind("TIP: ", 0), 0u);
    // Levels are stored from 0, so the button named Level1 stores 0, and it does so at the tap,
    // before the level loads.
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 0);
    // The wait counts from the tap: after 49 frames the menu is still the active scene, and the
    // level has to follow within 0.1 s.
    game.Run(0.98);
    EXPECT_EQ(game.Scene(), 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == 2; }, 0.1));
}

TEST_F(MenuFlowTest, FightClubButtonsStoreTheVariantAndLoadTheFightClub) {
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        // Every variant gets its own folder, so it does not start with the unlock of the round
        // before.
        platform::TempFolder folder("campus_menu");
        Launch game(folder.path());
        game.ToMenu();
        // The Fight Club is mode 4 in the progress, but its buttons leave the current mode alone:
        // the 0 set next is still there after the click, while the level holds the variant.
        PrefsHandler::UnlockMode(4);
        PrefsHandler::CurrentMode(0);
        auto* level = game.At("LevelSelection")->GetComponent<game::LevelSelectionScript>();
        ASSERT_NE(level, nullptr);
        game.At("LevelSelection")->SetActive(true);
        // Called on the script itself, because the mode was opened behind the menu's back and no
        // lock on the screen has been refreshed.
        level->KarateModeBtnClicked(variant);
        EXPECT_EQ(PrefsHandler::CurrentLevel(), variant);
        EXPECT_EQ(PrefsHandler::CurrentMode(), 0);
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == 3; }, 1.1));
    }
    // While the Fight Club is locked its buttons say why and how it opens, and load nothing; the
    // lock's caption says it before any tap.
    Launch game(data.path());
    game.ToMenu();
    // A level that no variant stores, as they use 0 to 2, so finding 3 afterwards shows that the
    // locked button wrote nothing.
    PrefsHandler::CurrentLevel(3);
    game.At("LevelSelection")->SetActive(true);
    EXPECT_TRUE(game.Shows("LevelSelection/FightClub/Lock/Why"));
    EXPECT_NE(game.TextOf("LevelSelection/FightClub/Lock/Why").find("高二第 4 关"), std::string::npos);
    // The whole list of toasts is compared below, so earlier ones must go.
    game.engine().toasts().Clear();
    EXPECT_TRUE(game.Click("LevelSelection/FightClub/RoundsBtn"));
    EXPECT_EQ(game.engine().toasts().Shown(),
              std::vector<std::string>{"搏击俱乐部未开放：完成高二第 4 关后开放"});
    // Longer than the one-second loading wait, so a load started by the tap would have happened by
    // now.
    game.Run(1.2);
    EXPECT_EQ(game.Scene(), 1);
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 3);
    // Open, the lock and its caption are gone.
    PrefsHandler::UnlockMode(4);
    // The unlock went straight into the progress while the screen was up, so the screen is
    // switched off and on and the menu is asked to update its locks. It has to be on again for the
    // check to mean anything, since nothing shows on a closed screen.
    game.At("LevelSelection")->SetActive(false);
    game.At("LevelSelection")->SetActive(true);
    if (auto* menu = game::MenusManager::instance(platform::Engine::Current())) menu->ModeUnlocking();
    EXPECT_FALSE(game.Shows("LevelSelection/FightClub/Lock/Why"));
}

TEST_F(MenuFlowTest, DailyRewardPaysByDayAndTheVideoDoublesTheLastClaim) {
    Launch game(data.path());
    game.ToMenu();
    auto* menu = game::MenusManager::instance(game.engine());
    ASSERT_NE(menu, nullptr);
    // A doubling video before any claim pays nothing.
    game::Data_Varnok::Of(game.engine()).OnRewardCoins_2x.Raise();
    EXPECT_EQ(PrefsHandler::Coins(), 1000);
    // The last column is the value kept for doubling after the claim. Days 1 to 6 pay a thousand
    // coins times the day, and day 7 pays 100 trophies. Days 0 and 8 lie outside the calendar:
    // they pay nothing and leave the 100 of day 7 in place.
    const struct {
        int day, coins, trophies, value;
    } days[] = {{1, 1000, 0, 1000}, {2, 2000, 0, 2000}, {3, 3000, 0, 3000},
                {4, 4000, 0, 4000}, {5, 5000, 0, 5000}, {6, 6000, 0, 6000},
                {7, 0, 100, 100},   {0, 0, 0, 100},     {8, 0, 0, 100}};
    for (const auto& d : days) {
        // Balances carry over from day to day, so each claim is judged by the difference it makes.
        const int coins = PrefsHandler::Coins(), trophies = PrefsHandler::Trophies();
        menu->Claim(d.day);
        EXPECT_TRUE(platform::Log::Contains("Day=" + std::to_string(d.day)));
        EXPECT_EQ(PrefsHandler::Coins() - coins, d.coins) << d.day;
        EXPECT_EQ(PrefsHandler::Trophies() - trophies, d.trophies) << d.day;
        EXPECT_EQ(menu->dailyRewardValue, d.value) << d.day;
        // Read without a frame in between: the claim itself has to refresh the menu's balance.
        EXPECT_EQ(game.TextOf("MainMenu/Balances/Coins"), std::to_string(PrefsHandler::Coins()));
    }
    // After day 7 the doubling pays its 100 in coins.
    const int before = PrefsHandler::Coins();
    // The doubling pays the kept value and always in coins, so the trophies of day 7 come back as
    // 100 coins.
    game::Data_Varnok::Of(game.engine()).OnRewardCoins_2x.Raise();
    EXPECT_EQ(PrefsHandler::Coins() - before, 100);
}

TEST_F(MenuFlowTest, TheCalendarOffersOneClaimADayThroughTheMenuPanel) {
    Launch game(data.path());
    game.ToMenu();
    ASSERT_TRUE(game.Shows("DailyRewards/Panel"));
    ASSERT_TRUE(game.Click("DailyRewards/Panel/ClaimBtn"));
    // The 1000 coins of a fresh install and the 1000 of day 1.
    EXPECT_EQ(PrefsHandler::Coins(), 2000);
    EXPECT_FALSE(game.Shows("DailyRewards/Panel"));
    // The panel has closed and its button can no longer be clicked, so the second claim goes to
    // the component directly.
    game.At("DailyRewards")->GetComponent<platform::DailyRewards>()->Claim();
    EXPECT_EQ(PrefsHandler::Coins(), 2000) << "a second claim the same day";
    // The menu loaded again the next day offers day 2.
    game.engine().dateClock().SetToday({2024, 5, 2});
    game.engine().scenes().Load("menu");
    game.Run(kFrame * 2);
    ASSERT_TRUE(game.Click("DailyRewards/Panel/ClaimBtn"));
    EXPECT_EQ(PrefsHandler::Coins(), 4000);
}

TEST_F(MenuFlowTest, AModeBoughtWithAVideoLosesItsLock) {
    Launch game(data.path());
    game.ToMenu();
    ASSERT_TRUE(game.Click("MainMenu/PlayBtn"));
    // The lock is itself a button, and tapping it asks for the video that opens the mode.
    ASSERT_TRUE(game.Click("ModeSelection/Mode2/Lock"));
    // The unlock comes with the video's reward and not with the tap, so the test waits for it.
    ASSERT_TRUE(game.RunUntil([&] { return PrefsHandler::IsModeUnlocked(2); }, 5));
    game.Run(kFrame);
    EXPECT_FALSE(game.Shows("ModeSelection/Mode2/Lock"));
    EXPECT_TRUE(game.Shows("ModeSelection/Mode1/Lock"));
    // The main menu is closed at this point, so Shows would be false whatever the lock did; its
    // own switch tells.
    EXPECT_FALSE(game.At("MainMenu/Modes/Mode2/Lock")->activeSelf());
}

TEST_F(MenuFlowTest, OutsideLinksOpenOnlyWebAddresses) {
    Launch game(data.path());
    game.ToMenu();
    ASSERT_TRUE(game.Click("MainMenu/PrivacyBtn"));
    EXPECT_TRUE(platform::Log::Contains("OpenURL: https://campus-years.example.org/privacy"));
    // Link 0 opens this field, so replacing it sends an address that is not a web one down the
    // same path as the button. It must be refused with a line in the log.
    game::MenusManager::instance(game.engine())->moreGamesLink = "file:///etc/passwd";
    game::MenusManager::instance(game.engine())->OpenLinks(0);
    EXPECT_FALSE(platform::Log::Contains("OpenURL: file:///etc/passwd"));
    EXPECT_TRUE(
        platform::Log::Contains("OpenURL refused, not an http or https address: \"file:///etc/passwd\""));
}

TEST_F(MenuFlowTest, SplashMemoryChoosesTheQuality) {
    // The cases sit on the borders: up to 4000 is Low, 4001 to 4999 is Medium, and 5000 is High. A
    // reported memory of 0 counts as Low.
    const struct {
        int memory;
        game::GameQuality quality;
    } cases[] = {{4000, game::GameQuality::Low},
                 {4001, game::GameQuality::Medium},
                 {4999, game::GameQuality::Medium},
                 {5000, game::GameQuality::High},
                 {0, game::GameQuality::Low}};
    for (const auto& c : cases) {
        Launch game(data.path(), c.memory);
        // Another choice beforehand, so the case shows the splash made its own.
        PrefsHandler::QualityState(game.engine()) =
            game::GameQuality::Medium == c.quality ? game::GameQuality::High : game::GameQuality::Medium;
        // The splash makes its choice in its first frame, after the other quality was planted
        // above, so one frame is enough to see it replaced.
        game.Run(kFrame);
        EXPECT_EQ(PrefsHandler::QualityState(game.engine()), c.quality) << c.memory;
    }
}

TEST_F(MenuFlowTest, BuyingAnOutfitInTheMenuGrantsTheOutfitAchievement) {
    Launch game(data.path());
    game.ToMenu();
    // A known balance for the sums below: 1000 - 150 = 850 after the shirt, then 1850 with the
    // achievement's 1000.
    PrefsHandler::Coins(1000);
    ASSERT_TRUE(game.Click("MainMenu/CharacterBtn"));
    ASSERT_TRUE(game.Click("CharacterSelection/Category1"));  // shirts
    // Moves on from the shirt owned since the first launch to one that has to be bought.
    ASSERT_TRUE(game.Click("CharacterSelection/NextBtn"));
    ASSERT_TRUE(game.Click("CharacterSelection/WearBtn"));  // bought for 150 and worn
    EXPECT_EQ(PrefsHandler::Coins(), 850);
    ASSERT_TRUE(game.Click("CharacterSelection/BackBtn"));
    ASSERT_TRUE(game.Click("MainMenu/AchievementsBtn"));
    game.Run(kFrame);  // the screen weighs the progress as it comes on
    ASSERT_TRUE(game.Click("Achievements/Achievement6/ClaimBtn"));
    EXPECT_EQ(PrefsHandler::Coins(), 1850);
}

}  // namespace

// A level or match played with "Sound" off pauses the listener; the menu after it plays again (its
// music follows "Music" alone), and switching "Sound" back on there brings the clicks back.
TEST(MenuSound, TheMenuAfterAPlayWithSoundOffIsHeardAndSoundComesBackOn) {
    for (const char* played : {"gameplay", "fightclub"}) {
        SCOPED_TRACE(played);
        platform::TempFolder data{"campus_menu_sound"};
        Launch game(data.path());
        game.ToMenu();
        // Written after the menu has loaded and before the play does, so the play starts with
        // sound off.
        game.engine().Settings().SetInt("Sound", 0);
        game.engine().scenes().Load(played);
        game.Run(1);
        // Without a paused listener here the check on the menu below would pass without showing
        // anything.
        ASSERT_TRUE(game.engine().audio().paused()) << "the play with sound off is silent";
        game.engine().scenes().Load("menu");
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == 1; }));
        game.Run(kFrame);
        // "Sound" is still 0 at this point, so the menu must free the listener whatever that
        // setting says.
        EXPECT_FALSE(game.engine().audio().paused()) << "the menu is silent after the play";
        EXPECT_TRUE(game.MenuMusicPlaying());

        ASSERT_TRUE(game.Click("MainMenu/SettingsBtn"));
        ASSERT_TRUE(game.Shows("Settings"));
        // The button flips the setting from 0 to 1; the Back tap after it is the click expected to
        // be heard.
        ASSERT_TRUE(game.Click("Settings/SoundBtn"));
        EXPECT_EQ(game.engine().Settings().GetInt("Sound", -1), 1);
        ASSERT_TRUE(game.Click("Settings/BackBtn"));
        auto* effects = game::SoundController::instance(platform::Engine::Current())->_soundAudioSource;
        ASSERT_NE(effects, nullptr);
        // Checked right after the tap with no frame between, while the short effect is still
        // playing.
        EXPECT_TRUE(effects->isPlaying()) << "a click is heard again";
        EXPECT_FALSE(game.engine().audio().paused());
    }
}

// The Fight Club's lock follows its own mode (4), not the last school year's (3), either way round.
TEST_F(MenuFlowTest, TheFightClubLockFollowsItsOwnModeOnly) {
    // All four combinations, so a lock that followed the other mode, or both together, would fail
    // at least one.
    const struct {
        bool seniorOpen, fightClubOpen;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    Launch game(data.path());
    game.ToMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mode 3 ") + (c.seniorOpen ? "open" : "closed") + ", mode 4 " +
                     (c.fightClubOpen ? "open" : "closed"));
        // The keys are written directly so that a mode can be closed again between cases as well
        // as opened.
        game.engine().Settings().SetInt("mode3", c.seniorOpen ? 1 : 0);
        game.engine().Settings().SetInt("mode4", c.fightClubOpen ? 1 : 0);
        // The menu is loaded anew in every case so that its locks are set from the keys just
        // written.
        game.engine().scenes().Load("menu");
        game.Run(kFrame);
        ASSERT_EQ(game.Scene(), 1);
        // The level selection is closed on a fresh menu, so the lock's own switch is read and not
        // whether it shows.
        EXPECT_EQ(game.At("LevelSelection/FightClub/Lock")->activeSelf(), !c.fightClubOpen);
        EXPECT_EQ(game.At("MainMenu/Modes/Mode3/Lock")->activeSelf(), !c.seniorOpen);
    }
}

// A level button tapped again while the loading screen waits loads the level once, the level of the
// first tap: at once again, half a second later, and just before the load; through the pointer (the
// loading screen lies on top) and by the buttons themselves (a bot, a key).
TEST_F(MenuFlowTest, ALevelButtonTappedTwiceInTheLoadingWaitLoadsOnce) {
    // The latest tap, at 0.96 s, falls two frames before the one-second wait ends, the last
    // stretch in which a second load could still be started.
    for (const bool pointed : {true, false})
        for (double again : {0.0, 0.5, 0.96}) {
            SCOPED_TRACE(std::string(pointed ? "pointer" : "button") + ", again after " +
                         std::to_string(again) + " s");
            platform::TempFolder folder{"campus_menu_twice"};
            Launch game(folder.path());
            game.ToMenu();
            // Opens the second level as well; a disabled Level2 button would ignore the tap and
            // prove nothing about the wait.
            game.engine().Settings().SetInt("mode0_UnlockLevel", 2);
            ASSERT_TRUE(game.Click("MainMenu/PlayBtn"));
            ASSERT_TRUE(game.Click("ModeSelection/Mode0"));
            ASSERT_TRUE(game.Click("LevelSelection/Freshman/Level1"));
            if (again > 0) game.Run(again);
            // Through the pointer, as a person taps: what lies on top takes the tap.
            for (const char* path : {"LevelSelection/Freshman/Level1", "LevelSelection/Freshman/Level2"}) {
                if (!pointed) {
                    // The result is left unread: the button may take or refuse the tap, as only
                    // what loads afterwards counts.
                    game.Click(path);
                    continue;
                }
                const platform::UiCanvas canvas{1280, 720};
                // Aims at the centre of the button's rectangle on the canvas. The button is used
                // only to find the spot; whatever lies on top there receives the press.
                const platform::ScreenRect r = platform::RectOf(*game.At(path), canvas);
                platform::UiPointer pointer;
                pointer.Down(game.engine(), canvas, r.x + r.w / 2, r.y + r.h / 2);
                pointer.Up(game.engine(), canvas, r.x + r.w / 2, r.y + r.h / 2);
            }
            ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == 2; }, 1.1));
            // A second load begun by the latest tap would come about a second after it, well
            // inside these two seconds.
            game.Run(2);
            int starts = 0;
            for (const auto& r : game.engine().analytics().Records()) {
                // Only starts whose name begins with "Mode " are counted, so other analytics
                // records, such as the game's own start, do not disturb the count.
                if (r.status != static_cast<int>(platform::Analytics::Progression::Start)) continue;
                starts += r.name.rfind("Mode ", 0) == 0 ? 1 : 0;
                EXPECT_NE(r.name, "Mode Freshman Level 2") << "a later tap changed the level";
            }
            EXPECT_EQ(starts, 1) << "the level started more than once";
            // The stored level is checked too, since a later tap could change it without starting
            // a level twice.
            EXPECT_EQ(PrefsHandler::CurrentLevel(), 0);
        }
}

// Each reached achievement pays its own authored coins when its claim button is tapped, and the
// coins show on the menu; one never reachable pays nothing.
TEST_F(MenuFlowTest, AnAchievementsClaimPaysItsAuthoredCoins) {
    Launch game(data.path());
    game.ToMenu();
    // Unlocks all five levels in each of the four school years, which is what the level
    // achievements measure.
    for (int mode = 0; mode < 4; ++mode)
        game.engine().Settings().SetInt("mode" + std::to_string(mode) + "_UnlockLevel", 5);
    game.At("Achievements")->SetActive(true);
    // The screen weighs the progress as it comes on, so the claim buttons are right only after
    // this frame.
    game.Run(kFrame);
    const auto* script = game.At("Achievements")->GetComponent<game::AchievementsScript>();
    ASSERT_NE(script, nullptr);
    // Keeps the loop from passing on a list that is empty or nearly so.
    ASSERT_GE(script->achievements.size(), 2u);
    for (std::size_t n = 0; n < script->achievements.size(); ++n) {
        const auto& a = script->achievements[n];
        SCOPED_TRACE("achievement " + std::to_string(n));
        const int before = PrefsHandler::Coins();
        // Only the level achievements were prepared above; on this fresh folder the other kinds
        // stay unreached, so their claim buttons must refuse the tap.
        const bool reachable = a.achievementType == game::AchievementType::UnlockLevels;
        const std::string button = "Achievements/Achievement" + std::to_string(n) + "/ClaimBtn";
        EXPECT_EQ(game.Click(button), reachable);
        EXPECT_EQ(PrefsHandler::Coins(), before + (reachable ? a.coinsRewardPerAchievement : 0));
        // Claiming uses the button up, so the second tap must fail and the balance stay where the
        // first one left it.
        EXPECT_FALSE(game.Click(button)) << "a second tap";
        EXPECT_EQ(PrefsHandler::Coins(), before + (reachable ? a.coinsRewardPerAchievement : 0));
    }
    // The screen was opened over the menu by hand, so it is closed the same way, and the frame
    // after it lets the menu show the new balance.
    game.At("Achievements")->SetActive(false);
    game.Run(kFrame);
    EXPECT_EQ(game.TextOf("MainMenu/Balances/Coins"), std::to_string(PrefsHandler::Coins()));
}
