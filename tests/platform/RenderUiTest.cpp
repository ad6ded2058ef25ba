// The UI drawn offscreen and pointed at: texts, fills, anchored layouts, buttons, the fade panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "RenderFixture.h"
#include "render/Camera.h"
#include "render/RuntimePictures.h"
#include "render/ShapeRenderer.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace {

using namespace platform;
using testing_support::RenderFixture;

constexpr unsigned char kWhite[3] = {255, 255, 255};
// As the background for InkShare it turns the result into the share of the frame that is not
// black.
constexpr unsigned char kBlack[3] = {0, 0, 0};

class RenderUiTest : public RenderFixture {
  protected:
    // An element of the reference canvas: its layout with the given anchor, pivot, position, size.
    SceneObject& Element(SceneObject* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position,
                         Vec2 size) {
        // With a parent the anchor refers to the parent's box, without one to the canvas.
        SceneObject& o = parent ? parent->CreateChild(name) : engine().CreateObject(name);
        auto& layout = o.AddComponent<UiLayout>();
        // Both anchors sit at one point, so the element keeps the size given below and doesn't
        // stretch with its parent.
        layout.anchorMin = layout.anchorMax = anchor;
        layout.pivot = pivot;
        layout.position = position;
        layout.size = size;
        return o;
    }
    // A white full-canvas panel behind what a test draws.
    SceneObject& Backdrop() {
        // Has no layout of its own, and so fills the canvas. Call this before adding elements,
        // since what is created later is drawn over it.
        auto& o = engine().CreateObject("Backdrop");
        o.AddComponent<Image>();
        return o;
    }
};

TEST_F(RenderUiTest, TheObjectivesChineseTextHasInkInsideItsBoxAndNoneOutside) {
    Backdrop();
    // Centred on 1280x720, the panel spans 320 to 960 by 240 to 480, which is where the limits 960
    // and 480 below come from. It has no image, so the white backdrop shows through and text that
    // strays is seen as ink.
    auto& panel = Element(nullptr, "ObjectiveScreen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 240});
    auto& box = Element(&panel, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 120});
    auto& text = box.AddComponent<Text>();
    text.text = "去书店买课本（200金币），然后找到你的教室";  // wraps onto a second line
    text.color = {0.12f, 0.16f, 0.22f, 1};
    const auto image = Draw(1280, 720);
    // The box spans 440 to 840 by 300 to 420 in pixels, as the frame has the size of the reference
    // canvas.
    const ScreenRect r = RectOf(box, {1280, 720});
    EXPECT_GT(InkShare(image, int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), kWhite), 0.04);
    // Wrapped inside the box: nothing right of it or below it on the panel.
    EXPECT_EQ(InkShare(image, int(r.x + r.w), int(r.y), 960, int(r.y + r.h), kWhite), 0.0);
    EXPECT_EQ(InkShare(image, int(r.x), int(r.y + r.h), int(r.x + r.w), 480, kWhite), 0.0);
    EXPECT_GT(InkShare(image, int(r.x), int(r.y + r.h / 3), int(r.x + r.w), int(r.y + r.h / 2), kWhite), 0.02)
        << "the text did not wrap onto a second line";
}

TEST_F(RenderUiTest, AMissingFontFallsBackToTheNextWithALoggedLine) {
    // The faces are tried in order: the first can't be opened, so the second, the last of the
    // default faces, has to be the one in use.
    FontBook fonts({{"/no/such/font.ttc", 0}, DefaultFontFaces().back()});
    ASSERT_TRUE(fonts.HasFont());
    EXPECT_EQ(fonts.face().file, DefaultFontFaces().back().file);
    // A Chinese character is asked for, since the face fallen back to must serve the game's
    // Chinese texts too.
    EXPECT_GT(fonts.Rasterise(U'校', 26).coverage.size(), 0u);
    const auto& lines = Log::Lines();
    // Searches the whole log, as other lines may come before or after. The message must start with
    // the font's name, hence the comparison with 0.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& l) {
        return l.level == LogLevel::Error && l.text.find("font /no/such/font.ttc cannot be opened") == 0 &&
               l.text.find("falling back to") != std::string::npos;
    }));
}

TEST_F(RenderUiTest, AFillImageInksItsFillAmountOfItsBox) {
    // The fills start at the left, the bottom, and for half a radial fill cover the right side.
    // Each inked or clear part stops 2% short of the fill's edge: at 0.5 across a 400 wide bar the
    // edge is at 200, and the parts end at 192 and begin at 208. Blended pixels on the edge
    // therefore don't count.
    struct Case {
        Image::FillMethod method;
        float fill;
        // A part of the box that must be inked and one that must be clear, as fractions x0,y0,x1,y1.
        float inked[4], clear[4];
    } cases[] = {
        {Image::FillMethod::Horizontal, 0.5f, {0.02f, 0.02f, 0.48f, 0.98f}, {0.52f, 0.02f, 0.98f, 0.98f}},
        {Image::FillMethod::Vertical, 0.5f, {0.02f, 0.52f, 0.98f, 0.98f}, {0.02f, 0.02f, 0.98f, 0.48f}},
        {Image::FillMethod::Radial, 0.5f, {0.52f, 0.02f, 0.98f, 0.98f}, {0.02f, 0.02f, 0.48f, 0.98f}},
        {Image::FillMethod::Horizontal, 0.25f, {0.02f, 0.02f, 0.23f, 0.98f}, {0.27f, 0.02f, 0.98f, 0.98f}},
    };
    Backdrop();
    auto& bar = Element(nullptr, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& image = bar.AddComponent<Image>();
    image.color = {0.2f, 0.4f, 0.8f, 1};
    const ScreenRect r = RectOf(bar, {1280, 720});
    for (const Case& c : cases) {
        // One image serves all the cases. Method and amount are both set again each time, so
        // nothing carries over from the case before.
        image.fillMethod = c.method;
        image.SetFillAmount(c.fill);
        const auto frame = Draw(1280, 720);
        const auto share = [&](const float f[4]) {
            return InkShare(frame, int(r.x + f[0] * r.w), int(r.y + f[1] * r.h), int(r.x + f[2] * r.w),
                            int(r.y + f[3] * r.h), kWhite);
        };
        // The name is looked up by the enum's number, so the table has to list the names in the
        // order of the enum's values.
        const char* method = EnumNamesOf<Image::FillMethod>[static_cast<int>(c.method)].first.c_str();
        // The temporary array lives until the end of the whole expression, so the pointer from
        // data() is still valid while the share is measured.
        EXPECT_NEAR(share(std::array{0.0f, 0.0f, 1.0f, 1.0f}.data()), c.fill, 0.02)
            << method << " " << c.fill;
        EXPECT_GT(share(c.inked), 0.99) << method;
        EXPECT_LT(share(c.clear), 0.01) << method;
    }
}

TEST_F(RenderUiTest, AResizedWindowKeepsAnchoredElementsAtTheirAnchors) {
    Backdrop();
    struct Place {
        const char* name;
        Vec2 anchor;
    } places[] = {
        {"TopLeft", {0, 0}}, {"TopRight", {1, 0}}, {"BottomRight", {1, 1}}, {"Centre", {0.5f, 0.5f}}};
    for (const Place& p : places) {
        // 24 reference pixels in from its corner, 100 x 50 in size.
        const Vec2 inward{p.anchor.x == 0   ? 24.0f
                          : p.anchor.x == 1 ? -24.0f
                                            : 0.0f,
                          p.anchor.y == 0   ? 24.0f
                          : p.anchor.y == 1 ? -24.0f
                                            : 0.0f};
        // The anchor serves as the pivot too, so the element's own matching corner is what sits 24
        // pixels in. Black makes it count fully as ink against the backdrop.
        Element(nullptr, p.name, p.anchor, p.anchor, inward, {100, 50}).AddComponent<Image>().color = {0, 0,
                                                                                                       0, 1};
    }
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 720}, {1280, 1024}, {1920, 1080}};
    for (const Size& s : sizes) {
        const auto frame = Draw(s.w, s.h);
        // The smaller ratio wins, so the canvas fits both ways: 1920x720 gives min(1.5, 1) = 1,
        // and 1920x1080 gives 1.5, where the 100 x 50 box becomes 150 x 75 with a margin of 36.
        const float scale = std::min(s.w / 1280.0f, s.h / 720.0f);
        for (const Place& p : places) {
            const float w = 100 * scale, h = 50 * scale, m = 24 * scale;
            // Works out the expected corner independently of the layout code. TopRight at 1920x720
            // starts at x = 1920 - 24 - 100 = 1796, so spare width goes between the elements and
            // not outside them.
            const float x = p.anchor.x == 0 ? m : p.anchor.x == 1 ? s.w - m - w : (s.w - w) / 2;
            const float y = p.anchor.y == 0 ? m : p.anchor.y == 1 ? s.h - m - h : (s.h - h) / 2;
            // Taken in by two pixels on each side, so rounding and soft edges don't spoil the
            // share.
            EXPECT_GT(InkShare(frame, int(x + 2), int(y + 2), int(x + w - 2), int(y + h - 2), kWhite), 0.99)
                << p.name << " at " << s.w << "x" << s.h;
            // Just outside its box on the side away from the anchor: backdrop.
            EXPECT_EQ(InkShare(frame, int(x + w + 2), int(y + 2), int(x + w + 6), int(y + h - 2), kWhite),
                      0.0)
                << p.name << " at " << s.w << "x" << s.h;
        }
    }
}

TEST_F(RenderUiTest, AClickFiresAButtonOnlyWhenPressedAndReleasedInsideIt) {
    auto& o = Element(nullptr, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    // The listener counts through a reference to the local variable, which lets each case below
    // set it back to zero.
    button.onClick.AddListener([&] { ++clicks; });
    // A panel drawn over the right half of the button takes presses there.
    Element(nullptr, "Cover", {0.5f, 0.5f}, {0, 0.5f}, {60, 0}, {200, 200}).AddComponent<Image>();
    const UiCanvas canvas{1920, 1080};  // scaled 1.5: the button spans 810..1110 x 480..600
    // Points are in window pixels. The cover starts at 700 on the reference canvas, which is 1050
    // here, and reaches 1350, so 1080 lies on both the button and the cover, while 900 is on the
    // button alone.
    struct Case {
        const char* what;
        float downX, downY, upX, upY;
        int clicks;
    } cases[] = {
        {"at its centre", 900, 540, 900, 540, 1},
        {"outside it", 700, 540, 700, 540, 0},
        {"below it", 900, 610, 900, 610, 0},
        {"pressed inside, released outside", 900, 540, 700, 540, 0},
        {"pressed outside, released inside", 700, 540, 900, 540, 0},
        {"on the panel over it", 1080, 540, 1080, 540, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // A new pointer for each case, so that no press is carried over from the one before.
        UiPointer pointer;
        pointer.Down(engine(), canvas, c.downX, c.downY);
        pointer.Up(engine(), canvas, c.upX, c.upY);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    // Repeats the press that fired in the first case, so the switched-off button is the one thing
    // that differs.
    button.interactable = false;
    clicks = 0;
    UiPointer pointer;
    pointer.Down(engine(), canvas, 900, 540);
    pointer.Up(engine(), canvas, 900, 540);
    EXPECT_EQ(clicks, 0) << "a button that is not interactable fired";
}

TEST_F(RenderUiTest, APressedButtonIsDrawnDarker) {
    auto& o = Element(nullptr, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    auto& button = o.AddComponent<Button>();
    const auto normal = Draw(1280, 720);
    UiPointer pointer;
    pointer.Down(engine(), {1280, 720}, 640, 360);
    // The pointer is not released, so the button is still held. The next frame depends on this
    // result, which is why the test stops here if it is wrong.
    ASSERT_EQ(pointer.pressed(engine()), &button);
    const auto pressed = Draw(1280, 720, pointer.pressed(engine()));
    // Both bytes are widened to int before the sum, so adding 20 can't wrap around. The red
    // channel must drop by more than 20 levels.
    EXPECT_LT(pressed.At(640, 360)[0] + 20, normal.At(640, 360)[0]);
}

TEST_F(RenderUiTest, TheFadePanelAtFullAlphaGivesABlackFrame) {
    auto& camera = engine().CreateObject("Camera");
    camera.AddComponent<Camera>();
    auto& ball = engine().CreateObject("Ball");
    ball.transform().localPosition = {0, 0, 4};
    ball.AddComponent<ShapeRenderer>().shape = ShapeRenderer::Shape::Sphere;
    auto& label = Element(nullptr, "Label", {0.5f, 0}, {0.5f, 0}, {0, 24}, {400, 60}).AddComponent<Text>();
    label.text = "任务完成";
    // Created last, so it lies over both the world and the label. With no layout it covers the
    // whole canvas.
    auto& fade = engine().CreateObject("FadePanel").AddComponent<Image>();
    fade.color = {0, 0, 0, 0};
    // At alpha 0 the frame must be almost free of black. Without this check, a frame that was
    // black anyway would pass the one below.
    EXPECT_GT(InkShare(Draw(320, 180), 0, 0, 320, 180, kBlack), 0.99);
    fade.color.a = 1;
    // Exactly zero: not one pixel of the sky, the ball or the label may shine through.
    EXPECT_EQ(InkShare(Draw(320, 180), 0, 0, 320, 180, kBlack), 0.0);
}

TEST_F(RenderUiTest, ASteadyFrameRasterisesNoGlyphs) {
    auto& text = Element(nullptr, "Task", {0, 0}, {0, 0}, {24, 24}, {500, 80}).AddComponent<Text>();
    // Six different characters, so the first frame has six glyphs to rasterise. A repeated
    // character would make the count differ from the text's length.
    text.text = "找到你的教室";
    Draw(1280, 720);
    EXPECT_EQ(lastStats.glyphsRasterised, 6);
    Draw(1280, 720);
    // The counts belong to the latest Draw, so zero means that this frame took its glyphs from
    // those already made.
    EXPECT_EQ(lastStats.glyphsRasterised, 0);
    // A new size is new glyphs, once.
    Draw(1920, 1080);
    // 1920x1080 scales the canvas by 1.5, and glyphs made for the smaller size can't serve the
    // larger one.
    EXPECT_EQ(lastStats.glyphsRasterised, 6);
}

TEST_F(RenderUiTest, AContentErrorShowsInAPanelWithItsMessageOverTheFrame) {
    Backdrop();
    FrameBuffer target(1280, 720);
    // Draw and DrawMessage both render into the bound buffer, so it is bound before either and
    // read after both. The frame has to come first, since the message lies over it.
    target.Bind();
    renderer().Draw(engine(), 1280, 720);
    renderer().DrawMessage(
        1280, 720, "Content error",
        "scenes/gameplay.json: /objects/2/components/0/_UIManager: no object at path \"HUD\"");
    const auto image = target.Read();
    // The white backdrop is dimmed around the panel, the header strip is school blue, and the
    // message has ink in the panel's body and none below its box.
    const auto* dimmed = image.At(20, 20);
    EXPECT_LT(dimmed[0], 120);
    const auto* header = image.At(140, 150);
    EXPECT_TRUE(header[2] > 150 && header[0] < 80)
        << int(header[0]) << "," << int(header[1]) << "," << int(header[2]);
    // The panel's body is white like the backdrop, so what InkShare finds here is the message's
    // letters.
    EXPECT_GT(InkShare(image, 140, 208, 1100, 240, kWhite), 0.03);
    EXPECT_EQ(InkShare(image, 140, 420, 1100, 590, kWhite), 0.0);
}

// A picture of two bands, top and bottom, each of one colour.
PngImage Bands(std::array<std::uint8_t, 3> top, std::array<std::uint8_t, 3> bottom) {
    // Starts without pixels. The loops append 4 x 4 pixels of four bytes, 64 in all, which is what
    // the size calls for; the runtime store refuses a picture with fewer.
    PngImage image{4, 4, {}};
    for (int y = 0; y < 4; ++y) {
        const auto& c = y < 2 ? top : bottom;
        for (int x = 0; x < 4; ++x) image.rgba.insert(image.rgba.end(), {c[0], c[1], c[2], 255});
    }
    return image;
}

// Compares red, green and blue, each within 12 levels, and ignores alpha. For a red of 220, a
// pixel of 232 still passes and 233 fails.
bool Near(const std::uint8_t* pixel, std::array<std::uint8_t, 3> colour) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(pixel[i]) - int(colour[i])) > 12) return false;
    }
    return true;
}

TEST_F(RenderUiTest, AnImageShowsAPictureFromTheRuntimeStoreUploadedOnceUntilReplaced) {
    constexpr std::array<std::uint8_t, 3> kRed{220, 30, 40}, kBlue{30, 60, 210}, kGreen{40, 190, 60};
    // The box spans 100 to 300 both ways, so the two bands meet at y 200. The samples at 130 and
    // 270 stay well away from that line, where the colours may blend.
    auto& icon = Element(nullptr, "Icon", {0, 0}, {0, 0}, {100, 100}, {200, 200});
    icon.AddComponent<Image>().sprite.path = "runtime:promo/icon";

    // Nothing under the name yet: the image's plain colour, and nothing uploaded.
    auto frame = Draw(1280, 720);
    // There is no backdrop in this test, so the white can come from nothing but the icon itself.
    EXPECT_TRUE(Near(frame.At(200, 150), {255, 255, 255}));
    EXPECT_EQ(lastStats.picturesUploaded, 0);

    // The picture arrives after a frame was already drawn without it, so an earlier miss must not
    // be remembered for good.
    ASSERT_TRUE(engine().pictures().Put("runtime:promo/icon", Bands(kRed, kBlue)));
    frame = Draw(1280, 720);
    // Top row first, as decoded: red over blue, inside the image's box only.
    EXPECT_TRUE(Near(frame.At(200, 130), kRed));
    EXPECT_TRUE(Near(frame.At(200, 270), kBlue));
    EXPECT_FALSE(Near(frame.At(320, 130), kRed));
    EXPECT_EQ(lastStats.picturesUploaded, 1);
    Draw(1280, 720);
    EXPECT_EQ(lastStats.picturesUploaded, 0) << "a picture that did not change was uploaded again";

    // The name stays the same and the pixels change, so an upload kept by name alone would go on
    // showing the red and blue bands.
    ASSERT_TRUE(engine().pictures().Put("runtime:promo/icon", Bands(kGreen, kGreen)));
    frame = Draw(1280, 720);
    EXPECT_TRUE(Near(frame.At(200, 130), kGreen)) << "a replaced picture still shows the old one";
    EXPECT_EQ(lastStats.picturesUploaded, 1);

    // After the removal the image must go back to its plain colour, though its sprite still names
    // the picture.
    engine().pictures().Remove("runtime:promo/icon");
    frame = Draw(1280, 720);
    EXPECT_TRUE(Near(frame.At(200, 130), {255, 255, 255})) << "a removed picture still shows";
}

// Needs neither engine nor renderer, as it tests the store by itself. A 1x1 picture needs four
// bytes; the 2x2 one would need 16 and brings four, so it is refused.
TEST(RuntimePicturesTest, KeepsOnlyRuntimeNamesAndWholePictures) {
    struct Case {
        const char* what;
        std::string name;
        PngImage image;
        bool kept;
    } cases[] = {
        {"a whole picture", "runtime:a", {1, 1, {1, 2, 3, 4}}, true},
        {"a content path", "pictures/coin.png", {1, 1, {1, 2, 3, 4}}, false},
        {"the scheme alone", "runtime:", {1, 1, {1, 2, 3, 4}}, false},
        {"fewer pixels than its size", "runtime:a", {2, 2, {1, 2, 3, 4}}, false},
        {"no size", "runtime:a", {0, 0, {}}, false},
    };
    for (auto& c : cases) {
        // A new store for each case: "runtime:a" comes up several times, and the picture kept in
        // the first case would otherwise be found in those that must be refused.
        RuntimePictures pictures;
        EXPECT_EQ(pictures.Put(c.name, c.image), c.kept) << c.what;
        EXPECT_EQ(pictures.Find(c.name) != nullptr, c.kept) << c.what;
    }
}

}  // namespace
