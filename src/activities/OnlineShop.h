#pragma once
#include <string>
#include <vector>

#include "core/Routine.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class Image;
class SceneObject;
class Text;
}  // namespace platform

namespace game {

struct OnlineShopInventory;
struct Product;
class PurchasingTasks;

// The in-game online store on the HUD: dresses, lunches and gifts bought with coins. Dresses stay
// owned once bought; lunches and gifts are bought anew each time. With the level's shopping list
// (PurchasingTasks) it ticks off what is bought and closes once the list is done; without one,
// every purchase closes it.
class OnlineShop : public LevelActivity {
  public:
    enum class ProductType { DressesPurchasing = 0, LunchesPurchasing = 1, GiftsPurchasing = 2 };

    platform::AssetRef<OnlineShopInventory> _Inventory;
    PurchasingTasks* purchasingTasks = nullptr;
    std::vector<platform::Text*> listItemsNamesText;  // 4 rows
    std::vector<platform::Image*> listItemsImages;
    int currentItemNo = 0;
    platform::SceneObject* itemAlreadyUnlockedMsg = nullptr;
    platform::SceneObject* _BuyCoinsPanel = nullptr;
    std::vector<platform::Image*> dressesImage;
    std::vector<platform::Text*> dressesNameText;
    std::vector<platform::Text*> dressesPriceText;
    std::vector<platform::Image*> lunchesImage;
    std::vector<platform::Text*> lunchesNameText;
    std::vector<platform::Text*> lunchesPriceText;
    std::vector<platform::Image*> giftsImage;
    std::vector<platform::Text*> giftsNameText;
    std::vector<platform::Text*> giftsPriceText;
    ProductType currentType = ProductType::DressesPurchasing;

    void StoreBtnClicked();
    void SelectProductToPurchase(int typeNo);
    void BuyProduct(int productIndex);
    bool IsRequiredItemPurchased(int targetItemNo) const { return targetItemNo == currentItemNo; }
    static bool IsPurchasingCompleted(const PurchasingTasks* purchasingTasks);

    // The shop's close button: the shop goes and the player has the controls again; closed with
    // the level's list not done after the level's shop step opened it, the level is told, so that
    // it can offer the shop again.
    void CloseShop();

    // The shop is the HUD's, outside any level: it takes part in the level's pause and failure
    // from its first opening on.
    platform::SceneObject* ActivityScreen() const override { return &Owner(); }

    void OnPaymentRefused() override;

    void OnEnable() override;
    void OnDestroy() override;
    static void Describe(platform::TypeBuilder<OnlineShop>& t);

  private:
    static ProductType GetProductType(int productNo);
    const std::vector<Product>* CurrentList() const;
    void TickList(const Product& product);
    void ShowShoppingList();
    platform::Routine MessageAndClose(std::string message, std::string item);
};

}  // namespace game

template <>
inline const platform::EnumNames platform::EnumNamesOf<game::OnlineShop::ProductType> = {
    {"DressesPurchasing", 0}, {"LunchesPurchasing", 1}, {"GiftsPurchasing", 2}};
