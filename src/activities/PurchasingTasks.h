#pragma once
#include <string>
#include <vector>

#include "activities/OnlineShop.h"
#include "core/Component.h"
#include "core/Event.h"
#include "reflect/Authored.h"

namespace game {

// A level's shopping list, on its level object: the online shop shows it, ticks off what is bought
// and raises OnPurchasingCompletion once everything on it has been bought.
class PurchasingTasks : public platform::Component {
  public:
    struct PurchasingEntity {
        OnlineShop::ProductType itemType = OnlineShop::ProductType::DressesPurchasing;
        std::string itemName;
        int itemPrice = 0;  // shown only; the shop charges the catalogue's price
        bool isPurchased = false;
        platform::AssetPath render;
        platform::Event<> OnPurchase;
        static void Describe(platform::TypeBuilder<PurchasingEntity>& t);
    };

    std::vector<PurchasingEntity> tasks;
    platform::Event<> OnPurchasingCompletion;
    // The player closed the shop with the list not done: the level offers the shop again.
    platform::Event<> OnShopClosed;

    static void Describe(platform::TypeBuilder<PurchasingTasks>& t);
};

}  // namespace game
