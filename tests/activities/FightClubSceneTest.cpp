/*
 * Plays the authored Fight Club scene through a real game and checks what its controller, screens,
 * stored progress and analytics show. Most tests build a FightClubScene, which stores the variant
 * and then loads the scene, so the KarateManager they fetch already reflects that choice. From
 * there a test finds objects by path, presses buttons, and ticks the engine until a condition
 * holds or a time limit passes. One test skips the helper and feeds the loader a broken scene from
 * a string. The last two read the authored texts and round values without playing a match.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateManager.h"
#include "analytics/Analytics.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/TempFolder.h"
#include "game/ComponentTypes.h"
#include "game/Game.h"
#include "mission/LevelManifest.h"
#include "progress/PrefsHandler.h"
#include "scene/AssetCache.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"
#include "ui/Button.h"
#include "ui/Strings.h"
#include "ui/Text.h"

namespace {
using game::KarateFightMode;
using game::KarateManager;
using game::PrefsHandler;

// Seconds given to each Tick. RunUntil measures its limit on the engine's realTime rather than by
// counting ticks, so changing this alters how finely a condition is sampled.
constexpr double kFrame = 0.02;

// The authored Fight Club scene, played from a fresh store with the variant stored first.
class FightClubScene {
  public:
    explicit FightClubScene(int variant)
        : game_(std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, data_.path(), 1})) {
        // The variant has to be stored before LoadScene, because the tests expect the controller
        // to have the matching mode as soon as this constructor returns.
        PrefsHandler::CurrentLevel(variant);
        game_->LoadScene("fightclub");
    }
    platform::Engine& engine() { return game_->engine(); }
    // The condition is tested before the first tick, so one that already holds returns true
    // without moving the clock. False means the limit passed with the condition still unmet.
    template <class Pred>
    bool RunUntil(Pred pred, double maxSeconds) {
        const double end = engine().clock().realTime + maxSeconds;
        while (!pred()) {
            if (engine().clock().realTime >= end) return false;
            engine().Tick(kFrame);
        }
        return true;
    }
    // A missing object and one hidden by an inactive ancestor both read as false, so a false
    // result does not tell the two apart.
    bool Shows(const std::string& path) {
        const platform::SceneObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Returns false when the object is missing, has no Button, is hidden or is not interactable. A
    // non-null b implies a non-null o, which is why b is tested first.
    bool Click(const std::string& path) {
        platform::SceneObject* o = engine().Find(path);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        return b && o->ActiveInHierarchy() && b->interactable && b->Click();
    }

  private:
    // Must stay declared above game_: members are constructed in this order and destroyed in
    // reverse, so the folder exists when the Game receives its path and outlasts it.
    platform::TempFolder data_{"campus-fight-club-scene"};
    std::unique_ptr<game::Game> game_;
};

TEST(FightClubSceneTest, TheGreetingStartsTheMatchAndRestartKeepsTheVariant) {
    FightClubScene scene(1);
    const KarateManager* first = KarateManager::Instance(scene.engine());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->karateFightMode, KarateFightMode::SurvivalMode);
    const auto& records = scene.engine().analytics().Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().status, static_cast<int>(platform::Analytics::Progression::Start));
    // The stored variant counts from zero and the reported level from one, so variant 1 appears as
    // Level 2. No tick has run yet, so the record has to come from the loading itself.
    EXPECT_EQ(records.front().name, "Mode FightClub Level 2");

    // No one calls the match but the fighters' greeting clip.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Shows("FightClubUI/Controls/GrabBtn"); }, 10));
    EXPECT_TRUE(first->isMatchStarted);
    ASSERT_TRUE(scene.Click("FightClubUI/Controls/GrabBtn"));
    EXPECT_TRUE(scene.Shows("FightClubUI/ProgressBar"));

    ASSERT_TRUE(scene.Click("FightClubUI/PauseBtn"));
    ASSERT_TRUE(scene.Click("FightClubUI/PauseScreen/RestartBtn"));
    // No tick runs between the click and this check, so the restart has to put up the loading
    // screen within the click.
    EXPECT_TRUE(scene.Shows("FightClubUI/LoadingScreen"));
    // The new scene's controller may sit where the old one did: it is new when its match is.
    ASSERT_TRUE(scene.RunUntil(
        [&] {
            // The null test covers ticks on which no controller is registered. The old match was
            // seen started above, so an unstarted match marks the new controller; comparing with
            // the pointer in first would prove nothing.
            return KarateManager::Instance(scene.engine()) &&
                   !KarateManager::Instance(platform::Engine::Current())->isMatchStarted;
        },
        3));
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 1);
    EXPECT_EQ(KarateManager::Instance(scene.engine())->karateFightMode, KarateFightMode::SurvivalMode);
    // The restart was pressed from the pause screen, so this checks that the new scene runs at
    // normal speed.
    EXPECT_EQ(scene.engine().clock().timeScale, 1.0f);
}

TEST(FightClubSceneTest, SwitchingVariantFromTheCompleteScreenStoresIt) {
    FightClubScene scene(0);
    KarateManager* match = KarateManager::Instance(scene.engine());
    ASSERT_NE(match, nullptr);
    // The wins are written straight into the controller and the screen is opened by hand, which
    // spares the test from playing the rounds.
    match->girl1Wins = 3;
    match->uiManager->ShowGameCompleteScreen();
    scene.engine().Tick(kFrame);
    // With variant 0 running, the complete screen offers the switch to the other mode and hides
    // the one for VsMode.
    EXPECT_FALSE(scene.Shows("FightClubUI/GameCompleteScreen/VsModeBtn"));
    ASSERT_TRUE(scene.Click("FightClubUI/GameCompleteScreen/SurvivalModeBtn"));
    ASSERT_TRUE(scene.RunUntil(
        [&] {
            return KarateManager::Instance(scene.engine()) &&
                   KarateManager::Instance(scene.engine())->karateFightMode == KarateFightMode::SurvivalMode;
        },
        3));
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 1);
}

TEST(FightClubSceneTest, AMatchWithoutRoundsIsALoadError) {
    platform::Engine engine;
    // No Game is built in this test, so the component types are registered here before the loader
    // meets "KarateManager" in the text.
    game::RegisterComponentTypes();
    try {
        platform::SceneLoader::LoadString(engine,
                                          R"({ "objects": [ { "name": "GameManager", "components": [
                 { "type": "KarateManager", "fightingRounds": [] } ] } ] })",
                                          "scenes/broken.json");
        // Reached when the load returns normally. An exception of another type passes the catch
        // below and fails the test as well.
        FAIL() << "loaded";
    } catch (const platform::SceneError& e) {
        const std::string what = e.what();
        // The message has to name both the scene and the field at fault, so that an author can
        // find the mistake.
        EXPECT_NE(what.find("scenes/broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find("fightingRounds"), std::string::npos) << what;
    }
}

}  // namespace

namespace {

// The rounds variant is named by its rule wherever the player reads it: "五局三胜" for a match won
// at three rounds (at most five played), on the complete screen's switch and in the variant's entry.
TEST(FightClubSceneTest, TheRoundsVariantIsNamedByTheWinsAMatchNeeds) {
    const std::string digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    const int wins = KarateManager::kWinsToWinRounds;
    // Keeps the index below inside the ten-entry table. With 3 wins needed, a match lasts at most
    // 2 * 3 - 1 = 5 rounds, which gives "五局三胜".
    ASSERT_LE(2 * wins - 1, 9);
    const std::string rule = digits[2 * wins - 1] + "局" + digits[wins] + "胜";
    FightClubScene scene(0);
    // The complete screen is not opened here; the label is read as it stands in the loaded scene.
    const platform::SceneObject* label =
        scene.engine().Find("FightClubUI/GameCompleteScreen/VsModeBtn/Label");
    ASSERT_NE(label, nullptr);
    const auto* text = label->GetComponent<platform::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find(rule), std::string::npos) << text->text << " does not say " << rule;
    const auto manifest = scene.engine().assets().Load<game::LevelManifest>("levels/fight_club.json");
    ASSERT_FALSE(manifest->levels.empty());
    // The manifest's name goes through the string table first, so the search runs on the resolved
    // text.
    const std::string name = scene.engine().strings().Resolve(manifest->levels[0].name);
    EXPECT_NE(name.find(rule), std::string::npos) << name;
    // Tries all 81 pairs of digits from 1 to 9, so a text that holds the right rule but also a
    // leftover such as "三局二胜" still fails.
    for (const std::string& shown : {text->text, name}) {
        for (int n = 1; n <= 9; ++n) {
            for (int m = 1; m <= 9; ++m) {
                const std::string other = digits[n] + "局" + digits[m] + "胜";
                if (other != rule) {
                    EXPECT_EQ(shown.find(other), std::string::npos) << shown;
                }
            }
        }
    }
}

}  // namespace

namespace {

// The authored match gets harder round by round: every round a match can reach has its own entry,
// and each pushes harder (a stronger decay) than the one before it.
TEST(FightClubSceneTest, TheAuthoredRoundsGetHarderRoundByRound) {
    FightClubScene scene(0);
    const KarateManager* match = KarateManager::Instance(scene.engine());
    ASSERT_NE(match, nullptr);
    const auto& rounds = match->fightingRounds;
    // The winner takes kWinsToWinRounds rounds and the loser at most one fewer: 3 + 2 = 5 entries
    // when three wins are needed.
    ASSERT_GE(rounds.size(), static_cast<std::size_t>(2 * KarateManager::kWinsToWinRounds - 1))
        << "a round of a five-round match without its own entry";
    EXPECT_LT(rounds[0].difficultyValue, 0.0f) << "the first round pushes at all";
    // Difficulty is negative and must fall strictly, so -1 followed by -1 fails. The message
    // counts rounds from one: r = 1 is reported as round 2.
    for (std::size_t r = 1; r < rounds.size(); ++r)
        EXPECT_LT(rounds[r].difficultyValue, rounds[r - 1].difficultyValue)
            << "round " << r + 1 << " is no harder";
}

}  // namespace
