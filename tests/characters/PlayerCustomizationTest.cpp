/*
 * Checks that PlayerCustomization keeps the items shown on a character in step with the selection
 * saved through PrefsHandler. The tests compare two lists of four indexes, both in the order pent,
 * shirt, hairs, feet: ShownLook reads them from the active objects and SavedLook from the
 * settings. A selection written straight to PrefsHandler reaches the model at the next UpdateLook
 * or SetCompleteLook. The last test follows a shirt further, to the colours of the shapes it
 * covers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "characters/OutfitColour.h"
#include "characters/PlayerCustomization.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "render/ShapeRenderer.h"
#include "store/SettingsStore.h"

namespace {

using game::PlayerCustomization;
using game::PrefsHandler;
using platform::SceneObject;

// A character with four items in every category, all shown, as an unauthored model would be.
class PlayerCustomizationTest : public testing_support::EngineFixture {
  protected:
    PlayerCustomizationTest() : character(engine().CreateObject("Student")) {
        look = &character.AddComponent<PlayerCustomization>();
        for (auto* category : {&look->pent, &look->shirt, &look->hairs, &look->feet})
            for (int i = 0; i < 4; ++i)
                category->push_back(&character.CreateChild("Item" + std::to_string(i)));
    }
    ~PlayerCustomizationTest() override = default;

    // The index of the one shown item, -1 when none or several are shown.
    static int Shown(const std::vector<SceneObject*>& items) {
        // Doubles as the "none seen yet" mark. A second active item returns -1 at once, so a
        // category that failed to hide its old item cannot pass for a valid look.
        int shown = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (!items[static_cast<std::size_t>(i)]->activeSelf()) continue;
            if (shown >= 0) return -1;
            shown = i;
        }
        return shown;
    }
    std::vector<int> ShownLook() const {
        return {Shown(look->pent), Shown(look->shirt), Shown(look->hairs), Shown(look->feet)};
    }
    static std::vector<int> SavedLook() {
        return {PrefsHandler::PlayerPentNo(), PrefsHandler::PlayerShirtNo(), PrefsHandler::PlayerHairsNo(),
                PrefsHandler::PlayerFeetNo()};
    }

    SceneObject& character;
    PlayerCustomization* look = nullptr;
};

TEST_F(PlayerCustomizationTest, CompleteLookUnlocksSelectsAndShowsTrousersShirtAndShoes) {
    struct Case {
        int lookNo;
        int pent, shirt;
    };
    // Look 7 expects the same outfit as look 2, so a number past the last look still dresses the
    // character. The cases share one character and one store, so each starts from what the case
    // before left behind.
    for (const Case c : {Case{0, 1, 1}, Case{1, 0, 2}, Case{2, 3, 3}, Case{7, 3, 3}}) {
        SCOPED_TRACE(c.lookNo);
        PrefsHandler::PlayerHairsNo(2);  // the hair is never part of a look
        look->SetCompleteLook(c.lookNo);
        EXPECT_EQ(SavedLook(), (std::vector<int>{c.pent, c.shirt, 2, 1}));
        EXPECT_EQ(ShownLook(), (std::vector<int>{c.pent, c.shirt, 2, 1}));
        EXPECT_TRUE(PrefsHandler::IsPlayerPentUnlocked(c.pent));
        EXPECT_TRUE(PrefsHandler::IsPlayerShirtUnlocked(c.shirt));
        EXPECT_TRUE(PrefsHandler::IsPlayerFeetUnlocked(1));
    }
    // The keys, byte for byte: the selection key followed by the item number.
    EXPECT_EQ(engine().Settings().GetInt("playerPentNo0"), 1);
    // Left from look 1: later looks add unlocks and take none away.
    EXPECT_EQ(engine().Settings().GetInt("playerShirtNo2"), 1);
    EXPECT_EQ(engine().Settings().GetInt("playerFeetNo1"), 1);
    // Hair 2 was worn in every case, yet it reads 0: selecting an item does not unlock it.
    EXPECT_EQ(engine().Settings().GetInt("playerHairsNo2"), 0);
}

TEST_F(PlayerCustomizationTest, DefaultLookShowsItemZeroWithoutTouchingTheSavedLook) {
    // SetShirtNo takes only owned items, so the unlock comes first. The hair goes through
    // PrefsHandler, which does not ask for ownership.
    PrefsHandler::UnlockPlayerShirt(3);
    look->SetShirtNo(3);
    PrefsHandler::PlayerHairsNo(1);
    look->UpdateLook();
    EXPECT_EQ(ShownLook(), (std::vector<int>{0, 3, 1, 0}));
    look->SetDefaultLook();
    EXPECT_EQ(ShownLook(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(SavedLook(), (std::vector<int>{0, 3, 1, 0}));
    look->UpdateLook();
    EXPECT_EQ(ShownLook(), (std::vector<int>{0, 3, 1, 0}));
}

TEST_F(PlayerCustomizationTest, ItemsNotOwnedAreNotSelected) {
    look->SetShirtNo(4);
    // Item 2 is on the model, so it is the missing unlock that turns this down.
    look->SetPentNo(2);
    EXPECT_EQ(SavedLook(), (std::vector<int>{0, 0, 0, 0}));
    engine().Settings().SetInt("playerPentNo2", 5);  // any value but 0 counts as owned
    look->SetPentNo(2);
    EXPECT_EQ(PrefsHandler::PlayerPentNo(), 2);
}

TEST_F(PlayerCustomizationTest, AnIndexOutsideTheListIsLoggedAndLeavesTheLookAsItWas) {
    // The fixture leaves all items active, which Shown reports as -1, so the test needs a valid
    // look to start from.
    look->SetDefaultLook();
    // The first index past the four items, and the one just before them.
    for (int bad : {4, -1}) {
        SCOPED_TRACE(bad);
        look->SetShirt(bad);
        EXPECT_EQ(ShownLook(), (std::vector<int>{0, 0, 0, 0}));
    }
    EXPECT_TRUE(LogHas("PlayerCustomization: no shirt item 4"));
    // The store accepts 9 as it is; the number meets the model's list in UpdateLook. The feet then
    // keep item 0 while the hair still changes to 2, so one bad category does not hold up the
    // others.
    PrefsHandler::PlayerFeetNo(9);  // a saved selection the model lacks
    PrefsHandler::PlayerHairsNo(2);
    look->UpdateLook();
    EXPECT_EQ(ShownLook(), (std::vector<int>{0, 0, 2, 0}));
    EXPECT_TRUE(LogHas("PlayerCustomization: no feet item 9"));
}

TEST_F(PlayerCustomizationTest, AShirtWornAsAColourRepaintsTheRigShapesItCovers) {
    auto& torso = character.CreateChild("Torso").AddComponent<platform::ShapeRenderer>();
    auto& sleeve = character.CreateChild("Sleeve").AddComponent<platform::ShapeRenderer>();
    const platform::Color red{0.8f, 0.1f, 0.1f, 1}, green{0.1f, 0.6f, 0.2f, 1};
    // Both shirts name the same two shapes, so the colour seen is that of the shirt put on last.
    for (const auto& [i, colour] : {std::pair{1, red}, std::pair{2, green}}) {
        auto& item = look->shirt[static_cast<std::size_t>(i)]->AddComponent<game::OutfitColour>();
        item.color = colour;
        item.parts = {&torso, &sleeve};
    }
    look->SetShirt(2);
    EXPECT_EQ(torso.color, green);
    EXPECT_EQ(sleeve.color, green);
    look->SetShirt(1);
    EXPECT_EQ(torso.color, red);
    look->SetShirt(7);  // not in the list: still red
    EXPECT_EQ(sleeve.color, red);
}

}  // namespace
