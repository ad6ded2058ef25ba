/*
 * Checks collider volumes, trigger callbacks, overlap and ray queries, rigid body motion and the
 * refusal of bad sizes at load, all against a live engine. Trigger tests place objects, run frames
 * and compare g_events, a shared log that TriggerRecorder fills; the order of its entries is part
 * of what is checked, and it must be cleared between phases. Callbacks arrive only when a frame
 * runs, while the shape and ray queries are also asked straight after a move, with no frame
 * between. Tests that build a fresh scene per case empty the engine at the end of each round, so
 * no collider is left to be found by the next.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/TriggerZone.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"

namespace {
using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::Component;
using platform::PhysicsWorld;
using platform::RaycastHit;
using platform::RigidBody;
using platform::SceneObject;
using platform::SphereCollider;
using platform::TriggerZone;
using platform::Vec3;
using testing_support::EngineFixture;

// Every trigger callback an object's components receive, as "<hook> <other object>".
std::vector<std::string> g_events;

// Names are read when the callback comes, so an object renamed after it was made is logged under
// its new name. With a recorder on both objects, one contact gives two entries, one from each
// side.
struct TriggerRecorder : Component {
    void OnTriggerEnter(Collider& other) override {
        g_events.push_back(Owner().name + " enter " + other.Owner().name);
    }
    void OnTriggerExit(Collider& other) override {
        g_events.push_back(Owner().name + " exit " + other.Owner().name);
    }
};

// Switches the other object off as soon as it enters.
struct Repeller : Component {
    void OnTriggerEnter(Collider& other) override { other.Owner().SetActive(false); }
};

class PhysicsTest : public EngineFixture {
  protected:
    // The log is global and outlives a test, while the test framework constructs a new fixture for
    // each one, so clearing it here gives every test an empty log.
    PhysicsTest() { g_events.clear(); }

    // A 2 m trigger box at the origin and a ball of radius 0.25 far away, both recording.
    SceneObject& MakeZone() {
        auto& zone = engine().CreateObject("Zone");
        auto& box = zone.AddComponent<BoxCollider>();
        // The size is the full edge, so the faces lie 1 m from the center on each axis.
        box.size = Vec3(2.0f);
        box.isTrigger = true;
        zone.AddComponent<TriggerRecorder>();
        return zone;
    }
    // The ball starts outside the zone, so a test decides itself when the first enter happens by
    // moving it.
    SceneObject& MakeBall(const std::string& name = "Ball") {
        auto& ball = engine().CreateObject(name);
        ball.transform().localPosition = kFar;
        ball.AddComponent<SphereCollider>().radius = 0.25f;
        ball.AddComponent<TriggerRecorder>();
        return ball;
    }
    // The ball's near edge is then at x 9.75, well clear of the zone's face at x 1.
    static constexpr Vec3 kFar{10, 0, 0};
};

TEST_F(PhysicsTest, ShapesContainTheirInsideOnlyWithTheirTransform) {
    auto& boxObject = engine().CreateObject("Box");
    boxObject.transform().localPosition = Vec3(10, 0, 0);
    boxObject.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    // The scale applies along the box's own axes before the turn. World x runs from 8 to 12 from
    // the local z size of 4, and world z from -1 to 1 from the local x size of 1 doubled. Scaling
    // after the turn would stretch the wrong side.
    boxObject.transform().localScale = Vec3(2, 1, 1);
    auto& box = boxObject.AddComponent<BoxCollider>();
    box.size = Vec3(1, 1, 4);  // local z is world x after the turn; scale x widens world z

    auto& sphereObject = engine().CreateObject("Sphere");
    auto& sphere = sphereObject.AddComponent<SphereCollider>();
    sphere.center = Vec3(0, 1, 0);
    sphereObject.transform().localScale = Vec3(2);

    auto& capsule = engine().CreateObject("Capsule").AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    // The height includes both caps: the capsule ends at y 1.5 and -1.5, and its straight part
    // ends at 1 and -1.
    capsule.height = 3.0f;

    struct Case {
        const Collider* shape;
        Vec3 point;
        bool inside;
    };
    const Case cases[] = {
        {&box, {11.9f, 0, 0}, true},
        {&box, {12.1f, 0, 0}, false},
        {&box, {10, 0, 0.9f}, true},
        {&box, {10, 0, 1.1f}, false},
        {&box, {10, 0.6f, 0}, false},
        // The scale doubles the radius and moves the center with it, to (0, 2, 0).
        {&sphere, {0, 2.9f, 0}, true},
        {&sphere, {0, 3.1f, 0}, false},
        {&sphere, {0, 1.1f, 0}, true},
        {&sphere, {0, 0.9f, 0}, false},
        {&capsule, {0, 1.4f, 0}, true},
        {&capsule, {0, 1.6f, 0}, false},
        {&capsule, {0.45f, 1, 0}, true},
        {&capsule, {0.55f, 0, 0}, false},
    };
    // No frame has run since the shapes were placed, so Contains has to work from the transforms
    // as they stand now.
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape->Contains(c.point), c.inside)
            << c.shape->Owner().name << " at " << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST_F(PhysicsTest, TriggerReportsOneEnterAndOneExitPerVisitToBothSides) {
    MakeZone();
    auto& ball = MakeBall();
    // A frame with the ball far away shows that existing alone causes no callback.
    Frame();
    EXPECT_TRUE(g_events.empty());

    // The second visit shows that an exit resets the pair, so coming back counts as a new enter.
    for (int visit = 0; visit < 2; ++visit) {
        ball.transform().localPosition = Vec3(1.1f, 0, 0);  // the ball's edge is inside the box
        // Five frames in contact must still give one enter per side; a callback repeated on each
        // step would lengthen the log.
        Frames(5);
        EXPECT_EQ(g_events, (std::vector<std::string>{"Zone enter Ball", "Ball enter Zone"}))
            << "visit " << visit;
        g_events.clear();
        ball.transform().localPosition = kFar;
        Frames(5);
        EXPECT_EQ(g_events, (std::vector<std::string>{"Zone exit Ball", "Ball exit Zone"}))
            << "visit " << visit;
        g_events.clear();
    }
}

TEST_F(PhysicsTest, TriggersIgnoreOtherTriggersTheirOwnObjectAndDisabledComponents) {
    auto& zone = MakeZone();
    // This sphere lies inside its own object's trigger box, so it would be reported at once if a
    // trigger did not skip its owner. It is also what the other zone can see, since that zone
    // ignores the trigger box.
    zone.AddComponent<SphereCollider>();  // the zone's own solid part
    auto& otherZone = MakeZone();
    otherZone.name = "OtherZone";
    auto& ball = MakeBall();
    // Only the recorder is off. The ball's collider still works, so the zones still hear of the
    // ball.
    ball.GetComponent<TriggerRecorder>()->SetEnabled(false);
    ball.transform().localPosition = Vec3(0.5f, 0, 0);
    // Five overlaps are possible here, and three count: the ball in each zone, and the first
    // zone's solid sphere in the other zone. The last one is heard by both zones, as trigger and
    // as visitor, which makes four entries in all.
    Frame();
    // Each zone sees the ball and the other zone's solid part, never itself or the other trigger; the
    // ball's recorder is off and hears nothing.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Zone enter Ball", "OtherZone enter Zone",
                                                  "Zone enter OtherZone", "OtherZone enter Ball"}));
}

// A collider that vanishes while inside causes no exit on either side, so game code that pairs
// enters with exits cannot rely on the exit in these cases.
TEST_F(PhysicsTest, ColliderThatGoesAwayInsideGetsNoFurtherCallbacks) {
    enum class Leave { Deactivate, DisableCollider, DestroyObject, DestroyCollider };
    for (Leave how :
         {Leave::Deactivate, Leave::DisableCollider, Leave::DestroyObject, Leave::DestroyCollider}) {
        g_events.clear();
        auto& zone = MakeZone();
        auto& ball = MakeBall();
        ball.transform().localPosition = Vec3(0, 0, 0);
        Frame();
        // Both enters must have come first; otherwise the silence checked later would only mean
        // that the ball was never inside.
        ASSERT_EQ(g_events.size(), 2u);
        g_events.clear();

        switch (how) {
            case Leave::Deactivate:
                ball.SetActive(false);
                break;
            case Leave::DisableCollider:
                ball.GetComponent<SphereCollider>()->SetEnabled(false);
                break;
            case Leave::DestroyObject:
                engine().Destroy(ball);
                break;
            case Leave::DestroyCollider:
                engine().Destroy(*ball.GetComponent<SphereCollider>());
                break;
        }
        // Several frames, so that an exit delivered a step or more late would also be caught.
        Frames(3);
        EXPECT_TRUE(g_events.empty()) << "case " << static_cast<int>(how);
        // The query asks the world directly, apart from the callbacks: the ball's sphere must be
        // gone from it, while the zone's trigger box is still found, since overlap searches do
        // return triggers.
        EXPECT_EQ(platform::Engine::Current().physics().OverlapSphere(Vec3(0), 0.1f),
                  std::vector<Collider*>{zone.GetComponent<BoxCollider>()})
            << "case " << static_cast<int>(how);
        // Clears the zone too. A zone left from one way of leaving would add its own entries to
        // the next round's log.
        engine().DestroyAllButSurvivors();
    }
}

TEST_F(PhysicsTest, ColliderSwitchedOffByAnEnterCallbackHearsNothingMore) {
    auto& zone = MakeZone();
    // After the zone's recorder: the zone hears the enter, then the ball is gone before its own
    // components would hear it.
    zone.AddComponent<Repeller>();
    // The repeller was added after the recorder and callbacks follow that order, so the zone's
    // entry is written before the ball is switched off. The ball's own entry would come next and
    // is dropped.
    auto& ball = MakeBall();
    ball.transform().localPosition = Vec3(0);
    Frames(3);
    EXPECT_EQ(g_events, std::vector<std::string>{"Zone enter Ball"});
    EXPECT_FALSE(ball.activeSelf());

    g_events.clear();
    // The ball has not moved, so this shows that switching off forgot the contact. Had it been
    // remembered, there would be no second enter.
    ball.SetActive(true);  // back inside: a new visit
    Frames(1);
    EXPECT_EQ(g_events, std::vector<std::string>{"Zone enter Ball"});
}

TEST_F(PhysicsTest, TriggerZoneFiresForItsTagAndOnlyOnceWhenAskedTo) {
    struct Case {
        std::string tag;
        bool once;
        int enters, exits;
    };
    // The once flag limits enters only: three visits by a Player give one enter but still three
    // exits. The zone's tag is left at its default, which lets Player through and turns Untagged
    // away in both directions.
    const Case cases[] = {{"Player", true, 1, 3}, {"Player", false, 3, 3}, {"Untagged", false, 0, 0}};
    for (const Case& c : cases) {
        auto& zone = MakeZone();
        auto& tz = zone.AddComponent<TriggerZone>();
        tz.once = c.once;
        int enters = 0, exits = 0;
        // The listeners hold references to counters that live for one round of the loop, so the
        // zone has to be cleared out before the round ends.
        tz.onEnter.AddListener([&] { ++enters; });
        tz.onExit.AddListener([&] { ++exits; });
        auto& ball = MakeBall();
        ball.tag = c.tag;
        for (int visit = 0; visit < 3; ++visit) {
            ball.transform().localPosition = Vec3(0);
            Frame();
            ball.transform().localPosition = kFar;
            Frame();
        }
        EXPECT_EQ(enters, c.enters) << c.tag << " once " << c.once;
        EXPECT_EQ(exits, c.exits) << c.tag << " once " << c.once;
        // Switched off and on again, a zone that fires once is ready for one more visit.
        zone.SetActive(false);
        Frame();
        zone.SetActive(true);
        ball.transform().localPosition = Vec3(0);
        Frame();
        // Both Player rows gain exactly one. For the zone that fires once, that is the re-arming,
        // from 1 to 2; for the other it is an ordinary fourth visit, from 3 to 4.
        EXPECT_EQ(enters, c.enters + (c.tag == "Player" ? 1 : 0))
            << c.tag << " once " << c.once << " re-armed";
        engine().DestroyAllButSurvivors();
    }
}

TEST_F(PhysicsTest, OverlapSphereFindsTheVolumesItReaches) {
    MakeZone();                     // box from -1 to 1
    auto& ball = MakeBall("Near");  // radius 0.25 at (3, 0, 0)
    ball.transform().localPosition = Vec3(3, 0, 0);
    auto& off = MakeBall("Off");
    // Moved to the origin below, well within reach of the first search, so it would show up there
    // if disabled colliders were still searched.
    off.GetComponent<SphereCollider>()->SetEnabled(false);
    off.transform().localPosition = Vec3(0);

    struct Case {
        Vec3 center;
        float radius;
        std::vector<std::string> found;
    };
    // Each radius falls just short of or just past a surface. From (1.5, 0, 0) the box face is 0.5
    // away, so 0.4 misses and 0.6 reaches. From (3, 0, 3) the ball's surface is 2.75 away and the
    // box's nearest edge about 2.83, so 2.8 finds the ball alone.
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0.1f, {"Zone"}},         {{1.5f, 0, 0}, 0.4f, {}}, {{1.5f, 0, 0}, 0.6f, {"Zone"}},
        {{2, 0, 0}, 1.1f, {"Zone", "Near"}}, {{3, 0, 3}, 2.7f, {}},    {{3, 0, 3}, 2.8f, {"Near"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (Collider* col : platform::Engine::Current().physics().OverlapSphere(c.center, c.radius))
            found.push_back(col->Owner().name);
        EXPECT_EQ(found, c.found) << "at " << c.center.x << "," << c.center.z << " r " << c.radius;
    }
}

TEST_F(PhysicsTest, EachEngineHasItsOwnWorld) {
    MakeBall();
    EXPECT_EQ(engine().physics().ColliderCount(), 1u);
    {
        // Constructing an engine makes it the current one, so the search through Current() below
        // goes to this empty world and not to the fixture's.
        platform::Engine second;  // current while it lives
        EXPECT_EQ(second.physics().ColliderCount(), 0u);
        EXPECT_TRUE(platform::Engine::Current().physics().OverlapSphere(kFar, 1.0f).empty());
        second.CreateObject("Other").AddComponent<SphereCollider>();
        EXPECT_EQ(second.physics().ColliderCount(), 1u);
    }
    // With the second engine gone, the fixture's is current again and still holds just its own
    // ball.
    EXPECT_EQ(platform::Engine::Current().physics().OverlapSphere(kFar, 1.0f).size(), 1u);
}

TEST_F(PhysicsTest, RigidBodyFliesWithItsVelocityAndGravityWhenAsked) {
    struct Case {
        bool useGravity, isKinematic;
        Vec3 impulse;
        Vec3 velocityAfter;  // after 1 s of fixed steps
    };
    const Case cases[] = {
        {false, false, {2, 0, 0}, {1, 0, 0}},  // mass 2 halves the impulse
        {true, false, {0, 0, 0}, {0, RigidBody::kGravity, 0}},
        {true, true, {2, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto& o = engine().CreateObject("Body");
        auto& body = o.AddComponent<RigidBody>();
        body.mass = 2;
        body.useGravity = c.useGravity;
        body.isKinematic = c.isKinematic;
        // Acts as an impulse, not as a force spread over time: 2 on a mass of 2 gives 1 m/s at
        // once. On the kinematic body it must leave the velocity at zero.
        body.AddForce(c.impulse);
        const Vec3 start = o.transform().position();
        // Fifty frames of 0.02 s make the one second that the expected velocities are given for.
        Frames(50);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(body.velocity[axis], c.velocityAfter[axis], 1e-3f);
        // Constant velocity covers v·t; under gravity the mean velocity is half the final one.
        const Vec3 expectedMove = c.useGravity && !c.isKinematic ? c.velocityAfter * 0.5f : c.velocityAfter;
        const Vec3 moved = o.transform().position() - start;
        // The wide tolerance is for gravity: adding up whole steps can differ from the exact curve
        // by about half a step of the final speed, that is 0.01 s times kGravity.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], expectedMove[axis], 0.15f);
        engine().DestroyAllButSurvivors();
    }
}

TEST_F(PhysicsTest, RaycastMeetsTheNearestSolidOnTheMaskedLayers) {
    MakeZone();  // a trigger: rays pass through it
    auto& wall = engine().CreateObject("Wall");
    wall.transform().localPosition = Vec3(5, 0, 0);
    wall.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    wall.AddComponent<BoxCollider>().size = Vec3(4, 4, 2);  // local z is world x: faces at x 4 and 6
    auto& post = engine().CreateObject("Post");
    // Bit 3 of a mask stands for this layer, which is the bit cleared in notPosts.
    post.layer = 3;
    post.transform().localPosition = Vec3(0, 0, 5);
    auto& capsule = post.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 3.0f;
    auto& ball = MakeBall("Ball");          // radius 0.25 at (10, 0, 0), behind the wall
    ball.transform().localScale = Vec3(2);  // radius 0.5

    struct Case {
        Vec3 origin, direction;
        float maxDistance;
        std::uint32_t mask;
        const char* hit;  // null: no hit
        float distance;
        Vec3 normal;
    };
    const std::uint32_t notPosts = ~(1u << 3);
    // Distances are in metres whatever the direction's length: the second ray, with direction (2,
    // 0, 0) and a limit of 6.5, must stop short of the wall 7 m away, though 6.5 times that vector
    // would pass it. The ray down onto the post starts at y 5 and meets the cap at 1.5, hence 3.5.
    // Some rays start inside the zone and must leave it unnoticed.
    const Case cases[] = {
        {{-3, 0, 0}, {1, 0, 0}, 100, platform::kAllLayers, "Wall", 7, {-1, 0, 0}},
        {{-3, 0, 0}, {2, 0, 0}, 6.5f, platform::kAllLayers, nullptr, 0, {}},  // stops short
        {{8, 0, 0}, {1, 0, 0}, 100, platform::kAllLayers, "Ball", 1.5f, {-1, 0, 0}},
        {{0, 0, 0}, {0, 0, 1}, 100, platform::kAllLayers, "Post", 4.5f, {0, 0, -1}},
        {{0, 0, 0}, {0, 0, 1}, 100, notPosts, nullptr, 0, {}},
        {{0, 5, 5}, {0, -1, 0}, 100, platform::kAllLayers, "Post", 3.5f, {0, 1, 0}},  // the cap
        {{0, 0, 0}, {0, 0, -1}, 100, platform::kAllLayers, nullptr, 0, {}},
        {{0, 0, 0}, {0, 0, 0}, 100, platform::kAllLayers, nullptr, 0, {}},  // no direction
    };
    for (const Case& c : cases) {
        const std::optional<RaycastHit> hit =
            engine().physics().Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        const std::string where = "from " + std::to_string(c.origin.x) + "," + std::to_string(c.origin.y) +
                                  "," + std::to_string(c.origin.z);
        if (!c.hit) {
            // The message reads the hit only when the check fails, and then there is one to read.
            EXPECT_FALSE(hit.has_value()) << where << " hit " << hit->collider->Owner().name;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << where;
        EXPECT_EQ(hit->collider->Owner().name, c.hit) << where;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << where;
        // Normalizing is valid here because the row without a direction expects no hit and has
        // already left through the continue above.
        const Vec3 along = c.origin + glm::normalize(c.direction) * c.distance;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hit->point[axis], along[axis], 1e-3f) << where;
            EXPECT_NEAR(hit->normal[axis], c.normal[axis], 1e-3f) << where;
        }
    }
    // A moved collider is met where it is now, with no step in between.
    wall.transform().localPosition = Vec3(15, 0, 0);
    // The wall's near face is now at x 14, behind the ball's at 9.5. A ray that still used the old
    // place would report the wall at x 4.
    const auto moved = engine().physics().Raycast(Vec3(-3, 0, 0), Vec3(1, 0, 0), 100);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->collider->Owner().name, "Ball");
}

TEST_F(PhysicsTest, OverlapSphereKeepsToTheMaskedLayersInRegistrationOrder) {
    std::vector<std::string> names;
    for (int layer : {5, 0, 5}) {
        // The running number keeps the two objects on layer 5 apart: the names become L5_0, L0_1
        // and L5_2.
        auto& o = engine().CreateObject("L" + std::to_string(layer) + "_" + std::to_string(names.size()));
        o.layer = layer;
        o.AddComponent<SphereCollider>();
        names.push_back(o.name);
    }
    const auto found = [&](std::uint32_t mask) {
        std::vector<std::string> out;
        for (Collider* c : engine().physics().OverlapSphere(Vec3(0), 1.0f, mask))
            out.push_back(c->Owner().name);
        return out;
    };
    // The spheres share one center, so distance cannot order them, and equality with the list of
    // names holds only if they come back in the order they were added.
    EXPECT_EQ(found(platform::kAllLayers), names);
    EXPECT_EQ(found(1u << 5), (std::vector<std::string>{names[0], names[2]}));
    EXPECT_EQ(found(1u << 0), std::vector<std::string>{names[1]});
    EXPECT_TRUE(found(1u << 7).empty());
}

TEST_F(PhysicsTest, TriggerSeesAColliderCarriedByARigidBodyInTheStepThatBringsItIn) {
    MakeZone();  // box from -1 to 1
    auto& ball = MakeBall();
    ball.transform().localPosition = Vec3(-1.5f, 0, 0);  // the edge at -1.25, outside
    auto& body = ball.AddComponent<RigidBody>();
    body.velocity = Vec3(25, 0, 0);  // half a metre per 0.02 s step
    // One step carries the ball from -1.5 to -1.0 and its edge from -1.25 to -0.75, inside the
    // box. The enter can come in this same frame only if bodies are moved before triggers are
    // looked at.
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_NEAR(ball.transform().position().x, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, RigidBodyTurnsWithTorqueAndFollowsTheGameWhenKinematic) {
    auto& o = engine().CreateObject("Body");
    auto& body = o.AddComponent<RigidBody>();  // no collider: a ball of half a metre, inertia 0.1 m
    body.AddTorque(Vec3(0, 0.1f, 0));          // 1 radian per second about y
    Frames(50);
    // A torque of 0.1 on an inertia of 0.1 gives 1 radian per second, applied once like an
    // impulse. It must then hold steady for the whole second, with no damping.
    EXPECT_NEAR(body.angularVelocity.y, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::angle(o.transform().rotation()), 1.0f, 0.03f);
    // Turning must not shift the body: torque leaves its position alone.
    EXPECT_NEAR(glm::length(o.transform().position()), 0.0f, 1e-5f);

    // Kinematic: the step leaves it where the game puts it, whatever its velocity says.
    body.isKinematic = true;
    // Set while kinematic and not used yet, but it must be kept, since it is what moves the body
    // once it is dynamic again.
    body.velocity = Vec3(3, 0, 0);
    o.transform().localPosition = Vec3(0, 2, 0);
    Frames(10);
    // Compared exactly, because a kinematic body's transform should not be written at all, not
    // even with a rounded copy.
    EXPECT_EQ(o.transform().position(), Vec3(0, 2, 0));
    // Dynamic again: it flies on from the place the game gave it.
    body.isKinematic = false;
    body.angularVelocity = Vec3(0);
    Frames(50);
    // The start is the place set while kinematic, (0, 2, 0), so one second at 3 m/s ends at x 3
    // with y unchanged. A body that resumed from its old place would end at y 0.
    EXPECT_NEAR(o.transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadSizesAndMassAreLoadErrorsNamingTheFileAndPlace) {
    struct Case {
        std::string component;  // a components entry
        std::string place;      // the JSON location the message names
    };
    // Zero is refused as well as negative for sizes and radii, while a mass must only not be
    // negative. For wheels the place carries the index of the bad one: the second wheel's radius
    // is reported under wheels/1, although the first wheel is fine.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})", "/objects/0/components/0/size"},
        {R"({"type": "BoxCollider", "size": [1, 1, -2]})", "/objects/0/components/0/size"},
        {R"({"type": "SphereCollider", "radius": 0})", "/objects/0/components/0/radius"},
        {R"({"type": "CapsuleCollider", "radius": 0.5, "height": -1})", "/objects/0/components/0/height"},
        {R"({"type": "CapsuleCollider", "radius": -0.5})", "/objects/0/components/0/radius"},
        {R"({"type": "RigidBody", "mass": -1})", "/objects/0/components/0/mass"},
        {R"({"type": "PhysicsCar", "wheels": [{"radius": 0.3}, {"radius": 0}]})",
         "/objects/0/components/0/wheels/1/radius"},
        {R"({"type": "PhysicsCar", "wheels": [{"suspensionLength": -0.2}]})",
         "/objects/0/components/0/wheels/0/suspensionLength"},
    };
    for (const Case& c : cases) {
        const std::string scene = R"({"objects": [{"name": "Thing", "components": [)" + c.component + "]}]}";
        try {
            (void)platform::SceneLoader::LoadString(engine(), scene, "scenes/bad_physics.json");
            // Reached only when the load throws nothing. The failure is recorded without stopping,
            // so the remaining rows still run.
            ADD_FAILURE() << c.component << " loaded";
        } catch (const platform::SceneError& e) {
            const std::string message = e.what();
            // File and place are looked for separately, which leaves the wording around them free
            // to change.
            EXPECT_NE(message.find("scenes/bad_physics.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.place), std::string::npos) << message;
        }
    }
    // The limits themselves load: zero mass, and small positive sizes.
    EXPECT_NO_THROW((void)platform::SceneLoader::LoadString(
        engine(),
        R"({"objects": [{"name": "Thing", "components": [{"type": "RigidBody", "mass": 0},
            {"type": "SphereCollider", "radius": 0.001}]}]})",
        "scenes/fine.json"));
}

}  // namespace
