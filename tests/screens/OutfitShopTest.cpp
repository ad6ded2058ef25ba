#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "characters/PlayerCustomization.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "screens/OutfitShop.h"
#include "store/SettingsStore.h"
#include "ui/Text.h"

namespace {

using game::OutfitShop;
using game::PrefsHandler;
using platform::SceneObject;

// A wardrobe screen over a figure with three items in each category; item 0 owned, as after the
// first play.
class OutfitShopTest : public testing_support::EngineFixture {
  protected:
    OutfitShopTest() : screen(engine().CreateObject("Wardrobe")) {
        // Kept inactive until the fields are filled, so the shop is first enabled with its figure,
        // prices and balance in place.
        screen.SetActive(false);
        look = &screen.AddComponent<game::PlayerCustomization>();
        for (auto* category : {&look->pent, &look->shirt, &look->hairs, &look->feet})
            for (int i = 0; i < 3; ++i) category->push_back(&screen.CreateChild("Item" + std::to_string(i)));
        shop = &screen.AddComponent<OutfitShop>();
        shop->look = look;
        // Prices are indexed by shirt number, with the owned shirt 0 at no cost.
        shop->shirtPrices = {0, 150, 5000};
        shop->_PriceText = &screen.CreateChild("Price").AddComponent<platform::Text>();
        PrefsHandler::UnlockPlayerShirt(0);
        PrefsHandler::UnlockPlayerPent(0);
        PrefsHandler::Coins(1000);
        screen.SetActive(true);
    }
    ~OutfitShopTest() override = default;
    SceneObject& screen;
    game::PlayerCustomization* look = nullptr;
    OutfitShop* shop = nullptr;
};

TEST_F(OutfitShopTest, TooFewCoinsBuyNothingAndTheTriedOnItemComesOffOnLeaving) {
    shop->PreviousItem();  // wraps to shirt 2, 5000 coins
    EXPECT_EQ(shop->ShownItem(), 2);
    EXPECT_TRUE(look->shirt[2]->activeSelf());
    EXPECT_EQ(shop->_PriceText->text, "购买：5000 金币");
    shop->BuyOrWear();
    EXPECT_EQ(shop->_PriceText->text, "金币不足");
    EXPECT_EQ(PrefsHandler::Coins(), 1000);
    EXPECT_FALSE(PrefsHandler::IsPlayerShirtUnlocked(2));
    EXPECT_EQ(PrefsHandler::PlayerShirtNo(), 0);
    // Switching the screen off is how the player leaves; the stored shirt 0 replaces the unpaid
    // shirt 2.
    screen.SetActive(false);
    EXPECT_TRUE(look->shirt[0]->activeSelf());
    EXPECT_FALSE(look->shirt[2]->activeSelf());
}

TEST_F(OutfitShopTest, BuyingPaysOnceAndWearsAnOwnedItemForFree) {
    shop->NextItem();
    shop->BuyOrWear();
    // 1000 less 150 for shirt 1.
    EXPECT_EQ(PrefsHandler::Coins(), 850);
    EXPECT_EQ(PrefsHandler::PlayerShirtNo(), 1);
    EXPECT_EQ(shop->_PriceText->text, "已穿上");
    shop->PreviousItem();
    shop->BuyOrWear();  // the own shirt again
    shop->NextItem();
    shop->BuyOrWear();  // owned now: no second payment
    EXPECT_EQ(PrefsHandler::Coins(), 850);
    EXPECT_EQ(PrefsHandler::PlayerShirtNo(), 1);

    shop->SelectCategory(0);  // trousers keep their own place
    EXPECT_EQ(shop->ShownItem(), 0);
    // There is no category 9, so the request is ignored and 0 stays selected.
    shop->SelectCategory(9);
    EXPECT_EQ(shop->CurrentCategory(), 0);
}

// Wearing an item stores it under its own category's key and leaves the other three as they were,
// for every category; its ownership goes under that key and the item's number.
TEST_F(OutfitShopTest, WearingAnItemStoresItUnderItsOwnCategorysKey) {
    const char* keys[] = {"playerPentNo", "playerShirtNo", "playerHairsNo", "playerFeetNo"};
    shop->pentPrices = shop->shirtPrices = shop->hairsPrices = shop->feetPrices = {0, 100, 200};
    PrefsHandler::Coins(10000);
    for (int category = OutfitShop::Pent; category <= OutfitShop::Feet; ++category) {
        SCOPED_TRACE(keys[category]);
        shop->SelectCategory(category);
        ASSERT_EQ(shop->CurrentCategory(), category);
        shop->PreviousItem();  // wraps to item 2
        ASSERT_EQ(shop->ShownItem(), 2);
        shop->BuyOrWear();
        for (int other = 0; other < 4; ++other) {
            const int worn = engine().Settings().GetInt(keys[other], 0);
            EXPECT_EQ(worn, other <= category ? 2 : 0) << keys[other];
        }
        EXPECT_EQ(engine().Settings().GetInt(std::string(keys[category]) + "2", 0), 1) << "owned";
    }
    EXPECT_EQ(PrefsHandler::Coins(), 10000 - 4 * 200);
}

}  // namespace
