// verify's clearance check on a built gameplay scene: the walking player's body in a wall and the
// camera in a collider or in a solid drawn in the world are each reported once; touching is not
// inside, and what moves (an animated figure's parts) is not the still world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClearanceCheck.h"
#include "LevelSceneBuilder.h"
#include "anim/Animator.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "kit/FollowCamera.h"
#include "physics/Collider.h"
#include "render/Camera.h"
#include "render/ShapeRenderer.h"

namespace {
using campus::ClearanceCheck;
using campus::ClearanceFault;
using platform::SceneObject;
using platform::Vec3;

class ClearanceCheckTest : public testing_support::LevelSceneFixture {
  protected:
    void SetUp() override {
        Build();
        RunToGameStart();
    }
    Vec3 Feet() const { return scene.player->transform().position(); }
    SceneObject& Wall(const Vec3& at, const Vec3& size) {
        SceneObject& o = engine().CreateObject("Wall");
        o.transform().localPosition = at;
        o.AddComponent<platform::BoxCollider>().size = size;
        return o;
    }
    std::vector<std::string> Lines(const std::vector<ClearanceFault>& faults) {
        std::vector<std::string> out;
        for (const ClearanceFault& f : faults) out.push_back(f.Line());
        return out;
    }
    ClearanceCheck check;
};

TEST_F(ClearanceCheckTest, ThePlayerInAWallIsReportedOnceAndTouchingIsNot) {
    // The test scene's player body: the capsule's defaults, 0.5 m round.
    const auto* body = scene.player->Owner().GetComponent<platform::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    struct Case {
        const char* what;
        float gap;  // from the body's side to the wall's face; below 0 is inside
        bool reported;
    } cases[] = {
        {"touching", 0.0f, false}, {"5 mm in, within the grace", -0.005f, false}, {"10 cm in", -0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearanceCheck fresh;
        const Vec3 feet = Feet();
        SceneObject& wall = Wall(feet + Vec3(body->radius + c.gap + 0.5f, 1.5f, 0), Vec3(1, 3, 4));
        Frame();  // verify checks after each frame: its physics step has taken the wall in
        const std::vector<ClearanceFault> faults = fresh.Observe(engine());
        ASSERT_EQ(faults.size(), c.reported ? 1u : 0u) << testing::PrintToString(Lines(faults));
        if (c.reported) {
            EXPECT_EQ(faults[0].kind, ClearanceFault::Kind::PlayerInCollider);
            EXPECT_EQ(faults[0].what, "Wall");
            EXPECT_NEAR(faults[0].depth, 0.1f - 0.01f, 2e-3f) << "less the grace";
            EXPECT_TRUE(fresh.Observe(engine()).empty()) << "once";
        }
        engine().Destroy(wall);
        Frame();
    }
}

TEST_F(ClearanceCheckTest, TheCameraInAColliderOrAStillSolidIsReportedButNotInAMovingOne) {
    // Held where it is: the spring arm would keep it out of the wall this test puts round it.
    scene.followCamera->collisionRadius = 0;
    Frame();
    ASSERT_NE(platform::Camera::InView(engine().Roots()), nullptr);
    const Vec3 eye = platform::Camera::InView(engine().Roots())->transform().position();
    struct Case {
        const char* what;
        bool collider;  // a box collider, else a drawn sphere (a tree's crown)
        bool animated;  // under an animator: it moves
        ClearanceFault::Kind kind;
        bool reported;
    } cases[] = {{"a wall", true, false, ClearanceFault::Kind::CameraInCollider, true},
                 {"a crown", false, false, ClearanceFault::Kind::CameraInMesh, true},
                 {"a figure's head", false, true, ClearanceFault::Kind::CameraInMesh, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearanceCheck fresh;
        SceneObject& thing = engine().CreateObject("Thing");
        thing.transform().localPosition = eye + Vec3(0.3f, 0, 0);
        if (c.collider) {
            thing.AddComponent<platform::BoxCollider>().size = Vec3(1);
        } else {
            auto& crown = thing.AddComponent<platform::ShapeRenderer>();
            crown.shape = platform::ShapeRenderer::Shape::Sphere;
            crown.size = Vec3(1);  // 0.5 m round: the eye is 0.3 m in
        }
        if (c.animated) thing.AddComponent<platform::Animator>();
        Frame();
        const std::vector<ClearanceFault> faults = fresh.Observe(engine());
        ASSERT_EQ(faults.size(), c.reported ? 1u : 0u) << testing::PrintToString(Lines(faults));
        if (c.reported) {
            EXPECT_EQ(faults[0].kind, c.kind);
            EXPECT_EQ(faults[0].what, "Thing");
        }
        engine().Destroy(thing);
        Frame();
    }
}

}  // namespace
