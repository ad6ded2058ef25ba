/*
 * Plays a one-second clip whose events name methods by string and checks which argument each
 * method receives. The listener describes its methods to the type registry, the controller JSON
 * refers to them by those names, and each call adds a line to one list, so a single comparison
 * covers order, count and converted values. The second test expects loading itself to throw when
 * an event names a method whose parameter cannot be supplied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimatorTestSupport.h"
#include "reflect/Reflection.h"

namespace {
using namespace animator_test;

// Answers clip events of every argument kind an event can carry.
class EventListener : public platform::Component {
  public:
    std::vector<std::string> heard;
    void Plain() { heard.push_back("Plain"); }
    void Count(int n) { heard.push_back("Count " + std::to_string(n)); }
    void Flag(bool b) { heard.push_back(std::string("Flag ") + (b ? "on" : "off")); }
    void Amount(float f) { heard.push_back("Amount " + std::to_string(f)); }
    void Say(const std::string& s) { heard.push_back("Say " + s); }
    void Aim(platform::SceneObject*) { heard.push_back("Aim"); }
    static void Describe(platform::TypeBuilder<EventListener>& t) {
        // These strings are what an event's "function" must match; the parameter type of the bound
        // method decides how "arg" or "text" is read.
        t.Method<&EventListener::Plain>("Plain");
        t.Method<&EventListener::Count>("Count");
        t.Method<&EventListener::Flag>("Flag");
        t.Method<&EventListener::Amount>("Amount");
        t.Method<&EventListener::Say>("Say");
        t.Method<&EventListener::Aim>("Aim");
    }
};

using ClipEventArgumentTest = AnimatorFixture;

TEST_F(ClipEventArgumentTest, EventsReachOperationsOfEveryKindAnEventCanCarry) {
    // The registry is one shared instance, so the static initializer registers the type only once
    // even if this body runs again in the same process.
    static const bool registered = [] {
        platform::TypeRegistry::Instance().Register<EventListener>("ClipEventListener");
        return true;
    }();
    (void)registered;
    // The int method gets 2.6 as 3, so the number is rounded and not cut off. For the bool, 1 is
    // true and a missing "arg" is false. The last event carries both values for a method that
    // takes neither, and the call still happens.
    Animator& a = Character(R"({ "clips": [ { "name": "Clip", "length": 1, "events": [
        { "time": 0.1, "function": "Plain" },
        { "time": 0.2, "function": "Count", "arg": 2.6 },
        { "time": 0.3, "function": "Flag", "arg": 1 },
        { "time": 0.4, "function": "Flag" },
        { "time": 0.5, "function": "Amount", "arg": 0.5 },
        { "time": 0.6, "function": "Say", "text": "Grab" },
        { "time": 0.7, "function": "Plain", "text": "ignored", "arg": 3 } ] } ],
      "layers": [ { "name": "Base", "states": [ { "name": "A", "clip": "Clip" } ] } ] })");
    auto& listener = a.Owner().AddComponent<EventListener>();
    // Runs past the last event at 0.7 and stops at the clip's length, so each event is expected
    // once.
    RunSeconds(1.0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Plain", "Count 3", "Flag on", "Flag off",
                                                        "Amount 0.500000", "Say Grab", "Plain"}));
}

TEST_F(ClipEventArgumentTest, AnEventNoOperationCanTakeIsALoadError) {
    // "Aim" takes a scene object, which a clip cannot give.
    EXPECT_THROW(Controller(R"({ "clips": [ { "name": "Clip", "length": 1, "events": [
        { "time": 0.1, "function": "Aim" } ] } ],
      "layers": [ { "name": "Base", "states": [ { "name": "A", "clip": "Clip" } ] } ] })"),
                 std::exception);
}

}  // namespace
