// The draw list kept across frames: rebuilt only when what is drawn changes, while positions and
// colours are read every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "RenderFixture.h"
#include "render/Camera.h"
#include "render/ShapeRenderer.h"

namespace {

using platform::ShapeRenderer;
using testing_support::RenderFixture;

class RenderDrawListTest : public RenderFixture {};

bool Reddish(const std::uint8_t* p) {
    return p[0] > 120 && p[1] < 60 && p[2] < 60;
}

TEST_F(RenderDrawListTest, OnlyChangesToWhatIsDrawnRebuildTheList) {
    engine().CreateObject("Camera").AddComponent<platform::Camera>();
    const auto add = [&](const char* name, float x, platform::Color color) -> ShapeRenderer& {
        auto& o = engine().CreateObject(name);
        o.transform().localPosition = {x, 0, 10};
        auto& s = o.AddComponent<ShapeRenderer>();
        s.color = color;
        return s;
    };
    ShapeRenderer& left = add("Left", -3, {0.9f, 0.1f, 0.1f, 1});
    ShapeRenderer& right = add("Right", 3, {0.9f, 0.1f, 0.1f, 1});
    ShapeRenderer& middle = add("Middle", 0, {0.1f, 0.1f, 0.9f, 1});
    ShapeRenderer* extra = nullptr;
    // The picture is 320x180: x = -3, 0 and 3 at depth 10 fall near pixels 104, 160 and 216.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool rebuilt;
        int shapes;
        int redAt;  // a pixel on the row through the shapes' centres that must be reddish, or -1
    };
    const Step steps[] = {
        {"the first frame", [] {}, true, 3, 104},
        {"a steady frame", [] {}, false, 3, 216},
        {"a shape moved",
         [&] {
             left.transform().localPosition = {-3, 1.5f, 10};
         },
         false, 3, -1},
        {"a shape recoloured",
         [&] {
             middle.color = {0.9f, 0.1f, 0.1f, 1};
         },
         false, 3, 160},
        {"an object switched off", [&] { right.Owner().SetActive(false); }, true, 2, 160},
        {"another steady frame", [] {}, false, 2, 160},
        {"switched on again", [&] { right.Owner().SetActive(true); }, true, 3, 216},
        {"a renderer disabled", [&] { middle.SetEnabled(false); }, true, 2, 216},
        {"a renderer enabled", [&] { middle.SetEnabled(true); }, true, 3, 160},
        {"a mesh changed", [&] { middle.shape = ShapeRenderer::Shape::Sphere; }, true, 3, 160},
        {"a picture changed", [&] { middle.texture.path = "pictures/loading_1.png"; }, true, 3, -1},
        {"a renderer added",
         [&] {
             extra = &add("Extra", 0, {0.9f, 0.1f, 0.1f, 1});
         },
         true, 4, -1},
        {"an object destroyed",
         [&] {
             engine().Destroy(extra->Owner());
             Frame();
         },
         true, 3, -1},
    };
    for (const Step& s : steps) {
        s.change();
        const auto frame = Draw(320, 180);
        EXPECT_EQ(lastStats.drawListRebuilt, s.rebuilt) << s.what;
        EXPECT_EQ(lastStats.shapesDrawn, s.shapes) << s.what;
        if (s.redAt >= 0) {
            EXPECT_TRUE(Reddish(frame.At(s.redAt, 90))) << s.what << ": not red at " << s.redAt;
        }
    }
    // Read every frame: the moved shape is drawn where it went, not where it was.
    const auto frame = Draw(320, 180);
    EXPECT_FALSE(lastStats.drawListRebuilt);
    EXPECT_GT(frame.At(104, 90)[2], 150) << "the moved shape is still drawn where it was";
    EXPECT_TRUE(Reddish(frame.At(104, 66))) << "the moved shape is not drawn where it went";

    // Camera priorities are plain fields too: raising another camera's turns the view without a
    // rebuild.
    auto& back = engine().CreateObject("BackCamera");
    back.transform().SetLocalEulerAngles({0, 180, 0});
    auto& behind = back.AddComponent<platform::Camera>();
    behind.priority = -1;
    EXPECT_TRUE(Reddish(Draw(320, 180).At(104, 66))) << "the lower camera took the view";
    behind.priority = 1;
    const auto turned = Draw(320, 180);
    EXPECT_FALSE(lastStats.drawListRebuilt);
    EXPECT_FALSE(Reddish(turned.At(104, 66))) << "the view did not follow the priority";
}

}  // namespace
