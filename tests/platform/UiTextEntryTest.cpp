// Typing into text input fields and dragging sliders the way a person's keyboard and pointer do,
// through the UI's pointer and keyboard (what the window feeds), without drawing anything.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "ui/InputField.h"
#include "ui/Slider.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace {
using namespace platform;
using testing_support::EngineFixture;

class UiTextEntryTest : public EngineFixture {
  protected:
    // An element 400 x 60 reference pixels, its top-left corner at (x, y).
    SceneObject& Element(const char* name, float x, float y) {
        SceneObject& o = engine().CreateObject(name);
        auto& layout = o.AddComponent<UiLayout>();
        layout.anchorMin = layout.anchorMax = {0, 0};
        layout.pivot = {0, 0};
        layout.position = {x, y};
        layout.size = {400, 60};
        return o;
    }
    InputField& Field(const char* name, float x, float y) {
        auto& field = Element(name, x, y).AddComponent<InputField>();
        field.onValueChanged.AddListener([this](std::string s) { changed.push_back(std::move(s)); });
        field.onEndEdit.AddListener([this](std::string s) { ended.push_back(std::move(s)); });
        return field;
    }
    void Click(float x, float y) {
        pointer.Down(engine(), canvas, x, y);
        pointer.Up(engine(), canvas, x, y);
    }
    UiKeyboard& keys() { return pointer.keyboard(); }

    UiCanvas canvas{1280, 720};
    UiPointer pointer;
    std::vector<std::string> changed, ended;
};

// Each case is a run of keyboard events on a focused field; `T` is committed text, `C` a
// composition, `B` backspace.
TEST_F(UiTextEntryTest, KeysEditTheFocusedFieldCharacterByCharacter) {
    struct Case {
        const char* name;
        int limit;
        std::vector<std::pair<char, std::string>> keys;
        std::string text, composition;
    };
    const std::string ri = "\xE6\x97\xA5", ben = "\xE6\x9C\xAC", e = "\xC3\xA9", face = "\xF0\x9F\x98\x80";
    const Case cases[] = {
        {"ascii", 0, {{'T', "Sam"}, {'T', " Lee"}}, "Sam Lee", ""},
        {"backspace takes a whole character",
         0,
         {{'T', "a" + e + ri + face}, {'B', ""}, {'B', ""}},
         "a" + e,
         ""},
        {"backspace on nothing", 0, {{'B', ""}}, "", ""},
        {"composition shows until committed", 0, {{'T', "I "}, {'C', "ri"}, {'C', "riben"}}, "I ", "riben"},
        {"commit replaces the composition", 0, {{'C', "riben"}, {'T', ri + ben}}, ri + ben, ""},
        {"backspace while composing is the input method's",
         0,
         {{'T', "ab"}, {'C', "x"}, {'B', ""}},
         "ab",
         "x"},
        {"an emptied composition ends it", 0, {{'T', "ab"}, {'C', "ri"}, {'C', ""}, {'B', ""}}, "a", ""},
        {"limit cuts what is typed", 3, {{'T', "ab"}, {'T', ri + ben + "c"}}, "ab" + ri, ""},
        {"limit reached takes nothing more",
         2,
         {{'T', e + e}, {'T', "x"}, {'B', ""}, {'T', "yz"}},
         e + "y",
         ""},
        {"controls and broken bytes are left out",
         0,
         {{'T',
           "a\tb\n\x7F\xC3(\x80"
           "c"}},
         "ab(c",
         ""},
    };
    for (const Case& c : cases) {
        InputField& field = Field(c.name, 0, 0);
        field.characterLimit = c.limit;
        ASSERT_TRUE(keys().Focus(engine(), field)) << c.name;
        for (const auto& [kind, arg] : c.keys) {
            if (kind == 'T') keys().Text(engine(), arg);
            if (kind == 'C') keys().Compose(engine(), arg);
            if (kind == 'B') keys().Backspace(engine());
        }
        EXPECT_EQ(field.text, c.text) << c.name;
        EXPECT_EQ(field.composition(), c.composition) << c.name;
        EXPECT_TRUE(changed.empty() || changed.back() == c.text) << c.name;
        engine().Destroy(field.Owner());
        Frames(1);
        changed.clear();
    }
}

TEST_F(UiTextEntryTest, AClickFocusesAFieldAndEnterEndsTheEdit) {
    InputField& name = Field("Name", 100, 100);
    InputField& code = Field("Code", 100, 300);
    keys().Text(engine(), "lost");  // nothing is focused yet
    Click(150, 130);
    EXPECT_TRUE(name.focused());
    keys().Text(engine(), "Sam");
    EXPECT_EQ(changed, std::vector<std::string>{"Sam"});
    // A click on the other field moves the keyboard there, ending the first edit.
    Click(150, 330);
    EXPECT_FALSE(name.focused());
    EXPECT_TRUE(code.focused());
    keys().Text(engine(), "42");
    // Enter while composing commits through the input method, not here.
    keys().Compose(engine(), "x");
    keys().Enter(engine());
    EXPECT_TRUE(code.focused());
    keys().Text(engine(), "7");
    keys().Enter(engine());
    EXPECT_FALSE(code.focused());
    EXPECT_FALSE(keys().wantsText(engine()));
    keys().Text(engine(), "more");
    EXPECT_EQ(name.text, "Sam");
    EXPECT_EQ(code.text, "427");
    EXPECT_EQ(ended, (std::vector<std::string>{"Sam", "427"}));
}

TEST_F(UiTextEntryTest, AClickAwayEndsTheEditAndALockedOrHiddenFieldTakesNoText) {
    InputField& field = Field("Name", 100, 100);
    Click(150, 130);
    ASSERT_TRUE(keys().wantsText(engine()));
    Click(900, 600);  // empty canvas
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(ended, std::vector<std::string>{""});

    // Locked before the click: it never focuses.
    field.interactable = false;
    Click(150, 130);
    EXPECT_FALSE(keys().wantsText(engine()));
    keys().Text(engine(), "x");
    // Locked while focused: the keys go nowhere.
    field.interactable = true;
    Click(150, 130);
    field.interactable = false;
    keys().Text(engine(), "x");
    keys().Compose(engine(), "y");
    // Switched off while focused: the edit is over, what was composed is dropped.
    field.interactable = true;
    keys().Compose(engine(), "z");
    field.Owner().SetActive(false);
    field.Owner().SetActive(true);
    EXPECT_FALSE(keys().wantsText(engine()));
    keys().Text(engine(), "x");
    EXPECT_EQ(field.text, "");
    EXPECT_EQ(field.composition(), "");
    EXPECT_TRUE(changed.empty());
}

TEST_F(UiTextEntryTest, DraggingASliderHandleSetsItsValueAlongTheTrack) {
    struct Case {
        float min, max;
        bool whole;
        float dragTo;  // reference x, the track running from 100 to 500
        float expected;
    };
    const Case cases[] = {
        {0, 1, false, 300, 0.5f},                            // left end to the middle: half
        {0, 1, false, 900, 1.0f},                            // past the end: the end
        {2, 4, false, 200, 2.5f}, {0, 10, true, 262, 4.0f},  // 4.05 rounds to a whole number
        {1, 5, true, 349, 3.0f},
    };
    for (const Case& c : cases) {
        SceneObject& o = Element("Volume", 100, 100);
        auto& slider = o.AddComponent<Slider>();
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        std::vector<float> reported;
        slider.onValueChanged.AddListener([&](float v) { reported.push_back(v); });
        pointer.Down(engine(), canvas, 100, 130);
        EXPECT_FLOAT_EQ(slider.value, c.min);
        pointer.Move(engine(), canvas, (100 + c.dragTo) / 2, 140);
        pointer.Move(engine(), canvas, c.dragTo, 400);  // below the slider: still dragging
        pointer.Up(engine(), canvas, c.dragTo, 400);
        EXPECT_NEAR(slider.value, c.expected, 0.01f) << c.dragTo;
        ASSERT_FALSE(reported.empty()) << c.dragTo;
        EXPECT_FLOAT_EQ(reported.back(), slider.value) << c.dragTo;
        // Released: moving on changes nothing.
        pointer.Move(engine(), canvas, 100, 130);
        EXPECT_NEAR(slider.value, c.expected, 0.01f) << c.dragTo;
        engine().Destroy(o);
        Frames(1);
    }
}

TEST_F(UiTextEntryTest, AHandleGrabbedOffCentreKeepsItsGripAndAPressOnTheTrackJumps) {
    struct Case {
        float press, afterPress, moveTo, afterMove;
    };
    // The slider runs from 100 to 500, its handle 36 wide at the value, 0.5: 282..318.
    const Case cases[] = {
        {310, 0.5f, 410, 0.75f},  // on the handle, 10 right of its centre
        {286, 0.5f, 186, 0.25f},  // on the handle, 14 left
        {200, 0.25f, 300, 0.5f},  // on the track: the handle comes to the pointer
    };
    for (const Case& c : cases) {
        SceneObject& o = Element("Volume", 100, 100);
        auto& slider = o.AddComponent<Slider>();
        slider.value = 0.5f;
        pointer.Down(engine(), canvas, c.press, 130);
        EXPECT_FLOAT_EQ(slider.value, c.afterPress) << c.press;
        pointer.Move(engine(), canvas, c.moveTo, 130);
        pointer.Up(engine(), canvas, c.moveTo, 130);
        EXPECT_FLOAT_EQ(slider.value, c.afterMove) << c.press;
        engine().Destroy(o);
        Frames(1);
    }
}

}  // namespace
