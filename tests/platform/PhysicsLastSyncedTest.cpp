// The overlap search that skips handing over moved colliders: it sees the broadphase as the last
// step or query left it, and a live volume test still decides what it returns.
#include <vector>

#include "EngineFixture.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

namespace {
using platform::BoxCollider;
using platform::Collider;
using platform::SceneObject;
using platform::Vec3;

class PhysicsLastSyncedTest : public testing_support::EngineFixture {
  protected:
    std::vector<Collider*> Found(const Vec3& at, bool synced) {
        std::vector<Collider*> out;
        if (synced)
            engine().physics().OverlapSphere(at, 0.5f, platform::kAllLayers, out);
        else
            engine().physics().OverlapSphereAsLastSynced(at, 0.5f, platform::kAllLayers, out);
        return out;
    }
};

TEST_F(PhysicsLastSyncedTest, ANewcomerAndAMoveWaitForTheNextSyncAndThenShow) {
    SceneObject& box = engine().CreateObject("Box");
    auto& collider = box.AddComponent<BoxCollider>();
    EXPECT_TRUE(Found(Vec3(0), false).empty()) << "made since the last sync: not in the broadphase yet";
    Frame();  // the physics step hands it over
    EXPECT_EQ(Found(Vec3(0), false), std::vector<Collider*>{&collider});
    box.transform().SetPosition(Vec3(10, 0, 0));
    EXPECT_TRUE(Found(Vec3(10, 0, 0), false).empty()) << "sought where it was";
    EXPECT_TRUE(Found(Vec3(0), false).empty()) << "where it was, the live volume is not there";
    EXPECT_EQ(Found(Vec3(10, 0, 0), true), std::vector<Collider*>{&collider})
        << "a synced search hands it over";
    EXPECT_EQ(Found(Vec3(10, 0, 0), false), std::vector<Collider*>{&collider}) << "and later ones see it";
}

}  // namespace
