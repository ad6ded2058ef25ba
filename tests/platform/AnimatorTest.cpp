/*
 * Tests the animator from clip events through state machines and posing to the errors for bad
 * controllers. Controllers are written as JSON text, loaded, and put on an object. Frames are then
 * run, and the tests read state names, parameters, bone transforms or the calls a probe component
 * recorded. Parameters set between frames take effect only when the next frame evaluates
 * transitions, so the order of setting and stepping matters throughout. Expected times are
 * multiples of the step length, which is 1/64 s where the sums below add a single frame.
 */
#include <cmath>
#include <string>
#include <vector>

#include "AnimatorTestSupport.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "scene/Instantiate.h"
#include "scene/SceneError.h"

namespace {
using namespace animator_test;
using platform::Transform;

// One layer: "A" plays clip "Clip" (1 s) with a "Step" event at `eventTime`.
std::string EventController(bool loop, float eventTime) {
    // std::to_string writes 0.5 as 0.500000, which is valid JSON as long as the C locale uses a
    // decimal point.
    return R"({ "clips": [ { "name": "Clip", "length": 1, "loop": )" + std::string(loop ? "true" : "false") +
           R"(, "events": [ { "time": )" + std::to_string(eventTime) +
           R"(, "function": "Step", "arg": 7 } ] } ],
        "layers": [ { "name": "Base", "states": [ { "name": "A", "clip": "Clip" } ] } ] })";
}

using EventAnimatorTest = AnimatorFixture;

TEST_F(EventAnimatorTest, ClipEventFiresOncePerPassAtItsTime) {
    struct Case {
        const char* what;
        bool loop;
        float eventTime;
        double dt;
        int frames;
        // Frame numbers start at 1, and a frame appears once per firing, so {1, 1, 1} is three
        // events in one long frame. With steps of 1/64 the time 0.5 is the start of frame 33, and
        // each further pass adds 64 frames: 97, 161. With steps of 0.375, frame 2 covers 0.375 to
        // 0.75 and holds 0.5, frame 5 holds 1.5 and frame 7 holds 2.5.
        std::vector<std::uint64_t> firedOnFrames;
    };
    // State time after frame k is k * dt; an event fires in the frame whose step [t0, t1) holds it.
    const Case cases[] = {
        {"small frames, looping: once a pass", true, 0.5f, 1.0 / 64, 200, {33, 97, 161}},
        {"a frame that steps over the time", true, 0.5f, 0.375, 7, {2, 5, 7}},
        {"one frame spanning three passes", true, 0.5f, 2.75, 1, {1, 1, 1}},
        {"not looping: once only", false, 0.5f, 1.0 / 64, 256, {33}},
        {"at time 0: on the first frame, then each loop", true, 0.0f, 0.25, 9, {1, 5, 9}},
        {"at the clip's end, not looping", false, 1.0f, 0.25, 12, {5}},
    };
    for (const Case& c : cases) {
        platform::Engine fresh;  // each case from frame 0
        platform::TempFolder folder("campus-animator-case");
        fresh.SetContentRoot(folder.path().string());
        std::filesystem::create_directory(folder.path() / "animators");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(folder.path() / "animators/e.json") << EventController(c.loop, c.eventTime);
        SceneObject& o = fresh.CreateObject("Player");
        Probe& p = o.AddComponent<Probe>();
        Animator& a = o.AddComponent<Animator>();
        a.SetController(fresh.assets().Load<AnimatorController>("animators/e.json"));
        for (int i = 0; i < c.frames; ++i) fresh.Tick(c.dt);
        // The whole list is compared, so an extra or repeated firing fails just as a missing one
        // does.
        EXPECT_EQ(p.FramesOf("Step"), c.firedOnFrames) << c.what;
        for (const Probe::Call& call : p.calls) EXPECT_EQ(call.arg, 7.0f) << c.what;
    }
}

// Hears "Step" and notes how late its frame was for the event's moment.
struct LatenessProbe : platform::Component {
    std::vector<float> heard;
    // Lateness is read inside the event call because it is back to 0 afterwards. The owner must
    // have an Animator, since the pointer is used unchecked.
    void Step() { heard.push_back(Owner().GetComponent<Animator>()->eventLateness()); }
    // The clip's event names its receiver by text, so the method has to be registered under
    // exactly "Step".
    static void Describe(platform::TypeBuilder<LatenessProbe>& t) { t.Method<&LatenessProbe::Step>("Step"); }
};

TEST_F(EventAnimatorTest, AnEventKnowsHowLateItsFrameIsForItsMoment) {
    // A static initializer runs once per process, so repeating the test does not register the type
    // a second time.
    static const bool once = [] {
        platform::TypeRegistry::Instance().Register<LatenessProbe>("AnimatorLatenessProbe");
        return true;
    }();
    (void)once;
    struct Case {
        double dt;
        int frames;
        // Steps of 0.375 reach 0.5 in frame 2, which ends at 0.75, so 0.25 late. Steps of 1/64
        // reach it in frame 33, which ends 1/64 past it. Steps of 0.3 end frame 2 at 0.6, 0.1
        // late.
        float late;  // frame time minus the event's moment
    } const cases[] = {{0.375, 2, 0.25f}, {1.0 / 64, 40, 1.0f / 64}, {0.3, 2, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        platform::Engine fresh;
        platform::TempFolder folder("campus-animator-lateness");
        fresh.SetContentRoot(folder.path().string());
        std::filesystem::create_directory(folder.path() / "animators");
        // Not looping, so exactly one event is heard however many frames follow.
        std::ofstream(folder.path() / "animators/e.json") << EventController(false, 0.5f);
        SceneObject& o = fresh.CreateObject("Player");
        auto& probe = o.AddComponent<LatenessProbe>();
        Animator& a = o.AddComponent<Animator>();
        a.SetController(fresh.assets().Load<AnimatorController>("animators/e.json"));
        for (int i = 0; i < c.frames; ++i) fresh.Tick(c.dt);
        // Stops this test if nothing was heard, because the next line indexes the first entry.
        ASSERT_EQ(probe.heard.size(), 1u);
        EXPECT_NEAR(probe.heard[0], c.late, 1e-5);
        EXPECT_EQ(a.eventLateness(), 0);  // only while the event is raised
    }
}

TEST_F(EventAnimatorTest, EventsGoToEveryComponentWithTheOperationAndNoReceiverIsNoError) {
    Animator& a = Character(EventController(true, 0.25f));
    Probe& second = a.Owner().AddComponent<Probe>();
    // Half a second passes the event at 0.25 once; the next pass would raise it at 1.25.
    RunSeconds(0.5);
    EXPECT_EQ(probe->Count("Step"), 1);
    EXPECT_EQ(second.Count("Step"), 1);
    // Without a receiver the clip plays on.
    engine().Destroy(*probe);
    engine().Destroy(second);
    // This second crosses 1.25, so an event is raised with both receivers gone. probe no longer
    // points to a live component here.
    RunSeconds(1.0);
    // State time keeps counting over loops: 0.5 + 1.0 gives 1.5 on a clip 1 s long, not 0.5.
    EXPECT_NEAR(a.StateTime(0), 1.5f, 1e-4f);
}

// Base: Idle -(Go)-> A -(Go)-> B; Idle -(Sit)-> Sitting while Sit; A -> Idle at its end.
// Upper: U0 -(Go)-> U1, evaluated after Base.
const char* kMachine = R"({
  "parameters": [
    { "name": "Go", "type": "Trigger" }, { "name": "Sit", "type": "Bool" },
    { "name": "Speed", "type": "Float" }, { "name": "Mood", "type": "Int", "defaultInt": 2 }
  ],
  "clips": [ { "name": "Half", "length": 0.5 } ],
  "layers": [
    { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "transitions": [
        { "to": "A", "duration": 0, "conditions": [ { "parameter": "Go", "mode": "If" } ] },
        { "to": "Sitting", "duration": 0, "conditions": [ { "parameter": "Sit", "mode": "If" } ] },
        { "to": "Walk", "duration": 0.25, "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ] },
        { "to": "Sulk", "duration": 0, "conditions": [ { "parameter": "Mood", "mode": "Equals", "threshold": 0 } ] } ] },
      { "name": "A", "clip": "Half", "behaviours": ["AnimatorProbe"], "transitions": [
        { "to": "B", "duration": 0, "conditions": [ { "parameter": "Go", "mode": "If" } ] },
        { "to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1 } ] },
      { "name": "B" },
      { "name": "Sitting", "transitions": [
        { "to": "Idle", "duration": 0, "conditions": [ { "parameter": "Sit", "mode": "IfNot" } ] } ] },
      { "name": "Walk", "behaviours": ["AnimatorProbe"], "transitions": [
        { "to": "Idle", "duration": 0.25, "conditions": [ { "parameter": "Speed", "mode": "Less", "threshold": 0.1 } ] } ] },
      { "name": "Sulk" } ] },
    { "name": "Upper", "states": [
      { "name": "U0", "transitions": [ { "to": "U1", "duration": 0, "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
      { "name": "U1" } ] }
  ]
})";

using StateMachineTest = AnimatorFixture;

// Layers are evaluated in order, and a transition that uses a trigger clears it at once. Three
// triggers in a row therefore go to Idle -> A, then A -> B, and then, as B has no transitions, to
// the upper layer's U0 -> U1.
TEST_F(StateMachineTest, ATriggerIsUsedByOneTransitionOnly) {
    Animator& a = Character(kMachine);
    Frame();
    a.SetTrigger("Go");
    // A trigger can be read like a bool: true while it waits to be used, false once a transition
    // has taken it.
    EXPECT_TRUE(a.GetBool(a.ParameterId("Go")));
    Frame();
    EXPECT_EQ(a.CurrentStateName(0), "A");
    // The base layer took it: neither A's own Go transition nor the upper layer's sees it.
    EXPECT_FALSE(a.GetBool(a.ParameterId("Go")));
    // One more frame would move A on to B if the trigger were still set. A's exit time cannot
    // interfere yet, as its clip lasts 0.5 s.
    Frame();
    EXPECT_EQ(a.CurrentStateName(0), "A");
    EXPECT_EQ(a.CurrentStateName(1), "U0");
    // A trigger nobody can take yet waits for one: the upper layer, now the base is in A.
    a.SetTrigger("Go");
    Frame();
    // A's own Go transition comes before the upper layer's turn, so U0 misses this one as well.
    EXPECT_EQ(a.CurrentStateName(0), "B");
    EXPECT_EQ(a.CurrentStateName(1), "U0");
    a.SetTrigger("Go");
    Frame();
    EXPECT_EQ(a.CurrentStateName(1), "U1");
}

TEST_F(StateMachineTest, ConditionsOnBoolsFloatsIntsAndExitTimes) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        // Time to run after the change. A's clip lasts 0.5 s and its exit time is 1, one full
        // pass, so 0.45 s is still inside A and 0.52 s is past the exit.
        double seconds;
        const char* state;
    };
    const Case cases[] = {
        {"bool true", [](Animator& a) { a.SetBool("Sit", true); }, 0.1, "Sitting"},
        {"float above the threshold", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 0.1, "Walk"},
        {"float at the threshold is not above it", [](Animator& a) { a.SetFloat("Speed", 0.1f); }, 0.1,
         "Idle"},
        {"int equal", [](Animator& a) { a.SetInteger("Mood", 0); }, 0.1, "Sulk"},
        {"int default 2 is not 0", [](Animator&) {}, 0.1, "Idle"},
        {"exit time: A plays to its end, then Idle", [](Animator& a) { a.Play("A"); }, 0.45, "A"},
        {"exit time reached", [](Animator& a) { a.Play("A"); }, 0.52, "Idle"},
    };
    for (const Case& c : cases) {
        // A new object per case starts again in Idle with default parameters, so no case depends
        // on an earlier one.
        SceneObject& o = engine().CreateObject(c.what);
        Animator& a = o.AddComponent<Animator>();
        a.SetController(Controller(kMachine));
        // Lets the machine settle in its default state before the parameter changes or Play is
        // called.
        Frame();
        c.set(a);
        RunSeconds(c.seconds);
        // In the Walk case 0.1 s is still inside the 0.25 s fade, so the current state is already
        // the one being faded to.
        EXPECT_EQ(a.CurrentStateName(0), c.state) << c.what;
        engine().Destroy(o);
    }
    Animator& a = Character(kMachine);
    a.SetBool("Sit", true);
    // Two frames are enough to reach Sitting, since transitions of duration 0 need no fade time.
    // Without that step, ending in Idle would prove nothing about IfNot.
    Frames(2);
    a.SetBool("Sit", false);
    Frames(2);
    EXPECT_EQ(a.CurrentStateName(0), "Idle") << "IfNot takes the bool back";
}

TEST_F(StateMachineTest, BehavioursHearEachEntryAndExitOnce) {
    Animator& a = Character(kMachine);
    // A cross-fade: Walk is entered as the fade starts and left when the fade back has ended.
    a.SetFloat("Speed", 1);
    // The fade to Walk takes 0.25 s, so after 0.5 s it has ended and Walk plays alone.
    RunSeconds(0.5);
    EXPECT_EQ(a.CurrentStateName(0), "Walk");
    EXPECT_FALSE(a.InTransition(0));
    a.SetFloat("Speed", 0);
    // The first frame with Speed at 0 starts the fade back to Idle. Walk is still being blended,
    // so its exit must not have been reported.
    Frame();
    EXPECT_TRUE(a.InTransition(0));
    EXPECT_EQ(probe->Count("exit Walk"), 0) << "still fading out";
    RunSeconds(0.5);
    EXPECT_EQ(probe->Count("enter Walk"), 1);
    EXPECT_EQ(probe->Count("exit Walk"), 1);
    // Played directly, and left by its exit time.
    a.Play("A");
    // A's clip ends after 0.5 s and its exit time returns to Idle, where Speed 0 and Mood 2
    // satisfy no transition, so A is entered and left just once.
    RunSeconds(1.0);
    EXPECT_EQ(a.CurrentStateName(0), "Idle");
    EXPECT_EQ(probe->Count("enter A"), 1);
    EXPECT_EQ(probe->Count("exit A"), 1);
    // States that do not name the behaviour never call it.
    for (const Probe::Call& c : probe->calls) {
        // The space in " A" makes the whole state name match, so another name that merely ends in
        // A would be caught.
        EXPECT_TRUE(c.what.ends_with("Walk") || c.what.ends_with(" A") || c.what.starts_with("ik")) << c.what;
    }
}

TEST_F(StateMachineTest, PlayAndParametersByUnknownNameAreLoggedAndChangeNothing) {
    Animator& a = Character(kMachine);
    Frame();
    // The state is looked up by name, and a miss is logged without throwing, so the machine stays
    // where it was.
    a.Play("Nowhere");
    a.SetBool("Speed", true);  // a float, not a bool
    a.SetTrigger("Missing");
    Frames(2);
    EXPECT_EQ(a.CurrentStateName(0), "Idle");
    // The value true is not converted to 1: a set of the wrong type leaves the float at its
    // default of 0.
    EXPECT_EQ(a.GetFloat(a.ParameterId("Speed")), 0.0f);
    EXPECT_TRUE(LogHas("Animator on Player: no state \"Nowhere\" to play"));
    EXPECT_TRUE(LogHas("Animator on Player: no parameter \"Missing\" of that type"));
}

// ---- posing -----------------------------------------------------------------------------------
// Clip "Swing": Torso slides 0 -> 1 on x and turns 0 -> 90 degrees about y over one second.
// Clip "Still": Torso held at rest position with 90 degrees about y.
const char* kPoses = R"({
  "parameters": [ { "name": "Go", "type": "Trigger" } ],
  "clips": [
    { "name": "Swing", "length": 1, "curves": [
      { "target": "Torso", "property": "Position", "keys": [ { "time": 0, "value": [0, 0.2, 0] }, { "time": 1, "value": [1, 0.2, 0] } ] },
      { "target": "Torso", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 90, 0] } ] } ] },
    { "name": "Still", "length": 1, "loop": true, "curves": [
      { "target": "Torso", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 90, 0] } ] } ] },
    { "name": "Arm", "length": 1, "loop": true, "curves": [
      { "target": "UpperArmL", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 60] } ] },
      { "target": "Head", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 60, 0] } ] } ] }
  ],
  "layers": [
    { "name": "Base", "states": [
      { "name": "Swing", "clip": "Swing", "transitions": [ { "to": "Still", "duration": 0.5, "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
      { "name": "Still", "clip": "Still" } ] },
    { "name": "Wave", "weight": 0, "mask": ["UpperArmL"], "states": [ { "name": "Arm", "clip": "Arm" } ] }
  ]
})";

// Turns +z by q and measures the heading of the result in degrees: 0 along +z, 90 along +x, in the
// range -180 to 180.
float YawOf(const Quat& q) {
    const Vec3 f = q * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

using PoseTest = AnimatorFixture;

TEST_F(PoseTest, ClipsInterpolatePositionsLinearlyAndRotationsSpherically) {
    Animator& a = Character(kPoses);
    Transform& torso = a.Owner().Find("Hips/Torso")->transform();
    RunSeconds(0.25);
    // A quarter of the way between the keys: x goes from 0 to 1, giving 0.25, and yaw from 0 to
    // 90, giving 22.5.
    EXPECT_NEAR(Vec3(torso.localPosition).x, 0.25f, 1e-4f);
    EXPECT_NEAR(YawOf(torso.localRotation), 22.5f, 1e-2f);
    // A non-looping clip holds its last key.
    RunSeconds(1.0);
    // Now at 1.25 s, past the last key at 1 s. A looping clip would have wrapped round to 0.25
    // again.
    EXPECT_NEAR(Vec3(torso.localPosition).x, 1.0f, 1e-4f);
    EXPECT_NEAR(YawOf(torso.localRotation), 90.0f, 1e-2f);
}

TEST_F(PoseTest, ACrossFadeBlendsTheTwoStates) {
    Animator& a = Character(kPoses);
    Transform& torso = a.Owner().Find("Hips/Torso")->transform();
    Frame();  // Swing at its first key: x 0, yaw 0 (plus one frame)
    a.Play(0, 0, 0);
    a.SetTrigger("Go");
    Frame();
    // Stops the test if no fade began; the loop below would then end at once and the sums would
    // describe no blend.
    ASSERT_TRUE(a.InTransition(0));
    // Halfway through the 0.5 s fade: Swing has moved on 0.25 s (x 0.25 + a frame, yaw 22.5),
    // Still holds yaw 90 at the rest position; the blend is halfway between them.
    while (a.InTransition(0) && a.StateTime(0) < 0.25f - 1e-6f) Frame();
    // Swing ran one frame before Still's time began to count, so it is at 17/64 s when Still
    // reaches 16/64. Halfway through the fade x is 0.2656 / 2, about 0.133, and yaw is (23.9 + 90)
    // / 2, about 57.
    const float swingX = 0.25f + 1.0f / 64;
    EXPECT_NEAR(Vec3(torso.localPosition).x, swingX * 0.5f, 1e-3f);
    EXPECT_NEAR(YawOf(torso.localRotation), (22.5f + 90.0f / 64 + 90.0f) * 0.5f, 0.5f);
    RunSeconds(0.5);
    EXPECT_FALSE(a.InTransition(0));
    EXPECT_NEAR(YawOf(torso.localRotation), 90.0f, 1e-2f);
    // Still has no position curve, so the torso goes back to its rest position and does not keep
    // the x that Swing left behind.
    EXPECT_NEAR(Vec3(torso.localPosition).x, 0.0f, 1e-5f);
}

TEST_F(PoseTest, LayerWeightsBlendOverTheLayersBelowWithinTheirMask) {
    Animator& a = Character(kPoses);
    Transform& arm = a.Owner().Find("Hips/Torso/Chest/UpperArmL")->transform();
    Transform& head = a.Owner().Find("Hips/Torso/Chest/Neck/Head")->transform();
    // glm::roll gives the rotation about z in radians, the axis the Arm clip turns the upper arm
    // around.
    const auto roll = [](const Transform& t) { return glm::degrees(glm::roll(Quat(t.localRotation))); };
    struct Case {
        float weight;
        float armRoll;
    };
    for (const Case c : {Case{0, 0}, Case{0.5f, 30}, Case{1, 60}}) {
        // The base layer does not move the arm, so the result is the weight times the clip's 60
        // degrees: 0.5 gives 30.
        a.SetLayerWeight(a.LayerIndex("Wave"), c.weight);
        Frame();
        EXPECT_NEAR(roll(arm), c.armRoll, 1e-2f) << "weight " << c.weight;
        // The Arm clip also turns the head by 60 degrees. The mask lists only UpperArmL, so none
        // of that may show at any weight.
        EXPECT_NEAR(YawOf(head.localRotation), 0.0f, 1e-3f) << "the head is outside the mask";
    }
}

TEST_F(PoseTest, HumanBonesAreTheRigsNamedChildren) {
    Animator& a = Character(kPoses);
    EXPECT_EQ(a.BoneTransform(platform::HumanBone::Head),
              &a.Owner().Find("Hips/Torso/Chest/Neck/Head")->transform());
    EXPECT_EQ(a.BoneTransform(platform::HumanBone::LeftHand),
              &a.Owner().Find("Hips/Torso/Chest/UpperArmL/LowerArmL/HandL")->transform());
    // Bone names are matched against the children when the rig is bound, so a new name counts only
    // after Rebind. A name with no matching child gives a null bone, not an error.
    a.rig.head = "Skull";
    a.Rebind();
    EXPECT_EQ(a.BoneTransform(platform::HumanBone::Head), nullptr);
}

TEST_F(PoseTest, ACopiedCharacterAnimatesItsOwnRig) {
    Animator& a = Character(kPoses);
    Frame();
    SceneObject& twin = platform::Instantiate(a.Owner());
    Transform& mine = a.Owner().Find("Hips/Torso")->transform();
    Transform& theirs = twin.Find("Hips/Torso")->transform();
    // The copy is frozen about one frame into the clip, near x 0.016, while the original goes on
    // to about 0.52. An animator that wrote to the other character's torso would break one of the
    // two limits.
    twin.GetComponent<Animator>()->speed = 0;
    RunSeconds(0.5);
    EXPECT_GT(Vec3(mine.localPosition).x, 0.4f);
    EXPECT_LT(Vec3(theirs.localPosition).x, 0.1f);
}

// ---- bad controllers --------------------------------------------------------------------------
TEST_F(AnimatorFixture, ABadControllerIsALoadErrorNamingTheFileAndThePlace) {
    struct Case {
        const char* what;
        std::string json;
        std::string message;
    };
    // Builds a controller around one state under test, which becomes states/0, with a plain Idle
    // after it as states/1. That fixes the paths in the expected messages and is why a second Idle
    // is reported at states/1. The text in more is added to the layer after its states.
    const auto one = [](const std::string& state, const std::string& more = "") {
        return R"({ "parameters": [ { "name": "Go", "type": "Trigger" }, { "name": "Speed", "type": "Float" } ],
          "clips": [ { "name": "C", "length": 1, "events": [ { "time": 0.5, "function": "Step" } ] } ],
          "layers": [ { "name": "Base", "states": [ )" +
               state + R"(, { "name": "Idle" } ] )" + more + " } ] }";
    };
    const Case cases[] = {
        {"missing state",
         one(R"({ "name": "A", "transitions": [ { "to": "Run", "conditions": [ { "parameter": "Go" } ] } ] })"),
         "animators/bad.json: /layers/0/states/0/transitions/0/to: no state \"Run\" in layer \"Base\""},
        {"missing parameter",
         one(R"({ "name": "A", "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "Jump" } ] } ] })"),
         "animators/bad.json: /layers/0/states/0/transitions/0/conditions/0/parameter: no parameter "
         "\"Jump\""},
        {"missing operation",
         R"({ "clips": [ { "name": "C", "length": 1, "events": [ { "time": 0.5, "function": "NoSuchOperation" } ] } ],
              "layers": [ { "name": "Base", "states": [ { "name": "A", "clip": "C" } ] } ] })",
         "animators/bad.json: /clips/0/events/0/function: no component type has an operation "
         "\"NoSuchOperation\""},
        {"missing clip", one(R"({ "name": "A", "clip": "Walk" })"),
         "animators/bad.json: /layers/0/states/0/clip: no clip \"Walk\""},
        {"missing default state", one(R"({ "name": "A" })", R"(, "defaultState": "Home")"),
         "animators/bad.json: /layers/0/defaultState: no state \"Home\""},
        {"missing any-state target",
         one(R"({ "name": "A" })", R"(, "anyState": [ { "to": "X", "hasExitTime": true } ])"),
         "animators/bad.json: /layers/0/anyState/0/to: no state \"X\""},
        {"unknown behaviour type", one(R"({ "name": "A", "behaviours": ["NoSuchType"] })"),
         "animators/bad.json: /layers/0/states/0/behaviours/0: unknown component type \"NoSuchType\""},
        {"a mode the parameter cannot take",
         one(R"({ "name": "A", "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "If" } ] } ] })"),
         "animators/bad.json: /layers/0/states/0/transitions/0/conditions/0/mode: this mode does not test"},
        {"a transition taken every frame", one(R"({ "name": "A", "transitions": [ { "to": "Idle" } ] })"),
         "animators/bad.json: /layers/0/states/0/transitions/0: a transition needs a condition or an exit "
         "time"},
        {"two states of one name", one(R"({ "name": "Idle" })"),
         "animators/bad.json: /layers/0/states/1/name: a second state \"Idle\""},
        {"a key outside its clip",
         R"({ "clips": [ { "name": "C", "length": 1, "curves": [ { "target": "Torso", "keys": [ { "time": 2 } ] } ] } ],
              "layers": [ { "name": "Base", "states": [ { "name": "A" } ] } ] })",
         "animators/bad.json: /clips/0/curves/0/keys/0/time: key time"},
        {"an unknown field", one(R"({ "name": "A", "loops": true })"),
         "animators/bad.json: /layers/0/states/0/loops"},
    };
    for (const Case& c : cases) {
        // Stays empty if loading throws nothing, and an empty text starts with none of the
        // expected messages, so a controller that wrongly loads fails the check.
        std::string message;
        try {
            (void)Controller(c.json, "bad");
        } catch (const platform::SceneError& e) {
            message = e.what();
        }
        // Only the beginning is compared: file, JSON path and the start of the reason. Wording
        // after that may change freely.
        EXPECT_TRUE(message.starts_with(c.message)) << c.what << "\n  got: " << message;
    }
    // The good form of the same controller loads.
    EXPECT_NO_THROW((void)Controller(one(R"({ "name": "A", "clip": "C" })"), "good"));
}

}  // namespace

namespace {
using namespace animator_test;

// The shipped controller: walking on Speed, the cheer from any state and back to idling.
TEST_F(AnimatorFixture, ThePlayersControllerWalksCheersAndReturnsToIdle) {
    // Must come before Load, which finds "animators/player.json" relative to the content root.
    engine().SetContentRoot(CAMPUS_CONTENT_DIR);
    SceneObject& o = engine().CreateObject("Player");
    // The rig is built before the Animator is added, so the bones already exist when it looks for
    // them.
    BuildRig(o);
    Animator& a = o.AddComponent<Animator>();
    a.SetController(engine().assets().Load<AnimatorController>("animators/player.json"));
    Frame();
    EXPECT_EQ(a.CurrentStateName(0), "Idle");
    a.SetFloat("Speed", 1);
    RunSeconds(0.5);
    EXPECT_EQ(a.CurrentStateName(0), "Walk");
    // Set while walking, so it is an any-state transition that has to take it, not one that leaves
    // Idle.
    a.SetTrigger("Cheer");
    Frame();
    EXPECT_EQ(a.CurrentStateName(0), "Cheer");
    // Cleared while the cheer still plays, so that the machine comes to rest in Idle and is not
    // drawn back into Walk.
    a.SetFloat("Speed", 0);
    // Has to outlast the rest of the cheer and any fade that follows; a longer cheer in the
    // content needs a longer run here.
    RunSeconds(1.6);
    EXPECT_EQ(a.CurrentStateName(0), "Idle");
    // The upper-body layer is still at weight 0 at the end, so it adds nothing to the pose.
    EXPECT_EQ(a.GetLayerWeight(a.LayerIndex("UpperBody")), 0.0f);
}

}  // namespace
