#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ads/RewardedVideoSimulator.h"
#include "device/Toasts.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"

namespace {
using game::Data_Varnok;
using game::RewardedAdsController;
using platform::RewardedVideoSimulator;
using platform::Toasts;
using Outcome = platform::RewardedVideoSimulator::Outcome;

const std::string kRewardToast = "  获得奖励   ";
const std::string kNotAvailable = "Video ad not available at this time";

struct Grant {
    int count = 0;
    void Take() { ++count; }
};

class RewardedAdsControllerTest : public testing_support::EngineFixture {
  protected:
    RewardedAdsControllerTest() {
        platform::Engine::Current().toasts().Clear();
        Data_Varnok::OnRewardCoins_1000.Add(&grant, &Grant::Take);
        Data_Varnok::AdType = 1;
    }
    ~RewardedAdsControllerTest() override { Data_Varnok::OnRewardCoins_1000.Remove(&grant, &Grant::Take); }
    // The controller loads its first video when created, so the outcome is set before.
    RewardedAdsController& CreateController(Outcome startOutcome) {
        if (auto* sim = engine().adSimulator()) sim->SetOutcome(startOutcome);
        auto& object = engine().CreateObject("RewardedAds");
        auto& controller = object.AddComponent<RewardedAdsController>();
        Frame();
        return controller;
    }
    static long ToastCount(const std::string& text) {
        const auto& shown = platform::Engine::Current().toasts().Shown();
        return std::count(shown.begin(), shown.end(), text);
    }
    Grant grant;
};

// A network whose video plays until the test ends it, as a real one does: the reward arrives later.
class PlayingNetwork : public platform::RewardedVideoNetwork {
  public:
    void Initialize(const std::string&) override { initialized_ = true; }
    bool initialized() const override { return initialized_; }
    void Load(const std::string&) override { loaded_ = true; }
    bool IsLoaded() const override { return loaded_; }
    bool Show(const Callbacks& callbacks) override {
        if (!loaded_) return false;
        loaded_ = false;
        playing.push_back(callbacks);
        return true;
    }
    std::vector<Callbacks> playing;

  private:
    bool initialized_ = false, loaded_ = false;
};

TEST_F(RewardedAdsControllerTest, AVideoPaysTheKindSetWhenItWasShown) {
    Grant threeThousand;
    Data_Varnok::OnRewardCoins_3000.Add(&threeThousand, &Grant::Take);
    auto owned = std::make_unique<PlayingNetwork>();
    PlayingNetwork& network = *owned;
    engine().SetAds(std::move(owned));
    auto& controller = CreateController(Outcome::Earned);

    Data_Varnok::AdType = 1;
    controller.ShowRewardedAd();
    Data_Varnok::AdType = 2;  // a second tap on another offer while the first video plays
    controller.ShowRewardedAd();
    ASSERT_EQ(network.playing.size(), 1u);
    network.playing[0].onEarned();
    network.playing[0].onClosed();
    EXPECT_EQ(grant.count, 1) << "the first video pays the kind it was shown for";
    EXPECT_EQ(threeThousand.count, 0);
    Data_Varnok::OnRewardCoins_3000.Remove(&threeThousand, &Grant::Take);
}

TEST_F(RewardedAdsControllerTest, CreatedControllerPublishesItselfSurvivesAndLoadsAVideo) {
    auto& controller = CreateController(Outcome::Earned);
    EXPECT_EQ(RewardedAdsController::Instance, &controller);
    EXPECT_TRUE(controller.Owner().survivesSceneLoad);
    EXPECT_TRUE(platform::Engine::Current().ads().initialized());
    EXPECT_TRUE(platform::Engine::Current().ads().IsLoaded());

    // A later scene's controller leaves the live one in charge and goes with its scene.
    auto& again = engine().CreateObject("RewardedAdsAgain");
    again.AddComponent<RewardedAdsController>();
    Frame();
    EXPECT_EQ(RewardedAdsController::Instance, &controller);
    EXPECT_FALSE(again.survivesSceneLoad);
}

TEST_F(RewardedAdsControllerTest, EarnedVideoGrantsOnceAndThanksThePlayer) {
    CreateController(Outcome::Earned);
    RewardedAdsController::Instance->ShowRewardedAd();

    EXPECT_EQ(grant.count, 1);
    EXPECT_EQ(ToastCount(kRewardToast), 1);
    EXPECT_EQ(ToastCount(kNotAvailable), 0);
    EXPECT_EQ(platform::Engine::Current().adSimulator()->shownCount(), 1);
    // Closing the video loaded the next one.
    EXPECT_TRUE(platform::Engine::Current().ads().IsLoaded());
}

TEST_F(RewardedAdsControllerTest, VideoClosedEarlyGrantsNothingAndLoadsTheNext) {
    CreateController(Outcome::ClosedEarly);
    RewardedAdsController::Instance->ShowRewardedAd();
    EXPECT_EQ(grant.count, 0);
    EXPECT_EQ(ToastCount(kRewardToast), 0);
    EXPECT_EQ(platform::Engine::Current().adSimulator()->shownCount(), 1);

    // The reloaded video is shown on the next request and pays.
    platform::Engine::Current().adSimulator()->SetOutcome(Outcome::Earned);
    RewardedAdsController::Instance->ShowRewardedAd();
    EXPECT_EQ(platform::Engine::Current().adSimulator()->shownCount(), 2);
    EXPECT_EQ(grant.count, 1);
}

TEST_F(RewardedAdsControllerTest, NoVideoReadyTellsThePlayerAndGrantsNothing) {
    // Started offline: the first load fails and a request does not retry it, even once the network
    // would deliver again.
    CreateController(Outcome::NotReady);
    RewardedAdsController::Instance->ShowRewardedAd();
    platform::Engine::Current().adSimulator()->SetOutcome(Outcome::Earned);
    RewardedAdsController::Instance->ShowRewardedAd();

    EXPECT_EQ(ToastCount(kNotAvailable), 2);
    EXPECT_EQ(ToastCount(kRewardToast), 0);
    EXPECT_EQ(grant.count, 0);
    EXPECT_EQ(platform::Engine::Current().adSimulator()->shownCount(), 0);
    EXPECT_EQ(Data_Varnok::AdType, 1);
}

}  // namespace
