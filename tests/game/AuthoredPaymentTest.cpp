// The levels' payments as authored: reached with too few coins a payment takes nothing, says so,
// opens the shop's coin panel and rewinds the steps to the one before it (the way back to it), the
// task still the payment; with the coins it is taken and the chain goes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/TempFolder.h"
#include "game/Game.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "ui/Text.h"

namespace {

using game::PrefsHandler;
using platform::SceneObject;

class PaymentLevel {
  public:
    PaymentLevel(int mode, int level, std::string root)
        : root_(std::move(root)),
          game_(std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, data_.path(), 1})) {
        PrefsHandler::SetBool(PrefsHandler::startingCutSceneString, true);  // the opening was seen
        PrefsHandler::CurrentMode(mode);
        PrefsHandler::CurrentLevel(level);
        game_->LoadScene("gameplay");
    }
    platform::Engine& engine() { return game_->engine(); }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.02) engine().Tick(0.02);
    }
    bool RunUntilLog(const std::string& line, double seconds) {
        for (double t = 0; t < seconds; t += 0.02) {
            if (platform::Log::Contains(line)) return true;
            engine().Tick(0.02);
        }
        return platform::Log::Contains(line);
    }
    SceneObject& At(const std::string& path) {
        SceneObject* o = engine().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool Shows(const std::string& path) { return At(path).ActiveInHierarchy(); }
    std::string TextIn(const std::string& path) {
        const auto* t = At(path).GetComponentInChildren<platform::Text>(true);
        return t ? t->text : "<none>";
    }
    // The player stands in the step's zone (as if walked there) and the game plays on a moment.
    void StandIn(const std::string& step) {
        SceneObject& player = game::GamePlayManager::instance(engine())->_CurrentPlayer->Owner();
        player.transform().SetPosition(At(root_ + "/" + step + "/Zone").transform().position());
        Run(0.6);
    }

    SceneObject& Step(const std::string& name) { return At(root_ + "/" + name); }

  private:
    std::string root_;
    platform::TempFolder data_{"campus-payment"};
    std::unique_ptr<game::Game> game_;
};

TEST(AuthoredPayment, TooFewCoinsRewindToTheStepBeforeThePayment) {
    const struct {
        int mode, level;
        const char* root;
        const char* lead;  // the step that opens the payment, or "" when the level starts with it
        const char* pay;
        const char* next;
        int price;
        const char* task;   // shown while the payment is due
        const char* after;  // shown once it is paid
    } cases[] = {
        {0, 0, "Levels/Freshman/Level1", "Step1", "Step2", "Step3", 200, "去书店买课本（200金币）",
         "去教学楼找到你的教室"},
        {0, 1, "Levels/Freshman/Level2", "", "Step1", "Step2", 50, "去食堂买午饭（50金币）",
         "准时赶到数学教室"},
        {3, 1, "Levels/SeniorYear/Level2", "Step1", "Step2", "Step3", 1500, "交毕业典礼报名费（1500金币）",
         "在网上商城买齐购物清单上的东西"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        PaymentLevel level(c.mode, c.level, c.root);
        ASSERT_TRUE(level.RunUntilLog("GameStart", 30));
        PrefsHandler::Coins(c.price - 1);
        if (*c.lead) level.StandIn(c.lead);
        level.Run(1);
        ASSERT_EQ(level.TextIn("HUD/CurrentTask"), c.task);
        ASSERT_TRUE(level.Step(c.pay).activeSelf());

        level.StandIn(c.pay);
        level.Run(1);
        EXPECT_EQ(PrefsHandler::Coins(), c.price - 1) << "nothing is taken";
        EXPECT_EQ(level.TextIn("HUD/Notification"), "你没有足够的钱，先弄点钱！");
        EXPECT_TRUE(level.Shows("HUD/OnlinePurchasing/BuyCoinsPanel"));
        const std::string again = std::string(c.pay) + "Again";
        EXPECT_TRUE(level.Step(again).activeSelf()) << "the way to the payment is open again";
        EXPECT_FALSE(level.Step(c.next).activeSelf()) << "the step after it stays off";
        EXPECT_EQ(level.TextIn("HUD/CurrentTask"), c.task) << "the task stays the payment";

        // With the coins: back the way the payment was reached, and it is taken; the chain goes on.
        PrefsHandler::Coins(c.price + 50);
        level.StandIn(again);
        ASSERT_TRUE(level.Step(c.pay).activeSelf());
        level.StandIn(c.pay);
        level.Run(1);
        EXPECT_EQ(PrefsHandler::Coins(), 50);
        EXPECT_EQ(level.TextIn("HUD/Notification"),
                  "你已经完成了你的付款 " + std::to_string(c.price) + " Coins!");
        EXPECT_TRUE(level.Step(c.next).activeSelf());
        EXPECT_EQ(level.TextIn("HUD/CurrentTask"), c.after);
    }
}

}  // namespace
