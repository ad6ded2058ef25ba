/*
 * Binds the members of a shopping list and of its entries to the names they are registered under,
 * with no logic of its own.
 */
#include "activities/PurchasingTasks.h"

#include "reflect/Reflection.h"

namespace game {

void PurchasingTasks::PurchasingEntity::Describe(platform::TypeBuilder<PurchasingEntity>& t) {
    t.Field("itemType", &PurchasingEntity::itemType);
    t.Field("itemName", &PurchasingEntity::itemName);
    t.Field("itemPrice", &PurchasingEntity::itemPrice);
    t.Field("isPurchased", &PurchasingEntity::isPurchased);
    t.Field("render", &PurchasingEntity::render);
    t.Field("OnPurchase", &PurchasingEntity::OnPurchase);
}

// The registered name is a string apart from the member pointer, so renaming a member leaves the
// name by which the field is looked up unchanged.
void PurchasingTasks::Describe(platform::TypeBuilder<PurchasingTasks>& t) {
    t.Field("tasks", &PurchasingTasks::tasks);
    t.Field("OnPurchasingCompletion", &PurchasingTasks::OnPurchasingCompletion);
    t.Field("OnShopClosed", &PurchasingTasks::OnShopClosed);
}

}  // namespace game
