/*
 * Previews one clothing category at a time on the figure and sells or wears the item shown. shown_
 * holds the previewed item of each category, separate from the worn item in PrefsHandler: OnEnable
 * copies the worn items in, NextItem and PreviousItem move the preview, and BuyOrWear makes it the
 * worn one. The switches over category_ handle shirts in their default branch. Refresh rewrites
 * the label from both the preview and the stored state.
 */
#include "screens/OutfitShop.h"

#include <string>

#include "characters/PlayerCustomization.h"
#include "core/SceneObject.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "services/SoundController.h"
#include "ui/Text.h"

namespace game {

const std::vector<int>& OutfitShop::Prices() const {
    switch (category_) {
        case Pent:
            return pentPrices;
        case Hairs:
            return hairsPrices;
        case Feet:
            return feetPrices;
        default:
            return shirtPrices;
    }
}

// The count comes from the figure's own item lists, not from the price lists. Without a figure it
// is 0, which makes NextItem and PreviousItem do nothing.
int OutfitShop::ItemCount() const {
    if (!look) return 0;
    switch (category_) {
        case Pent:
            return static_cast<int>(look->pent.size());
        case Hairs:
            return static_cast<int>(look->hairs.size());
        case Feet:
            return static_cast<int>(look->feet.size());
        default:
            return static_cast<int>(look->shirt.size());
    }
}

bool OutfitShop::Owned(int item) const {
    switch (category_) {
        case Pent:
            return PrefsHandler::IsPlayerPentUnlocked(item);
        case Hairs:
            return PrefsHandler::IsPlayerHairsUnlocked(item);
        case Feet:
            return PrefsHandler::IsPlayerFeetUnlocked(item);
        default:
            return PrefsHandler::IsPlayerShirtUnlocked(item);
    }
}

void OutfitShop::Show(int item) {
    shown_[category_] = item;
    if (!look) return;
    switch (category_) {
        case Pent:
            look->SetPent(item);
            break;
        case Hairs:
            look->SetHairs(item);
            break;
        case Feet:
            look->SetFeet(item);
            break;
        default:
            look->SetShirt(item);
            break;
    }
}

// Discards earlier previews, so the shop opens on what is worn. category_ is left alone and keeps
// the last category chosen.
void OutfitShop::OnEnable() {
    shown_[Pent] = PrefsHandler::PlayerPentNo();
    shown_[Shirt] = PrefsHandler::PlayerShirtNo();
    shown_[Hairs] = PrefsHandler::PlayerHairsNo();
    shown_[Feet] = PrefsHandler::PlayerFeetNo();
    if (look) look->UpdateLook();
    Refresh();
}

void OutfitShop::OnDisable() {
    // Whatever was only tried on comes off.
    if (look) look->UpdateLook();
}

void OutfitShop::SelectCategory(int category) {
    // category_ indexes the four slots of shown_, so -1 or 4 must not get past this check.
    if (category < Pent || category > Feet) return;
    category_ = category;
    Refresh();
}

void OutfitShop::NextItem() {
    const int n = ItemCount();
    if (n == 0) return;
    // Wraps from the last item to the first: with 5 items, 4 becomes (4 + 1) % 5 = 0.
    Show((ShownItem() + 1) % n);
    Refresh();
}

void OutfitShop::PreviousItem() {
    const int n = ItemCount();
    if (n == 0) return;
    // Adding n first keeps the left side from going negative, since -1 % 5 is -1 in C++. With 5
    // items, 0 becomes (0 + 5 - 1) % 5 = 4.
    Show((ShownItem() + n - 1) % n);
    Refresh();
}

void OutfitShop::BuyOrWear() {
    if (SoundController::instance(engine())) SoundController::instance(engine())->PlayBtnClickSound();
    const int item = ShownItem();
    if (!Owned(item)) {
        const std::vector<int>& prices = Prices();
        // An item beyond its price list costs 0: with three prices, item 3 does. Refresh uses the
        // same rule, so the label quotes the amount charged here.
        const int price = item < static_cast<int>(prices.size()) ? prices[static_cast<std::size_t>(item)] : 0;
        // Payment comes before the unlock, so a refused payment leaves the item locked and unworn.
        // Returning without Refresh keeps the message on the label instead of replacing it with
        // the price.
        if (!PrefsHandler::CurrentWallet().TrySpendCoins(price)) {
            if (_PriceText) _PriceText->Show(texts::kNotEnoughCoins);
            return;
        }
        switch (category_) {
            case Pent:
                PrefsHandler::UnlockPlayerPent(item);
                break;
            case Hairs:
                PrefsHandler::UnlockPlayerHairs(item);
                break;
            case Feet:
                PrefsHandler::UnlockPlayerFeet(item);
                break;
            default:
                PrefsHandler::UnlockPlayerShirt(item);
                break;
        }
        if (SoundController::instance(engine())) SoundController::instance(engine())->PlayBuySound();
    }
    // Reached by items already owned and by those just bought, so a purchase is worn at once.
    if (look) {
        switch (category_) {
            case Pent:
                look->SetPentNo(item);
                break;
            case Hairs:
                look->SetHairsNo(item);
                break;
            case Feet:
                look->SetFeetNo(item);
                break;
            default:
                look->SetShirtNo(item);
                break;
        }
    }
    Refresh();
}

void OutfitShop::Refresh() {
    if (!_PriceText) return;
    const int item = ShownItem();
    const std::vector<int>& prices = Prices();
    const int price = item < static_cast<int>(prices.size()) ? prices[static_cast<std::size_t>(item)] : 0;
    if (!Owned(item)) {
        _PriceText->Show(texts::kBuyPrice, {{"price", std::to_string(price)}});
        return;
    }
    // The worn item is read from PrefsHandler because shown_ is only the preview. The two differ
    // while the player leafs through other owned items, and the label then offers to wear the one
    // shown.
    int selected = 0;
    switch (category_) {
        case Pent:
            selected = PrefsHandler::PlayerPentNo();
            break;
        case Hairs:
            selected = PrefsHandler::PlayerHairsNo();
            break;
        case Feet:
            selected = PrefsHandler::PlayerFeetNo();
            break;
        default:
            selected = PrefsHandler::PlayerShirtNo();
            break;
    }
    _PriceText->Show(selected == item ? texts::kWorn : texts::kWear);
}

void OutfitShop::Describe(platform::TypeBuilder<OutfitShop>& t) {
    t.Field("look", &OutfitShop::look);
    t.Field("pentPrices", &OutfitShop::pentPrices);
    t.Field("shirtPrices", &OutfitShop::shirtPrices);
    t.Field("hairsPrices", &OutfitShop::hairsPrices);
    t.Field("feetPrices", &OutfitShop::feetPrices);
    t.Field("_PriceText", &OutfitShop::_PriceText);
    t.Method<&OutfitShop::SelectCategory>("SelectCategory");
    t.Method<&OutfitShop::NextItem>("NextItem");
    t.Method<&OutfitShop::PreviousItem>("PreviousItem");
    t.Method<&OutfitShop::BuyOrWear>("BuyOrWear");
}

}  // namespace game
