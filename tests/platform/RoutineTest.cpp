/*
 * Drives coroutine sequences on a component frame by frame and checks in which frame each one
 * resumes, what ends it and what it may await. Host's sequences write to its log, so a test starts
 * one, advances the engine with Frame, Frames or RunSeconds, then compares the log or the number
 * of sequences still running. Game time moves 0.02 s per frame at normal scale, and the expected
 * frame numbers follow from that.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"

namespace {
using platform::Component;
using platform::Routine;
using platform::Task;
using testing_support::EngineFixture;

struct Host : Component {
    std::vector<std::string> log;
    // The tag is taken by value, so it lives in the coroutine's own frame and outlasts the
    // caller's temporary string across the wait.
    Routine WaitThen(double seconds, std::string tag) {
        co_await platform::Wait(seconds);
        log.push_back(tag + "@" + std::to_string(platform::Engine::Current().clock().frameCount));
    }
    Task<int> Compute(int x) {
        co_await platform::NextFrame();
        co_return x * 2;
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await WaitThen(0.05, "child");
        // The child resumes in frame 3, the first to reach 0.05 s (at 0.06), and Compute's one
        // NextFrame then brings the 42 in frame 4.
        const int v = co_await Compute(21);
        log.push_back("parent got " + std::to_string(v));
    }
    Routine StopsOwnObject() {
        co_await platform::NextFrame();
        Owner().SetActive(false);  // ends this very sequence once it yields again
        log.push_back("after switch-off");
        co_await platform::NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public EngineFixture {
  protected:
    Host& host = engine().CreateObject("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, WaitResumesInTheFirstFrameAtOrPastItsEnd) {
    // Frame n ends at game time 0.02 n. Each case: wait, frame it resumes in.
    struct Case {
        double wait;
        std::uint64_t frame;
    } cases[] = {{0, 1}, {-1, 1}, {0.02, 1}, {0.03, 2}, {0.1, 5}};
    // Tags carry to_string's six decimals, so the 0.03 case logs "0.030000@2". They differ per
    // case, so the search below needs no resume order.
    for (const auto& c : cases) host.StartRoutine(host.WaitThen(c.wait, std::to_string(c.wait)));
    Frames(6);
    for (const auto& c : cases) {
        const std::string want = std::to_string(c.wait) + "@" + std::to_string(c.frame);
        EXPECT_NE(std::find(host.log.begin(), host.log.end(), want), host.log.end()) << want;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsAndRealTimeGoesOn) {
    host.StartRoutine(host.WaitThen(0.1, "w"));
    Frames(2);
    clock().timeScale = 0;
    // Real time reaches 52 * 0.02 = 1.04 s while game time stays at 0.04, so it takes three more
    // running frames to get to 0.10.
    Frames(50);
    EXPECT_TRUE(host.log.empty());
    EXPECT_NEAR(clock().realTime, 1.04, 1e-9);
    EXPECT_NEAR(clock().time, 0.04, 1e-9);
    clock().timeScale = 1;
    Frames(2);
    EXPECT_TRUE(host.log.empty());
    Frame();
    EXPECT_EQ(host.log.size(), 1u) << "resumes once 0.1 s of game time has passed";
}

TEST_F(RoutineTest, ChildRoutinesAndTasksRunInsideTheirParent) {
    host.StartRoutine(host.Parent());
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent start"})) << "runs at once until the first wait";
    Frames(5);
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent start", "child@3", "parent got 42"}));
    EXPECT_EQ(engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsPendingWaitsAndStopRoutineEndsOne) {
    host.StartRoutine(host.WaitThen(0.5, "a"));
    auto b = host.StartRoutine(host.WaitThen(0.5, "b"));
    host.StartRoutine(host.WaitThen(0.5, "c"));
    host.StopRoutine(b);
    EXPECT_EQ(engine().routines().RunningCount(), 2u);
    host.Owner().SetActive(false);
    EXPECT_EQ(engine().routines().RunningCount(), 0u);
    host.Owner().SetActive(true);
    // One second is well past the 0.5 s waits, so a sequence revived by the reactivation would
    // have logged by now.
    RunSeconds(1);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(RoutineTest, SequenceThatSwitchesOffItsObjectEndsAtItsNextWait) {
    host.StartRoutine(host.StopsOwnObject());
    Frames(3);
    // Reactivation must not revive the ended sequence, or "never" would be logged in the frames
    // that follow.
    host.Owner().SetActive(true);
    Frames(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"after switch-off"}));
    EXPECT_EQ(engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
    host.Owner().SetActive(false);
    EXPECT_FALSE(host.StartRoutine(host.WaitThen(0, "x")));
    Frames(2);
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(LogHas("Timed sequence not started: Host is inactive"));
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrameAndSkipsWhenAlreadyTrue) {
    bool flag = false;
    int tests = 0;
    struct Local : Component {
        Routine Until(bool* flag, int* tests, bool* done) {
            // The lambda copies the pointers, not the values, so each test reads the caller's
            // current flag; those locals must outlive the sequence.
            co_await platform::WaitUntil([=] {
                ++*tests;
                return *flag;
            });
            *done = true;
        }
    };
    auto& l = host.Owner().AddComponent<Local>();
    bool done = false;
    l.StartRoutine(l.Until(&flag, &tests, &done));
    Frames(3);
    EXPECT_FALSE(done);
    EXPECT_EQ(tests, 4);  // once on the call, then once in each frame
    flag = true;
    Frame();
    EXPECT_TRUE(done);
    bool done2 = false;
    l.StartRoutine(l.Until(&flag, &tests, &done2));
    EXPECT_TRUE(done2) << "no wait when the condition already holds";
}

TEST_F(RoutineTest, DelayedCallOutlivesSwitchingOffButNotTheComponent) {
    int calls = 0;
    host.InvokeAfter(0.1, [&] { ++calls; });
    host.Owner().SetActive(false);
    RunSeconds(0.2);
    EXPECT_EQ(calls, 1) << "switching the object off does not cancel a delayed call";

    host.InvokeAfter(0.1, [&] { ++calls; });
    engine().Destroy(host);
    RunSeconds(0.2);
    EXPECT_EQ(calls, 1) << "a destroyed component's delayed call never comes";
    EXPECT_EQ(engine().routines().RunningCount(), 0u);
}

}  // namespace
