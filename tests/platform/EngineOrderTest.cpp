#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"

namespace {
using platform::Component;
using platform::Engine;
using platform::Routine;
using platform::RoutineHandle;
using platform::SceneObject;
using platform::WaitAwaiter;
using testing_support::EngineFixture;

// Every hook records "<frame> <what>" here; the frame is the engine's frame count at the time.
std::vector<std::string> g_log;

std::uint64_t FrameNow() {
    return platform::Engine::Current().clock().frameCount;
}
void Record(const std::string& what) {
    g_log.push_back(std::to_string(FrameNow()) + " " + what);
}

std::vector<std::string> EntriesOfFrame(std::uint64_t frame) {
    const std::string prefix = std::to_string(frame) + " ";
    std::vector<std::string> out;
    for (const auto& e : g_log) {
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

// Entries of one recorder, with their frame, minus the ones named in `skip`.
std::vector<std::string> EntriesOf(const std::string& id, const std::vector<std::string>& skip = {}) {
    std::vector<std::string> out;
    for (const auto& e : g_log) {
        const auto space = e.find(' ');
        const auto dot = e.find('.', space);
        if (dot == std::string::npos || e.compare(space + 1, dot - space - 1, id) != 0) continue;
        if (std::find(skip.begin(), skip.end(), e.substr(dot + 1)) != skip.end()) continue;
        out.push_back(e);
    }
    return out;
}

std::string g_nextId = "p";

// Records every hook; each per-frame hook may also run an action. The id is taken from g_nextId at
// construction so that the Awake and OnEnable it runs when added are already named.
struct Probe : Component {
    std::string id = g_nextId;
    std::function<void(Probe&)> onFixed, onStart, onUpdate, onLate;

    void Note(const char* what) const { Record(id + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override {
        Note("FixedUpdate");
        if (onFixed) onFixed(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (onLate) onLate(*this);
    }
    void OnDestroy() override { Note("OnDestroy"); }
};

// No per-frame hook: it appears in the frame only through its sequences and its destruction.
struct Quiet : Component {
    void OnDisable() override { Record("quiet.OnDisable"); }
    void OnDestroy() override { Record("quiet.OnDestroy"); }
};

// Updates without a Start hook.
struct Plain : Component {
    void Update() override { Record("plain.Update"); }
};
struct LatePlain : Component {
    void LateUpdate() override { Record("lateplain.LateUpdate"); }
};

int g_framesEnded = 0;
// Lives in a sequence's frame: its destructor runs when the sequence ends, by finishing or being stopped.
struct FrameGuard {
    FrameGuard() = default;
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { ++g_framesEnded; }
};

Routine AwaitThenRecord(WaitAwaiter wait, std::string what) {
    co_await std::move(wait);
    Record(what);
}

// Repeats `wait` then `body` for ever; ended only from outside.
Routine Repeat(WaitAwaiter (*wait)(), std::function<void()> body) {
    const FrameGuard guard;
    for (;;) {
        co_await wait();
        body();
    }
}

Routine TickEvery(double seconds, std::string what) {
    const FrameGuard guard;
    for (;;) {
        co_await platform::Wait(seconds);
        Record(what);
    }
}

// Reads the probe each time it is tested, so testing it after the probe is gone is caught.
Routine UntilRenamed(const Probe* probe, std::string what) {
    const FrameGuard guard;
    co_await platform::WaitUntil([probe] { return probe->id == "renamed"; });
    Record(what);
}

Routine ParentOfWaitingChild(std::string what) {
    const FrameGuard guard;
    co_await TickEvery(0.01, what + " child");
    Record(what + " after child");
}

// What a sequence of many waits saw: when each of its waits was due and when it resumed.
struct WaitRecord {
    int sequence;
    std::uint64_t begun;  // waits begun before this one, by any sequence
    double end;           // game time at which the wait is over
    std::uint64_t frame;  // the frame it resumed in
};
struct WaitLog {
    std::mt19937 rng{7};
    std::uint64_t begun = 0;
    std::vector<WaitRecord> records;
    std::vector<double> pendingEnd;  // per sequence: the end of the wait it is in
};

// Waits of one length again and again when `fixed` > 0, else of lengths drawn from `log.rng`:
// from a small palette (more lengths than the scheduler has cheap lanes) or from a range.
Routine ManyWaits(WaitLog* log, int sequence, double fixed, bool palette) {
    static constexpr double kPalette[] = {0.004, 0.01, 0.013, 0.02, 0.021, 0.05, 0.07,
                                          0.1,   0.13, 0.2,   0.25, 0.3,   0.35, 0.4};
    for (;;) {
        std::uniform_int_distribution<std::size_t> pick(0, std::size(kPalette) - 1);
        std::uniform_real_distribution<double> range(0.003, 0.4);
        const double wait = fixed > 0 ? fixed : palette ? kPalette[pick(log->rng)] : range(log->rng);
        WaitRecord r{sequence, log->begun++, platform::Engine::Current().clock().time + wait, 0};
        log->pendingEnd[static_cast<std::size_t>(sequence)] = r.end;
        co_await platform::Wait(wait);
        r.frame = FrameNow();
        log->records.push_back(r);
    }
}

class EngineOrderTest : public EngineFixture {
  protected:
    EngineOrderTest() {
        g_log.clear();
        g_framesEnded = 0;
    }
    Probe& AddProbe(SceneObject& o, std::string id) {
        g_nextId = std::move(id);
        return o.AddComponent<Probe>();
    }
};

TEST_F(EngineOrderTest, OneFrameRunsItsPhasesInOrder) {
    engine().AddSystem(Engine::Phase::FrameStart, [] { Record("FrameStart system"); });
    engine().AddSystem(Engine::Phase::FixedStep, [] { Record("FixedStep system"); });
    engine().AddSystem(Engine::Phase::AfterLateUpdate, [] { Record("AfterLateUpdate system"); });
    auto& doomedObject = engine().CreateObject("Doomed");
    auto& doomed = doomedObject.AddComponent<Quiet>();
    auto& old = AddProbe(engine().CreateObject("Old"), "old");
    old.onUpdate = [&](Probe&) {
        if (FrameNow() != 2) return;
        engine().Destroy(doomedObject);
        engine().RequestSceneLoad([] { Record("scene load"); });
        engine().CallDeferred([&] {
            Record("deferred");
            engine().CallDeferred([] { Record("deferred by a deferred call"); });
        });
    };
    Frame();  // "old" starts; with 0.02 s frames every frame has exactly one fixed step

    AddProbe(engine().CreateObject("New"), "new");  // starts in the recorded frame
    doomed.StartRoutine(AwaitThenRecord(platform::Wait(0.01), "sequence"));
    doomed.StartRoutine(AwaitThenRecord(platform::EndOfFrame(), "EndOfFrame"));
    Frame();

    EXPECT_EQ(EntriesOfFrame(2), (std::vector<std::string>{
                                     "2 FrameStart system",
                                     "2 old.FixedUpdate",
                                     "2 FixedStep system",
                                     "2 new.Start",
                                     "2 old.Update",
                                     "2 new.Update",
                                     "2 sequence",
                                     "2 old.LateUpdate",
                                     "2 new.LateUpdate",
                                     "2 AfterLateUpdate system",
                                     "2 EndOfFrame",
                                     "2 deferred",
                                     "2 quiet.OnDisable",
                                     "2 quiet.OnDestroy",
                                     "2 scene load",
                                 }));
    EXPECT_EQ(engine().Find("Doomed"), nullptr);
    Frame();
    const auto third = EntriesOfFrame(3);
    EXPECT_EQ(std::count(third.begin(), third.end(), "3 deferred by a deferred call"), 1);
    EXPECT_EQ(std::count(third.begin(), third.end(), "3 deferred"), 0);
}

TEST_F(EngineOrderTest, ComponentDestroyedMidFrameFinishesTheFrame) {
    auto& host = engine().CreateObject("Host");
    AddProbe(host, "before");
    auto& killer = AddProbe(host, "killer");
    AddProbe(host, "after");
    AddProbe(host, "stays");
    killer.onUpdate = [&](Probe&) {
        if (FrameNow() != 2) return;
        const auto probes = host.GetComponents<Probe>();
        for (Probe* p : probes) {
            if (p->id == "before" || p->id == "after") {
                engine().Destroy(*p);
                engine().Destroy(*p);  // a second request changes nothing
            }
        }
    };
    killer.onLate = [&](Probe&) {
        if (FrameNow() == 2) Record("killer.sees " + std::to_string(host.GetComponents<Probe>().size()));
    };
    Frames(3);

    const std::vector<std::string> skip = {"Awake", "OnEnable", "Start", "FixedUpdate"};
    // Each victim, whether its Update had run or not when it was doomed, gets the rest of the frame.
    for (const char* victim : {"before", "after"}) {
        SCOPED_TRACE(victim);
        const std::string v = victim;
        EXPECT_EQ(EntriesOf(v, skip),
                  (std::vector<std::string>{"1 " + v + ".Update", "1 " + v + ".LateUpdate",
                                            "2 " + v + ".Update", "2 " + v + ".LateUpdate",
                                            "2 " + v + ".OnDisable", "2 " + v + ".OnDestroy"}));
    }
    EXPECT_EQ(EntriesOf("killer", {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}),
              (std::vector<std::string>{"2 killer.sees 4"}))
        << "still on its object until the frame ends";
    EXPECT_EQ(host.GetComponents<Probe>().size(), 2u);
    EXPECT_EQ(EntriesOf("stays", skip).back(), "3 stays.LateUpdate");
}

TEST_F(EngineOrderTest, HooksRunInTheOrderComponentsWentLiveAndSkipOnesSwitchedOffMidFrame) {
    const auto hooksOfFrame = [](std::uint64_t frame) {
        std::vector<std::string> out;
        for (const auto& e : EntriesOfFrame(frame)) {
            if (e.ends_with(".Update") || e.ends_with(".LateUpdate")) out.push_back(e);
        }
        return out;
    };
    auto& host = engine().CreateObject("Host");
    auto& a = AddProbe(host, "a");
    Frame();
    // Between frames: b and d have a Start (they start next frame), the Plain one has none (it counts
    // as started at once); a switched off and on again goes live after all three.
    auto& b = AddProbe(host, "b");
    host.AddComponent<Plain>();
    auto& d = AddProbe(host, "d");
    a.SetEnabled(false);
    a.SetEnabled(true);
    b.onUpdate = [&](Probe&) {
        if (FrameNow() != 3) return;
        d.SetEnabled(false);  // later in the walk: not called again this frame
        a.SetEnabled(false);  // and back on: not called twice, but in this frame's LateUpdate
        a.SetEnabled(true);
        // e waits for next frame's Start; the LatePlain one is called this frame. Once e starts, it
        // is called before the LatePlain one, which went live after it.
        AddProbe(host, "e");
        host.AddComponent<LatePlain>();
    };
    Frames(3);
    EXPECT_EQ(hooksOfFrame(2),
              (std::vector<std::string>{"2 b.Update", "2 plain.Update", "2 d.Update", "2 a.Update",
                                        "2 b.LateUpdate", "2 d.LateUpdate", "2 a.LateUpdate"}));
    EXPECT_EQ(hooksOfFrame(3), (std::vector<std::string>{"3 b.Update", "3 plain.Update", "3 b.LateUpdate",
                                                         "3 a.LateUpdate", "3 lateplain.LateUpdate"}));
    EXPECT_EQ(hooksOfFrame(4), (std::vector<std::string>{"4 b.Update", "4 plain.Update", "4 a.Update",
                                                         "4 e.Update", "4 b.LateUpdate", "4 a.LateUpdate",
                                                         "4 e.LateUpdate", "4 lateplain.LateUpdate"}));
}

TEST_F(EngineOrderTest, ComponentAddedMidFrameStartsBeforeItsFirstUpdate) {
    enum class When { FixedUpdate, Start, Update, Sequence, LateUpdate, EndOfFrame };
    struct Case {
        const char* name;
        When when;
        std::uint64_t addFrame;    // the frame in which "n" (and a Plain one, without Start) is added
        std::uint64_t startFrame;  // the frame of its Start, and of both first Updates
    } cases[] = {
        // Added before the frame's Start phase: starts in the same frame.
        {"in FixedUpdate", When::FixedUpdate, 2, 2},
        {"in another's Start", When::Start, 1, 1},
        // Added after it: starts in the next frame.
        {"in Update", When::Update, 2, 3},
        {"in a sequence", When::Sequence, 2, 3},
        {"in LateUpdate", When::LateUpdate, 2, 3},
        {"at the end of the frame", When::EndOfFrame, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        Engine world;  // a fresh world and frame count per case
        auto& host = world.CreateObject("Host");
        auto& spawner = AddProbe(host, "s");
        bool added = false;
        const auto addOnce = [&, c] {
            if (added || FrameNow() != c.addFrame) return;
            added = true;
            AddProbe(host, "n");
            host.AddComponent<Plain>();
        };
        const auto inPhase = [&](When w) {
            return [=](Probe&) {
                if (c.when == w) addOnce();
            };
        };
        spawner.onFixed = inPhase(When::FixedUpdate);
        spawner.onStart = inPhase(When::Start);
        spawner.onUpdate = inPhase(When::Update);
        spawner.onLate = inPhase(When::LateUpdate);
        if (c.when == When::Sequence) spawner.StartRoutine(Repeat(&platform::NextFrame, addOnce));
        if (c.when == When::EndOfFrame) spawner.StartRoutine(Repeat(&platform::EndOfFrame, addOnce));
        for (int i = 0; i < 4; ++i) world.Tick(frameTime);

        ASSERT_TRUE(added);
        const auto log = EntriesOf("n", {"LateUpdate", "FixedUpdate"});
        ASSERT_GE(log.size(), 4u);
        const std::string at = std::to_string(c.addFrame) + " n.",
                          start = std::to_string(c.startFrame) + " n.";
        EXPECT_EQ(
            std::vector<std::string>(log.begin(), log.begin() + 4),
            (std::vector<std::string>{at + "Awake", at + "OnEnable", start + "Start", start + "Update"}));
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.ends_with(".Start"); }),
            1);
        // Its first fixed step, if any, comes after Start.
        const auto all = EntriesOf("n");
        const auto firstFixed = std::find_if(all.begin(), all.end(), [](const std::string& e) {
            return e.find("FixedUpdate") != std::string::npos;
        });
        const auto started = std::find(all.begin(), all.end(), start + "Start");
        EXPECT_LT(started - all.begin(), firstFixed - all.begin());
        const auto plain = EntriesOf("plain");
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(plain.front(), std::to_string(c.startFrame) + " plain.Update");
    }
}

TEST_F(EngineOrderTest, AwakeAndStartRunOnceHoweverOftenTheComponentIsSwitched) {
    struct Case {
        const char* name;
        void (*set)(SceneObject& parent, SceneObject& object, Probe& probe, bool on);
    } cases[] = {
        {"its object", [](SceneObject&, SceneObject& o, Probe&, bool on) { o.SetActive(on); }},
        {"its parent", [](SceneObject& parent, SceneObject&, Probe&, bool on) { parent.SetActive(on); }},
        {"the component", [](SceneObject&, SceneObject&, Probe& p, bool on) { p.SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        auto& parent = engine().CreateObject("Parent");
        auto& object = parent.CreateChild("Object");
        parent.SetActive(false);
        Probe& probe = AddProbe(object, "t");  // asleep: created under an inactive parent
        parent.SetActive(true);
        for (int i = 0; i < 4; ++i) {
            c.set(parent, object, probe, false);
            c.set(parent, object, probe, true);
            if (i % 2) Frame();  // some switches within one frame, some across frames
        }
        Frames(2);
        const auto log = EntriesOf("t");
        const auto count = [&](const std::string& hook) {
            return std::count_if(log.begin(), log.end(),
                                 [&](const std::string& e) { return e.ends_with("." + hook); });
        };
        EXPECT_EQ(count("Awake"), 1);
        EXPECT_EQ(count("Start"), 1);
        EXPECT_EQ(count("OnEnable"), 5);
        EXPECT_EQ(count("OnDisable"), 4);
        EXPECT_EQ(log.front().substr(log.front().find(' ') + 1), "t.Awake");
        engine().DestroyAllButSurvivors();
    }
}

TEST_F(EngineOrderTest, WaitBegunInUpdateResumesInTheRightFrame) {
    // Frame n ends at game time 0.02 n; the waits begin in the Update of frame 2, at 0.04.
    struct Case {
        const char* name;
        std::function<WaitAwaiter()> wait;
        std::uint64_t frame;
    } cases[] = {
        {"Wait(0)", [] { return platform::Wait(0); }, 3},
        {"Wait(1e-12)", [] { return platform::Wait(1e-12); }, 3},
        {"Wait(0.02)", [] { return platform::Wait(0.02); }, 3},
        {"Wait(0.03)", [] { return platform::Wait(0.03); }, 4},
        {"Wait(0.1)", [] { return platform::Wait(0.1); }, 7},
        {"NextFrame", [] { return platform::NextFrame(); }, 3},
        {"EndOfFrame", [] { return platform::EndOfFrame(); }, 2},
        {"WaitUntil(frame 5)", [] { return platform::WaitUntil([] { return FrameNow() >= 5; }); }, 5},
    };
    auto& probe = AddProbe(engine().CreateObject("Host"), "w");
    probe.onUpdate = [&](Probe& p) {
        if (FrameNow() != 2) return;
        for (const Case& c : cases) p.StartRoutine(AwaitThenRecord(c.wait(), c.name));
    };
    Frames(8);
    for (const Case& c : cases) {
        const std::string want = std::to_string(c.frame) + " " + c.name;
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), want), 1) << want;
    }
    EXPECT_EQ(engine().routines().RunningCount(), 0u);
}

TEST_F(EngineOrderTest, SequencesOfADestroyedComponentEndAndNeverResume) {
    struct Case {
        const char* name;
        bool objectGoes;    // whether the sibling component on the same object goes too
        bool fromSequence;  // asked from inside one of the victim's own sequences, else from its Update
        void (*destroy)(Engine&, SceneObject& parent, SceneObject& object, Probe& victim);
    } cases[] = {
        {"the component", false, false,
         [](Engine& e, SceneObject&, SceneObject&, Probe& v) { e.Destroy(v); }},
        {"its object", true, false, [](Engine& e, SceneObject&, SceneObject& o, Probe&) { e.Destroy(o); }},
        {"its parent", true, false, [](Engine& e, SceneObject& p, SceneObject&, Probe&) { e.Destroy(p); }},
        {"its object, from its own sequence", true, true,
         [](Engine& e, SceneObject&, SceneObject& o, Probe&) { e.Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        g_framesEnded = 0;
        Engine world;  // a fresh world and frame count per case
        auto& parent = world.CreateObject("Parent");
        auto& object = parent.CreateChild("Object");
        auto& victim = AddProbe(object, "v");
        auto& sibling = object.AddComponent<Quiet>();
        // One sequence per kind of wait; the parent one holds two frames (its own and its child's).
        const RoutineHandle stale = victim.StartRoutine(TickEvery(0.01, "v.tick"));
        victim.StartRoutine(Repeat(&platform::NextFrame, [] { Record("v.next"); }));
        victim.StartRoutine(UntilRenamed(&victim, "v.until"));
        victim.StartRoutine(ParentOfWaitingChild("v.parent"));
        victim.StartRoutine(Repeat(&platform::EndOfFrame, [] { Record("v.end"); }));
        int victimFrames = 6;
        const auto destroy = [&world, &parent, &object, &victim, c] {
            if (FrameNow() == 2) c.destroy(world, parent, object, victim);
        };
        if (c.fromSequence) {
            victim.StartRoutine(Repeat(&platform::NextFrame, destroy));
            ++victimFrames;
        } else {
            victim.onUpdate = [destroy](Probe&) { destroy(); };
        }
        sibling.StartRoutine(TickEvery(0.02, "sibling.tick"));
        for (int i = 0; i < 5; ++i) world.Tick(frameTime);

        // Waits due in frame 2 still resume (end-of-frame ones too), nothing after.
        for (const std::string s : {"v.tick", "v.next", "v.parent child", "v.end"}) {
            EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "2 " + s), 1) << s;
            for (std::uint64_t f = 3; f <= 5; ++f) {
                EXPECT_EQ(std::count(g_log.begin(), g_log.end(), std::to_string(f) + " " + s), 0)
                    << s << " in " << f;
            }
        }
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "2 v.OnDestroy"), 1);
        EXPECT_EQ(g_framesEnded, victimFrames + (c.objectGoes ? 1 : 0))
            << "every sequence frame is destroyed";
        EXPECT_EQ(world.routines().RunningCount(), c.objectGoes ? 0u : 1u);
        if (!c.objectGoes) {
            EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "5 sibling.tick"), 1)
                << "the sibling's sequence goes on";
        }

        // A new sequence may take the old one's slot; the stale handle must not reach it.
        auto& fresh = AddProbe(world.CreateObject("Fresh"), "f");
        const RoutineHandle now = fresh.StartRoutine(TickEvery(1, "f.tick"));
        world.routines().Stop(stale);
        EXPECT_FALSE(world.routines().IsRunning(stale));
        EXPECT_TRUE(world.routines().IsRunning(now));
    }
}

TEST_F(EngineOrderTest, DueSequencesResumeInTheOrderTheirWaitsEnd) {
    // Many sequences with waits of many lengths, frames of varying length, some sequences stopped on
    // the way: each wait ends in the first frame whose game time reaches its end, and within a frame
    // the sequences resume in the order their waits end, ties in the order the waits began.
    WaitLog log;
    auto& host = AddProbe(engine().CreateObject("Host"), "h");
    constexpr int kSequences = 1500;
    log.pendingEnd.resize(kSequences);
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < kSequences; ++i) {
        const int kind = i % 3;
        handles.push_back(host.StartRoutine(ManyWaits(&log, i, kind == 0 ? 0.01 : 0, kind == 1)));
    }
    std::vector<double> frameEnds = {clock().time};  // game time at the end of each frame
    std::mt19937 frameRng(11);
    std::uniform_real_distribution<double> frameLength(0.005, 0.03);
    constexpr std::uint64_t kStopAfter = 40;
    for (std::uint64_t f = 1; f <= 150; ++f) {
        Frame(frameLength(frameRng));
        frameEnds.push_back(clock().time);
        if (f == kStopAfter) {
            for (int i = 0; i < kSequences; i += 7) host.StopRoutine(handles[static_cast<std::size_t>(i)]);
        }
    }

    ASSERT_GT(log.records.size(), 20000u);
    for (std::size_t k = 0; k < log.records.size(); ++k) {
        const WaitRecord& r = log.records[k];
        ASSERT_GE(r.frame, 1u);
        EXPECT_GE(frameEnds[r.frame] + 1e-9, r.end) << "wait " << r.begun << " resumed early";
        EXPECT_LT(frameEnds[r.frame - 1] + 1e-9, r.end) << "wait " << r.begun << " resumed late";
        EXPECT_FALSE(r.sequence % 7 == 0 && r.frame > kStopAfter)
            << "stopped sequence " << r.sequence << " resumed";
        if (k > 0 && log.records[k - 1].frame == r.frame) {
            const WaitRecord& prev = log.records[k - 1];
            EXPECT_TRUE(prev.end < r.end || (prev.end == r.end && prev.begun < r.begun))
                << "wait " << r.begun << " resumed after wait " << prev.begun << " in frame " << r.frame;
        }
        if (testing::Test::HasFailure()) break;  // one broken wait is enough to read
    }
    // None was lost: every sequence still running waits for a time still to come.
    for (int i = 0; i < kSequences; ++i) {
        if (i % 7 == 0) continue;
        EXPECT_GT(log.pendingEnd[static_cast<std::size_t>(i)], frameEnds.back() + 1e-9)
            << "sequence " << i << " lost";
    }
}

}  // namespace
