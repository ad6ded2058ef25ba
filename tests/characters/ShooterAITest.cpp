/*
 * Checks ShooterAI, which chases a target over the mesh and stands to shoot once it is near. A
 * test gives it a target or lets it search its layers, runs some frames and reads the result
 * through Aiming and Chasing. These combine the animator's bools, the agent's stop flag and the
 * spray, which have to change together. The remaining tests cover the final stop and the poses,
 * from a file through the gun and hand targets to the IK pass.
 */
#include <cmath>
#include <fstream>

#include "EngineFixture.h"
#include "NpcTestSupport.h"
#include "characters/ShooterAI.h"
#include "physics/PhysicsWorld.h"

namespace {
using game::ShooterAI;
using npc_test::NpcWorld;
using platform::SceneObject;
using platform::Vec3;

class ShooterAITest : public testing_support::EngineFixture {
  protected:
    ShooterAITest() : world(engine()) {
        shooter = &world.Character<ShooterAI>("Shooter", Vec3(0, 0, 0));
        SceneObject& o = shooter->Owner();
        // NpcWorld::Character has already put the animator and the agent on the object, so they
        // are only looked up here.
        animator = o.GetComponent<platform::Animator>();
        agent = o.GetComponent<platform::NavAgent>();
        shooter->gun = &o.CreateChild("Gun");
        shooter->gunParticles = &shooter->gun->CreateChild("Spray");
        // Hidden at the start, so that only aiming can account for a visible spray.
        shooter->gunParticles->SetActive(false);
        prey = &engine().CreateObject("Prey");
    }

    // The prey `distance` units from the shooter along x, then a few frames.
    void PreyAt(float distance, int frames = 4) {
        // Measured from where the shooter stands now, because earlier chases have moved it. While
        // it chases, the gap shrinks again during the frames that follow.
        const Vec3 s = shooter->transform().position();
        prey->transform().SetPosition(Vec3(s.x + distance, s.y, s.z));
        Frames(frames);
    }
    // Not the plain opposite of Chasing: if the bools, the agent and the spray disagree, both are
    // false. That is why the tests check the two separately.
    bool Aiming() const {
        return NpcWorld::Bool(*animator, "Idle") && !NpcWorld::Bool(*animator, "Run") && agent->isStopped &&
               shooter->gunParticles->activeSelf();
    }
    bool Chasing() const {
        return !NpcWorld::Bool(*animator, "Idle") && NpcWorld::Bool(*animator, "Run") && !agent->isStopped &&
               !shooter->gunParticles->activeSelf() && agent->hasDestination();
    }

    NpcWorld world;
    ShooterAI* shooter = nullptr;
    platform::Animator* animator = nullptr;
    platform::NavAgent* agent = nullptr;
    SceneObject* prey = nullptr;
};

// Aims at 5 or closer, chases beyond 8, and between the two keeps doing what it did.
TEST_F(ShooterAITest, HysteresisBetweenTheTwoDistances) {
    struct Case {
        float before;  // sets the state it comes from: 4 aims, 9 chases
        float now;
        bool aims;
    };
    // A distance of 6 gives both answers, depending on the state before. The limits belong to the
    // near side: a chaser at exactly 5 starts to aim, and an aiming shooter at exactly 8 does not
    // yet chase.
    const Case cases[] = {
        {4, 6, true}, {9, 6, false}, {9, 4, true},  {4, 9, false},
        {9, 5, true}, {4, 8, true},  {9, 8, false}, {4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " then " << c.now);
        shooter->target = &prey->transform();
        PreyAt(c.before);
        // Asserted, because the second half of a case means nothing unless the shooter really is
        // in the state it should come from.
        ASSERT_EQ(Aiming(), c.before < 5);
        ASSERT_EQ(Chasing(), c.before > 8);
        PreyAt(c.now);
        EXPECT_EQ(Aiming(), c.aims);
        EXPECT_EQ(Chasing(), !c.aims);
    }
}

TEST_F(ShooterAITest, ChasesRoundTheMeshUntilCloseEnoughThenStandsAndFacesTheTarget) {
    shooter->target = &prey->transform();
    // About 12.4 units away, beyond the 8 at which it begins to chase.
    prey->transform().SetPosition(Vec3(12, 0, 3));
    ASSERT_TRUE(RunUntil([&] { return Aiming(); }, 10));
    const Vec3 at = shooter->transform().position();
    const float d = glm::distance(at, prey->transform().position());
    EXPECT_LE(d, 5.0f);
    EXPECT_GT(d, 4.0f);  // it stopped as soon as it was in range
    const Vec3 facing = shooter->transform().forward();
    const Vec3 toPrey = glm::normalize(prey->transform().position() - at);
    // Within about 2.6 degrees of the target.
    EXPECT_GT(glm::dot(facing, toPrey), 0.999f);
    RunSeconds(1);
    EXPECT_EQ(shooter->transform().position(), at);
}

TEST_F(ShooterAITest, StopShootingEndsItForGood) {
    shooter->target = &prey->transform();
    PreyAt(4);
    ASSERT_TRUE(Aiming());
    shooter->StopShooting();
    EXPECT_TRUE(shooter->endFlag);
    EXPECT_FALSE(shooter->gunParticles->activeSelf());
    EXPECT_TRUE(NpcWorld::Bool(*animator, "Idle"));
    EXPECT_FALSE(NpcWorld::Bool(*animator, "Run"));
    const Vec3 at = shooter->transform().position();
    // The prey runs away and the shooter is told to go after the player: nothing happens.
    PreyAt(20, 10);
    shooter->SetPlayerAsTarget();
    RunSeconds(2);
    EXPECT_EQ(shooter->transform().position(), at);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FALSE(shooter->gunParticles->activeSelf());
    EXPECT_TRUE(NpcWorld::Bool(*animator, "Idle"));
    EXPECT_FALSE(NpcWorld::Bool(*animator, "Run"));
}

// With no target it looks on its layers, never at itself, and turns level toward what it found.
TEST_F(ShooterAITest, FindsATargetOnItsLayersOnly) {
    SceneObject& self = shooter->Owner();
    // The shooter has a collider on the very layer it will search, so it would be its own nearest
    // hit if it did not leave itself out.
    self.layer = 8;
    self.AddComponent<platform::CapsuleCollider>();
    SceneObject& other = engine().CreateObject("Other");
    // Much nearer than the player will be, but on a layer outside the mask.
    other.layer = 3;
    other.transform().localPosition = Vec3(-3, 0, 0);
    other.AddComponent<platform::SphereCollider>();
    Frames(3);
    // One bit for each layer: 1 << 8 selects layer 8 and leaves out layer 3.
    shooter->_layers = 1 << 8;
    EXPECT_EQ(shooter->target, nullptr);
    EXPECT_FALSE(agent->hasDestination());
    EXPECT_FALSE(NpcWorld::Bool(*animator, "Run"));

    SceneObject& player = engine().CreateObject("Player");
    player.layer = 8;
    // Raised by 3, so that turning level and looking straight at it are different directions.
    player.transform().localPosition = Vec3(20, 3, 0);
    player.AddComponent<platform::SphereCollider>();
    Frame();
    ASSERT_EQ(shooter->target, &player.transform());
    // Turned toward it (looking up at it as it chases).
    const Vec3 facing = shooter->transform().forward();
    // The angle is taken in the ground plane, so the height plays no part; 0 points along x, where
    // the player is.
    EXPECT_NEAR(std::atan2(facing.z, facing.x), 0.0f, 1e-4f);
    Frames(3);
    EXPECT_TRUE(Chasing());
}

TEST_F(ShooterAITest, PosesPlaceTheGunAndTargetsAndTheIkPassReachesForThem) {
    std::filesystem::create_directory(std::filesystem::path(engine().assets().ContentRoot()) / "assets");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Load reads it.
    std::ofstream(std::filesystem::path(engine().assets().ContentRoot()) / "assets/poses.json") << R"({
      "standing": { "gunOffset": { "position": [0, 1, 0], "rotation": [0, 90, 0] },
                    "rightHandOffset": { "position": [0.2, 0, 0] } },
      "standingAiming": { "gunOffset": { "position": [0, 1.4, 0.3], "rotation": [-10, 0, 0] },
                          "rightHandOffset": { "position": [0.3, 1.4, 0.4], "rotation": [0, 0, 30] },
                          "rightElbowOffset": { "position": [0.4, 1.1, 0], "rotation": [45, 0, 0] },
                          "leftHandOffset": { "position": [-0.1, 1.3, 0.5], "rotation": [0, 20, 0] },
                          "leftElbowOffset": { "position": [-0.4, 1.1, 0.1] } } })";
    shooter->_IkHandles.data = engine().assets().Load<game::GunPoseSet>("assets/poses.json");
    SceneObject& o = shooter->Owner();
    auto& rh = o.CreateChild("RightHandTarget").transform();
    auto& re = o.CreateChild("RightElbowTarget").transform();
    auto& lh = o.CreateChild("LeftHandTarget").transform();
    auto& le = o.CreateChild("LeftElbowTarget").transform();
    // Both hands come first and then both elbows, unlike the order in which they were created
    // above.
    shooter->_IKPoints = {&rh, &lh, &re, &le};
    o.CreateChild("HandR");  // a rig bone, so the animator runs its IK pass
    // Comes after HandR is added, so the bone is there when the animator looks over its rig.
    animator->Rebind();
    // Two different weights show which one reaches which goal. Both are exact in binary, so they
    // can be compared with EXPECT_EQ.
    shooter->rightHandWeight = 0.75f;
    shooter->leftElbowWeight = 0.5f;

    shooter->ShootingAimingState();
    EXPECT_TRUE(shooter->gunParticles->activeSelf());
    EXPECT_EQ(shooter->gun->transform().localPosition.value(), Vec3(0, 1.4f, 0.3f));
    // The angle comes back as -10 and is not wrapped to 350.
    EXPECT_NEAR(shooter->gun->transform().localEulerAngles().x, -10.0f, 1e-3f);
    EXPECT_EQ(rh.localPosition.value(), Vec3(0.3f, 1.4f, 0.4f));
    EXPECT_NEAR(rh.localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_EQ(re.localPosition.value(), Vec3(0.4f, 1.1f, 0));
    EXPECT_EQ(re.localRotation.value(), platform::kIdentityRotation);  // elbows take no rotation
    EXPECT_NEAR(lh.localEulerAngles().y, 20.0f, 1e-3f);
    EXPECT_EQ(le.localPosition.value(), Vec3(-0.4f, 1.1f, 0.1f));

    // Moves the targets along with their parent, so a local offset passed on as an IK goal would
    // no longer match the world positions below.
    o.transform().SetPosition(Vec3(2, 0, 0));
    Frame();
    const platform::IkFrame& ik = animator->Ik();
    const auto& hand = ik.Goal(platform::IkGoal::RightHand);
    EXPECT_EQ(hand.position, rh.position());
    EXPECT_EQ(hand.positionWeight, 0.75f);
    EXPECT_EQ(hand.rotationWeight, 0.75f);
    EXPECT_EQ(ik.Hint(platform::IkHint::LeftElbow).position, le.position());
    EXPECT_EQ(ik.Hint(platform::IkHint::LeftElbow).weight, 0.5f);
    EXPECT_EQ(ik.Goal(platform::IkGoal::LeftFoot).positionWeight, 0.0f);

    // Returns to the standing offsets. A pose replaces the one before and does not add to it: the
    // gun's y is 1, not 2.4.
    shooter->ShootingIdleState();
    EXPECT_FALSE(shooter->gunParticles->activeSelf());
    EXPECT_EQ(shooter->gun->transform().localPosition.value(), Vec3(0, 1, 0));
    EXPECT_EQ(rh.localPosition.value(), Vec3(0.2f, 0, 0));
}

}  // namespace
