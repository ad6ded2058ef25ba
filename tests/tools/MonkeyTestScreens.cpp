// What the monkey's finger reaches: a control under a panel drawn over it is not reachable, and
// screens opening and closing are seen once each.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "MonkeyScreens.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/PointerTrigger.h"
#include "ui/UiLayout.h"

namespace {

class MonkeyScreensFixture : public testing_support::EngineFixture {
  protected:
    // A UI element at (x, y) of the reference canvas, w by h, under `parent` (a new root when null).
    platform::SceneObject& Element(const std::string& name, platform::SceneObject* parent, float x, float y,
                                   float w, float h) {
        platform::SceneObject& o = parent ? parent->CreateChild(name) : engine().CreateObject(name);
        auto& layout = o.AddComponent<platform::UiLayout>();
        layout.anchorMin = layout.anchorMax = {0, 0};
        layout.pivot = {0, 0};
        layout.position = {x, y};
        layout.size = {w, h};
        return o;
    }
    platform::SceneObject& Button(const std::string& name, platform::SceneObject* parent, float x, float y) {
        platform::SceneObject& o = Element(name, parent, x, y, 100, 40);
        o.AddComponent<platform::Image>();
        o.AddComponent<platform::Button>();
        return o;
    }
};

TEST_F(MonkeyScreensFixture, AControlIsReachableOnlyWhereNothingIsDrawnOverIt) {
    platform::SceneObject& canvas = Element("Canvas", nullptr, 0, 0, 1280, 720);
    platform::SceneObject& ok = Button("Ok", &canvas, 100, 100);
    platform::SceneObject& label = Element("Label", &ok, 0, 0, 100, 40);  // a picture on the button
    label.AddComponent<platform::Image>();
    platform::SceneObject& hold = Element("Hold", &canvas, 400, 100, 100, 40);
    hold.AddComponent<platform::PointerTrigger>();
    platform::SceneObject& off = Button("Off", &canvas, 1300, 100);  // off the canvas
    platform::SceneObject& disabled = Button("Disabled", &canvas, 700, 100);
    disabled.GetComponent<platform::Button>()->interactable = false;
    Frame();
    EXPECT_TRUE(campus::MonkeyScreens::Reachable(engine(), ok)) << "a tap on its own picture reaches it";
    EXPECT_TRUE(campus::MonkeyScreens::Reachable(engine(), hold));
    EXPECT_FALSE(campus::MonkeyScreens::Reachable(engine(), off));
    EXPECT_FALSE(campus::MonkeyScreens::Reachable(engine(), disabled));
    EXPECT_EQ(campus::MonkeyScreens::ReachableControls(engine()).size(), 2u);

    // A board drawn later, over the button: the tap lands on the board.
    platform::SceneObject& board = Element("Board", nullptr, 50, 50, 300, 300);
    board.AddComponent<platform::Image>();
    Frame();
    EXPECT_FALSE(campus::MonkeyScreens::Reachable(engine(), ok));
    EXPECT_EQ(campus::MonkeyScreens::CoveredBy(engine(), ok), "Board");
    EXPECT_EQ(campus::MonkeyScreens::ReachableControls(engine(), &canvas).size(), 1u);
    EXPECT_EQ(campus::MonkeyScreens::ShownControls(engine(), &canvas).size(), 3u)
        << "the covered one and the one off the canvas are still live";

    // A picture that lets the pointer through covers nothing.
    board.GetComponent<platform::Image>()->blocksPointer = false;
    Frame();
    EXPECT_TRUE(campus::MonkeyScreens::Reachable(engine(), ok));
    board.GetComponent<platform::Image>()->blocksPointer = true;
    board.SetActive(false);
    Frame();
    EXPECT_TRUE(campus::MonkeyScreens::Reachable(engine(), ok)) << "a closed board covers nothing";
}

TEST_F(MonkeyScreensFixture, EachScreenOpeningOrClosingIsOneChange) {
    platform::SceneObject& canvas = Element("Canvas", nullptr, 0, 0, 1280, 720);
    platform::SceneObject& popUp = Element("PopUp", &canvas, 100, 100, 300, 200);
    popUp.AddComponent<platform::Image>();
    Element("Reward", &popUp, 10, 10, 50, 20);
    platform::SceneObject& icon = Element("Icon", &canvas, 0, 0, 40, 40);  // a picture, not a screen
    icon.AddComponent<platform::Image>();
    campus::MonkeyScreens screens;
    Frame();
    EXPECT_TRUE(screens.Changed(engine())) << "the first look sees the screens shown";
    EXPECT_FALSE(screens.Changed(engine()));

    popUp.SetActive(false);
    Frame();
    EXPECT_TRUE(screens.Changed(engine()));
    EXPECT_EQ(screens.lastChange(), "closed a screen");
    icon.SetActive(false);
    Frame();
    EXPECT_FALSE(screens.Changed(engine())) << "an icon is no screen";
    popUp.SetActive(true);
    Frame();
    EXPECT_TRUE(screens.Changed(engine()));
    EXPECT_EQ(screens.lastChange(), "opened Canvas/PopUp");
    EXPECT_EQ(screens.shown().size(), 2u);  // the canvas and the pop-up
}

}  // namespace
