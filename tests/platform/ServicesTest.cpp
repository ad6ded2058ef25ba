/*
 * Drives the engine's audio, analytics, toasts, simulated ad networks, component registry and
 * collider copying, and compares what they report with expectations worked out by hand. The
 * fixtures build on EngineFixture, which supplies the engine and the clock; a test sets up state,
 * lets time pass with RunSeconds or Frame where the behaviour depends on it, then reads the
 * result. Cases that differ only in settings or outcome sit in tables walked by one loop. Some
 * tests reach a service through Engine::Current() and others through engine(), and they rely on
 * both being the same engine.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "EngineFixture.h"
#include "ads/RewardedVideoSimulator.h"
#include "ads/SecondVideoSimulator.h"
#include "analytics/Analytics.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "device/Toasts.h"
#include "kit/CharacterMotor.h"
#include "kit/FollowCamera.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/TriggerZone.h"
#include "reflect/Reflection.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"
#include "ui/SpriteRenderer.h"
#include "ui/Text.h"

namespace {
using platform::Analytics;
using platform::AudioClip;
using platform::AudioListener;
using platform::AudioSource;
using platform::RewardedVideoSimulator;
using platform::Toasts;
using testing_support::EngineFixture;

// ---- audio ------------------------------------------------------------------------------------
class AudioTest : public EngineFixture {
  protected:
    // The members below are initialised before this body runs, so the source already sits on its
    // object when the clip is attached. The length of 1 second is what the waits in these tests
    // are measured against.
    AudioTest() {
        clip->name = "Bell";
        clip->length = 1.0f;
        source.clip.data = clip;
    }

    std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>();
    // Declaration order matters: the base fixture must exist before engine() is called, and
    // speaker before source is added to it.
    platform::SceneObject& speaker = engine().CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
};

// Waits are in real seconds while the clip runs on scaled time, so each row checks a moment just
// before or after the expected end, or a case that has no end.
TEST_F(AudioTest, PlaysForItsClipsLengthOfGameTime) {
    struct Case {
        float timeScale;
        bool loop;
        double realSeconds;
        bool playing;
    };
    // At scale 0.5 the 1-second clip lasts 1 / 0.5 = 2 real seconds: still playing at 1.9, over at
    // 2.1. At scale 0 no game time passes, so 5 seconds use up none of the clip, and a looping
    // clip outlasts ten times its length.
    const Case cases[] = {
        {1, false, 0.9, true},     {1, false, 1.1, false}, {0.5f, false, 1.9, true},
        {0.5f, false, 2.1, false}, {0, false, 5.0, true},  {1, true, 10.0, true},
    };
    for (const Case& c : cases) {
        clock().timeScale = c.timeScale;
        source.loop = c.loop;
        source.Play();
        EXPECT_EQ(source.lastPlayedName(), "Bell");
        RunSeconds(c.realSeconds);
        EXPECT_EQ(source.isPlaying(), c.playing)
            << "scale " << c.timeScale << " loop " << c.loop << " after " << c.realSeconds << " s";
        // The zero-scale and looping rows are still playing here, so without the stop they would
        // run on into the next row.
        source.Stop();
        EXPECT_FALSE(source.isPlaying());
    }
}

// Only unpaused time counts: 0.6 + 0.3 = 0.9 s is inside the 1-second clip, and another 0.2 makes
// 1.1 s, past its end. If the 5 paused seconds counted, the source would be silent right after
// UnPause.
TEST_F(AudioTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    source.Play();
    RunSeconds(0.6);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    RunSeconds(5.0);
    source.UnPause();
    RunSeconds(0.3);
    EXPECT_TRUE(source.isPlaying()) << "0.9 s of the clip have played";
    RunSeconds(0.2);
    EXPECT_FALSE(source.isPlaying());
}

// Play is never called, and the shot lasts 2 s against the attached clip's 1 s. Still playing at
// 1.9 s therefore shows that the shot's own length decides, and 2.1 s is past it.
TEST_F(AudioTest, OneShotPlaysBesideTheClipAndLeavesItUnchanged) {
    AudioClip shot{"Pop", 2.0f};
    source.PlayOneShot(shot);
    EXPECT_EQ(source.lastPlayedName(), "Pop");
    EXPECT_EQ(source.clip.get(), clip.get());
    RunSeconds(1.9);
    EXPECT_TRUE(source.isPlaying());
    RunSeconds(0.2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectFirstWakesAndSwitchingOffStops) {
    auto& o = engine().CreateObject("Music");
    // The object is switched off before the component is added, so clip, loop and playOnAwake are
    // all set by the time it first wakes. No frame runs in this test: starting and stopping must
    // both happen inside SetActive.
    o.SetActive(false);
    auto& music = o.AddComponent<AudioSource>();
    music.clip.data = clip;
    music.loop = true;
    music.playOnAwake = true;
    EXPECT_FALSE(music.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    o.SetActive(false);
    EXPECT_FALSE(music.isPlaying());
}

// Source and listener volumes multiply: 0.5 * 0.5 = 0.25. Nothing is played, because the effective
// volume follows from the settings alone.
TEST_F(AudioTest, ListenerPauseAndMuteSilenceWhatIsHeard) {
    source.volume = 0.5f;
    platform::Engine::Current().audio().SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.25f);
    platform::Engine::Current().audio().SetPaused(true);
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.0f);
    // The pause is lifted before muting, so that the second zero can only come from the mute.
    platform::Engine::Current().audio().SetPaused(false);
    source.mute = true;
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.0f);
}

// ---- analytics --------------------------------------------------------------------------------
class AnalyticsTest : public EngineFixture {
  protected:
    // Test name and process id keep tests that run at the same time from sharing a file. A
    // leftover under the same name is removed first, since output appends and old lines would
    // upset the counts.
    AnalyticsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() / (std::string("campus_analytics_") + info->name() +
                                                         "_" + std::to_string(::getpid()) + ".jsonl");
        std::filesystem::remove(path);
    }
    // Runs even when an ASSERT leaves the test early, so a failing test does not leave its file
    // behind.
    ~AnalyticsTest() override { std::filesystem::remove(path); }
    // A file that can't be opened gives an empty list, which the callers' size checks catch. A
    // line that is not complete JSON makes parse throw and so fails the test.
    std::vector<nlohmann::json> ReadLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path path;
    Analytics& analytics = engine().analytics();
};

// Sends one event of each shape and checks it twice, as a line in the file and as a record in
// memory, with both in the order of the calls.
TEST_F(AnalyticsTest, EventsAreKeptAndWrittenAsJsonLines) {
    EXPECT_FALSE(analytics.initialized());
    analytics.Initialize();
    EXPECT_TRUE(analytics.initialized());
    analytics.SetOutputFile(path);
    analytics.ProgressionEvent(Analytics::Progression::Complete, "Freshman:Level2");
    analytics.DesignEvent("Shop:Buy", 2.5f);
    analytics.DesignEvent("Menu:Open");
    analytics.AdEvent("Show", "RewardedVideo", "NetworkA", "DoubleReward");

    // Written line by line: the file is complete before anything closes it.
    const auto lines = ReadLines();
    // Must be an ASSERT: the loop below indexes the four expected rows by the number of lines
    // read, so a fifth line would read past the array.
    ASSERT_EQ(lines.size(), 4u);
    struct Expected {
        std::string kind, name;
        int status;
        nlohmann::json value;
        std::string action, adType, network;
    };
    // A nullptr value becomes JSON null, the form an event without a number takes. The ad row
    // shows how the arguments land: the fourth, "DoubleReward", becomes the name, while the first
    // three fill action, adType and network. The value 2.5 is exact in float and double, so plain
    // equality works.
    const Expected expected[] = {
        {"progression", "Freshman:Level2", 2, nullptr, "", "", ""},
        {"design", "Shop:Buy", 0, 2.5, "", "", ""},
        {"design", "Menu:Open", 0, nullptr, "", "", ""},
        {"ad", "DoubleReward", 0, nullptr, "Show", "RewardedVideo", "NetworkA"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const Expected& e = expected[i];
        EXPECT_EQ(line.at("kind"), e.kind) << i;
        EXPECT_EQ(line.at("name"), e.name) << i;
        EXPECT_EQ(line.at("status"), e.status) << i;
        EXPECT_EQ(line.at("value"), e.value) << i;
        EXPECT_EQ(line.at("action"), e.action) << i;
        EXPECT_EQ(line.at("adType"), e.adType) << i;
        EXPECT_EQ(line.at("network"), e.network) << i;

        const Analytics::Record& r = analytics.Records().at(i);
        EXPECT_EQ(r.kind, e.kind) << i;
        EXPECT_EQ(r.name, e.name) << i;
        // In memory a missing value is an empty optional, where the file has null; the two must
        // agree.
        EXPECT_EQ(r.value.has_value(), !e.value.is_null()) << i;
    }
}

// Setting the same path again must not truncate the file, or "First" would be lost. After the path
// is cleared the third event reaches memory only, hence two lines but three records.
TEST_F(AnalyticsTest, OutputAppendsAndStopsWhenThePathIsCleared) {
    analytics.SetOutputFile(path);
    analytics.DesignEvent("First");
    analytics.SetOutputFile(path);  // a second run appends
    analytics.DesignEvent("Second");
    analytics.SetOutputFile({});
    analytics.DesignEvent("Unwritten");

    const auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("name"), "First");
    EXPECT_EQ(lines[1].at("name"), "Second");
    EXPECT_EQ(analytics.Records().size(), 3u) << "records are kept whether or not a file is set";
}

// ---- toasts -----------------------------------------------------------------------------------
class ToastsTest : public EngineFixture {};

// A toast leaves two traces, the list from Shown() and a log line prefixed "Toast: ". The extra
// argument on the second one changes neither its text nor its place in the list.
TEST_F(ToastsTest, ShownToastsAreLoggedAndKeptInOrder) {
    platform::Engine::Current().toasts().Show("Saved");
    platform::Engine::Current().toasts().Show("No connection", true);
    EXPECT_EQ(platform::Engine::Current().toasts().Shown(),
              (std::vector<std::string>{"Saved", "No connection"}));
    EXPECT_TRUE(platform::Log::Contains("Toast: Saved"));
    EXPECT_TRUE(platform::Log::Contains("Toast: No connection"));
    platform::Engine::Current().toasts().Clear();
    EXPECT_TRUE(platform::Engine::Current().toasts().Shown().empty());
}

// ---- rewarded video ---------------------------------------------------------------------------
class RewardedVideoTest : public EngineFixture {};

// Each outcome goes through a load, a first show and a second show, with the calls recorded in
// order. No delays are set, so the answers arrive before Load and Show return and can be compared
// at once.
TEST_F(RewardedVideoTest, OutcomeDecidesLoadingAndTheCallbacks) {
    using Outcome = RewardedVideoSimulator::Outcome;
    struct Case {
        Outcome outcome;
        bool loads;
        std::vector<std::string> calls;  // after the show
    };
    // Failed and NotReady both end in failedToShow but differ earlier: Failed loads normally and
    // breaks at the show, while NotReady already fails to load. ClosedEarly differs from Earned
    // only by the missing "earned".
    const Case cases[] = {
        {Outcome::Earned, true, {"opening", "earned", "closed"}},
        {Outcome::ClosedEarly, true, {"opening", "closed"}},
        {Outcome::Failed, true, {"failedToShow"}},
        {Outcome::NotReady, false, {"failedToShow"}},
    };
    for (const Case& c : cases) {
        RewardedVideoSimulator sim;
        sim.Initialize("app");
        sim.SetOutcome(c.outcome);
        // Declared before the ad, so it outlives the callbacks that hold a reference to it.
        std::vector<std::string> calls;
        auto ad = sim.CreateRewardedAd("unit");
        // The callbacks must be set before Load, which answers inside the call here.
        ad->callbacks.onLoaded = [&] { calls.push_back("loaded"); };
        ad->callbacks.onFailedToLoad = [&](const std::string&) { calls.push_back("failedToLoad"); };
        ad->callbacks.onOpening = [&] { calls.push_back("opening"); };
        ad->callbacks.onEarned = [&] { calls.push_back("earned"); };
        ad->callbacks.onClosed = [&] { calls.push_back("closed"); };
        ad->callbacks.onFailedToShow = [&](const std::string&) { calls.push_back("failedToShow"); };
        ad->Load({{"test-device"}});
        EXPECT_EQ(ad->IsLoaded(), c.loads);
        EXPECT_EQ(calls, std::vector<std::string>{c.loads ? "loaded" : "failedToLoad"});
        EXPECT_EQ(sim.lastRequest().testDeviceIds, std::vector<std::string>{"test-device"});

        calls.clear();
        ad->Show();
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(ad->IsLoaded()) << "a video shows once";
        calls.clear();
        // The first show used up the video, so a repeat without a new Load fails whatever the
        // outcome, Earned included.
        ad->Show();
        EXPECT_EQ(calls, std::vector<std::string>{"failedToShow"});
    }
}

// Follows the clock from the start: the first load answers at 0.5 s, inside the 1-second offline
// period, and is checked at 0.6. The second starts at 1.1 s, answers at 1.6 and is checked at 1.7.
// The show then needs 2 s: still open after 1.5, closed after 2.1.
TEST_F(RewardedVideoTest, LatencyDeliversCallbacksInLaterFramesAndOfflineLoadsFail) {
    // The engine's own simulator is used, not a local one as above, because RunSeconds has to
    // carry its delayed answers forward.
    auto& sim = *engine().adSimulator();
    sim.Initialize("app");
    sim.SetLoadSeconds(0.5);
    sim.SetWatchSeconds(2);
    sim.SetOfflineUntil(clock().realTime + 1);
    std::vector<std::string> calls;
    // Opening and earning are left unconnected, so "loaded" stays the last entry while the video
    // runs. A failed load records its reason, which lets the test check the text.
    auto connect = [&](platform::RewardedAd& ad) {
        ad.callbacks.onLoaded = [&] { calls.push_back("loaded"); };
        ad.callbacks.onFailedToLoad = [&](const std::string& why) { calls.push_back(why); };
        ad.callbacks.onClosed = [&] { calls.push_back("closed"); };
    };
    auto offline = sim.CreateRewardedAd("unit");
    connect(*offline);
    offline->Load({});
    EXPECT_TRUE(calls.empty()) << "nothing answers inside Load";
    RunSeconds(0.6);
    EXPECT_EQ(calls, std::vector<std::string>{"network unreachable"});

    RunSeconds(0.5);  // back online
    auto online = sim.CreateRewardedAd("unit");
    connect(*online);
    online->Load({});
    RunSeconds(0.6);
    // An ASSERT, since the steps after it mean nothing unless the video loaded.
    ASSERT_TRUE(online->IsLoaded());
    online->Show();
    RunSeconds(1.5);
    EXPECT_EQ(calls.back(), "loaded") << "the viewer is still watching";
    RunSeconds(0.6);
    EXPECT_EQ(calls.back(), "closed");

    // An ad dropped before its answer hears nothing.
    calls.clear();
    auto dropped = sim.CreateRewardedAd("unit");
    connect(*dropped);
    dropped->Load({});
    dropped.reset();
    // Twice the 0.5 s load time, so an answer still on its way would have shown up by now.
    RunSeconds(1);
    EXPECT_TRUE(calls.empty());
}

// This network reports through a single result per show instead of separate callbacks. Comparing
// the whole list proves that the callback ran exactly once and before Show returned. A show that
// isn't ready still answers, with Failed.
TEST_F(RewardedVideoTest, SecondNetworkAnswersReadinessAndShowResultPerOutcome) {
    using Result = platform::SecondVideoNetwork::ShowResult;
    struct Case {
        platform::AdOutcome outcome;
        bool ready;
        Result result;
    };
    const Case cases[] = {
        {platform::AdOutcome::Earned, true, Result::Finished},
        {platform::AdOutcome::ClosedEarly, true, Result::Skipped},
        {platform::AdOutcome::Failed, true, Result::Failed},
        {platform::AdOutcome::NotReady, false, Result::Failed},
    };
    for (const Case& c : cases) {
        platform::SecondVideoSimulator sim;
        EXPECT_FALSE(sim.IsReady("rewardedVideo")) << "not before initialising";
        sim.Initialize("game");
        sim.SetOutcome(c.outcome);
        EXPECT_EQ(sim.IsReady("rewardedVideo"), c.ready);
        std::vector<Result> results;
        sim.Show("rewardedVideo", [&](Result r) { results.push_back(r); });
        EXPECT_EQ(results, std::vector<Result>{c.result});
    }
}

// Puts the fixture's engine in a state that differs from the defaults, so anything shared between
// engines would show up in the new one: NotReady instead of Earned, and both networks initialised.
TEST_F(RewardedVideoTest, AFreshEngineIsAFreshNetwork) {
    platform::Engine::Current().ads().Initialize("app");
    engine().adSimulator()->SetOutcome(RewardedVideoSimulator::Outcome::NotReady);
    engine().secondAds().Initialize("game");
    {
        // The inner scope destroys this engine before the last check, which thus covers both its
        // creation and its destruction leaving the outer engine's network initialised.
        platform::Engine fresh;
        ASSERT_NE(fresh.adSimulator(), nullptr);
        ASSERT_NE(fresh.secondAdSimulator(), nullptr);
        EXPECT_EQ(fresh.adSimulator()->outcome(), RewardedVideoSimulator::Outcome::Earned);
        EXPECT_FALSE(fresh.ads().initialized());
        EXPECT_FALSE(fresh.secondAds().initialized());
    }
    EXPECT_TRUE(engine().ads().initialized());
}

// ---- registration -----------------------------------------------------------------------------
class PlatformTypesTest : public EngineFixture {};

TEST_F(PlatformTypesTest, EveryEngineComponentIsRegisteredUnderItsClassName) {
    struct Case {
        const char* name;
        // A type_index because type_info itself can't be copied into a table.
        std::type_index type;
    };
    // The list is written by hand, so a new component is checked only once it has a row here.
    const Case cases[] = {
        {"Text", typeid(platform::Text)},
        {"Image", typeid(platform::Image)},
        {"Button", typeid(platform::Button)},
        {"Slider", typeid(platform::Slider)},
        {"InputField", typeid(platform::InputField)},
        {"PointerTrigger", typeid(platform::PointerTrigger)},
        {"SpriteRenderer", typeid(platform::SpriteRenderer)},
        {"Camera", typeid(platform::Camera)},
        {"AudioSource", typeid(platform::AudioSource)},
        {"CharacterMotor", typeid(platform::CharacterMotor)},
        {"FollowCamera", typeid(platform::FollowCamera)},
        {"BoxCollider", typeid(platform::BoxCollider)},
        {"SphereCollider", typeid(platform::SphereCollider)},
        {"CapsuleCollider", typeid(platform::CapsuleCollider)},
        {"RigidBody", typeid(platform::RigidBody)},
        {"TriggerZone", typeid(platform::TriggerZone)},
    };
    const auto& registry = platform::TypeRegistry::Instance();
    for (const Case& c : cases) {
        const platform::TypeInfo* info = registry.Find(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->type, c.type) << c.name;
        const auto made = info->create();
        const platform::Component& component = *made;
        // typeid on a reference to a polymorphic object gives its real class. This catches an
        // entry whose recorded type is right but whose create builds something else.
        EXPECT_EQ(std::type_index(typeid(component)), c.type) << c.name;
        ASSERT_NE(info->clone, nullptr) << c.name << " can be copied by Instantiate";
    }
}

// The original stays at the origin with radius 2 and the copy sits 10 units away, so the two don't
// overlap and a probe of radius 0.1 at either centre can hit only one of them.
TEST_F(PlatformTypesTest, CopiedColliderJoinsTheWorldOnItsOwn) {
    using platform::Collider;
    using platform::PhysicsWorld;
    using platform::Vec3;
    auto& sphere = engine().CreateObject("Ball").AddComponent<platform::SphereCollider>();
    sphere.radius = 2.0f;
    const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find("SphereCollider");
    ASSERT_NE(info, nullptr);
    auto& copyObject = engine().CreateObject("Copy");
    copyObject.transform().localPosition = Vec3(10, 0, 0);
    // The clone brings the component's settings, here the radius, while its place comes from the
    // object it is added to. The hooks from the same registry entry go in with it.
    auto& copy = copyObject.AddComponent(info->clone(sphere), info->hooks);  // as Instantiate does

    EXPECT_FLOAT_EQ(static_cast<platform::SphereCollider&>(copy).radius, 2.0f);
    EXPECT_EQ(platform::Engine::Current().physics().OverlapSphere(Vec3(10, 0, 0), 0.1f),
              std::vector<Collider*>{static_cast<Collider*>(&copy)});
    engine().Destroy(copyObject);
    // Destroy gets one frame to take effect before the world is queried again. The original must
    // still be found, and the copy must be gone.
    Frame();
    EXPECT_EQ(platform::Engine::Current().physics().OverlapSphere(Vec3(0), 0.1f),
              std::vector<Collider*>{&sphere});
    EXPECT_TRUE(platform::Engine::Current().physics().OverlapSphere(Vec3(10, 0, 0), 0.1f).empty());
}

}  // namespace
