/*
 * Pins down the order in which an event calls its bindings and code listeners, and what happens
 * when one of them changes or re-invokes that event in the middle of a run. Callbacks append to
 * the shared g_log, and a test compares that log with an expected sequence. The two table-driven
 * tests build a fresh event per case and invoke it twice: the first log shows the effect on the
 * run in progress, the second what the change left behind. The log must be cleared between the
 * runs, or entries of the first would count in the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"

namespace {
using platform::Event;
using platform::EventBinding;

// Bindings are called through a plain function pointer, so they record into a file-wide log.
std::vector<std::string> g_log;

void RecordBinding(const EventBinding& b) {
    // Reads the source without a check, so this thunk fits only bindings that carry one, as those
    // built by Binding do.
    g_log.push_back(b.source->methodName);
}

EventBinding Binding(std::string name) {
    platform::BindingSource source;
    source.methodName = std::move(name);
    return {&RecordBinding, std::move(source)};
}

class EventTest : public ::testing::Test {
  protected:
    // The log outlives a single test, so it starts empty here for each fixture instance.
    EventTest() { g_log.clear(); }

    // A listener that records its name. The padding forces the callable onto the heap, so a listener
    // freed while it runs shows up under the address sanitizer.
    Event<int>::ListenerId Add(Event<int>& e, const std::string& name, std::function<void()> then = {}) {
        // The first space marks where the name ends and the padding begins, so a listener name
        // must not contain a space: "a b" would be logged as "a".
        const std::string padded = name + std::string(64, ' ');
        // The callable owns its copies of the name and the follow-up, so neither depends on the
        // caller's arguments after Add returns.
        return e.AddListener([padded, then = std::move(then)](int v) {
            g_log.push_back(padded.substr(0, padded.find(' ')) + "(" + std::to_string(v) + ")");
            // Runs after the log entry, so a listener that changes the event or invokes it again
            // appears before whatever that causes.
            if (then) then();
        });
    }
};

TEST_F(EventTest, BindingsRunInOrderThenCodeListenersInOrder) {
    Event<int> e;
    Add(e, "first");  // added before any binding exists: still runs after all of them
    e.Bindings().push_back(Binding("b1"));
    e.Bindings().push_back(Binding("b2"));
    Add(e, "second");
    e.Bindings().push_back(Binding("b3"));

    e.Invoke(7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b1", "b2", "b3", "first(7)", "second(7)"}));
}

TEST_F(EventTest, ListenersMayChangeTheListWhileTheEventRuns) {
    // Listeners A, B, C in that order, after one binding; B acts on the list while it runs.
    // Removals take effect at once, additions from the next Invoke on.
    struct Case {
        const char* name;
        // The last argument counts B's calls from 1, so an action can limit itself to the first
        // Invoke.
        std::function<void(Event<int>&, Event<int>::ListenerId a, Event<int>::ListenerId b,
                           Event<int>::ListenerId c, int call)>
            act;
        // Expected logs of Invoke(1) and Invoke(2), compared separately.
        std::vector<std::string> first, second;
        // Counts code listeners only: the first case ends at 1 for A although its binding is still
        // there.
        std::size_t countAfter;
    };
    const Case cases[] = {
        {"removes itself and C",
         [](Event<int>& e, auto, auto b, auto c, int) {
             // B destroys its own registration while its callable is still on the stack; the
             // padded capture makes a premature free visible.
             e.RemoveListener(b);
             e.RemoveListener(c);
         },
         {"bind", "A(1)", "B(1)"},
         {"bind", "A(2)"},
         1},
        {"removes A, already called",
         [](Event<int>& e, auto a, auto, auto, int) { e.RemoveListener(a); },
         {"bind", "A(1)", "B(1)", "C(1)"},
         {"bind", "B(2)", "C(2)"},
         2},
        {"adds D on its first call",
         [this](Event<int>& e, auto, auto, auto, int call) {
             // Without the check the second Invoke would add another D, and the final count would
             // be 5 instead of 4.
             if (call == 1) Add(e, "D");
         },
         {"bind", "A(1)", "B(1)", "C(1)"},
         {"bind", "A(2)", "B(2)", "C(2)", "D(2)"},
         4},
        {"adds D and removes it again",
         [this](Event<int>& e, auto, auto, auto, int) { e.RemoveListener(Add(e, "D")); },
         {"bind", "A(1)", "B(1)", "C(1)"},
         {"bind", "A(2)", "B(2)", "C(2)"},
         3},
        {"removes every listener and binding",
         [](Event<int>& e, auto, auto, auto, int) { e.RemoveAllListeners(); },
         {"bind", "A(1)", "B(1)"},
         {},
         0},
        {"removes all, then adds D",
         [this](Event<int>& e, auto, auto, auto, int call) {
             if (call != 1) return;
             // Clearing ends the run in progress, so C is not called; D, added afterwards, has to
             // wait for Invoke(2) and is then the only entry.
             e.RemoveAllListeners();
             Add(e, "D");
         },
         {"bind", "A(1)", "B(1)"},
         {"D(2)"},
         1},
        {"removes itself and C, then invokes again",
         [](Event<int>& e, auto, auto b, auto c, int call) {
             if (call != 1) return;
             e.RemoveListener(b);
             e.RemoveListener(c);
             // The nested run logs bind and A(9) but not B or C, which are already gone. Back in
             // the outer run nothing is left to call, so the log ends at A(9).
             e.Invoke(9);
         },
         {"bind", "A(1)", "B(1)", "bind", "A(9)"},
         {"bind", "A(2)"},
         1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        g_log.clear();
        Event<int> e;
        e.Bindings().push_back(Binding("bind"));
        int calls = 0;
        Event<int>::ListenerId ids[3] = {};
        ids[0] = Add(e, "A");
        // Captures ids by reference because B's own id and C's are assigned only after this lambda
        // is created; copies would hold their initial values.
        ids[1] = Add(e, "B", [&] { tc.act(e, ids[0], ids[1], ids[2], ++calls); });
        ids[2] = Add(e, "C");

        e.Invoke(1);
        EXPECT_EQ(g_log, tc.first);
        g_log.clear();
        e.Invoke(2);
        EXPECT_EQ(g_log, tc.second);
        EXPECT_EQ(e.ListenerCount(), tc.countAfter);
    }
}

TEST_F(EventTest, BindingThatClearsTheEventStopsTheRestOfTheInvoke) {
    Event<> e;
    // The binding's thunk is a plain function pointer, so its lambda can't capture the event; a
    // static carries the address instead.
    static Event<>* target = nullptr;
    target = &e;
    EventBinding clear = Binding("clear");
    clear.invoke = [](const EventBinding& b) {
        RecordBinding(b);
        target->RemoveAllListeners();
    };
    e.Bindings().push_back(Binding("b1"));
    e.Bindings().push_back(clear);
    // Must not show up in the log: the clear before it ends the run for later bindings as well as
    // for code listeners.
    e.Bindings().push_back(Binding("b3"));
    e.AddListener([] { g_log.emplace_back("listener"); });

    e.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b1", "clear"}));
    EXPECT_TRUE(e.Empty());
    g_log.clear();
    e.Invoke();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(EventTest, BindingsAloneMayActOnTheirEventWhileItRuns) {
    // Bindings b1, act, b3 and no code listener; act acts on the event on its first call.
    struct Case {
        const char* name;
        std::function<void(Event<>&)> act;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"clears it", [](Event<>& e) { e.RemoveAllListeners(); }, {"b1", "act"}, {}},
        {"adds a listener",
         [](Event<>& e) { e.AddListener([] { g_log.emplace_back("L"); }); },
         {"b1", "act", "b3"},
         {"b1", "act", "b3", "L"}},
        {"invokes it again",
         [](Event<>& e) { e.Invoke(); },
         {"b1", "act", "b1", "act", "b3", "b3"},
         {"b1", "act", "b3"}},
        {"adds a listener and clears it",
         [](Event<>& e) {
             e.AddListener([] { g_log.emplace_back("L"); });
             e.RemoveAllListeners();
         },
         {"b1", "act"},
         {}},
    };
    static Event<>* running = nullptr;
    static const Case* current = nullptr;
    // Counts calls of act across nested runs; acting only on the first keeps the re-invoking case
    // from recursing without end.
    static int calls = 0;
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        g_log.clear();
        Event<> e;
        // The statics must point at this round's event and case before the first Invoke, since the
        // thunk reads them when it runs.
        running = &e;
        current = &tc;
        calls = 0;
        e.Bindings().push_back(Binding("b1"));
        EventBinding act = Binding("act");
        act.invoke = [](const EventBinding& b) {
            RecordBinding(b);
            if (++calls == 1) current->act(*running);
        };
        e.Bindings().push_back(act);
        e.Bindings().push_back(Binding("b3"));

        e.Invoke();
        EXPECT_EQ(g_log, tc.first);
        g_log.clear();
        e.Invoke();
        EXPECT_EQ(g_log, tc.second);
    }
}

TEST_F(EventTest, EmptyEventsAndUnresolvedBindingsDoNothing) {
    Event<int> fresh;
    EXPECT_TRUE(fresh.Empty());
    fresh.Invoke(1);
    fresh.RemoveListener(42);  // an id it never gave out
    fresh.RemoveAllListeners();
    EXPECT_TRUE(fresh.Empty());

    Event<int> emptied;
    emptied.Bindings().push_back(Binding("b"));
    // Leaves an event that once had a listener, to show that emptying it gives the same result as
    // never filling it.
    emptied.RemoveListener(Add(emptied, "gone"));
    emptied.RemoveAllListeners();
    EXPECT_TRUE(emptied.Empty());
    emptied.Invoke(2);

    // A binding whose method was not found at load has no thunk; it is skipped, the rest still run.
    Event<int> partial;
    partial.Bindings().emplace_back();
    Add(partial, "L");
    partial.Invoke(3);

    // One entry covers all three events: neither the fresh nor the emptied one logged anything,
    // and the missing thunk did not stop L.
    EXPECT_EQ(g_log, (std::vector<std::string>{"L(3)"}));
}

}  // namespace
