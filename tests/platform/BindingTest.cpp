/*
 * Calls component methods through their registered names, by an event binding and by SendMessage,
 * and compares what the receivers heard. Sink is the receiver: its methods write their name and
 * argument into a list, and two of them first empty the event that called them. The fixture
 * registers the component types before a test looks a method up. The binding test thus covers an
 * argument that must outlive its own binding, and the message test covers which methods are called
 * and with what.
 */
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "core/Event.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace {
using platform::BindingSource;
using platform::Component;
using platform::Event;
using platform::TypeBuilder;
using platform::TypeRegistry;
using platform::Vec3;

// Each method clears the event that called it before it reads its argument, as a step that ends
// its own trigger would.
struct Sink : Component {
    Event<> onUse;
    std::vector<std::string> heard;
    void Say(const std::string& text) {
        // Removes the binding that is being invoked. The text is read after this, so it is valid
        // only if the caller keeps the argument alive apart from the listener list.
        onUse.RemoveAllListeners();
        heard.push_back("Say(" + text + ")");
    }
    void Aim(const Vec3& at) {
        onUse.RemoveAllListeners();
        // The casts drop fractions to keep the text short, so arguments should be whole numbers
        // for the comparison to mean anything.
        heard.push_back("Aim(" + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)) + "," +
                        std::to_string(static_cast<int>(at.z)) + ")");
    }
    void Scale(float v) { heard.push_back("Scale(" + std::to_string(static_cast<int>(v)) + ")"); }
    void Release() { heard.push_back("Release()"); }
    static void Describe(TypeBuilder<Sink>& t) {
        t.Method<&Sink::Release>("Release");
        t.Method<&Sink::Say>("Say");
        t.Method<&Sink::Aim>("Aim");
        t.Method<&Sink::Scale>("Scale");
    }
};
// Has no methods to find. It stands between two Sinks to show that the search goes on past a
// component that does not match.
struct Bystander : Component {};

class BindingTest : public testing_support::EngineFixture {
  protected:
    BindingTest() {
        // The fixture is built anew for each test, but the registry is shared by the process, so
        // the static limits registration to the first time.
        static const bool once = [] {
            TypeRegistry::Instance().Register<Sink>("BindingTestSink");
            TypeRegistry::Instance().Register<Bystander>("BindingTestBystander");
            return true;
        }();
        (void)once;
    }
};

TEST_F(BindingTest, MethodThatClearsItsEventStillGetsItsWholeArgument) {
    struct Case {
        const char* method;
        platform::BoundArgument argument;
        const char* heard;
    };
    // The string is long enough to live on the heap, where a read after the clearing would show.
    const Case cases[] = {
        {"Say", std::string("a line long enough to leave the small-string buffer"),
         "Say(a line long enough to leave the small-string buffer)"},
        {"Aim", Vec3(1, -2, 3), "Aim(1,-2,3)"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.method);
        // A fresh Sink for each case, so its list holds one entry and its event one binding.
        auto& sink = engine().CreateObject("Sink").AddComponent<Sink>();
        BindingSource source;
        source.target = &sink.Owner();
        source.component = &sink;
        source.method = TypeRegistry::Instance().Of(sink)->FindMethod(tc.method);
        ASSERT_NE(source.method, nullptr);
        source.argument = tc.argument;
        sink.onUse.Bindings().push_back(platform::MakeBinding(std::move(source)));

        sink.onUse.Invoke();
        EXPECT_EQ(sink.heard, std::vector<std::string>{tc.heard});
        // Shows that the method really cleared the event during the call; without that the case
        // would prove nothing about the argument's lifetime.
        EXPECT_TRUE(sink.onUse.Empty());
    }
}

TEST_F(BindingTest, SendMessageCallsEveryFloatOrPlainMethodOfThatName) {
    auto& o = engine().CreateObject("Receivers");
    auto& first = o.AddComponent<Sink>();
    o.AddComponent<Bystander>();
    auto& second = o.AddComponent<Sink>();

    platform::SendMessage(o, "Scale", 2);
    platform::SendMessage(o, "Say", 3);      // not a float method: no call
    platform::SendMessage(o, "Missing", 4);  // no receiver: no error
    platform::SendMessage(o, "Release", 5);  // takes nothing: called without the value
    // Both Sinks must show the same two calls in sending order, so delivery does not stop at the
    // first receiver. The value 2 reaches Scale, and the 5 sent to Release is dropped.
    const std::vector<std::string> heard{"Scale(2)", "Release()"};
    EXPECT_EQ(first.heard, heard);
    EXPECT_EQ(second.heard, heard);
}

}  // namespace
