// The scene's post-processing volume in drawn frames: ambient occlusion darkens where surfaces
// meet and leaves open ones as they were; colour grading maps colours through its table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "RenderFixture.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "device/TempFolder.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "render/PostProcessVolume.h"
#include "render/ShapeRenderer.h"
#include "render/gl/Png.h"

namespace {

using platform::ShapeRenderer;
using platform::Vec3;

// Checks post-processing by drawing the same view with an effect off and on and comparing single
// pixels. SetUp leaves a camera and a volume in the world, each test adds its own surfaces, and
// Pixel turns a world point into the place where the picture shows it. The tests then change the
// volume's fields between calls to Draw, and nothing else in the scene, so a difference comes from
// the effect. Both finish by switching the effect off and asking for the first picture back, byte
// for byte.
constexpr int W = 240, H = 180;

class RenderPostTest : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip raised in the base SetUp does not leave this function by itself.
        if (IsSkipped()) return;
        auto& eye = engine().CreateObject("Camera");
        // Looking north and down into the corner where two walls stand on the floor.
        eye.transform().localPosition = {2.5f, 3.5f, -2.5f};
        eye.transform().SetLocalEulerAngles({35, -25, 0});
        camera = &eye.AddComponent<platform::Camera>();
        volume = &engine().CreateObject("Graphics").AddComponent<platform::PostProcessVolume>();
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
    // The inner faces lie at z = 3.1 - 0.1 = 3.0 and x = -1.1 + 0.1 = -1.0, so the walls and the
    // floor meet at (-1, 0, 3). The points sampled by the occlusion test depend on these numbers.
    void Corner() {
        const platform::Color grey{0.8f, 0.8f, 0.8f, 1};
        Add("Floor", {0, 0, 0}, ShapeRenderer::Shape::Plane, {30, 1, 30}, grey);
        Add("NorthWall", {0, 1.5f, 3.1f}, ShapeRenderer::Shape::Box, {12, 3, 0.2f}, grey);
        Add("WestWall", {-1.1f, 1.5f, 0}, ShapeRenderer::Shape::Box, {0.2f, 3, 12}, grey);
    }
    // Projects with the same aspect ratio as the drawn picture, divides by w, and maps -1..1 onto
    // the pixels. Y is flipped because clip space points up while rows count down: clip (0, 0)
    // becomes pixel (120, 90). Nothing is clamped, so the point must be in view.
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
    const platform::Camera* camera = nullptr;
    platform::PostProcessVolume* volume = nullptr;
};

TEST_F(RenderPostTest, AmbientOcclusionDarkensTheCornerAndLeavesTheOpenFloorAsItWas) {
    Corner();
    const auto plain = Draw(W, H);
    volume->ambientOcclusion.enabled = true;
    volume->ambientOcclusion.intensity = 0.3f;  // the game's high setting
    const auto shaded = Draw(W, H);
    // Where the floor meets both walls, and along the foot of one.
    for (const Vec3 crease : {Vec3(-0.95f, 0.05f, 2.95f), Vec3(1.5f, 0.05f, 2.95f)}) {
        const auto at = Pixel(crease);
        // At least 8 percent darker: a plain sum of 600 has to fall below 552.
        EXPECT_LT(Brightness(shaded, at), Brightness(plain, at) * 0.92)
            << "no darkening at " << crease.x << "," << crease.y << "," << crease.z;
    }
    // Open floor well away from the walls, and the middle of a wall.
    for (const Vec3 open : {Vec3(2, 0, 0), Vec3(1, 0, -1), Vec3(1.5f, 1.8f, 3.0f)}) {
        // The third point has z = 3.0, which puts it on the north wall's inner face. The tolerance
        // of 6 covers the sum of three channels.
        const auto at = Pixel(open);
        EXPECT_NEAR(Brightness(shaded, at), Brightness(plain, at), 6)
            << "darkened at " << open.x << "," << open.z;
    }
    volume->ambientOcclusion.enabled = false;
    EXPECT_EQ(Draw(W, H).pixels, plain.pixels) << "switched off, nothing changes";
}

TEST_F(RenderPostTest, ColourGradingMapsEveryColourThroughItsTable) {
    Add("Floor", {0, 0, 0}, ShapeRenderer::Shape::Plane, {30, 1, 30}, {0.8f, 0.1f, 0.1f, 1});
    // A table that swaps red and blue.
    platform::TempFolder dir;
    // The 16 x 16 x 16 table is laid out flat as sixteen tiles side by side, one for each blue
    // step, with red running across a tile and green down the rows.
    platform::RgbaImage table{256, 16, std::vector<std::uint8_t>(256 * 16 * 4)};
    for (int g = 0; g < 16; ++g) {
        for (int b = 0; b < 16; ++b) {
            for (int r = 0; r < 16; ++r) {
                // For g = 2, b = 3, r = 5 the pixel is 2 * 256 + 3 * 16 + 5 = 565, so its bytes
                // start at 2260.
                auto* p = &table.pixels[(static_cast<std::size_t>(g) * 256 + b * 16 + r) * 4];
                // Steps 0..15 times 17 span 0..255 exactly. Blue's step is stored in red and red's
                // in blue, so the entry for pure red holds pure blue.
                p[0] = static_cast<std::uint8_t>(b * 17);
                p[1] = static_cast<std::uint8_t>(g * 17);
                p[2] = static_cast<std::uint8_t>(r * 17);
                p[3] = 255;
            }
        }
    }
    const std::string file = (dir.path() / "swap.png").string();
    platform::SavePng(file, table);
    const auto plain = Draw(W, H);
    const auto at = Pixel({1, 0, 0});
    const auto* before = plain.At(at.first, at.second);
    // The swap shows only if red and blue start well apart; with nearly equal channels the checks
    // below would pass without any grading.
    ASSERT_GT(before[0], before[2] + 60) << "a red floor";

    volume->colorGrading.enabled = true;
    EXPECT_EQ(Draw(W, H).pixels, plain.pixels) << "without a table nothing changes";
    volume->colorGrading.lookupTable.path = file;
    const auto graded = Draw(W, H);
    const auto* after = graded.At(at.first, at.second);
    // Red and blue trade places and green stays, each within 6 of the ungraded value.
    EXPECT_NEAR(after[2], before[0], 6);
    EXPECT_NEAR(after[0], before[2], 6);
    EXPECT_NEAR(after[1], before[1], 6);
    volume->colorGrading.enabled = false;
    EXPECT_EQ(Draw(W, H).pixels, plain.pixels);
}

}  // namespace
