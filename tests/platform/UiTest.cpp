/*
 * Drives the UI components as a player or a scene would and checks which input they accept, what
 * value they keep and which events they raise. Tests attach listeners that count or record, call
 * the component, then compare its return value, its state and the recorded events. Two tests go
 * through the reflection registry instead, to write a field directly and to invoke a method bound
 * by name. The pointer tests share a fixture that records its events in a single list, so order
 * across event kinds can be checked.
 */
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "reflect/Reflection.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"

namespace {
using platform::Button;
using platform::Image;
using platform::InputField;
using platform::PointerTrigger;
using platform::SceneObject;
using platform::Slider;
using platform::TypeRegistry;
using platform::Vec3;
using testing_support::EngineFixture;

class UiTest : public EngineFixture {};

TEST_F(UiTest, ImageFillAmountStaysWithinZeroToOne) {
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
    auto& image = engine().CreateObject("Bar").AddComponent<Image>();
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
}

TEST_F(UiTest, AuthoredFillAmountIsClampedWhenTheImageWakes) {
    // Reflection gives access to the raw field, so the write bypasses the clamp in SetFillAmount.
    // The assertions stop the test before a null type or field is used.
    const platform::TypeInfo* type = TypeRegistry::Instance().Find("Image");
    ASSERT_NE(type, nullptr);
    const platform::FieldInfo* field = type->FindField("fillAmount");
    ASSERT_NE(field, nullptr);

    auto& o = engine().CreateObject("Bar");
    // The object must be inactive while the field is written: the clamp under test happens on
    // waking, and an image already awake would have passed that point.
    o.SetActive(false);
    auto& image = o.AddComponent<Image>();
    *static_cast<float*>(field->Address(type->self(&image))) = 2.5f;  // as the scene loader writes it
    o.SetActive(true);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
}

TEST_F(UiTest, ButtonClickReachesOnClickOnlyWhenLiveAndInteractable) {
    struct Case {
        bool objectActive, componentEnabled, interactable, taken;
    };
    // The first row meets the three conditions; each other row breaks exactly one, so a failure
    // points to the condition that was ignored.
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        auto& o = engine().CreateObject("Button");
        auto& button = o.AddComponent<Button>();
        int clicks = 0;
        // The listener holds a reference to this round's counter, so the button is destroyed
        // before the next round.
        button.onClick.AddListener([&] { ++clicks; });
        button.interactable = c.interactable;
        button.SetEnabled(c.componentEnabled);
        o.SetActive(c.objectActive);

        EXPECT_EQ(button.Click(), c.taken);
        EXPECT_EQ(clicks, c.taken ? 1 : 0) << "active " << c.objectActive << " enabled " << c.componentEnabled
                                           << " interactable " << c.interactable;
        engine().Destroy(o);
        Frame();
    }
}

TEST_F(UiTest, ClickBoundByNameObeysTheSameRule) {
    const platform::TypeInfo* type = TypeRegistry::Instance().Find("Button");
    ASSERT_NE(type, nullptr);
    const platform::MethodInfo* click = type->FindMethod("Click");
    ASSERT_NE(click, nullptr);

    auto& button = engine().CreateObject("Button").AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    platform::BindingSource source;
    source.target = &button.Owner();
    source.component = &button;
    source.method = click;
    // The source is moved from here and must not be used afterwards.
    const platform::EventBinding binding = platform::MakeBinding(std::move(source));

    // The binding is passed to its own invoke, which takes the target from that argument. A
    // refused click is visible only in the counter: the first call counts, the second does not.
    binding.invoke(binding);
    button.interactable = false;
    binding.invoke(binding);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderClampsItsValueAndReportsOnlyChanges) {
    struct Case {
        float set, expected;
        bool raised;
    };
    // The rows build on each other, starting from 5, so their order matters. 12 is cut to 10 and
    // reported; 15 is also cut to 10, which is no change, so nothing is raised.
    const Case cases[] = {
        {3.0f, 3.0f, true},  {12.0f, 10.0f, true}, {15.0f, 10.0f, false},
        {-4.0f, 0.0f, true}, {0.0f, 0.0f, false},
    };
    auto& slider = engine().CreateObject("Volume").AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    // Set after the limits, so that 5 is judged against 0 to 10.
    slider.SetValueWithoutNotify(5);
    std::vector<float> reported;
    slider.onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    for (const Case& c : cases) {
        reported.clear();
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value, c.expected) << "set " << c.set;
        // Comparing the whole list checks that there is at most one report and that it carries the
        // clamped value, not the requested one.
        EXPECT_EQ(reported, c.raised ? std::vector<float>{c.expected} : std::vector<float>{})
            << "set " << c.set;
    }
}

TEST_F(UiTest, SliderDragFollowsTheHandleUnlessNotInteractable) {
    auto& slider = engine().CreateObject("Volume").AddComponent<Slider>();
    slider.minValue = 2;
    slider.maxValue = 4;
    // Drag takes a fraction of the range, not a value: 2 + 0.25 * (4 - 2) = 2.5.
    EXPECT_TRUE(slider.Drag(0.25f));
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    slider.interactable = false;
    EXPECT_FALSE(slider.Drag(1.0f));
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
}

TEST_F(UiTest, InputFieldCutsTextToItsCharacterLimit) {
    struct Case {
        int limit;
        std::string typed, kept;
    };
    // A limit of 0 means no limit. The limit counts letters, not bytes, so the last row keeps
    // three bytes with a limit of 1. When adding rows, note that a hex escape swallows any hex
    // digits after it: a letter from a to f directly behind one would change the text.
    const Case cases[] = {
        {0, "hello", "hello"},
        {3, "hello", "hel"},
        {5, "abc", "abc"},
        {2, "h\xC3\xA9llo", "h\xC3\xA9"},                 // a two-byte letter counts once
        {1, "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5"},  // and is never split
    };
    for (const Case& c : cases) {
        auto& field = engine().CreateObject("Name").AddComponent<InputField>();
        field.characterLimit = c.limit;
        std::vector<std::string> reported;
        field.onValueChanged.AddListener([&](std::string s) { reported.push_back(std::move(s)); });
        field.SetText(c.typed);
        field.SetText(c.typed);  // the same text again is no change
        EXPECT_EQ(field.text, c.kept) << "limit " << c.limit;
        // One report covers both calls. With limit 3 the field holds "hel", yet setting "hello"
        // again must still count as no change.
        EXPECT_EQ(reported, std::vector<std::string>{c.kept}) << "limit " << c.limit;
    }
}

TEST_F(UiTest, TypingEndsTheEditUnlessTheFieldIsNotInteractable) {
    auto& field = engine().CreateObject("Name").AddComponent<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(std::move(s)); });
    // Type both sets the text and ends the edit, so one accepted call gives one onEndEdit. A
    // refused call leaves the text alone and raises nothing.
    EXPECT_TRUE(field.Type("Sam"));
    field.interactable = false;
    EXPECT_FALSE(field.Type("Alex"));
    EXPECT_EQ(field.text, "Sam");
    EXPECT_EQ(ended, std::vector<std::string>{"Sam"});
}

class PointerTriggerTest : public EngineFixture {
  protected:
    PointerTriggerTest() {
        trigger.onPointerDown.AddListener([this](Vec3 p) { events.push_back("down " + Str(p)); });
        trigger.onDrag.AddListener([this](Vec3 p) { events.push_back("drag " + Str(p)); });
        trigger.onPointerUp.AddListener([this](Vec3 p) { events.push_back("up " + Str(p)); });
        trigger.onClick.AddListener([this] { events.push_back("click"); });
    }
    // Drops z and cuts fractions, so the tests use whole-number positions to keep the records
    // exact.
    static std::string Str(const Vec3& p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }

    // The order of these members matters: the trigger is added to piece, and the constructor body
    // attaches its listeners once they exist.
    SceneObject& piece = engine().CreateObject("Piece");
    PointerTrigger& trigger = piece.AddComponent<PointerTrigger>();
    std::vector<std::string> events;
};

TEST_F(PointerTriggerTest, PressDragAndReleaseReportInOrderWithPositions) {
    // These refused calls must also leave no record, since the list is compared as a whole below.
    EXPECT_FALSE(trigger.Drag({9, 9, 0})) << "no drag without a press";
    EXPECT_FALSE(trigger.PointerUp({9, 9, 0})) << "no release without a press";
    trigger.PointerDown({1, 2, 0});
    trigger.Drag({3, 4, 0});
    trigger.Drag({5, 6, 0});
    trigger.PointerUp({7, 8, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"down 1,2", "drag 3,4", "drag 5,6", "up 7,8", "click"}));
    EXPECT_FALSE(trigger.pressed());
}

TEST_F(PointerTriggerTest, SwitchingTheObjectOffEndsThePressWithoutAClick) {
    trigger.PointerDown({1, 1, 0});
    piece.SetActive(false);
    // An inactive object refuses a new press. Switching it back on does not revive the old one
    // either, so the drag and release below are refused and the list ends at the first "down",
    // without an "up".
    EXPECT_FALSE(trigger.PointerDown({2, 2, 0}));
    piece.SetActive(true);
    EXPECT_FALSE(trigger.Drag({3, 3, 0}));
    EXPECT_FALSE(trigger.PointerUp({4, 4, 0}));
    EXPECT_EQ(events, std::vector<std::string>{"down 1,1"});
}

TEST_F(PointerTriggerTest, ReleaseThatSwitchesTheObjectOffGivesNoClick) {
    // Runs inside the release itself. The trigger therefore has to check its state again between
    // reporting the release and the click, or "click" would follow "up 2,2".
    trigger.onPointerUp.AddListener([this](Vec3) { piece.SetActive(false); });
    trigger.PointerDown({1, 1, 0});
    trigger.PointerUp({2, 2, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"down 1,1", "up 2,2"}));
}

}  // namespace
