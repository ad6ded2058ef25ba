// The outfit chosen in the menu is what the player wears in every level, read from the model parts
// drawn on the player, and on those who stand for the player (a cut scene's student, the bicycle's
// rider, the shoot-out's shooter, the Fight Club's fighter); buying the gown online dresses the
// player at once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EngineFixture.h"
#include "activities/OnlineShop.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "render/ModelRenderer.h"
#include "scene/Scenes.h"

namespace {

using game::PrefsHandler;
using platform::SceneObject;

// The parts of the player's model drawn whenever the player is on (in a car it is away): the
// model renderers on it and on what is switched on under it.
void CollectParts(const SceneObject& o, std::set<std::string>& parts) {
    if (!o.activeSelf()) return;
    if (const auto* m = o.GetComponent<platform::ModelRenderer>(); m && m->enabled()) parts.insert(m->part);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectParts(o.Child(i), parts);
}

class PlayerOutfitEverywhereTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
    }
    // The gameplay scene on a level, started as its objective screen starts it.
    game::GamePlayManager& Play(int mode, int level) {
        PrefsHandler::CurrentMode(mode);
        PrefsHandler::CurrentLevel(level);
        // The opening cut scene has been seen: the level is set up as the scene starts.
        PrefsHandler::SetBool(PrefsHandler::startingCutSceneString, true);
        engine().scenes().Load(2);
        Frames(2);  // the scene is built, then its level set up as it starts
        auto* gm = game::GamePlayManager::instance(engine());
        EXPECT_NE(gm, nullptr);
        gm->GameStart();
        Frame();
        return *gm;
    }
    // The parts drawn on a person: its own renderer's and those switched on under it.
    static std::set<std::string> DrawnOn(const SceneObject& person) {
        std::set<std::string> parts;
        CollectParts(person, parts);
        return parts;
    }
    std::set<std::string> Worn(const game::GamePlayManager& gm) {
        std::set<std::string> parts;
        if (!gm._CurrentPlayer) return parts;
        const SceneObject& player = gm._CurrentPlayer->Owner();
        if (const auto* m = player.GetComponent<platform::ModelRenderer>(); m && m->enabled())
            parts.insert(m->part);
        for (std::size_t i = 0; i < player.ChildCount(); ++i) CollectParts(player.Child(i), parts);
        return parts;
    }
};

TEST_F(PlayerOutfitEverywhereTest, TheOutfitChosenInTheMenuIsDrawnInEveryLevel) {
    // Chosen in the menu: the summer uniform's shirt, shorts, the ponytail and red shoes.
    PrefsHandler::UnlockPlayerShirt(2);
    PrefsHandler::PlayerShirtNo(2);
    PrefsHandler::UnlockPlayerPent(2);
    PrefsHandler::PlayerPentNo(2);
    PrefsHandler::PlayerHairsNo(2);
    PrefsHandler::PlayerFeetNo(2);
    const std::set<std::string> chosen{"Body", "ShirtWhite", "TrousersKhaki", "Hair2", "ShoesRed"};
    for (int mode = 0; mode < 4; ++mode) {
        for (int level = 0; level < 5; ++level) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            const auto& gm = Play(mode, level);
            ASSERT_NE(gm._CurrentPlayer, nullptr);
            EXPECT_EQ(Worn(gm), chosen);
        }
    }
}

TEST_F(PlayerOutfitEverywhereTest, TheOutfitChosenInTheMenuIsDrawnOnWhoeverStandsForThePlayer) {
    // Chosen in the menu: the sports hoodie, the track trousers, the flat crop and white shoes.
    PrefsHandler::UnlockPlayerShirt(3);
    PrefsHandler::PlayerShirtNo(3);
    PrefsHandler::UnlockPlayerPent(3);
    PrefsHandler::PlayerPentNo(3);
    PrefsHandler::PlayerHairsNo(1);
    PrefsHandler::PlayerFeetNo(1);
    const std::set<std::string> chosen{"Body", "ShirtGreen", "TrousersTrack", "Hair1", "ShoesWhite"};
    struct Case {
        const char* who;
        int mode;  // -1: the Fight Club's scene, else the gameplay scene on this level
        int level;
        const char* shown;   // switched on as the game switches it on
        const char* person;  // whose drawn parts are read
    };
    const Case cases[] = {
        {"the student of the lawn's telling-off cut scene", 0, 4, "Levels/Freshman/Level5/FailCutScene",
         "Levels/Freshman/Level5/FailCutScene/Student"},
        {"the bicycle's rider", 1, 1, "Bicycle", "Bicycle/Rider"},
        {"the shoot-out's shooter", 1, 3, "Levels/Sophomore/Level4/Court",
         "Levels/Sophomore/Level4/Court/Shooter"},
        {"the Fight Club's fighter", -1, 0, "Fighters/Player", "Fighters/Player/Girl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        if (c.mode < 0) {
            engine().scenes().Load(3);
            Frames(2);
        } else {
            Play(c.mode, c.level);
        }
        SceneObject* shown = engine().Find(c.shown);
        ASSERT_NE(shown, nullptr);
        shown->SetActive(true);
        Frame();
        const SceneObject* person = engine().Find(c.person);
        ASSERT_NE(person, nullptr);
        EXPECT_EQ(DrawnOn(*person), chosen);
    }
}

TEST_F(PlayerOutfitEverywhereTest, BuyingTheGownOnlineDressesThePlayerAtOnce) {
    auto& gm = Play(3, 1);  // the graduation shopping
    EXPECT_EQ(Worn(gm).count("ShirtGown"), 0u);
    PrefsHandler::Coins(5000);
    // The online shop as the level's last step opens it, on the dresses.
    SceneObject* hud = engine().Find("HUD");
    ASSERT_NE(hud, nullptr);
    auto* shop = hud->GetComponentInChildren<game::OnlineShop>(true);
    ASSERT_NE(shop, nullptr);
    shop->Owner().SetActive(true);
    ASSERT_NE(shop->purchasingTasks, nullptr);
    shop->SelectProductToPurchase(0);
    shop->BuyProduct(0);  // the gown
    const auto worn = Worn(gm);
    EXPECT_EQ(worn.count("ShirtGown"), 1u);
    EXPECT_EQ(worn.count("TrousersBlack"), 1u);
    EXPECT_EQ(worn.count("ShirtBlue"), 0u);
}

}  // namespace
