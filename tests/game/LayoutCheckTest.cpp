// The layout checker on small screens built for the purpose: each fault it knows shows on a fixture
// with that one fault, a sound screen gives none, and the safe area keeps anchored controls clear of
// a phone's notch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LayoutCheck.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "render/gl/FontBook.h"
#include "scene/SceneLoader.h"
#include "store/SettingsStore.h"

namespace {

using namespace platform;
using campus::LayoutCheck;
using campus::LayoutFault;

// A layout placing an element by its top-left corner in reference pixels from its parent's.
std::string At(int x, int y, int w, int h) {
    // Anchors and pivot are all zero, so position is the plain offset between the two top-left
    // corners. At(20, 20, 560, 60) inside a panel placed at (340, 160) covers x 360 to 920 and y
    // 180 to 240.
    return R"({"type": "UiLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " +
           std::to_string(h) + "]}";
}
// The layout is required and the parts may be empty, in which case no comma is written. Parts and
// children are comma-separated JSON objects without the enclosing brackets. Names and texts are
// pasted in unescaped, so they must hold no quotes or backslashes.
std::string Element(const std::string& name, const std::string& layout, const std::string& parts,
                    const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [)" + layout + (parts.empty() ? "" : ", " + parts) +
           R"(], "children": [)" + children + "]}";
}
// Opaque white, which the pale text case relies on for its low contrast.
const std::string kPanel = R"({"type": "Image", "color": [1, 1, 1, 1]})";
// Two components in one string, ready to be passed as the parts of an Element.
const std::string kButton = R"({"type": "Image", "color": [0.95, 0.65, 0.25, 1]}, {"type": "Button"})";
// The default size stays above the limit of 20 that the small print case falls under.
std::string Label(const std::string& text, int size = 26) {
    return R"({"type": "Text", "text": ")" + text + R"(", "fontSize": )" + std::to_string(size) +
           R"(, "color": [0.12, 0.16, 0.22, 1]})";
}

// A panel with a title and a button on it, each in its place.
std::string SoundPanel(const std::string& extra = "", const std::string& buttonAt = At(300, 240, 200, 64),
                       const std::string& titleText = "设置") {
    // The panel covers x 340 to 940 and y 160 to 560, with the button at x 640 to 840 and y 400 to
    // 464. The extra elements are pasted straight after the button, so a non-empty value must
    // begin with a comma.
    return Element("Panel", At(340, 160, 600, 400), kPanel,
                   Element("Title", At(20, 20, 560, 60), Label(titleText, 40)) + "," +
                       Element("OkBtn", buttonAt, kButton,
                               Element("Label", "{\"type\": \"UiLayout\"}", Label("确定", 28))) +
                       extra);
}

// One fixture and the fault it must give. The element is compared whole with what the fault names,
// so for a pair it has the form "A over B", with the element drawn later first.
struct Case {
    const char* what;
    std::string scene;  // the root's children
    LayoutFault::Kind kind;
    const char* element;  // a path the fault names
};

// Each entry starts from SoundPanel and changes or adds one thing. A new entry must cause no
// second kind of fault, since the test rejects faults of other kinds.
std::vector<Case> Cases() {
    // The badge meets the button at x 640 to 740 and y 400 to 450, and CloseBtn shares x 740 to
    // 840 and y 410 to 464 with it. Far reaches x 1400 in a window 1280 wide. The hanging button
    // ends at 370 + 64 = 434 in a panel 400 high.
    return {
        {"a text too long for its box",
         SoundPanel("", At(300, 240, 200, 64), "这个标题太长了放不进它的方框里面去了真的太长"),
         LayoutFault::Kind::TextTooLong, "UI/Panel/Title"},
        {"a button under a picture drawn later",
         SoundPanel() + "," +
             Element("Badge", At(620, 390, 120, 60), R"({"type": "Image", "color": [0.2, 0.4, 0.7, 1]})"),
         LayoutFault::Kind::Covered, "UI/Badge over UI/Panel/OkBtn"},
        {"a text under a button painted in the button colour (no picture of its own)",
         SoundPanel() + "," + Element("Plain", At(380, 170, 200, 64), R"({"type": "Button"})"),
         LayoutFault::Kind::Covered, "UI/Plain over UI/Panel/Title"},
        {"two buttons sharing pixels",
         SoundPanel(",\n" + Element("CloseBtn", At(400, 250, 160, 64), kButton)),
         LayoutFault::Kind::ControlsOverlap, "UI/Panel/CloseBtn over UI/Panel/OkBtn"},
        {"two texts printed over each other",
         SoundPanel(",\n" + Element("Subtitle", At(20, 40, 560, 60), Label("欢迎回来"))),
         LayoutFault::Kind::TextsOverlap, "UI/Panel/Subtitle over UI/Panel/Title"},
        {"an element off the window", SoundPanel() + "," + Element("Far", At(1200, 100, 200, 64), kButton),
         LayoutFault::Kind::OffCanvas, "UI/Far"},
        {"a button hanging out of its panel", SoundPanel("", At(300, 370, 200, 64)),
         LayoutFault::Kind::OutsidePanel, "UI/Panel/OkBtn"},
        {"a button smaller than a finger", SoundPanel("", At(300, 240, 120, 50)),
         LayoutFault::Kind::ButtonTooSmall, "UI/Panel/OkBtn"},
        {"small print below 20", SoundPanel(",\n" + Element("Note", At(20, 320, 300, 30), Label("小字", 16))),
         LayoutFault::Kind::TextTooSmall, "UI/Panel/Note"},
        {"pale text on a white panel",
         SoundPanel(",\n" + Element("Pale", At(20, 320, 300, 40),
                                    R"({"type": "Text", "text": "说明", "color": [0.75, 0.75, 0.75, 1]})")),
         LayoutFault::Kind::LowContrast, "UI/Panel/Pale"},
    };
}

class LayoutCheckTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // Checking text needs a font to measure with, so a machine without one skips these tests
        // instead of failing them.
        if (!fonts.HasFont()) GTEST_SKIP() << "no UI font installed";
    }
    // Puts the children under a root named UI, which is why paths in the tests begin with "UI/".
    // Roots are added to those already in the engine, so a test calls this once. The closing frame
    // lets the scene run before it is checked.
    void Show(const std::string& children) {
        const std::string json = R"({"objects": [{"name": "UI", "children": [)" + children + "]}]}";
        // The reference is not const because ownership of each root moves into the engine.
        for (auto& root : SceneLoader::LoadString(engine(), json, "scenes/layout.json"))
            engine().AddRoot(std::move(root));
        Frame();
    }
    static std::string Lines(const std::vector<LayoutFault>& faults) {
        std::string out;
        for (const LayoutFault& f : faults) out += f.Line() + "\n";
        return out;
    }
    FontBook fonts;
};

TEST_F(LayoutCheckTest, ASoundPanelHasNoFaultOnAnyShape) {
    Show(SoundPanel());
    // No window shapes are passed, so the checker uses its own set of them.
    LayoutCheck check(fonts);
    const auto faults = check.CheckNow(engine());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// A plain TEST, not the fixture, so that every case gets an engine of its own and no panel from an
// earlier case lies under the next.
TEST(LayoutCheckCases, EachFaultShowsOnItsFixture) {
    FontBook fonts;
    if (!fonts.HasFont()) GTEST_SKIP() << "no UI font installed";
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The scene names its components by type, so the types must be registered before it is
        // loaded. This runs once per case and has to bear repeating.
        game::RegisterComponentTypes();
        Engine engine;
        engine.SetSettings(SettingsStore::InMemory());
        const std::string json = R"({"objects": [{"name": "UI", "children": [)" + c.scene + "]}]}";
        for (auto& root : SceneLoader::LoadString(engine, json, "scenes/layout.json"))
            engine.AddRoot(std::move(root));
        engine.Tick(0.02);
        LayoutCheck check(fonts, {{"1280x720", {1280, 720}}});
        const auto faults = check.CheckNow(engine);
        std::string lines;
        bool found = false;
        for (const LayoutFault& f : faults) {
            lines += f.Line() + "\n";
            // Kind and element must both match, since the right kind on another element would not
            // prove the case.
            if (f.kind == c.kind && f.elements == c.element) found = true;
        }
        EXPECT_TRUE(found) << "wanted " << campus::ToString(c.kind) << " " << c.element << "; got:\n"
                           << lines;
        // Only the fault built in: the rest of the fixture is sound.
        for (const LayoutFault& f : faults) {
            // Only the kind is compared, so further faults of the expected kind on other elements
            // are accepted.
            if (f.kind != c.kind) ADD_FAILURE() << "also " << f.Line();
        }
    }
}

// Dim is listed before PauseBtn because later siblings are drawn on top. In the other order the
// dim would lie over the button.
TEST_F(LayoutCheckTest, AnchoredControlsKeepInsideTheNotchSafeArea) {
    // A pause button anchored to the top-left corner and a dim over the whole window.
    Show(
        Element("Dim", "{\"type\": \"UiLayout\"}", R"({"type": "Image", "color": [0, 0, 0, 0.6]})") + "," +
        Element(
            "PauseBtn",
            R"({"type": "UiLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [24, 24], "size": [160, 64]})",
            kButton));
    UiCanvas phone{2400, 1080};
    phone.insetLeft = 132;
    phone.insetBottom = 63;
    const ScreenRect button = RectOf(*engine().Find("UI/PauseBtn"), phone);
    // The inset is already in window pixels and is added as it is, while the offset of 24 is in
    // reference pixels and must be scaled.
    EXPECT_FLOAT_EQ(button.x, 132 + 24 * phone.Scale());
    EXPECT_EQ(RectOf(*engine().Find("UI/Dim"), phone), phone.Root()) << "a dim still covers the whole window";
    LayoutCheck check(fonts, {{"phone", phone}});
    const auto faults = check.CheckNow(engine());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST_F(LayoutCheckTest, ReportsAFaultOnceAndOnlyWhenWhatShowsChanges) {
    Show(SoundPanel(",\n" + Element("CloseBtn", At(400, 250, 160, 64), kButton)));
    LayoutCheck check(fonts, {{"1280x720", {1280, 720}}});
    // Unlike CheckNow, Observe remembers the screens it has checked and the faults it has given.
    EXPECT_EQ(check.Observe(engine()).size(), 1u);
    Frame();
    EXPECT_TRUE(check.Observe(engine()).empty()) << "nothing changed, nothing checked";
    EXPECT_EQ(check.screens(), 1);
    // The title has no part in the overlap. Hiding it changes what shows, so the screen is checked
    // a second time, but the fault between the two buttons is already known.
    engine().Find("UI/Panel/Title")->SetActive(false);
    Frame();
    EXPECT_TRUE(check.Observe(engine()).empty()) << "the same overlap is not said again";
    EXPECT_EQ(check.screens(), 2);
}

}  // namespace
