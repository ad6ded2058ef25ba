// What the quality levels change in the picture: the game's low level draws hard shadow edges,
// medium and high soft ones; no level shadows a lit face with stripes of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "RenderFixture.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "render/Quality.h"
#include "render/ShapeRenderer.h"

namespace {

using platform::ShapeRenderer;
using platform::Vec3;

constexpr int W = 480, H = 480;

class QualityPictureTest : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        auto& eye = engine().CreateObject("Camera");
        eye.transform().localPosition = {0, 20, 0};
        eye.transform().SetLocalEulerAngles({90, 0, 0});  // straight down
        camera = &eye.AddComponent<platform::Camera>();
        Add("Ground", {0, 0, 0}, ShapeRenderer::Shape::Plane, {40, 1, 40});
        // A wall along z: its shadow falls to the north-east, its edge running along z.
        Add("Wall", {0, 2, 0}, ShapeRenderer::Shape::Box, {0.5f, 4, 10});
    }
    ShapeRenderer& Add(const char* name, Vec3 at, ShapeRenderer::Shape shape, Vec3 size) {
        auto& object = engine().CreateObject(name);
        object.transform().localPosition = at;
        auto& s = object.AddComponent<ShapeRenderer>();
        s.shape = shape;
        s.size = size;
        s.color = {0.8f, 0.8f, 0.8f, 1};
        return s;
    }
    std::pair<int, int> Pixel(Vec3 world) const {
        const glm::vec4 clip =
            platform::ProjectionOf(*camera, 1.0f) * platform::ViewOf(*camera) * glm::vec4(world, 1);
        return {static_cast<int>((clip.x / clip.w + 1) / 2 * W),
                static_cast<int>((1 - clip.y / clip.w) / 2 * H)};
    }
    static int Brightness(const platform::RgbaImage& im, int x, int y) {
        const auto* p = im.At(x, y);
        return p[0] + p[1] + p[2];
    }
    // Pixels along the row through the wall's middle that are neither in shadow nor lit: the
    // width of the shadow's soft edge.
    int EdgeWidth(const platform::RgbaImage& im) const {
        const auto [x0, y] = Pixel({0.5f, 0, 0});
        const auto [x1, unused] = Pixel({6, 0, 0});
        const int shade = Brightness(im, x0 + 2, y), lit = Brightness(im, x1, y);
        EXPECT_LT(shade, lit * 0.8) << "no shadow beside the wall";
        const int margin = (lit - shade) / 8;
        int between = 0;
        for (int x = x0 + 2; x < x1; ++x) {
            const int b = Brightness(im, x, y);
            between += b > shade + margin && b < lit - margin ? 1 : 0;
        }
        return between;
    }
    const platform::Camera* camera = nullptr;
};

TEST_F(QualityPictureTest, LowDrawsHardShadowEdgesMediumAndHighSoftOnes) {
    struct Case {
        int level;
        bool soft;
    } cases[] = {{3, false}, {4, true}, {5, true}};
    for (const Case& c : cases) {
        renderer().ApplyQuality(platform::QualityLevels()[static_cast<std::size_t>(c.level)]);
        const auto frame = Draw(W, H);
        const int edge = EdgeWidth(frame);
        if (c.soft) {
            EXPECT_GE(edge, 4) << "level " << c.level << " drew a hard edge";
        } else {
            EXPECT_LE(edge, 2) << "level " << c.level << " drew a soft edge";
        }
    }
}

// Open ground and a roof sloping away from the sun are lit evenly at every level with shadows: no
// stripes where a face shadows itself, and no lighter gap between the wall and its shadow.
TEST_F(QualityPictureTest, LitFacesAreEvenAndTheShadowStartsAtTheWallsFoot) {
    auto& roof = Add("Roof", {-6, 1, 6}, ShapeRenderer::Shape::Box, {4, 0.2f, 4});
    roof.Owner().transform().SetLocalEulerAngles({-25, 0, 0});  // rising to the south, away from the sun
    const auto plain = Draw(W, H);
    for (const int level : {3, 4, 5}) {
        renderer().ApplyQuality(platform::QualityLevels()[static_cast<std::size_t>(level)]);
        const auto frame = Draw(W, H);
        ASSERT_TRUE(lastStats.shadowPass || lastStats.shadowMapKept);
        for (const Vec3 centre : {Vec3(-6, 0, -6), Vec3(-6, 1, 6)}) {
            const auto [cx, cy] = Pixel(centre);
            int lowest = 1000, highest = 0;
            for (int y = cy - 10; y <= cy + 10; ++y) {
                for (int x = cx - 10; x <= cx + 10; ++x) {
                    lowest = std::min(lowest, Brightness(frame, x, y));
                    highest = std::max(highest, Brightness(frame, x, y));
                }
            }
            EXPECT_LE(highest - lowest, 6)
                << "level " << level << ": uneven light round " << centre.x << "," << centre.z;
            EXPECT_NEAR(Brightness(frame, cx, cy), Brightness(plain, cx, cy), 8) << "level " << level;
        }
        // Right beside the wall's foot on the shadow side, the ground is already in shadow.
        const auto [fx, fy] = Pixel({0.25f + 0.2f, 0, 0});
        EXPECT_LT(Brightness(frame, fx, fy), Brightness(plain, fx, fy) * 0.8) << "level " << level;
    }
}

}  // namespace
