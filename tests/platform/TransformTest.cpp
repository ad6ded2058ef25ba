/*
 * Checks that a transform's world pose stays right after changes to itself, its ancestors or its
 * parent link. A four-object tree is built once by the fixture; a table then pairs each change
 * with the world position, forward direction and scale expected of the child. Before each change
 * the loop resets the tree and reads the world poses, so a stale cached value would show up as a
 * wrong result. The parent's point transforms are then checked against the same numbers in both
 * directions.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"

namespace {
using platform::Quat;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;
using testing_support::EngineFixture;

// Compares by component with a small tolerance, as turns and scales leave rounding errors. The
// label names the table row, because the rows share the same assertion lines.
void ExpectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Grand at (10, 0, 0), Parent at (0, 0, 5) under it, Child at (1, 0, 0) under that, Other at the origin:
// the child starts at (11, 0, 5) in the world, facing +z with scale 1.
class TransformTest : public EngineFixture {
  public:  // the cases' changes reach the tree through the fixture
    TransformTest()
        : grand(engine().CreateObject("Grand").transform()),
          parent(grand.Owner().CreateChild("Parent").transform()),
          child(parent.Owner().CreateChild("Child").transform()),
          other(engine().CreateObject("Other").transform()) {
        grand.localPosition = Vec3(10, 0, 0);
        parent.localPosition = Vec3(0, 0, 5);
        child.localPosition = Vec3(1, 0, 0);
    }
    // Reads every world pose, so that a later change meets cached values.
    void ReadAll() {
        for (const Transform* t : {&grand, &parent, &child, &other}) {
            (void)t->position();
            (void)t->rotation();
            (void)t->lossyScale();
        }
    }
    // The declaration order matters: references are initialized in this order, and parent is made
    // from grand and child from parent.
    Transform &grand, &parent, &child, &other;
};

TEST_F(TransformTest, WorldPoseFollowsEveryChangeAboveIt) {
    const Quat quarterTurnY = platform::QuatFromEuler(Vec3(0, 90, 0));  // +z turns to +x
    // The expected values describe the child in world space, whichever object the change touches.
    // A change gets the fixture as an argument, so most rows need no capture; those that turn an
    // object capture quarterTurnY, which outlives the table.
    struct Case {
        const char* what;
        std::function<void(TransformTest&)> change;
        Vec3 position, forward, scale;
    };
    // Worked example for the turning grandparent: the child lies at (1, 0, 5) in grand's space,
    // the quarter turn makes that (5, 0, -1), and adding (10, 0, 0) gives (15, 0, -1). With scale
    // 2 instead, (1, 0, 5) doubles to (2, 0, 10) and the child lands at (12, 0, 10).
    const std::vector<Case> cases = {
        {"nothing changes", [](TransformTest&) {}, {11, 0, 5}, {0, 0, 1}, {1, 1, 1}},
        {"the parent moves",
         [](TransformTest& t) { t.parent.localPosition = Vec3(0, 0, 6); },
         {11, 0, 6},
         {0, 0, 1},
         {1, 1, 1}},
        {"the child moves by a step",
         [](TransformTest& t) { t.child.localPosition += Vec3(0, 1, 0); },
         {11, 1, 5},
         {0, 0, 1},
         {1, 1, 1}},
        {"the grandparent turns",
         [&](TransformTest& t) { t.grand.localRotation = quarterTurnY; },
         {15, 0, -1},
         {1, 0, 0},
         {1, 1, 1}},
        {"the grandparent grows",
         [](TransformTest& t) { t.grand.localScale = Vec3(2); },
         {12, 0, 10},
         {0, 0, 1},
         {2, 2, 2}},
        {"the grandparent is placed in world space",
         [](TransformTest& t) { t.grand.SetPosition(Vec3(0, 3, 0)); },
         {1, 3, 5},
         {0, 0, 1},
         {1, 1, 1}},
        {"the parent moves, is read, then the grandparent moves",
         [](TransformTest& t) {
             // The read between the two writes refreshes the parent but not the child. The
             // grandparent's move must still reach the child past that mix: x is 20 + 1, z is 6.
             t.parent.localPosition = Vec3(0, 0, 6);
             (void)t.parent.position();
             t.grand.localPosition = Vec3(20, 0, 0);
         },
         {21, 0, 6},
         {0, 0, 1},
         {1, 1, 1}},
        {"the child is placed in world space under a turned, grown grandparent",
         [&](TransformTest& t) {
             t.grand.localRotation = quarterTurnY;
             t.grand.localScale = Vec3(2);
             // Placing in world space has to undo the turn, the scale and both offsets: the
             // child's local position becomes (-3, 2.5, -8). Its scale is not set, so it still
             // inherits 2.
             t.child.SetPosition(Vec3(4, 5, 6));
             t.child.SetRotation(platform::kIdentityRotation);
         },
         {4, 5, 6},
         {0, 0, 1},
         {2, 2, 2}},
        {"moved under another object, keeping its world pose",
         [](TransformTest& t) { t.child.SetParent(&t.other, true); },
         {11, 0, 5},
         {0, 0, 1},
         {1, 1, 1}},
        {"moved under another object that then moves",
         [](TransformTest& t) {
             // Keeping the world pose under an object at the origin makes the local position (11,
             // 0, 5). The new parent's later move by -5 in z must then carry the child to (11, 0,
             // 0).
             t.child.SetParent(&t.other, true);
             (void)t.child.position();
             t.other.localPosition = Vec3(0, 0, -5);
         },
         {11, 0, 0},
         {0, 0, 1},
         {1, 1, 1}},
        {"moved under a turned object, keeping its local values",
         [&](TransformTest& t) {
             // The new parent is turned and read before the child joins it, so the link change
             // alone has to make the child's old pose invalid. Local (1, 0, 0) turns to (0, 0,
             // -1).
             t.other.localRotation = quarterTurnY;
             (void)t.other.rotation();
             t.child.SetParent(&t.other, false);
         },
         {0, 0, -1},
         {1, 0, 0},
         {1, 1, 1}},
        {"a root that moves under another object, keeping its local values",
         [](TransformTest& t) {
             // As a root the child's local position equals its world position, (11, 0, 5), and
             // that value is what the new parent at z -5 then offsets.
             t.child.SetParent(nullptr, true);
             (void)t.child.position();
             t.other.localPosition = Vec3(0, 0, -5);
             t.child.SetParent(&t.other, false);
         },
         {11, 0, 0},
         {0, 0, 1},
         {1, 1, 1}},
        {"the parent becomes a root, keeping its local values",
         [](TransformTest& t) { t.parent.SetParent(nullptr, false); },
         {1, 0, 5},
         {0, 0, 1},
         {1, 1, 1}},
        {"the parent becomes a root, keeping its world pose, and the old grandparent moves",
         [](TransformTest& t) {
             // The parent settles at (10, 0, 5) as a root. The grandparent's move must no longer
             // reach it or the child.
             t.parent.SetParent(nullptr, true);
             t.grand.localPosition = Vec3(-50, 0, 0);
         },
         {11, 0, 5},
         {0, 0, 1},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        TransformTest& t = *this;
        // Each case starts from the same tree.
        child.SetParent(&parent, false);
        // The links come first, keeping local values, and the writes below then restore those
        // values. Only what the rows change is reset, so a new row that alters something else,
        // such as the parent's rotation, needs its reset here.
        parent.SetParent(&grand, false);
        grand.localPosition = Vec3(10, 0, 0);
        grand.localRotation = platform::kIdentityRotation;
        grand.localScale = Vec3(1);
        parent.localPosition = Vec3(0, 0, 5);
        child.localPosition = Vec3(1, 0, 0);
        child.localRotation = platform::kIdentityRotation;
        other.localPosition = Vec3(0);
        other.localRotation = platform::kIdentityRotation;
        // Must come after the resets and right before the change; otherwise the change could meet
        // values not yet cached and a missed invalidation would go unnoticed.
        ReadAll();
        c.change(t);
        ExpectNear(child.position(), c.position, std::string(c.what) + ": position");
        ExpectNear(child.forward(), c.forward, std::string(c.what) + ": forward");
        ExpectNear(child.lossyScale(), c.scale, std::string(c.what) + ": scale");
        // The child ends each present row under a parent; the check covers a row that would leave
        // it a root.
        if (const Transform* p = child.Parent()) {
            ExpectNear(p->TransformPoint(child.localPosition), c.position,
                       std::string(c.what) + ": the parent's point transform");
            ExpectNear(p->InverseTransformPoint(child.position()), child.localPosition,
                       std::string(c.what) + ": back to local");
        }
    }
}

}  // namespace
