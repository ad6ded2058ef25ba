// Balance counters follow the store by themselves: whatever pays or charges, every counter on
// screen shows the stored value, also before a level has started.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "game/Game.h"
#include "progress/PrefsHandler.h"
#include "screens/BalanceText.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

using game::BalanceText;
using game::PrefsHandler;
using platform::SceneObject;

class BalanceTextTest : public testing_support::EngineFixture {
  protected:
    // Builds the counter while its object is inactive, so that the key is set before BalanceText
    // comes on and reads the store. Switching the object on fills the text at once, which is why
    // callers can read it without running a frame.
    platform::Text& Counter(const std::string& key, const std::string& name = "Counter") {
        SceneObject& object = engine().CreateObject(name);
        object.SetActive(false);
        auto& text = object.AddComponent<platform::Text>();
        object.AddComponent<BalanceText>().key = key;
        object.SetActive(true);
        return text;
    }
};

TEST_F(BalanceTextTest, ShowsTheStoredValueOrTheKeysDefaultWhenShown) {
    struct Case {
        const char* key;
        std::optional<int> stored;
        const char* shown;
    };
    const Case cases[] = {
        {PrefsHandler::coins, std::nullopt, "1000"},  // a new player's coins
        {PrefsHandler::coins, 42, "42"},
        {PrefsHandler::trophies, std::nullopt, "0"},
        {PrefsHandler::trophies, 7, "7"},
        {PrefsHandler::mode0_UnlockLevelString, std::nullopt, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.stored ? std::to_string(*c.stored) : "fresh"));
        engine().Settings().DeleteAll();
        // Stored before the counter exists, so the value has to come from its first read and not
        // from a change it was told of.
        if (c.stored) engine().Settings().SetInt(c.key, *c.stored);
        EXPECT_EQ(Counter(c.key).text, c.shown);
    }
}

// The coins go from the default 1000 to 1250, and a spend of 1000 while the counter is hidden
// leaves 250 to be picked up when it is shown again.
TEST_F(BalanceTextTest, FollowsItsOwnKeyWhileShownAndCatchesUpWhenShownAgain) {
    platform::Text& coins = Counter(PrefsHandler::coins);
    platform::Text& trophies = Counter(PrefsHandler::trophies);
    PrefsHandler::CurrentWallet().AddCoins(250);
    EXPECT_EQ(coins.text, "1250");
    EXPECT_EQ(trophies.text, "0") << "another key's change leaves it alone";
    PrefsHandler::CurrentWallet().AddTrophies(5);
    EXPECT_EQ(trophies.text, "5");

    coins.Owner().SetActive(false);
    // A marker no balance can produce, so any update that reaches the hidden counter would replace
    // it.
    coins.text = "stale";
    PrefsHandler::CurrentWallet().TrySpendCoins(1000);
    EXPECT_EQ(coins.text, "stale") << "a hidden counter does not listen";
    coins.Owner().SetActive(true);
    EXPECT_EQ(coins.text, "250");

    // A counter that is gone no longer listens (under the sanitizers, a dangling listener fails here).
    engine().Destroy(coins.Owner());
    Frame();
    PrefsHandler::CurrentWallet().AddCoins(1);
    // Only the trophies counter is left listening. A count of 2 would mean that the destroyed
    // coins counter never took its listener away.
    EXPECT_EQ(engine().Settings().KeyChanged().ListenerCount(), 1u);
}

// The authored game, from a fresh in-memory store.
class AuthoredBalances : public ::testing::Test {
  protected:
    AuthoredBalances() : game_(std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1})) {}
    platform::Engine& engine() { return game_->engine(); }
    // The small slack absorbs rounding in the summed frame times. Without it the clock could end a
    // hair short of the target and cost an extra tick; Run(kFrame) is meant to be a single one.
    void Run(double seconds) {
        const double end = engine().clock().realTime + seconds - 1e-9;
        while (engine().clock().realTime < end) engine().Tick(kFrame);
    }
    // The condition is tested before the first tick and again after the last, so one that already
    // holds costs no time. The limit is in the engine's seconds, not the test machine's.
    template <class Pred>
    bool RunUntil(Pred pred, double maxSeconds) {
        const double end = engine().clock().realTime + maxSeconds;
        while (!pred()) {
            if (engine().clock().realTime >= end) return false;
            engine().Tick(kFrame);
        }
        return true;
    }
    // A missing object or text component gives a marker instead of a null access, so the
    // comparison fails with a readable value.
    std::string TextOf(const std::string& path) {
        const SceneObject* o = engine().Find(path);
        const auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool Shows(const std::string& path) {
        const SceneObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Presses as a player could: a button that is missing, hidden by itself or a parent, or not
    // interactable gives false and is never clicked.
    bool Click(const std::string& path) {
        SceneObject* o = engine().Find(path);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        return b && o->ActiveInHierarchy() && b->interactable && b->Click();
    }
    static constexpr double kFrame = 0.02;
    std::unique_ptr<game::Game> game_;
};

TEST_F(AuthoredBalances, TheHudShowsTheStoredBalancesDuringCutScenesAndTheLevelIntro) {
    struct Case {
        const char* name;
        bool openingSeen;   // false: the opening cut scene plays first
        const char* until;  // what is on screen when the counters are read
    };
    const Case cases[] = {
        {"the opening cut scene", false, "OpeningCutScene"},
        {"the level's start cut scene", true, "Levels/Freshman/Level1/StartCutScene"},
        {"the typed level statement", true, "HUD/ObjectiveScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning the new game directly would construct it while the old one still lives, so the
        // old one has to go first.
        game_.reset();  // one engine at a time
        game_ = std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1});
        // Both values differ from the defaults of 1000 and 0, and are stored before the scene
        // loads, so a counter that shows defaults or waits for a change fails.
        PrefsHandler::Coins(2500);
        PrefsHandler::Trophies(33);
        PrefsHandler::SetBool(PrefsHandler::startingCutSceneString, c.openingSeen);
        game_->LoadScene("gameplay");
        ASSERT_TRUE(RunUntil([&] { return Shows(c.until); }, 30));
        // Guards the test's point: had the level already started, the counters might have been
        // filled by its start.
        ASSERT_FALSE(platform::Log::Contains("GameStart")) << "still before the level starts";
        EXPECT_EQ(TextOf("HUD/TopBar/Coins"), "2500");
        EXPECT_EQ(TextOf("HUD/TopBar/Trophies"), "33");
    }
}

TEST_F(AuthoredBalances, APurchaseShowsOnEveryCounterAtOnce) {
    PrefsHandler::Coins(500);
    game_->LoadScene("gameplay");
    Run(kFrame);
    engine().Find("HUD/OnlinePurchasing")->SetActive(true);
    Run(kFrame);
    EXPECT_EQ(TextOf("HUD/OnlinePurchasing/Panel/Coins"), "500");

    // Click refuses what is not on screen, so the item's tab is opened first.
    ASSERT_TRUE(Click("HUD/OnlinePurchasing/Panel/Tabs/LunchesTab"));
    ASSERT_TRUE(Click("HUD/OnlinePurchasing/Panel/LunchesPanel/Item0/BuyBtn"));  // 60 coins
    EXPECT_EQ(PrefsHandler::Coins(), 440);
    // No tick runs between the purchase and these reads, so 500 - 60 = 440 has to reach the
    // counters within the purchase itself.
    for (const char* counter : {"HUD/TopBar/Coins", "HUD/OnlinePurchasing/Panel/Coins"})
        EXPECT_EQ(TextOf(counter), "440") << counter;
    // The get-coins panel opened after the purchase shows the same.
    engine().Find("HUD/OnlinePurchasing/BuyCoinsPanel")->SetActive(true);
    EXPECT_EQ(TextOf("HUD/OnlinePurchasing/BuyCoinsPanel/Panel/Coins"), "440");
}

}  // namespace
