// The in-game online shop with and without a level's shopping list, the get-coins screen's video
// packs, and the catalogue's load checks.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "LevelSceneBuilder.h"
#include "activities/OnlineSelling.h"
#include "activities/OnlineShop.h"
#include "activities/OnlineShopInventory.h"
#include "activities/PurchasingTasks.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "scene/AssetCache.h"
#include "scene/SceneError.h"
#include "screens/BalanceText.h"
#include "screens/GamePlayUIManager.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using game::OnlineShop;
using game::PrefsHandler;
using game::PurchasingTasks;
using platform::SceneObject;

// Starts each test with a running level, 1000 coins and a closed shop holding four products. The
// level has no shopping list until a test calls List(), since purchases behave differently with
// and without one.
class ShopTest : public testing_support::LevelSceneFixture {
  protected:
    ShopTest() {
        Build();
        RunToGameStart();
        level = &scene.Level(0, 0).Owner();
        PrefsHandler::Coins(1000);

        SceneObject& screen = engine().CreateObject("OnlinePurchasingScreen");
        // The screen goes inactive before the shop is added, so the shop first becomes active in
        // Open(), once the catalogue, rows and labels below are in place and the test has set its
        // coins and list.
        screen.SetActive(false);
        shopObject = &screen;
        shop = &screen.AddComponent<OnlineShop>();
        auto inventory = std::make_shared<game::OnlineShopInventory>();
        // Prices are picked around the 1000 starting coins: two lunches leave 400, and the gift
        // takes exactly the whole balance, so 999 is one coin short of it.
        inventory->dressesList = {{"校服", {"pictures/coin.png"}, 500},
                                  {"运动服", {"pictures/coin.png"}, 800}};
        inventory->lunchesList = {{"盒饭", {"pictures/coin.png"}, 300}};
        inventory->giftsList = {{"鲜花", {"pictures/coin.png"}, 1000}};
        shop->_Inventory = {inventory, "shop/catalogue.json"};
        // The shop gets no pointer to this text; the BalanceText on the same object is there to
        // keep it at the current balance.
        coinsText = &screen.CreateChild("Coins").AddComponent<platform::Text>();
        coinsText->Owner().AddComponent<game::BalanceText>();
        shop->_BuyCoinsPanel = &screen.CreateChild("BuyCoinsPanel");
        shop->_BuyCoinsPanel->SetActive(false);
        message = &screen.CreateChild("Message");
        // Message() reads child 0, so the text has to stay the first child of this object.
        message->CreateChild("Text").AddComponent<platform::Text>();
        message->SetActive(false);
        shop->itemAlreadyUnlockedMsg = message;
        for (int i = 0; i < 4; ++i) {
            shop->listItemsNamesText.push_back(&screen.CreateChild("Row").AddComponent<platform::Text>());
            shop->listItemsImages.push_back(
                &screen.CreateChild("RowPicture").AddComponent<platform::Image>());
            // A marker text: a row that still reads "authored" was left untouched by the shop.
            shop->listItemsNamesText.back()->text = "authored";
        }
        for (int i = 0; i < 2; ++i) {
            shop->dressesImage.push_back(&screen.CreateChild("DressImage").AddComponent<platform::Image>());
            shop->dressesNameText.push_back(&screen.CreateChild("DressName").AddComponent<platform::Text>());
            shop->dressesPriceText.push_back(
                &screen.CreateChild("DressPrice").AddComponent<platform::Text>());
        }
    }

    static void AddTask(PurchasingTasks& list, const char* name) {
        auto& task = list.tasks.emplace_back();
        task.itemName = name;
        // The task's picture differs from the catalogue's coin.png, so a row's picture shows
        // whether it came from the task or from the product.
        task.render = {"pictures/trophy.png"};
    }
    // Adds a new list component to the level on each call and does not replace an earlier one.
    // Completions of any list made here add up in the one counter, so a test can tell an
    // announcement made once from one made twice.
    PurchasingTasks& List(std::initializer_list<const char*> names) {
        auto& list = level->AddComponent<PurchasingTasks>();
        for (const char* n : names) AddTask(list, n);
        list.OnPurchasingCompletion.AddListener([this] { ++completions; });
        return list;
    }
    void Open() {
        shopObject->SetActive(true);
        Frame();
    }
    // BuyProduct takes only an index, so the category has to be selected first: 0 is dresses, 1 is
    // lunches, 2 is gifts. With Buy(2, 0) that is the first gift, at 1000 coins. No frame runs in
    // here, so what a test checks straight afterwards was done within the two calls.
    void Buy(int type, int index) {
        shop->SelectProductToPurchase(type);
        shop->BuyProduct(index);
    }
    std::string Message() const { return message->Child(0).GetComponent<platform::Text>()->text; }

    SceneObject* level = nullptr;
    SceneObject* shopObject = nullptr;
    OnlineShop* shop = nullptr;
    SceneObject* message = nullptr;
    platform::Text* coinsText = nullptr;  // the shop's coin counter
    int completions = 0;
};

TEST_F(ShopTest, OpeningFillsTheCategoriesAndTheCoins) {
    PrefsHandler::Coins(4321);
    Open();
    EXPECT_EQ(coinsText->text, "4321");
    EXPECT_EQ(shop->dressesNameText[1]->text, "运动服");
    // The label carries a leading space before the number.
    EXPECT_EQ(shop->dressesPriceText[1]->text, " 800");
    EXPECT_EQ(shop->dressesImage[0]->sprite.path, "pictures/coin.png");
    EXPECT_EQ(shop->listItemsNamesText[0]->text, "authored") << "without a list the rows stay as authored";
}

TEST_F(ShopTest, TheShoppingListShowsItsTasksAndFillsTheRestWithHyphens) {
    struct Case {
        std::initializer_list<const char*> tasks;
        int hyphenRows;
    };
    // The shop has four rows: no tasks leave 4 hyphen rows, two tasks leave 4 - 2 = 2, and five
    // leave none, the fifth task having no row to appear in.
    for (const Case& c :
         {Case{{}, 4}, Case{{"盒饭", "鲜花"}, 2}, Case{{"盒饭", "鲜花", "校服", "运动服", "盒饭"}, 0}}) {
        SCOPED_TRACE(c.tasks.size());
        // The first round finds no list and adds one; later rounds empty and refill that same
        // component, so the level never holds two lists here.
        if (auto* old = level->GetComponent<PurchasingTasks>()) old->tasks.clear();
        auto& list =
            level->GetComponent<PurchasingTasks>() ? *level->GetComponent<PurchasingTasks>() : List({});
        for (const char* n : c.tasks) AddTask(list, n);
        // The shop is still open from the round before, and it has to be opened afresh to fill its
        // rows from the changed list.
        shopObject->SetActive(false);
        Open();
        int hyphens = 0;
        for (int i = 0; i < 4; ++i) {
            const std::string row = shop->listItemsNamesText[static_cast<std::size_t>(i)]->text;
            if (row == "----------------") {
                ++hyphens;
                EXPECT_EQ(shop->listItemsImages[static_cast<std::size_t>(i)]->color.a, 0.0f);
            } else {
                EXPECT_EQ(row, std::string("购买 ") + list.tasks[static_cast<std::size_t>(i)].itemName);
                EXPECT_EQ(shop->listItemsImages[static_cast<std::size_t>(i)]->sprite.path,
                          "pictures/trophy.png");
                // Alpha has to be put back as well as cleared: the first case hides the picture of
                // row 0, and the second shows a task in that same row.
                EXPECT_EQ(shop->listItemsImages[static_cast<std::size_t>(i)]->color.a, 1.0f);
            }
        }
        EXPECT_EQ(hyphens, c.hyphenRows);
    }
}

TEST_F(ShopTest, AnOwnedDressCostsNothingYetTicksTheList) {
    auto& list = List({"校服", "盒饭"});
    int dressTicks = 0;
    list.tasks[0].OnPurchase.AddListener([&] { ++dressTicks; });
    // Owned before the shop opens, so the purchase below takes the free path: the balance stays at
    // 1000 and the message says chosen instead of bought, while the task is ticked as for a paid
    // product.
    PrefsHandler::UnlockProduct("校服");
    Open();
    Buy(0, 0);
    EXPECT_EQ(PrefsHandler::Coins(), 1000);
    EXPECT_EQ(Message(), "你选择了 校服");
    EXPECT_TRUE(message->activeSelf());
    EXPECT_TRUE(list.tasks[0].isPurchased);
    EXPECT_EQ(dressTicks, 1);
    EXPECT_EQ(scene.manager->currentPurchasedItemNo, 0);
    RunSeconds(2.1);
    EXPECT_FALSE(message->activeSelf());
    EXPECT_TRUE(shopObject->activeSelf()) << "the list is not done, so the shop stays open";
    EXPECT_EQ(completions, 0);
}

// No time runs between these purchases, so the delayed closing that follows a purchase without a
// list does not come in between. The sums are 1000 - 300 - 300 = 400, then 500 - 500 = 0.
TEST_F(ShopTest, PricesAreChargedEachTimeAndExactlyEnoughLeavesZero) {
    Open();
    Buy(1, 0);  // a lunch, 300
    Buy(1, 0);
    EXPECT_EQ(PrefsHandler::Coins(), 400) << "a lunch bought twice is charged twice";
    EXPECT_EQ(Message(), "恭喜！你购买了 盒饭");
    PrefsHandler::Coins(500);
    Buy(0, 0);  // a dress of exactly 500
    EXPECT_EQ(PrefsHandler::Coins(), 0);
    EXPECT_TRUE(PrefsHandler::IsProductUnlocked("校服"));
    // No frame has run since the purchase, so the counter has to follow the change of balance
    // itself and cannot wait for the next frame.
    EXPECT_EQ(coinsText->text, "0");
    Buy(0, 0);
    EXPECT_EQ(PrefsHandler::Coins(), 0) << "an owned dress is not charged again";
}

TEST_F(ShopTest, TooFewCoinsOpenTheGetCoinsPanelAndChangeNothing) {
    auto& list = List({"鲜花"});
    // One coin below the gift's price, the nearest balance that must be refused. A refusal leaves
    // the balance, the unlock, the task and the message as they were.
    PrefsHandler::Coins(999);
    Open();
    Buy(2, 0);  // a gift of 1000
    EXPECT_TRUE(shop->_BuyCoinsPanel->activeSelf());
    EXPECT_EQ(PrefsHandler::Coins(), 999);
    EXPECT_FALSE(PrefsHandler::IsProductUnlocked("鲜花"));
    EXPECT_FALSE(list.tasks[0].isPurchased);
    EXPECT_FALSE(message->activeSelf());
}

TEST_F(ShopTest, WithoutAListEveryPurchaseClosesTheShopAfterItsMessage) {
    Open();
    Buy(1, 0);
    // The checks at 1.9 and 2.1 seconds bracket the two seconds or so that the message stays up
    // before the shop closes.
    RunSeconds(1.9);
    EXPECT_TRUE(shopObject->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(shopObject->activeSelf());
    EXPECT_EQ(scene.CoinsText(), "700") << "the HUD's coins follow";
}

TEST_F(ShopTest, TheListIsAnnouncedOnceAfterThePurchaseThatCompletesIt) {
    auto& list = List({"盒饭", "鲜花", "盒饭"});
    // The lunch and the gift cost 1300 together, more than the starting 1000.
    PrefsHandler::Coins(5000);
    Open();
    // One purchase ticks the tasks that name the product, rows 0 and 2 here; the gift in row 1 is
    // still open, so the shop stays up.
    Buy(1, 0);  // ticks both lunch rows
    EXPECT_TRUE(list.tasks[2].isPurchased);
    RunSeconds(2.1);
    EXPECT_TRUE(shopObject->activeSelf());
    EXPECT_EQ(completions, 0);
    Buy(2, 0);
    // The list counts as complete as soon as its last task is ticked, while the listeners are told
    // only when the message has gone.
    EXPECT_TRUE(OnlineShop::IsPurchasingCompleted(&list));
    RunSeconds(1.9);
    EXPECT_EQ(completions, 0) << "after the message";
    RunSeconds(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shopObject->activeSelf());
    EXPECT_FALSE(OnlineShop::IsPurchasingCompleted(&List({}))) << "an empty list never completes";
}

// The argument is the pack's number and not an index into the texts: 2 shows in text 0 and 6 in
// text 2. Each call's result is checked without running a frame, so the count and the payment are
// both made before the call returns.
TEST_F(ShopTest, VideoPacksPayOnTheirLastVideoAndKeepTheirCountInTheStore) {
    engine().CreateObject("RewardedAds").AddComponent<game::RewardedAdsController>();
    SceneObject& screen = engine().CreateObject("OnlineSelling");
    auto& selling = screen.AddComponent<game::OnlineSelling>();
    auto& sellingCoins = screen.CreateChild("Coins").AddComponent<platform::Text>();
    sellingCoins.Owner().AddComponent<game::BalanceText>();
    for (int i = 0; i < 3; ++i)
        selling.videoCounterTexts.push_back(&screen.CreateChild("Pack").AddComponent<platform::Text>());
    PrefsHandler::Coins(0);
    Frame();

    selling.WatchVideoForCoins(2);
    EXPECT_EQ(selling.videoCounterTexts[0]->text, "1/2");
    EXPECT_EQ(PrefsHandler::Coins(), 0);
    selling.WatchVideoForCoins(2);
    // The paying video takes the count back to zero, so the pack can be watched again from the
    // start.
    EXPECT_EQ(selling.videoCounterTexts[0]->text, "0/2");
    EXPECT_EQ(PrefsHandler::Coins(), 3000);
    EXPECT_EQ(sellingCoins.text, "3000");
    EXPECT_EQ(scene.CoinsText(), "3000");

    for (int v = 0; v < 3; ++v) selling.WatchVideoForCoins(6);
    EXPECT_EQ(selling.videoCounterTexts[2]->text, "3/4");
    EXPECT_EQ(PrefsHandler::VideoPack3Counter(), 3) << "kept for the next run";
    selling.WatchVideoForCoins(6);
    // The fourth video pays 10000 on top of the 3000 from the first pack.
    EXPECT_EQ(PrefsHandler::Coins(), 13000);

    PrefsHandler::VideoPack2Counter(9);  // a count past the paying one pays at once
    selling.WatchVideoForCoins(5);
    EXPECT_EQ(PrefsHandler::Coins(), 18000);
    // The count goes to zero, and the surplus above the paying count is not carried over.
    EXPECT_EQ(PrefsHandler::VideoPack2Counter(), 0);

    // Only 10 coins fit below the largest int, so the reward has to be cut to what fits.
    PrefsHandler::Coins(std::numeric_limits<int>::max() - 10);
    selling.WatchVideoForCoins(1);
    EXPECT_EQ(PrefsHandler::Coins(), std::numeric_limits<int>::max()) << "coins never wrap";

    screen.SetActive(false);
    selling.WatchVideoForCoins(1);
    EXPECT_EQ(PrefsHandler::Coins(), std::numeric_limits<int>::max());
    // At the maximum a payment would not show in the balance, so it goes to 0 before the closed
    // screen is tried again.
    PrefsHandler::Coins(0);
    game::Data_Varnok::Of(engine()).AdType = 1;
    selling.WatchVideoForCoins(1);
    EXPECT_EQ(PrefsHandler::Coins(), 0) << "a closed screen is not paid";
}

// A catalogue on disk with one product: what its price and picture make of the load.
class ShopCatalogueTest : public testing_support::EngineFixture {};

TEST_F(ShopCatalogueTest, ANegativePriceOrAMissingPictureIsALoadErrorNamingThePlace) {
    struct Case {
        const char* product;
        const char* wanted;  // in the message; empty: loads
    };
    // The tested product is written second, after a valid one, so the place in the message has to
    // carry index 1. A price of 0 is the lowest that loads.
    const Case cases[] = {
        {R"({"name": "校服", "sprite": "pictures/dress.png", "price": 0})", ""},
        {R"({"name": "校服", "sprite": "pictures/dress.png", "price": -1})", "/giftsList/1/price"},
        {R"({"name": "校服", "sprite": "pictures/none.png", "price": 5})",
         "/giftsList/1/sprite: no picture \"pictures/none.png\""},
        {R"({"name": "校服", "price": 5})", "/giftsList/1/sprite: the product has no picture"},
    };
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("campus_shop_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "pictures");
    // The content is no real picture; the first case loads with it, so the catalogue's check needs
    // the file to exist and does not decode it.
    std::ofstream(root / "pictures/dress.png") << "png";
    engine().SetContentRoot(root.string());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // A new name for each case, so a catalogue cached under an earlier name cannot answer for
        // this one.
        const std::string file = "catalogue" + std::to_string(n++) + ".json";
        std::ofstream(root / file)
            << R"({"giftsList": [{"name": "花", "sprite": "pictures/dress.png", "price": 1}, )" << c.product
            << "]}";
        if (std::string(c.wanted).empty()) {
            EXPECT_EQ(engine().assets().Load<game::OnlineShopInventory>(file)->giftsList.size(), 2u);
            continue;
        }
        try {
            engine().assets().Load<game::OnlineShopInventory>(file);
            ADD_FAILURE() << "loaded";
        } catch (const platform::SceneError& e) {
            // A SceneError has to give file and place in one piece, as in "catalogue1.json:
            // /giftsList/1/price"; for another runtime_error it is enough that both appear
            // somewhere in the text.
            EXPECT_NE(std::string(e.what()).find(file + ": " + c.wanted), std::string::npos) << e.what();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.wanted), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
