// The walking character as a body: a capsule swept against the static scene, and the follow
// camera's swing round it.
#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "input/Input.h"
#include "kit/CapsuleMover.h"
#include "kit/CharacterMotor.h"
#include "kit/FollowCamera.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace {
using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::CharacterMotor;
using platform::SceneObject;
using platform::Vec3;
using testing_support::EngineFixture;

class CharacterBodyTest : public EngineFixture {
  protected:
    CharacterBodyTest() {
        // The player prefab's body: 0.4 m round, 1.8 m tall, standing on its transform.
        body.radius = 0.4f;
        body.height = 1.8f;
        body.center = Vec3(0, 0.9f, 0);
        Box("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
    }
    SceneObject& Box(const char* name, const Vec3& at, const Vec3& size, float yaw = 0, float pitch = 0) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().localPosition = at;
        o.transform().SetEulerAngles(Vec3(pitch, yaw, 0));
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    // Holds the stick at (h, v) for `seconds`, in frames of the fixture's time.
    void Hold(float h, float v, double seconds) {
        engine().input().SetAxis("Horizontal", h);
        engine().input().SetAxis("Vertical", v);
        RunSeconds(seconds);
        engine().input().SetAxis("Horizontal", 0);
        engine().input().SetAxis("Vertical", 0);
    }
    float InsideBy(const SceneObject& o) const {
        platform::CapsuleMover probe;
        probe.radius = body.radius - 1e-3f;  // touching is not inside
        return probe.Penetration(*o.GetComponent<BoxCollider>(), player.transform().position());
    }
    Vec3 At() const { return player.transform().position(); }

    SceneObject& player = engine().CreateObject("Player");
    CharacterMotor& motor = player.AddComponent<CharacterMotor>();
    CapsuleCollider& body = player.AddComponent<CapsuleCollider>();
};

// Walking into a wall for 2 s: the body stays outside it, and a push at an angle slides along it
// at the speed of the push's part along the wall.
TEST_F(CharacterBodyTest, IntoAWallTheBodyStopsOutsideAndSlidesAlongItAtAnAngle) {
    struct Case {
        const char* what;
        float h, v;    // the stick; the wall's face is at z = 1
        float slideX;  // how far along the wall in the 2 s, about
    } cases[] = {
        {"straight in", 0, 1, 0},
        {"at 45 degrees", std::sqrt(0.5f), std::sqrt(0.5f), 4 * std::sqrt(0.5f) * 2},
        {"a glance at 80 degrees", std::sin(glm::radians(80.0f)), std::cos(glm::radians(80.0f)),
         4 * std::sin(glm::radians(80.0f)) * 2},
    };
    SceneObject& wall = Box("Wall", Vec3(0, 2, 1.5f), Vec3(40, 4, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.transform().SetPosition(Vec3(0, 0, 0.4f));  // 0.2 m from the face
        Frame();
        Hold(c.h, c.v, 2);
        EXPECT_LE(InsideBy(wall), 0.0f);
        EXPECT_NEAR(At().z, 1 - 0.4f, 0.01f) << "against the face";
        EXPECT_NEAR(At().y, 0, 1e-4f) << "on the ground";
        EXPECT_NEAR(At().x, c.slideX, 0.05f) << "slides along at the push's speed along the wall";
    }
}

// However long the frame or fast the run, a thin wall is not stepped through.
TEST_F(CharacterBodyTest, NoSpeedOrFrameTakesTheBodyThroughAThinWall) {
    struct Case {
        const char* what;
        float runningSpeed;
        double frame;
    } cases[] = {{"a sprint in ordinary frames", 40, 0.02},
                 {"a one-second frame", 4, 1.0},
                 {"a sprint in long frames", 30, 0.5}};
    SceneObject& wall = Box("Fence", Vec3(0, 1, 3), Vec3(20, 2, 0.02f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.transform().SetPosition(Vec3(0, 0, 0));
        motor.freeSpeed.runningSpeed = c.runningSpeed;
        Frame();
        engine().input().SetAxis("Vertical", 1);
        for (int i = 0; i < 4; ++i) Frame(c.frame);
        engine().input().SetAxis("Vertical", 0);
        EXPECT_LT(At().z, 3 - 0.4f + 0.01f) << "still on the near side";
        EXPECT_GT(At().z, 3 - 0.4f - 0.05f) << "up against it";
        EXPECT_LE(InsideBy(wall), 0.0f);
    }
}

// Curbs and stairs up to the step height are walked up, a higher ledge stops the body, and down a
// slope the feet stay on the ground.
TEST_F(CharacterBodyTest, StepsUpCurbsStopsAtLedgesAndKeepsToASlope) {
    struct Case {
        const char* what;
        float top;  // of a block 1 m ahead
        bool climbs;
    } cases[] = {
        {"a 12 cm curb", 0.12f, true}, {"a 28 cm stair", 0.28f, true}, {"a 50 cm ledge", 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& block = Box("Block", Vec3(0, c.top / 2, 3), Vec3(6, c.top, 4));
        player.transform().SetPosition(Vec3(0, 0, 0));
        Frame();
        Hold(0, 1, 0.75);
        if (c.climbs) {
            EXPECT_NEAR(At().y, c.top, 1e-3f) << "on top";
            EXPECT_GT(At().z, 2.5f);
        } else {
            EXPECT_NEAR(At().y, 0, 1e-3f);
            // The rounded bottom of the body meets the ledge's edge a little before its face.
            EXPECT_GT(At().z, 1 - 0.4f - 0.01f);
            EXPECT_LT(At().z, 0.7f) << "stopped at its face";
        }
        engine().Destroy(block);
        Frame();
    }
    // Round mounds a little lower than a step, a ball's cap and a capsule's: walked over, the feet
    // stand on their tops.
    struct Mound {
        const char* what;
        bool capsule;
        float top;
    } mounds[] = {{"a ball's cap", false, 0.2f}, {"a capsule's cap", true, 0.25f}};
    for (const Mound& m : mounds) {
        SCOPED_TRACE(m.what);
        SceneObject& mound = engine().CreateObject("Mound");
        if (m.capsule) {
            mound.transform().localPosition = Vec3(0, -0.9f, 3);
            auto& k = mound.AddComponent<CapsuleCollider>();
            k.radius = 1;
            k.height = 2.3f;  // its top ball's centre at -0.75
        } else {
            mound.transform().localPosition = Vec3(0, -1.8f, 3);
            mound.AddComponent<platform::SphereCollider>().radius = 2;
        }
        player.transform().SetPosition(Vec3(0, 0, 0));
        Frame();
        engine().input().SetAxis("Vertical", 1);
        float highest = 0;
        for (int i = 0; i < 60 && At().z < 6; ++i) {
            Frame();
            highest = std::max(highest, At().y);
        }
        engine().input().SetAxis("Vertical", 0);
        EXPECT_NEAR(highest, m.top, 0.01f) << "over the top";
        EXPECT_NEAR(At().y, 0, 1e-3f) << "and down again";
        engine().Destroy(mound);
        Frame();
    }
    // A ramp falling 1 m over 10 m along +x: walking down it, the feet stay on it all the way.
    const float fall = std::atan2(1.0f, 10.0f);
    SceneObject& ramp = engine().CreateObject("Ramp");
    // Its top runs through (0, 1.5) down to (10, 0.5).
    ramp.transform().localPosition = Vec3(5, 1.0f - 0.05f * std::sin(fall) - 0.5f * std::cos(fall), 0);
    ramp.transform().SetEulerAngles(Vec3(0, 0, -glm::degrees(fall)));
    ramp.AddComponent<BoxCollider>().size = Vec3(10.05f, 1, 4);
    player.transform().SetPosition(Vec3(0.5f, 1.45f, 0));
    Frame();
    engine().input().SetAxis("Horizontal", 1);
    for (int i = 0; i < 80; ++i) {
        Frame();
        const float surface = 1.5f - 0.1f * At().x;  // the ramp's top under the feet
        if (At().x > 9) break;
        ASSERT_NEAR(At().y, surface, 0.05f) << "frame " << i << " at x " << At().x;
    }
    engine().input().SetAxis("Horizontal", 0);
}

// Only the still, solid scene stands in the way: not triggers, not moving bodies, not the
// character's own colliders or what it carries; and a gap narrower than the body stops it whole.
TEST_F(CharacterBodyTest, OnlyTheStillSolidSceneStopsTheBody) {
    struct Case {
        const char* what;
        void (*make)(SceneObject& obstacle, SceneObject& player);
        bool stops;
    } cases[] = {
        {"a wall", [](SceneObject&, SceneObject&) {}, true},
        {"a trigger zone",
         [](SceneObject& o, SceneObject&) { o.GetComponent<BoxCollider>()->isTrigger = true; }, false},
        {"a rigid body",
         [](SceneObject& o, SceneObject&) { o.AddComponent<platform::RigidBody>().isKinematic = true; },
         false},
        {"something carried",
         [](SceneObject& o, SceneObject& p) { o.transform().SetParent(&p.transform(), true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.transform().SetPosition(Vec3(0, 0, 0));
        SceneObject& obstacle = Box("Obstacle", Vec3(0, 1, 2), Vec3(4, 2, 1));
        c.make(obstacle, player);
        Frame();
        Hold(0, 1, 1);
        if (c.stops)
            EXPECT_NEAR(At().z, 1.5f - 0.4f, 0.01f);
        else
            EXPECT_GT(At().z, 3.5f);
        engine().Destroy(obstacle);
        Frame();
    }
    // A 0.6 m gap between two posts for a 0.8 m body: it stays out of both.
    SceneObject& left = Box("PostL", Vec3(-0.8f, 1, 2), Vec3(1, 2, 1));
    SceneObject& right = Box("PostR", Vec3(0.8f, 1, 2), Vec3(1, 2, 1));
    player.transform().SetPosition(Vec3(0, 0, 0));
    Frame();
    Hold(0.05f, 1, 2);
    EXPECT_LE(InsideBy(left), 0.0f);
    EXPECT_LE(InsideBy(right), 0.0f);
    EXPECT_LT(At().z, 2.0f) << "not through the gap";
}

// A smooth change from behind the player to its front swings the camera round the head, never
// through it, and never nearer the pivot than either state's distance.
TEST_F(CharacterBodyTest, TheCameraSwingsRoundThePlayerNotThroughIt) {
    SceneObject& rigObject = engine().CreateObject("Rig");
    auto& rig = rigObject.AddComponent<platform::FollowCamera>();
    rig.target = &player.transform();
    rig.states.push_back({"FrontView", 1.5f, 2.5f, 0.0f, 180.0f});
    Frame();
    rig.ChangeState("FrontView", true, false);
    float nearest = 100;
    while (rig.BlendProgress() < 1) {
        Frame();
        const Vec3 pivot = At() + Vec3(0, 1.5f, 0);
        nearest = std::min(nearest, glm::distance(rigObject.transform().position(), pivot));
    }
    EXPECT_GT(nearest, 2.5f - 0.01f);
    EXPECT_NEAR(rigObject.transform().position().z, 2.5f, 1e-3f) << "lands in front";
}

}  // namespace
