/*
 * Drives rewarded video from the request to the reward, against simulated ad networks.
 * CreateServices wakes the ad components on a device of a chosen model, which decides between the
 * primary and the second network; Show then asks the live controller for a video. The network's
 * outcome comes back as a raised reward event, a toast or a log line, and the tests read all three
 * along with the simulators' load and show counts. Simulator settings such as outcome, offline
 * time or a replacement network have to be in place before the step they affect. Time moves only
 * through Frame and RunSeconds, so retries and long videos are stepped exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ads/RewardedVideoSimulator.h"
#include "ads/SecondVideoSimulator.h"
#include "analytics/Analytics.h"
#include "core/Log.h"
#include "device/DeviceInfo.h"
#include "device/Toasts.h"
#include "services/AdsIds_Varnok.h"
#include "services/AdsManager_Varnok.h"
#include "services/Data_Varnok.h"
#include "services/DestroyAdsLoadPannel.h"
#include "services/RewardedAdsController.h"

namespace {
using game::AdsIds_Varnok;
using game::AdsManager_Varnok;
using game::Data_Varnok;
using game::RewardedAdsController;
using Outcome = platform::AdOutcome;

// Toasts are compared as whole strings, so the spaces on both sides are part of the match.
const std::string kRewardToast = "  获得奖励   ";
const std::string kNotAvailable = "Video ad not available at this time";

struct Grant {
    int count = 0;
    void Take() { ++count; }
};

class RewardedAdsControllerTest : public testing_support::EngineFixture {
  protected:
    // The default setup pays kind 1 into grant, so a test that sets no AdType of its own still
    // sees its rewards counted.
    RewardedAdsControllerTest() {
        Data_Varnok::Of(engine()).OnRewardCoins_1000.Add(&grant, &Grant::Take);
        Data_Varnok::Of(engine()).AdType = 1;
    }
    ~RewardedAdsControllerTest() override {
        // grant dies with the fixture, so the event must let go of its address first.
        Data_Varnok::Of(engine()).OnRewardCoins_1000.Remove(&grant, &Grant::Take);
    }

    platform::RewardedVideoSimulator& primary() { return *engine().adSimulator(); }
    platform::SecondVideoSimulator& second() { return *engine().secondAdSimulator(); }

    // The ad services as the scenes author them, on a device of the given model.
    platform::SceneObject& CreateServices(const std::string& model = "Campus Phone 2") {
        // The model has to be set before the services wake, because the network is chosen then and
        // kept for the run.
        engine().device().SetDeviceModel(model);
        auto& object = engine().CreateObject("Services");
        object.SetActive(false);  // woken with its fields set, as a loaded scene does
        object.AddComponent<Data_Varnok>();
        auto& ids = object.AddComponent<AdsIds_Varnok>();
        ids.adAppId = "app-id";
        ids.primaryRewarded = "rewarded-unit";
        ids.secondNetworkId = "second-game";
        ids.testDeviceId = "test-device";
        object.AddComponent<AdsManager_Varnok>();
        object.AddComponent<RewardedAdsController>();
        object.SetActive(true);
        // After this frame the primary network, if chosen, has made its first load attempt; the
        // counts in the tests start from that 1.
        Frame();
        return object;
    }
    // Counts every equal toast since the last clear, so a message shown twice is told apart from
    // one shown once.
    static long ToastCount(const std::string& text) {
        const auto& shown = platform::Engine::Current().toasts().Shown();
        return std::count(shown.begin(), shown.end(), text);
    }
    // Goes through the live controller, not a particular object, and therefore needs services that
    // are already awake.
    static void Show() { RewardedAdsController::Instance(platform::Engine::Current())->ShowRewardedAd(); }

    Grant grant;
};

TEST_F(RewardedAdsControllerTest, DeviceModelChoosesTheNetwork) {
    struct Case {
        std::string model;
        bool second;
    };
    // The brand is matched without regard to case and with other text after it. An unknown or
    // empty model falls to the primary network.
    const Case cases[] = {
        {"HUAWEI P30", true}, {"huawei p30", true}, {"Huawei Tablet", true},
        {"HONOR 90", true},   {"honor x8", true},   {"Campus Phone 2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The network is decided once per engine, so reusing the fixture's engine would repeat the
        // first row's answer for all the others.
        platform::Engine engine;  // a fresh run per device
        engine.device().SetDeviceModel(c.model);
        auto& object = engine.CreateObject("Services");
        object.SetActive(false);
        auto& ids = object.AddComponent<AdsIds_Varnok>();
        ids.adAppId = "app-id";
        ids.primaryRewarded = "rewarded-unit";
        ids.secondNetworkId = "second-game";
        object.AddComponent<AdsManager_Varnok>();
        object.AddComponent<RewardedAdsController>();
        object.SetActive(true);
        engine.Tick(0.02);

        EXPECT_EQ(AdsIds_Varnok::isHuaweiDevice(engine), c.second);
        EXPECT_EQ(engine.secondAds().initialized(), c.second);
        // The id reaches the second simulator only when that network is initialised, so an empty
        // one shows it was left alone.
        EXPECT_EQ(engine.secondAdSimulator()->gameId(), c.second ? "second-game" : "");
        EXPECT_EQ(engine.ads().initialized(), !c.second)
            << "the primary is never initialised on the second's devices";
        // The primary loads a video as soon as it starts, hence one attempt where it is chosen and
        // none where it is not.
        EXPECT_EQ(engine.adSimulator()->loadAttempts(), c.second ? 0 : 1);
        if (!c.second) {
            EXPECT_EQ(engine.adSimulator()->appId(), "app-id");
            EXPECT_EQ(AdsManager_Varnok::State(engine).rewardedAdID, "rewarded-unit");
        }
        EXPECT_TRUE(engine.analytics().initialized());
    }
}

TEST_F(RewardedAdsControllerTest, SecondNetworkResultDecidesTheGrantAndTheLogLine) {
    struct Case {
        Outcome outcome;
        int grants;
        std::string line;  // empty: the not-available toast instead of a show
    };
    const Case cases[] = {
        {Outcome::Earned, 1, "The ad was successfully shown."},
        {Outcome::ClosedEarly, 0, "The ad was skipped before reaching the end."},
        {Outcome::Failed, 0, "The ad failed to be shown."},
        {Outcome::NotReady, 0, ""},
    };
    // Created once for all rows: the outcome is read at each show, so changing it between shows is
    // enough.
    CreateServices("HUAWEI P30");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        grant.count = 0;
        platform::Log::Clear();
        engine().toasts().Clear();
        second().SetOutcome(c.outcome);
        Show();
        EXPECT_EQ(grant.count, c.grants);
        // An empty line marks the case where no video was ready. The player gets a toast then, and
        // in the other cases the result is logged without that toast.
        if (c.line.empty()) {
            EXPECT_EQ(ToastCount(kNotAvailable), 1);
        } else {
            EXPECT_EQ(platform::Log::Count(c.line), 1u);
            EXPECT_EQ(ToastCount(kNotAvailable), 0);
        }
    }
    EXPECT_EQ(primary().shownCount(), 0);
}

TEST_F(RewardedAdsControllerTest, EarnedVideoGrantsOnceThanksThePlayerAndLoadsTheNext) {
    CreateServices();
    // The first load has already succeeded by the end of CreateServices, so a video is ready
    // before the first request.
    ASSERT_TRUE(AdsManager_Varnok::RewardedLoaded(engine()));
    EXPECT_EQ(primary().lastRequest().testDeviceIds, std::vector<std::string>{"test-device"});
    Show();
    EXPECT_EQ(grant.count, 1);
    EXPECT_EQ(ToastCount(kRewardToast), 1);
    EXPECT_EQ(ToastCount(kNotAvailable), 0);
    // One attempt came from the start and one from the close.
    EXPECT_EQ(primary().loadAttempts(), 2) << "closing the video loads the next";
    EXPECT_TRUE(AdsManager_Varnok::RewardedLoaded(engine()));
}

TEST_F(RewardedAdsControllerTest, VideoClosedEarlyGrantsNothingAndLoadsTheNext) {
    primary().SetOutcome(Outcome::ClosedEarly);
    CreateServices();
    Show();
    EXPECT_EQ(grant.count, 0);
    EXPECT_EQ(ToastCount(kRewardToast), 0);
    EXPECT_EQ(primary().shownCount(), 1);
    // Without this reload the second show below would have no video to play.
    ASSERT_TRUE(AdsManager_Varnok::RewardedLoaded(engine()));

    primary().SetOutcome(Outcome::Earned);
    Show();
    EXPECT_EQ(primary().shownCount(), 2);
    EXPECT_EQ(grant.count, 1);
}

TEST_F(RewardedAdsControllerTest, AVideoPaysTheKindSetWhenItWasShown) {
    Grant threeThousand;
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Add(&threeThousand, &Grant::Take);
    // A video of one second stays open across calls, which leaves room for a second tap while it
    // plays.
    primary().SetWatchSeconds(1);
    CreateServices();
    Data_Varnok::Of(engine()).AdType = 1;
    Show();
    Data_Varnok::Of(engine()).AdType = 2;  // a second tap on another offer while the first video plays
    Show();
    // The second request finds no video to show while the first is running, so it ends in the
    // toast and does not open another.
    EXPECT_EQ(ToastCount(kNotAvailable), 1);
    // A little over the one second of the video, so its reward has arrived. It was earned for kind
    // 1 although AdType is 2 by now.
    RunSeconds(1.1);
    EXPECT_EQ(grant.count, 1) << "the video pays the kind it was shown for";
    EXPECT_EQ(threeThousand.count, 0);
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Remove(&threeThousand, &Grant::Take);
}

TEST_F(RewardedAdsControllerTest, AVideoThatFailsToPlayGrantsNothingAndTheNextLoads) {
    primary().SetOutcome(Outcome::Failed);
    CreateServices();
    // Each round uses up one video: after show 1 there have been 2 loads, after show 3 there have
    // been 4. Repeating it shows that one failure does not block the following videos.
    for (int show = 1; show <= 3; ++show) {
        SCOPED_TRACE("failed show " + std::to_string(show));
        ASSERT_TRUE(AdsManager_Varnok::RewardedLoaded(engine()));
        Show();
        EXPECT_EQ(grant.count, 0);
        EXPECT_EQ(primary().shownCount(), show);
        // The count is read after a frame, which gives the reload that follows a failure time to
        // happen.
        Frame();
        EXPECT_EQ(primary().loadAttempts(), show + 1) << "the failed video is used up: the next is loaded";
    }
    primary().SetOutcome(Outcome::Earned);
    Frame();
    ASSERT_TRUE(AdsManager_Varnok::RewardedLoaded(engine()));
    Show();
    EXPECT_EQ(grant.count, 1);
    // Failed playback is not the same as having no video: none of the four requests brought up the
    // not-available toast.
    EXPECT_EQ(ToastCount(kNotAvailable), 0);
}

// A network that tells of the reward twice for one viewing (and closes it twice).
class StammeringNetwork final : public platform::RewardedVideoNetwork {
  public:
    class Ad final : public platform::RewardedAd {
      public:
        void Load(const platform::AdRequest& /*request*/) override {
            // Set before the callback, so a listener that asks IsLoaded at once gets true.
            loaded_ = true;
            if (callbacks.onLoaded) callbacks.onLoaded();
        }
        bool IsLoaded() const override { return loaded_; }
        void Show() override {
            // One load allows one show; the flag is cleared before any callback can ask.
            loaded_ = false;
            // The copy on the stack keeps the functions alive even if a callback destroys this
            // object, and nothing after the calls touches a member.
            const Callbacks run = callbacks;  // closing replaces this ad
            if (run.onEarned) run.onEarned();
            if (run.onEarned) run.onEarned();
            if (run.onClosed) run.onClosed();
        }

      private:
        bool loaded_ = false;
    };
    void Initialize(const std::string& /*appId*/) override { initialized_ = true; }
    bool initialized() const override { return initialized_; }
    // Each ad starts unloaded and becomes ready only through Load.
    std::unique_ptr<platform::RewardedAd> CreateRewardedAd(const std::string& /*adUnitId*/) override {
        return std::make_unique<Ad>();
    }
    // Nothing to do here, because Load and Show report their results before they return.
    void Poll(double /*realTime*/) override {}

  private:
    bool initialized_ = false;
};

TEST_F(RewardedAdsControllerTest, ANetworkTellingOfTheRewardTwicePaysOnce) {
    // Must come before CreateServices, which initialises the network it finds and loads the first
    // video from it.
    engine().SetAds(std::make_unique<StammeringNetwork>());
    CreateServices();
    // The second round shows that the guard against double payment applies to each viewing: the
    // count goes 1, 2. Paying each report would give 2, 4, and a guard that was not reset would
    // stop at 1.
    for (int show = 1; show <= 2; ++show) {
        ASSERT_TRUE(AdsManager_Varnok::RewardedLoaded(engine()));
        Show();
        EXPECT_EQ(grant.count, show) << "one viewing, one reward";
        EXPECT_EQ(ToastCount(kRewardToast), show);
    }
}

TEST_F(RewardedAdsControllerTest, TheSecondNetworkPaysTheKindSetWhenItsVideoWasShown) {
    Grant threeThousand;
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Add(&threeThousand, &Grant::Take);
    // Keeps the video open long enough to change the kind before its result arrives.
    second().SetWatchSeconds(1);
    CreateServices("HONOR 90");
    Data_Varnok::Of(engine()).AdType = 1;
    Show();
    Data_Varnok::Of(engine()).AdType = 2;  // another offer chosen while the video plays
    RunSeconds(1.1);
    EXPECT_EQ(grant.count, 1) << "the video pays the kind it was shown for";
    EXPECT_EQ(threeThousand.count, 0);
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Remove(&threeThousand, &Grant::Take);
}

TEST_F(RewardedAdsControllerTest, OfflineStartRetriesWithGrowingWaitsAndRecovers) {
    // Offline for the first 20 s: tries at 0, 2, 6, 14 fail; the one at 30 loads.
    primary().SetOfflineUntil(clock().realTime + 20);
    CreateServices();
    Show();
    EXPECT_EQ(ToastCount(kNotAvailable), 1) << "no video yet, and the request starts no reload";
    EXPECT_EQ(primary().loadAttempts(), 1);
    // Pairs of elapsed seconds and the total attempts by then. They sit just before and just after
    // a try, so one that comes too early or too late is caught.
    const std::pair<double, int> attemptsBy[] = {{1.9, 1},  {2.1, 2},  {5.9, 2}, {6.1, 3},
                                                 {14.1, 4}, {29.9, 4}, {30.1, 5}};
    double elapsed = 0;
    for (auto [at, attempts] : attemptsBy) {
        // RunSeconds takes a duration, so each row runs only the difference: 1.9 s first, then 0.2
        // s, then 3.8 s.
        RunSeconds(at - elapsed);
        elapsed = at;
        EXPECT_EQ(primary().loadAttempts(), attempts) << "at " << at << " s";
    }
    ASSERT_TRUE(AdsManager_Varnok::RewardedLoaded(engine()));
    Show();
    EXPECT_EQ(grant.count, 1);
}

TEST_F(RewardedAdsControllerTest, RetryWaitDoublesUpToAMinute) {
    // The wait is 2 to the power of the failures up to 32 s. Six failures would give 64, which is
    // cut to 60, and 40 shows that a long outage stays at the limit where a plain 32-bit doubling
    // would overflow.
    const std::pair<int, double> cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 60}, {40, 60}};
    for (auto [failures, seconds] : cases)
        EXPECT_EQ(AdsManager_Varnok::RetryDelay(failures), seconds) << failures;
}

TEST_F(RewardedAdsControllerTest, AdServicesSurviveSceneLoadsAndALaterCopyStaysInert) {
    auto& services = CreateServices();
    RewardedAdsController* controller = RewardedAdsController::Instance(engine());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(services.survivesSceneLoad);

    engine().DestroyAllButSurvivors();
    // The copy wakes while the first controller is alive, so it neither replaces it, nor chooses
    // the network again, nor starts another load.
    CreateServices("HUAWEI P30");  // the next scene's copy, on a device that would choose otherwise
    EXPECT_EQ(RewardedAdsController::Instance(engine()), controller);
    EXPECT_FALSE(AdsIds_Varnok::isHuaweiDevice(engine())) << "the choice is made once per run";
    EXPECT_EQ(primary().loadAttempts(), 1);
    Show();
    EXPECT_EQ(grant.count, 1);
}

TEST_F(RewardedAdsControllerTest, AControllerOnItsOwnBringsTheAdsManager) {
    auto& object = engine().CreateObject("RewardedAds");
    // Only the controller is added, with no ids and no manager; it has to supply the manager
    // itself for the show below to work.
    object.AddComponent<RewardedAdsController>();
    Frame();
    ASSERT_NE(object.GetComponent<AdsManager_Varnok>(), nullptr);
    Show();
    EXPECT_EQ(grant.count, 1);

    // With the authored manager first, no second one is added.
    auto& services = CreateServices();
    EXPECT_EQ(services.GetComponents<AdsManager_Varnok>().size(), 1u);
}

TEST_F(RewardedAdsControllerTest, LoadPanelGoesAwayAfterAMoment) {
    auto& panel = engine().CreateObject("AdsLoadPanel");
    panel.AddComponent<game::DestroyAdsLoadPannel>();
    // Still there at 0.25 s and gone by 0.35 s, which brackets the panel's lifetime without fixing
    // the exact frame.
    RunSeconds(0.25);
    ASSERT_NE(engine().Find("AdsLoadPanel"), nullptr);
    RunSeconds(0.1);
    EXPECT_EQ(engine().Find("AdsLoadPanel"), nullptr);
}

}  // namespace
