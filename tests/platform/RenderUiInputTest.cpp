// Text input fields and sliders drawn offscreen: typed text, compositions, passwords, fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderFixture.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Slider.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace {

using namespace platform;
using testing_support::RenderFixture;

// The backdrop's colour. InkShare measures how much of an area differs from it, so 0.0 means bare
// backdrop.
constexpr unsigned char kWhite[3] = {255, 255, 255};

class RenderUiInputTest : public RenderFixture {
  protected:
    // An element at (x, y) on the 1280x720 canvas, `w` x `h`, over a white backdrop.
    SceneObject& Element(const char* name, float x, float y, float w, float h) {
        // Made before the first element, so it lies beneath the fields. A second call finds it by
        // name and adds no other.
        if (!engine().Find("Backdrop")) engine().CreateObject("Backdrop").AddComponent<Image>();
        SceneObject& o = engine().CreateObject(name);
        auto& layout = o.AddComponent<UiLayout>();
        layout.anchorMin = layout.anchorMax = {0, 0};
        layout.pivot = {0, 0};
        layout.position = {x, y};
        layout.size = {w, h};
        return o;
    }
    // Ink in the part of the field's box where text goes (inside its rim and margin).
    double TextInk(const RgbaImage& frame, float x0, float x1) {
        // The rows fit a field at y 200 that is 60 high: 12 pixels in from each edge give 212 and
        // 248. A field placed elsewhere needs other rows.
        return InkShare(frame, int(x0), 212, int(x1), 248, kWhite);
    }
    UiPointer pointer;
    const UiCanvas canvas{1280, 720};
};

TEST_F(RenderUiInputTest, ATypedFieldShowsItsTextCaretAndComposition) {
    InputField& field = Element("Name", 200, 200, 600, 60).AddComponent<InputField>();
    const auto empty = Draw(1280, 720);
    EXPECT_EQ(TextInk(empty, 205, 795), 0.0) << "an empty field shows nothing inside its rim";
    EXPECT_GT(InkShare(empty, 200, 200, 800, 202, kWhite), 0.9) << "no rim";

    // The press and release inside the field give it the focus. Without them the text sent to the
    // keyboard below would have no field to go to.
    pointer.Down(engine(), canvas, 300, 230);
    pointer.Up(engine(), canvas, 300, 230);
    const auto focused = Draw(1280, 720);
    EXPECT_GT(TextInk(focused, 205, 220), 0.0) << "no caret at the start of a focused field";
    EXPECT_EQ(TextInk(focused, 230, 795), 0.0);

    pointer.keyboard().Text(engine(), "Sam Lee");
    const auto typed = Draw(1280, 720);
    EXPECT_GT(TextInk(typed, 205, 300), 0.05) << "typed text shows no ink";
    EXPECT_EQ(TextInk(typed, 400, 795), 0.0);

    // The composition shows after the text, lighter, and goes when committed.
    pointer.keyboard().Compose(engine(), "\xE5\xAD\xA6\xE6\xA0\xA1");  // 学校
    const auto composing = Draw(1280, 720);
    // Both frames are measured over the same strip, so any ink the typed text left there cancels
    // out and the gain is the composition's.
    EXPECT_GT(TextInk(composing, 300, 400), TextInk(typed, 300, 400) + 0.05);
    // The empty composition takes the uncommitted characters away, then Enter ends the editing and
    // with it the caret. The text must still be "Sam Lee", with nothing of the composition in it.
    pointer.keyboard().Compose(engine(), "");
    pointer.keyboard().Enter(engine());
    const auto done = Draw(1280, 720);
    EXPECT_EQ(TextInk(done, 330, 795), 0.0) << "the composition or the caret stayed";
    EXPECT_EQ(field.text, "Sam Lee");
}

TEST_F(RenderUiInputTest, APasswordShowsDotsAndAnEmptyFieldItsPlaceholder) {
    InputField& field = Element("Password", 200, 200, 600, 60).AddComponent<InputField>();
    field.text = "WWWW";
    const auto plain = Draw(1280, 720);
    field.contentType = InputField::ContentType::Password;
    const auto dots = Draw(1280, 720);
    EXPECT_GT(TextInk(dots, 205, 400), 0.01) << "no dots";
    EXPECT_LT(TextInk(dots, 205, 400), TextInk(plain, 205, 400) * 0.6) << "the letters show through";

    field.text.clear();
    field.placeholder = "Password";
    const auto hint = Draw(1280, 720);
    EXPECT_GT(TextInk(hint, 205, 400), 0.0) << "no placeholder";
    // Dimmed: its darkest pixel is lighter than typed text's.
    const auto darkest = [](const RgbaImage& im) {
        int d = 255;
        // Scans the area TextInk measures, by the red channel. A blank area would give 255 and
        // pass the comparison below, which is why the placeholder's ink is checked first.
        for (int x = 205; x < 400; ++x) {
            for (int y = 212; y < 248; ++y) d = std::min(d, int(im.At(x, y)[0]));
        }
        return d;
    };
    EXPECT_GT(darkest(hint), darkest(plain) + 40);
}

TEST_F(RenderUiInputTest, ASliderDrawsItsFillUpToItsValueAndItsHandle) {
    auto& slider = Element("Volume", 200, 300, 400, 30).AddComponent<Slider>();
    slider.value = 0.5f;
    const auto frame = Draw(1280, 720);
    // The slider spans x 200 to 600, so a value of 0.5 ends the fill at 400. Row 315 is the middle
    // of its height. The samples keep 30 pixels or more from 400, clear of the handle.
    const auto blue = [&](int x) {
        const auto* p = frame.At(x, 315);
        return p[2] > p[0] + 60;
    };
    EXPECT_TRUE(blue(220));
    EXPECT_TRUE(blue(370));
    EXPECT_FALSE(blue(430)) << "filled past the value";
    EXPECT_FALSE(blue(580));
    EXPECT_GT(InkShare(frame, 580, 312, 598, 318, kWhite), 0.9) << "no track beyond the value";
    // The handle stands taller than the track at the value.
    EXPECT_GT(InkShare(frame, 390, 300, 410, 302, kWhite), 0.8) << "no handle";
    // The same top rows beside the handle are bare backdrop, so the ink found at 390 to 410 can't
    // be the track's.
    EXPECT_EQ(InkShare(frame, 220, 300, 370, 302, kWhite), 0.0);
}

}  // namespace
