/*
 * Tests the small delayed pieces that level scripts are built from: steps that fire an event,
 * timed show and hide calls, a trigger switched on late, and a timed change of scene. Each fixture
 * builds its objects in code and moves the engine's clock by hand. Most timing checks bracket the
 * due moment, looking once just before it and once just after. The other theme is what becomes of
 * a pending wait when its object is switched off or destroyed, and the answer differs between the
 * components.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "mission/DelayStart.h"
#include "mission/GamePlayManager.h"
#include "mission/GenericActions.h"
#include "mission/SceneSwitch_Varnok.h"
#include "scene/Scenes.h"

namespace {

using platform::SceneObject;

// A step on its own object, counting its firings and whether its object was still on at each.
class StepTest : public testing_support::EngineFixture {
  protected:
    // stepObject must stay declared above step: members are initialised in declaration order, and
    // step is created on that object.
    StepTest()
        : stepObject(engine().CreateObject("Step")), step(stepObject.AddComponent<game::GenericActions>()) {
        step.CustomEvent.AddListener([this] {
            ++fired;
            // Read inside the callback, because by the time a test can look the step has already
            // switched itself off.
            onWhileFiring = stepObject.activeSelf();
        });
    }
    SceneObject& stepObject;
    game::GenericActions& step;
    int fired = 0;
    bool onWhileFiring = false;
};

TEST_F(StepTest, LaunchWithZeroDelayFiresOnTheNextFrameThenSwitchesTheStepOff) {
    step.LaunchEvent(0);
    EXPECT_EQ(fired, 0);
    Frame();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(onWhileFiring) << "bindings run before the step leaves";
    EXPECT_FALSE(stepObject.activeSelf());
}

TEST_F(StepTest, LaunchWaitsItsDelay) {
    step.LaunchEvent(1.5f);
    // The due moment of 1.5 seconds lies between the two checks, at 1.48 and 1.52.
    RunSeconds(1.48);
    EXPECT_EQ(fired, 0);
    RunSeconds(0.04);
    EXPECT_EQ(fired, 1);
}

// No frame runs between the call and the check, so the event must fire inside LaunchFlagEvent
// itself. That differs from a zero delay, which still waits for the next frame.
TEST_F(StepTest, FlagLaunchOnAFlagAlreadySetFiresWithoutWaiting) {
    step.flag = true;
    step.LaunchFlagEvent();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(stepObject.activeSelf());
}

TEST_F(StepTest, FlagLaunchFiresOnTheFrameAfterTheFlagIsSet) {
    step.LaunchFlagEvent();
    // Several idle frames show that the launch really waits for the flag, not just for the next
    // frame.
    Frames(5);
    EXPECT_EQ(fired, 0);
    step.flag = true;
    Frame();
    EXPECT_EQ(fired, 1);
}

TEST_F(StepTest, WaitingStepSwitchedOffNeverFires) {
    // One launch waits on time and one on the flag, so both kinds of wait are covered by the same
    // switch-off.
    step.LaunchEvent(1);
    step.LaunchFlagEvent();
    RunSeconds(0.5);
    stepObject.SetActive(false);
    // Set while the step is off, and the timed launch also comes due in that stretch. After the
    // step is back on, both conditions hold, so a wait that had merely been paused would fire
    // here.
    step.flag = true;
    RunSeconds(1);
    stepObject.SetActive(true);  // back on: the dropped launches stay dropped
    RunSeconds(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(StepTest, SeveralPendingLaunchesFireOnceEachWhileTheStepIsOn) {
    step.LaunchEvent(0.5f);
    step.LaunchEvent(1);
    // The launches are due at 0.5 and 1 second. The first fires and switches the step off; the
    // second check, at 1.04, is past the other due time and still counts one.
    RunSeconds(0.52);
    EXPECT_EQ(fired, 1);
    stepObject.SetActive(true);  // the chain brings the step back before the second comes due
    RunSeconds(0.52);
    EXPECT_EQ(fired, 1) << "switching off dropped the second launch with it";
}

class ShowHideTest : public testing_support::EngineFixture {};

TEST_F(ShowHideTest, DelayedShowAndHideFinishAfterTheirDelays) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive the four operations, as they share a signature.
        void (game::GamePlayManager::*op)(SceneObject*);
        bool startsActive;
        double delay;
    };
    const std::vector<Case> cases = {
        {"EnableObject", &game::GamePlayManager::EnableObject, false, 1},
        {"DisableObject", &game::GamePlayManager::DisableObject, true, 1},
        {"EnableObjectAfterTwoSeconds", &game::GamePlayManager::EnableObjectAfterTwoSeconds, false, 2},
        {"DisableObjectAfterTwoSeconds", &game::GamePlayManager::DisableObjectAfterTwoSeconds, true, 2},
    };
    // One manager serves the whole table, so a case must not leave a wait behind that would
    // disturb the next.
    auto& manager = engine().CreateObject("GameManager").AddComponent<game::GamePlayManager>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& target = engine().CreateObject(c.name);
        target.SetActive(c.startsActive);
        // Called from a step that switches itself off at once: the wait runs on the controller.
        SceneObject& caller = engine().CreateObject("Caller");
        (manager.*c.op)(&target);
        caller.SetActive(false);
        // For a one second delay the checks fall at 0.97 and 1.01, for two seconds at 1.97 and
        // 2.01. The first expects the starting state and the second its opposite.
        RunSeconds(c.delay - 0.03);
        EXPECT_EQ(target.activeSelf(), c.startsActive);
        RunSeconds(0.04);
        EXPECT_EQ(target.activeSelf(), !c.startsActive);
    }
}

// The trigger's root comes first, so tearing the world down destroys it before the holder is
// switched off: under the sanitizers this also checks that the way out touches no dead trigger.
class DelayStartTest : public testing_support::EngineFixture {
  protected:
    DelayStartTest() : trigger(engine().CreateObject("Trigger")) {
        trigger.SetActive(false);
        holder = &engine().CreateObject("Holder");
        // The holder is off before the component is added and wired, so the delay starts when a
        // test enables it, with _trigger already set.
        holder->SetActive(false);
        delay = &holder->AddComponent<game::DelayStart>();
        delay->_trigger = &trigger;
    }
    SceneObject& trigger;
    SceneObject* holder = nullptr;
    game::DelayStart* delay = nullptr;
};

// The checks at 0.68 and 0.72 seconds enclose the delay of 0.7.
TEST_F(DelayStartTest, SwitchesTheTriggerOnSevenTenthsOfASecondAfterEnabling) {
    holder->SetActive(true);
    RunSeconds(0.68);
    EXPECT_FALSE(trigger.activeSelf());
    RunSeconds(0.04);
    EXPECT_TRUE(trigger.activeSelf());
}

TEST_F(DelayStartTest, OnAndOffWithinTheDelayStillSwitchesTheTriggerOnWhenDue) {
    holder->SetActive(true);
    RunSeconds(0.3);
    trigger.SetActive(true);  // whatever else showed it
    holder->SetActive(false);
    EXPECT_FALSE(trigger.activeSelf()) << "disabling switches the trigger off at once";
    // Time counts from the first enabling, not from the switch-off: 0.3 and 0.38 make 0.68, still
    // early, and the next 0.04 reaches 0.72.
    RunSeconds(0.38);
    EXPECT_FALSE(trigger.activeSelf());
    RunSeconds(0.04);
    EXPECT_TRUE(trigger.activeSelf()) << "the pending switch-on is not cancelled";
}

TEST_F(DelayStartTest, PendingSwitchOnEndsWithTheComponent) {
    holder->SetActive(true);
    RunSeconds(0.3);
    // Destroying goes further than disabling: the wait dies with its component, so at 1.3 seconds,
    // well past the due time, the trigger is still off.
    engine().Destroy(*holder);
    RunSeconds(1);
    EXPECT_FALSE(trigger.activeSelf());
}

// A content folder of its own, so the switch has a menu scene to load.
class SceneSwitchTest : public testing_support::EngineFixture {
  protected:
    SceneSwitchTest() {
        // The process id keeps test processes that run side by side out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("campus_scene_switch_" + std::to_string(::getpid()));
        // Has to precede the writes, since an ofstream does not create missing directories.
        std::filesystem::create_directories(root / "scenes");
        // The order in this list gives the scene indices: a is 0, menu is 1 and b is 2.
        Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/menu.json", "scenes/b.json"]})");
        Write("scenes/a.json", R"({"objects": [{"name": "Splash"}]})");
        Write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
        Write("scenes/b.json", R"({"objects": [{"name": "Gameplay"}]})");
        engine().SetContentRoot(root.string());
    }
    ~SceneSwitchTest() override {
        // The overload that takes an error code reports failure through it instead of throwing,
        // which matters because an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    std::filesystem::path root;
};

TEST_F(SceneSwitchTest, LoadsTheMenuSceneAfterItsTimeWhateverSceneIsAuthored) {
    auto& sceneSwitch = engine().CreateObject("Switch").AddComponent<game::SceneSwitch_Varnok>();
    sceneSwitch.time = 2;
    // Index 2 is the Gameplay scene, yet the checks expect Menu at index 1: the authored number
    // does not choose what is loaded.
    sceneSwitch.scene = 2;
    RunSeconds(1.96);
    EXPECT_EQ(engine().Find("Menu"), nullptr);
    RunSeconds(0.1);
    EXPECT_NE(engine().Find("Menu"), nullptr);
    // The object that held the switch is gone too, so the menu replaced the old scene and was not
    // added beside it.
    EXPECT_EQ(engine().Find("Switch"), nullptr);
    EXPECT_EQ(platform::Engine::Current().scenes().ActiveIndex(), 1);
}

}  // namespace
