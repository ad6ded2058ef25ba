/*
 * Checks the order in which the engine calls component hooks as objects are switched on and off,
 * run through frames, destroyed and dropped by a scene unload. Recorder components append
 * "id.Hook" strings to one shared list, and most tests compare that whole list with an expected
 * sequence, so a missing, extra or misplaced call fails. The list outlives each test, so the
 * fixture empties it at the start and tests clear it again between phases. Destroy only takes
 * effect in a later Frame(), whereas DestroyAllButSurvivors has done its work when it returns.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"

namespace {
using platform::Component;
using platform::SceneObject;
using testing_support::EngineFixture;

// One list for every object, because the tests check how calls of different objects interleave,
// such as b.Start coming before a.Update.
std::vector<std::string> g_calls;

// The id is read when a hook runs, so a new id affects later entries only. Hooks that run inside
// AddComponent are logged under the default "r".
struct Recorder : Component {
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// A component with no per-frame hook: it never appears in the frame.
struct Passive : Component {
    // Counted here and not in g_calls, so that passive components can be mixed in without changing
    // any expected list.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class LifecycleTest : public EngineFixture {
  protected:
    LifecycleTest() { g_calls.clear(); }
    // Empties the whole log, including what other components wrote, so add every recorder before
    // the step being checked. The object keeps ownership; the caller gets a reference.
    Recorder& AddRecorder(SceneObject& o, std::string id) {
        auto& r = o.AddComponent<Recorder>();
        g_calls.clear();  // Awake/OnEnable ran before id was set; tests build inactive when they care
        r.id = std::move(id);
        return r;
    }
};

TEST_F(LifecycleTest, ActivationRunsAwakeOnceEnablePairsAndStartBeforeFirstUpdate) {
    auto& root = engine().CreateObject("Root");
    // Switched off before the recorders are added, so their Awake and OnEnable wait until they can
    // be logged as "a" and "b".
    root.SetActive(false);
    auto& child = root.CreateChild("Child");
    AddRecorder(root, "a");
    AddRecorder(child, "b");
    EXPECT_TRUE(g_calls.empty()) << "nothing runs on an inactive object";

    root.SetActive(true);
    // Activation finishes an object before going down to its child: a gets both calls before b
    // gets its first. The frame below works the other way, with every Start before any Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    g_calls.clear();

    // Off and on again with no frame between: both changes reach the hooks at once, parent first
    // each time, without waiting for Frame().
    root.SetActive(false);
    root.SetActive(true);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable",
                                                 "a.Update", "b.Update"}))
        << "Awake and Start run once only";
}

TEST_F(LifecycleTest, InactiveChildStaysAsleepUntilItIsSwitchedOn) {
    auto& root = engine().CreateObject("Root");
    auto& child = root.CreateChild("Child");
    child.SetActive(false);
    auto& r = child.AddComponent<Recorder>();
    r.id = "c";
    root.SetActive(false);
    root.SetActive(true);
    // The log was not cleared after AddComponent, so this covers two things: adding to an inactive
    // child woke nothing, and switching the parent off and on did not override the child's own
    // inactive state.
    EXPECT_TRUE(g_calls.empty());
    child.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedAndDestroyIsDeferred) {
    auto& root = engine().CreateObject("Root");
    auto& r = AddRecorder(root, "a");
    // Disabled before its first frame, so Start has not run yet. It is still owed and comes in the
    // first frame after the component is enabled again.
    r.SetEnabled(false);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable"}));
    g_calls.clear();
    r.SetEnabled(true);
    engine().Destroy(root);
    EXPECT_EQ(engine().Find("Root"), &root) << "destroy waits for the end of the frame";
    Frame();
    // An object waiting to be destroyed still gets its full frame: Start and Update run first,
    // then OnDisable and OnDestroy at the end.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine().Find("Root"), nullptr);
}

TEST_F(LifecycleTest, SceneUnloadKeepsOnlySurvivors) {
    auto& keep = engine().CreateObject("Keep");
    keep.survivesSceneLoad = true;
    AddRecorder(engine().CreateObject("Gone"), "g");
    AddRecorder(keep, "k");
    engine().DestroyAllButSurvivors();
    // No "k" entry may appear: a survivor is not even switched off and on during the unload.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"g.OnDisable", "g.OnDestroy"}));
    EXPECT_NE(engine().Find("Keep"), nullptr);
    EXPECT_EQ(engine().Find("Gone"), nullptr);
}

// Declares itself a survivor: the engine keeps the first of its type.
struct KeptAcrossScenes : Recorder {
    // Stated on the type, so the test never sets survivesSceneLoad on the host object; adding the
    // component must do that.
    static constexpr bool kSurvivesSceneLoads = true;
};

TEST_F(LifecycleTest, OnlyTheFirstSurvivorOfATypeWakesAndSurvives) {
    auto& firstObject = engine().CreateObject("FirstHost");
    auto& admitted = firstObject.AddComponent<KeptAcrossScenes>();
    auto& laterObject = engine().CreateObject("LaterHost");
    auto& later = laterObject.AddComponent<KeptAcrossScenes>();
    later.id = "later";
    // The later component got its id only after AddComponent, so had it woken too, a second
    // "r.Awake" and "r.OnEnable" would show here.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"})) << "only the first woke";
    EXPECT_TRUE(admitted.IsLive());
    EXPECT_TRUE(firstObject.survivesSceneLoad);
    EXPECT_FALSE(later.IsLive()) << "a second survivor of the type stays inert";
    EXPECT_FALSE(laterObject.survivesSceneLoad);

    g_calls.clear();
    engine().DestroyAllButSurvivors();
    EXPECT_EQ(g_calls, std::vector<std::string>{}) << "the inert copy never woke, so it is not told it goes";
    EXPECT_EQ(engine().Find("LaterHost"), nullptr);
    ASSERT_NE(engine().Find("FirstHost"), nullptr);

    // Once the first has gone, the next one of the type takes its place.
    engine().Destroy(firstObject);
    // Destroy is deferred, so this frame has to pass before another component of the type is
    // added.
    Frame();
    auto& nextObject = engine().CreateObject("NextHost");
    EXPECT_TRUE(nextObject.AddComponent<KeptAcrossScenes>().IsLive());
    EXPECT_TRUE(nextObject.survivesSceneLoad);
}

TEST_F(LifecycleTest, EnginesMayEndInAnyOrderAndTheNewestLiveOneIsCurrent) {
    // The fixture's engine is already alive, so these two make three.
    auto older = std::make_unique<platform::Engine>();
    auto newer = std::make_unique<platform::Engine>();
    older.reset();  // a reload makes the next game before the last one goes
    EXPECT_EQ(&platform::Engine::Current(), newer.get());
    newer.reset();
    // The engine made just before this one is already gone, so the current one must fall back past
    // it to the fixture's.
    EXPECT_EQ(&platform::Engine::Current(), &engine());
}

// Switches another object off when it goes; a scene unload must not hand it a freed object.
struct TouchesOtherOnDisable : Component {
    SceneObject* other = nullptr;
    void OnDisable() override {
        if (other) other->SetActive(false);
    }
    void OnDestroy() override {
        // Reads the other object's name, so that object must still exist when this runs.
        if (other) g_calls.push_back("sees " + other->name);
    }
};

TEST_F(LifecycleTest, SceneUnloadSwitchesEverythingOffBeforeAnythingIsFreed) {
    auto& first = engine().CreateObject("First");
    auto& second = engine().CreateObject("Second");
    // The two trees point at each other. Freeing either one completely before the other is told
    // would leave a dangling pointer, whichever went first, so only switching off and notifying
    // both before freeing can pass.
    first.AddComponent<TouchesOtherOnDisable>().other = &second.CreateChild("Target");
    second.AddComponent<TouchesOtherOnDisable>().other = &first;
    engine().DestroyAllButSurvivors();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"sees Target", "sees First"}));
    EXPECT_TRUE(engine().Roots().empty());
}

// Moves another object under a third one when it is switched off.
struct MovesOtherOnDisable : Component {
    // Both pointers must be set before the component can be switched off, since the hook uses them
    // unchecked.
    SceneObject* what = nullptr;
    SceneObject* to = nullptr;
    void OnDisable() override { what->transform().SetParent(&to->transform()); }
};

TEST_F(LifecycleTest, SceneUnloadTakesPendingDestroysAndMovedObjectsAlongAndKeepsSurvivorOrder) {
    auto& gone1 = engine().CreateObject("Gone1");
    auto& keep1 = engine().CreateObject("Keep1");
    auto& gone2 = engine().CreateObject("Gone2");
    auto& keep2 = engine().CreateObject("Keep2");
    auto& gone3 = engine().CreateObject("Gone3");
    auto& gone4 = engine().CreateObject("Gone4");
    keep1.survivesSceneLoad = keep2.survivesSceneLoad = true;
    // Gone1 is the first root, so its OnDisable moves Gone3 under a survivor while the unload is
    // still going through the other roots.
    auto& mover = gone1.AddComponent<MovesOtherOnDisable>();
    mover.what = &gone3;
    mover.to = &keep1;
    AddRecorder(gone2, "g2");
    AddRecorder(keep2, "k2");
    AddRecorder(gone3, "g3");
    auto& g4 = AddRecorder(gone4, "g4");
    // Queues a doomed object, a survivor and a single component of a doomed object, then unloads
    // before any frame has worked through the queue.
    engine().Destroy(gone2);
    engine().Destroy(keep2);
    engine().Destroy(g4);

    engine().DestroyAllButSurvivors();
    // OnDisable follows the order of events, so g3 comes first because of the move. OnDestroy is
    // back in creation order: g2, g3, g4.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"g3.OnDisable", "g2.OnDisable", "g4.OnDisable",
                                                 "g2.OnDestroy", "g3.OnDestroy", "g4.OnDestroy"}))
        << "Gone1 switches Gone3 off by moving it; each OnDestroy once, after everything is off";
    std::vector<std::string> roots;
    for (const auto& r : engine().Roots()) roots.push_back(r->name);
    EXPECT_EQ(roots, (std::vector<std::string>{"Keep1", "Keep2"}));
    EXPECT_EQ(keep1.ChildCount(), 0u) << "moved under a survivor while the scene went, it still goes";

    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k2.Start", "k2.Update", "k2.OnDisable", "k2.OnDestroy"}))
        << "a survivor's own pending destroy still happens; the scene's happened once";
    EXPECT_EQ(engine().Find("Keep2"), nullptr);
    EXPECT_EQ(engine().Find("Keep1"), &keep1);
}

// A scene unload calls OnDestroy only on the trees that have one, wherever it sits among quiet
// components and objects, and only after every tree is off; a quiet tree's delayed call never fires.
TEST_F(LifecycleTest, SceneUnloadFindsEveryOnDestroyAmongQuietObjects) {
    enum class Place { OnTheRoot, AfterAQuietComponent, ThirdOfThree, InAGrandchild, InASecondChild };
    // All five passes share one engine, so each must leave no roots behind for the next; the
    // Roots() check below ensures that.
    for (const Place place : {Place::OnTheRoot, Place::AfterAQuietComponent, Place::ThirdOfThree,
                              Place::InAGrandchild, Place::InASecondChild}) {
        SCOPED_TRACE(static_cast<int>(place));
        g_calls.clear();
        bool fired = false;
        auto& quiet = engine().CreateObject("Quiet");
        quiet.AddComponent<Passive>().InvokeAfter(0.5, [&] { fired = true; });
        auto& host = engine().CreateObject("Host");
        // The object that will get the recorder: the host itself unless the chosen place is in a
        // child.
        SceneObject* at = &host;
        switch (place) {
            case Place::OnTheRoot:
                break;
            case Place::AfterAQuietComponent:
                host.AddComponent<Passive>();
                break;
            case Place::ThirdOfThree:
                host.AddComponent<Passive>();
                host.AddComponent<Passive>();
                break;
            case Place::InAGrandchild:
                at = &host.CreateChild("Child").CreateChild("Grandchild");
                break;
            case Place::InASecondChild:
                host.CreateChild("First").AddComponent<Passive>();
                at = &host.CreateChild("Second");
                break;
        }
        AddRecorder(*at, "h");
        AddRecorder(engine().CreateObject("Last"), "l");
        // Quiet trees stand both before and after the two that record, so the search for OnDestroy
        // has to pass over them at either end.
        engine().CreateObject("QuietToo").AddComponent<Passive>();

        engine().DestroyAllButSurvivors();
        EXPECT_EQ(g_calls,
                  (std::vector<std::string>{"h.OnDisable", "l.OnDisable", "h.OnDestroy", "l.OnDestroy"}));
        EXPECT_TRUE(engine().Roots().empty());
        Frames(60);
        EXPECT_FALSE(fired) << "a delayed call ends with its component";
    }
}

TEST_F(LifecycleTest, PassiveComponentsAwakeButAreNeverCalledPerFrame) {
    auto& o = engine().CreateObject("P");
    auto& p = o.AddComponent<Passive>();
    // Passive does override Awake, so a count of 0 means that Awake is not among the hooks counted
    // here.
    EXPECT_EQ(p.hooks(), 0);
    Frames(3);
    EXPECT_EQ(p.awakes, 1);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeUpToTheCap) {
    int steps = 0;
    engine().AddSystem(platform::Engine::Phase::FixedStep, [&] { ++steps; });
    Frame(0.05);  // 2 steps of 0.02, 0.01 carried
    EXPECT_EQ(steps, 2);
    Frame(0.05);  // 0.06 available: 3 steps
    EXPECT_EQ(steps, 5);
    clock().timeScale = 0;
    Frame(1.0);
    EXPECT_EQ(steps, 5) << "time scale 0 freezes fixed steps";
    clock().timeScale = 1;
    // Ten seconds would be 500 steps of 0.02, so the cap sets the count as long as it is below
    // that.
    Frame(10.0);
    EXPECT_EQ(steps, 5 + clock().maxFixedStepsPerFrame);
}

// An object's components are kept in order however many it has (the first ones sit inside the
// object, the rest in a list of their own) and whichever of them are destroyed; each destroyed one
// runs its OnDestroy once, and the rest run theirs, in order, when their object goes.
TEST_F(LifecycleTest, ComponentsKeepTheirOrderPastTheFirstFewAndThroughDestroys) {
    struct Case {
        const char* name;
        int count;
        // Indices into the order of creation, each listed at most once.
        std::vector<int> destroyed;
    } cases[] = {
        {"one, kept", 1, {}},
        {"two, the first destroyed", 2, {0}},
        {"three, the middle destroyed", 3, {1}},
        {"six, the second and fifth destroyed", 6, {1, 4}},
        {"six, all but the last destroyed", 6, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = engine().CreateObject("Holder");
        std::vector<Recorder*> made;
        // Keeps addresses while more components are added, so a component must stay put in memory
        // as its object's list grows.
        for (int i = 0; i < c.count; ++i) made.push_back(&AddRecorder(o, "c" + std::to_string(i)));
        // All are queued before the one frame below, so several removals from the same object
        // happen together.
        for (int i : c.destroyed) engine().Destroy(*made[static_cast<std::size_t>(i)]);
        Frame();
        // For six components with 1 and 4 destroyed, expected becomes c0, c2, c3, c5.
        std::vector<std::string> expected, left;
        for (int i = 0; i < c.count; ++i) {
            if (std::find(c.destroyed.begin(), c.destroyed.end(), i) == c.destroyed.end())
                expected.push_back("c" + std::to_string(i));
        }
        // The cast holds because only Recorders are added to this object.
        for (const auto& comp : o.Components()) left.push_back(static_cast<Recorder&>(*comp).id);
        EXPECT_EQ(left, expected);
        // Both sides are 1 when index 0 was destroyed and 0 otherwise.
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c0.OnDestroy"),
                  std::count(c.destroyed.begin(), c.destroyed.end(), 0));
        g_calls.clear();
        engine().Destroy(o);
        Frame();
        std::vector<std::string> destroyedAtTheEnd;
        for (const auto& call : g_calls) {
            // The frame logs other hooks too, so only OnDestroy entries are kept, cut to the id:
            // "c3.OnDestroy" gives "c3".
            if (call.ends_with(".OnDestroy")) destroyedAtTheEnd.push_back(call.substr(0, call.find('.')));
        }
        EXPECT_EQ(destroyedAtTheEnd, expected) << "the rest go with their object, each once";
        g_calls.clear();
    }
}
}  // namespace
