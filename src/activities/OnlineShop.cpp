/*
 * Runs the shop screen: each enabling looks up the current level's shopping tasks, then fills the
 * product categories and the list rows. SelectProductToPurchase sets currentType, which BuyProduct
 * needs in order to know which category its index refers to. A purchase spends coins, unlocks the
 * product, ticks matching tasks and starts MessageAndClose, which decides after the message
 * whether the shop closes. The shopping list is optional: purchasingTasks may be null and is
 * checked before use.
 */
#include "activities/OnlineShop.h"

#include "activities/Notice.h"
#include "activities/OnlineShopInventory.h"
#include "activities/PurchasingTasks.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "core/Wait.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "screens/MenusManager.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {

namespace {

// Only four tasks can be displayed, but IsPurchasingCompleted goes through the whole list, so a
// fifth would still have to be bought.
constexpr std::size_t kListRows = 4;

// Returns null for an index past the end, so one null check at the caller covers both a short list
// and an empty slot.
template <class T>
T* Slot(const std::vector<T*>& slots, std::size_t i) {
    return i < slots.size() ? slots[i] : nullptr;
}

// Product i fills widget i of each list; widgets past the last product keep what they show.
void FillCategory(const std::vector<Product>& products, const std::vector<platform::Image*>& images,
                  const std::vector<platform::Text*>& names, const std::vector<platform::Text*>& prices) {
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (platform::Image* image = Slot(images, i)) image->sprite = products[i].sprite;
        if (platform::Text* name = Slot(names, i)) name->Show(products[i].Shown());
        if (platform::Text* price = Slot(prices, i)) price->text = " " + std::to_string(products[i].price);
    }
}

}  // namespace

void OnlineShop::OnEnable() {
    GamePlayManager* manager = Level();
    if (manager) manager->RegisterActivity(*this);
    // Looked up at each enabling because the shop outlives levels; with no manager, level or task
    // component it becomes null rather than keeping an earlier level's tasks.
    purchasingTasks = manager && manager->_CurrentLevel
                          ? manager->_CurrentLevel->Owner().GetComponent<PurchasingTasks>()
                          : nullptr;
    if (const OnlineShopInventory* inventory = _Inventory.get()) {
        FillCategory(inventory->dressesList, dressesImage, dressesNameText, dressesPriceText);
        FillCategory(inventory->lunchesList, lunchesImage, lunchesNameText, lunchesPriceText);
        FillCategory(inventory->giftsList, giftsImage, giftsNameText, giftsPriceText);
    }
    ShowShoppingList();
}

void OnlineShop::OnPaymentRefused() {
    // The shop stays registered after it is closed, so a refusal can arrive while it is hidden and
    // must not open the panel then.
    if (Owner().ActiveInHierarchy() && _BuyCoinsPanel) _BuyCoinsPanel->SetActive(true);
}

void OnlineShop::OnDestroy() {
    if (GamePlayManager* manager = Level()) manager->UnregisterActivity(*this);
}

void OnlineShop::CloseShop() {
    MenusManager::ClickSound(engine());
    Owner().SetActive(false);
    GamePlayManager* manager = Level();
    // A shop closed over a lost or won level gives nothing back: that level's screens take over.
    if (!manager || !manager->State().IsPlaying()) return;
    // Held still: the level's shop step opened it (a refused payment opens it with the player free,
    // and its steps are rewound already).
    const bool openedByItsStep = manager->_CurrentPlayer && manager->_CurrentPlayer->MovementStopped();
    // Must come after the movement check above, since it gives the player the controls back.
    manager->EnablePlayer();
    // The null test is needed: IsPurchasingCompleted returns false for null, which would lead
    // straight to the call below.
    if (openedByItsStep && purchasingTasks && !IsPurchasingCompleted(purchasingTasks))
        purchasingTasks->OnShopClosed.Invoke();
}

void OnlineShop::ShowShoppingList() {
    if (!purchasingTasks) return;  // the rows stay as authored
    const auto& tasks = purchasingTasks->tasks;
    for (std::size_t i = 0; i < kListRows; ++i) {
        platform::Text* row = Slot(listItemsNamesText, i);
        platform::Image* picture = Slot(listItemsImages, i);
        if (i < tasks.size()) {
            if (row) row->Show(texts::kShopBuyRow, {{"item", tasks[i].itemName}});
            if (picture) {
                picture->sprite = tasks[i].render;
                // Full alpha is set again, because an earlier list with fewer tasks may have
                // hidden this picture.
                picture->color = platform::Color{1, 1, 1, 1};
            }
        } else {
            if (row) row->text = "----------------";
            if (picture) picture->color = platform::Color{1, 1, 1, 0};
        }
    }
}

void OnlineShop::StoreBtnClicked() {
    MenusManager::ClickSound(engine());
    if (_BuyCoinsPanel) _BuyCoinsPanel->SetActive(true);
}

void OnlineShop::SelectProductToPurchase(int typeNo) {
    MenusManager::ClickSound(engine());
    currentType = GetProductType(typeNo);
}

// Numbers other than 1 and 2, negative ones included, mean dresses, so the result is a valid type.
OnlineShop::ProductType OnlineShop::GetProductType(int productNo) {
    switch (productNo) {
        case 1:
            return ProductType::LunchesPurchasing;
        case 2:
            return ProductType::GiftsPurchasing;
        default:
            return ProductType::DressesPurchasing;
    }
}

const std::vector<Product>* OnlineShop::CurrentList() const {
    const OnlineShopInventory* inventory = _Inventory.get();
    if (!inventory) return nullptr;
    switch (currentType) {
        case ProductType::DressesPurchasing:
            return &inventory->dressesList;
        case ProductType::LunchesPurchasing:
            return &inventory->lunchesList;
        case ProductType::GiftsPurchasing:
            return &inventory->giftsList;
    }
    return nullptr;
}

void OnlineShop::BuyProduct(int productIndex) {
    MenusManager::ClickSound(engine());
    // Set before TickList, which passes it to the level. It is a position inside the current
    // category, so dress 2 and gift 2 give the same number.
    currentItemNo = productIndex;
    const std::vector<Product>* list = CurrentList();
    if (!list || productIndex < 0 || static_cast<std::size_t>(productIndex) >= list->size()) {
        // No such product in this category (or no category): nothing to sell.
        return;
    }
    const Product& product = (*list)[static_cast<std::size_t>(productIndex)];
    std::string message, item;
    // Only an owned dress skips payment. Lunches and gifts are unlocked below as well, but the
    // type test makes them cost coins each time.
    if (currentType == ProductType::DressesPurchasing && PrefsHandler::IsProductUnlocked(product.name)) {
        TickList(product);
        message = std::string(texts::kShopSelected);
        item = product.Shown();
    } else {
        if (!PrefsHandler::CurrentWallet().TrySpendCoins(product.price)) {
            if (_BuyCoinsPanel) _BuyCoinsPanel->SetActive(true);
            return;
        }
        PrefsHandler::UnlockProduct(product.name);
        TickList(product);
        message = std::string(texts::kShopBought);
        item = product.Shown();
    }
    StartRoutine(MessageAndClose(std::move(message), std::move(item)));
}

// Tasks match on the product's name or title, and the loop does not stop at the first match: two
// tasks for one product are both ticked by one purchase. A product that is not on the list ticks
// nothing.
void OnlineShop::TickList(const Product& product) {
    if (!purchasingTasks) return;
    if (GamePlayManager* level = Level()) level->CurrentPurchasedItemNo(currentItemNo);
    for (auto& task : purchasingTasks->tasks) {
        if (task.itemName != product.name && task.itemName != product.title) continue;
        task.isPurchased = true;
        task.OnPurchase.Invoke();
    }
}

// An empty list counts as not completed, so a level whose task list is empty gets no completion
// event and the shop stays open after a purchase.
bool OnlineShop::IsPurchasingCompleted(const PurchasingTasks* tasks) {
    if (!tasks || tasks->tasks.empty()) return false;
    for (const auto& task : tasks->tasks) {
        if (!task.isPurchased) return false;
    }
    return true;
}

platform::Routine OnlineShop::MessageAndClose(std::string message, std::string item) {
    ShowNotice(itemAlreadyUnlockedMsg, message, {{"item", std::move(item)}});
    co_await platform::Wait(2);
    if (itemAlreadyUnlockedMsg) itemAlreadyUnlockedMsg->SetActive(false);
    if (purchasingTasks) {
        if (!IsPurchasingCompleted(purchasingTasks)) co_return;  // the shop stays open for the rest
        // Listeners run while the shop is still active; OnShopClosed is not raised on this path.
        purchasingTasks->OnPurchasingCompletion.Invoke();
    }
    Owner().SetActive(false);
}

void OnlineShop::Describe(platform::TypeBuilder<OnlineShop>& t) {
    t.Field("_Inventory", &OnlineShop::_Inventory);
    t.Field("listItemsNamesText", &OnlineShop::listItemsNamesText);
    t.Field("listItemsImages", &OnlineShop::listItemsImages);
    t.Field("itemAlreadyUnlockedMsg", &OnlineShop::itemAlreadyUnlockedMsg);
    t.Field("_BuyCoinsPanel", &OnlineShop::_BuyCoinsPanel);
    t.Field("dressesImage", &OnlineShop::dressesImage);
    t.Field("dressesNameText", &OnlineShop::dressesNameText);
    t.Field("dressesPriceText", &OnlineShop::dressesPriceText);
    t.Field("lunchesImage", &OnlineShop::lunchesImage);
    t.Field("lunchesNameText", &OnlineShop::lunchesNameText);
    t.Field("lunchesPriceText", &OnlineShop::lunchesPriceText);
    t.Field("giftsImage", &OnlineShop::giftsImage);
    t.Field("giftsNameText", &OnlineShop::giftsNameText);
    t.Field("giftsPriceText", &OnlineShop::giftsPriceText);
    t.Field("currentType", &OnlineShop::currentType);
    t.Method<&OnlineShop::StoreBtnClicked>("StoreBtnClicked");
    t.Method<&OnlineShop::SelectProductToPurchase>("SelectProductToPurchase");
    t.Method<&OnlineShop::BuyProduct>("BuyProduct");
    t.Method<&OnlineShop::CloseShop>("CloseShop");
}

}  // namespace game
