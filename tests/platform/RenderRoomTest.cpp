// A room with its own light in drawn frames: inside, the floor under the ceiling is lit by the
// room and not left in the ceiling's shadow; outside, the building's shadow on the ground stays;
// what furnishes the room is drawn only while the camera is near it.
#include <gtest/gtest.h>

#include <utility>

#include "RenderFixture.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "render/RoomLight.h"
#include "render/ShapeRenderer.h"

namespace {

using platform::ShapeRenderer;
using platform::Vec3;

constexpr int W = 160, H = 120;

class RenderRoomTest : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        renderer().settings().shadows = true;
        auto& eye = engine().CreateObject("Camera");
        camera = &eye.AddComponent<platform::Camera>();
        // A 6 x 6 room, 3 m high, closed all round, on a wide ground.
        const platform::Color grey{0.8f, 0.8f, 0.8f, 1};
        Add("Ground", {0, 0, 0}, ShapeRenderer::Shape::Plane, {60, 1, 60}, grey);
        Add("Floor", {0, 0.01f, 0}, ShapeRenderer::Shape::Box, {6.2f, 0.02f, 6.2f}, grey);
        Add("Ceiling", {0, 3.05f, 0}, ShapeRenderer::Shape::Box, {6.3f, 0.1f, 6.3f}, grey);
        Add("North", {0, 1.5f, 3.15f}, ShapeRenderer::Shape::Box, {6.6f, 3, 0.3f}, grey);
        Add("South", {0, 1.5f, -3.15f}, ShapeRenderer::Shape::Box, {6.6f, 3, 0.3f}, grey);
        Add("East", {3.15f, 1.5f, 0}, ShapeRenderer::Shape::Box, {0.3f, 3, 6}, grey);
        Add("West", {-3.15f, 1.5f, 0}, ShapeRenderer::Shape::Box, {0.3f, 3, 6}, grey);
    }
    ShapeRenderer& Add(const char* name, Vec3 at, ShapeRenderer::Shape shape, Vec3 size,
                       platform::Color color) {
        auto& object = engine().CreateObject(name);
        object.transform().localPosition = at;
        auto& s = object.AddComponent<ShapeRenderer>();
        s.shape = shape;
        s.size = size;
        s.color = color;
        return s;
    }
    platform::RoomLight& Light() {
        auto& room = engine().CreateObject("Light").AddComponent<platform::RoomLight>();
        room.size = {6.08f, 3.2f, 6.08f};
        room.center = {0, 1.5f, 0};
        return room;
    }
    void Look(Vec3 from, Vec3 angles) {
        auto& t = camera->Owner().transform();
        t.localPosition = from;
        t.SetLocalEulerAngles(angles);
    }
    std::pair<int, int> Pixel(Vec3 world) const {
        const float aspect = static_cast<float>(W) / H;
        const glm::vec4 clip =
            platform::ProjectionOf(*camera, aspect) * platform::ViewOf(*camera) * glm::vec4(world, 1);
        return {static_cast<int>((clip.x / clip.w + 1) / 2 * W),
                static_cast<int>((1 - clip.y / clip.w) / 2 * H)};
    }
    static int Brightness(const platform::RgbaImage& im, std::pair<int, int> at) {
        const auto* p = im.At(at.first, at.second);
        return p[0] + p[1] + p[2];
    }
    platform::Camera* camera = nullptr;
};

TEST_F(RenderRoomTest, TheFloorUnderTheCeilingIsLitByTheRoomNotLeftInItsShadow) {
    // Inside, looking down at the middle of the floor.
    Look({0, 2.2f, -2}, {50, 0, 0});
    const Vec3 floor(0, 0.02f, 0.2f);
    const int shadowed = Brightness(Draw(W, H), Pixel(floor));
    Light();
    const int lit = Brightness(Draw(W, H), Pixel(floor));
    EXPECT_GT(lit, shadowed * 1.4) << "shadowed " << shadowed << ", lit " << lit;
}

TEST_F(RenderRoomTest, TheRoomsShadowOnTheGroundOutsideStays) {
    // From the north-east, outside, the ground the building shadows (the sun is in the south-west)
    // against open ground beside it.
    Light();
    Look({14, 6, 14}, {20, -135, 0});
    const auto image = Draw(W, H);
    const int inShadow = Brightness(image, Pixel({4.2f, 0, 4.2f}));
    const int open = Brightness(image, Pixel({8, 0, -2}));
    EXPECT_LT(inShadow, open * 0.8) << "in shadow " << inShadow << ", open " << open;
}

TEST_F(RenderRoomTest, FurnishingsAreDrawnOnlyWhileTheCameraIsNearTheirRoom) {
    auto& room = Light();
    room.furnishingsDistance = 8;
    Add("Desk", {0, 0.4f, 0}, ShapeRenderer::Shape::Box, {1, 0.8f, 0.6f}, {0.7f, 0.5f, 0.3f, 1});
    // A lamp post outside, drawn from everywhere.
    Add("Post", {0, 1, -12}, ShapeRenderer::Shape::Box, {0.2f, 2, 0.2f}, {0.5f, 0.5f, 0.5f, 1});
    struct Case {
        const char* where;
        Vec3 from;
        int drawnMore;  // shapes beyond the room's six, the ground and the post
    };
    const Case cases[] = {
        {"inside", {0, 1.6f, -2}, 1},
        {"outside, 5 m off", {0, 1.6f, -8}, 1},
        {"outside, 20 m off", {0, 1.6f, -23}, 0},
    };
    for (const Case& c : cases) {
        Look(c.from, {0, 0, 0});
        Draw(W, H);
        EXPECT_EQ(lastStats.shapesDrawn, 8 + c.drawnMore) << c.where;
    }
}

}  // namespace
