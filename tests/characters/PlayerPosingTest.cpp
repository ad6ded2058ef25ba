/*
 * Checks how PlayerController poses the character: gliding onto a reference, ramping IK weights,
 * holding and carrying objects, and placing the gun with its hand targets. PlayerPosingTest has no
 * animator and reads the controller's own fields, while PlayerIkPassTest uses a rig to see those
 * fields become goals and bone positions. A request such as AnimateViaIK lets the weights change
 * frame by frame, and the IK pass applies a weight only where the matching slot holds a target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../platform/AnimatorTestSupport.h"
#include "EngineFixture.h"
#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

namespace {

using game::PlayerController;
using platform::IkGoal;
using platform::IkHint;
using platform::Quat;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

// A character with the player controller and nothing else; the IK tests add an animator.
class PlayerPosingTest : public testing_support::EngineFixture {
  protected:
    PlayerPosingTest() : character(engine().CreateObject("Student")) {
        player = &character.AddComponent<PlayerController>();
    }
    ~PlayerPosingTest() override = default;

    Transform& Target(const char* name, Vec3 at) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition(at);
        return o.transform();
    }

    SceneObject& character;
    PlayerController* player = nullptr;
};

TEST_F(PlayerPosingTest, GlideEndsExactlyOnTheReferenceAfterAboutHalfASecond) {
    Transform& spot = Target("Spot", Vec3(3, 0, -2));
    // A quarter turn gives the glide a rotation to cover as well as a distance.
    spot.SetEulerAngles(Vec3(0, 90, 0));
    player->SetPositionToAnimate(&spot);

    int frames = 0;
    // The end of a glide puts _fraction back to 0, which is what the loop waits for. The second
    // clause makes sure that one frame runs even if nothing has advanced yet.
    while (player->_fraction > 0 || frames == 0) {
        EXPECT_LT(frames, 40) << "the glide does not end";
        // EXPECT_LT records a failure but carries on, so this break is what ends a glide that
        // never finishes. The limit of 40 leaves room above the 26 frames expected.
        if (frames++ >= 40) break;
        Frame();
    }
    // 25 steps of 0.04 reach 1; the frame after finds it there and resets it.
    EXPECT_NEAR(frames * frameTime, 0.5, 0.05);
    EXPECT_EQ(character.transform().position(), spot.position());
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 then means equal.
    EXPECT_NEAR(std::abs(glm::dot(character.transform().rotation(), spot.rotation())), 1.0f, 1e-5f);
    EXPECT_EQ(player->_fraction, 0);
}

TEST_F(PlayerPosingTest, GlideFollowsAReferenceThatMovesButEasesOut) {
    Transform& spot = Target("Spot", Vec3(2, 0, 0));
    player->SetPositionToAnimate(&spot);
    Frame();
    const float firstStep = character.transform().position().x;
    Frame();
    const float secondStep = character.transform().position().x - firstStep;
    EXPECT_GT(firstStep, 0);
    EXPECT_GT(secondStep, 0);
    spot.SetPosition(Vec3(0, 0, 4));  // re-read every frame
    // About twice the length of a glide, so it has certainly ended, and at the new place, not at
    // the (2, 0, 0) it set out for.
    RunSeconds(1);
    EXPECT_EQ(character.transform().position(), spot.position());
}

TEST_F(PlayerPosingTest, CompleteAnimationViaIkHoldsForItsWaitThenLetsGoWithElbowsThreeTimesFaster) {
    Transform& box = Target("Box", Vec3(0.3f, 1, 0.4f));
    Transform& elbow = Target("Elbow", Vec3(0.5f, 1.2f, -0.2f));
    player->SetRightHandObject(&box);
    player->SetLeftHandObject(&box);
    // One box can serve three slots, since the test looks at each slot and its weight separately.
    player->SetLookAtObject(&box);
    player->_IKPoints.rightElbowObj = &elbow;
    player->CompleteAnimationViaIK(2);

    // While held every weight climbs as lerp(w, 1, dt) does; the slots stay.
    const int held = static_cast<int>(std::lround(2 / frameTime)) - 1;  // the last frame before the wait ends
    Frames(held);
    const float dt = static_cast<float>(frameTime);
    // Each lerp leaves (1 - dt) of the gap to 1, so from 0 the gap after n frames is (1 - dt)^n.
    // With a dt of 0.02 and 99 frames that is about 0.135, which gives a weight of about 0.865.
    const float climbed = 1 - std::pow(1 - dt, static_cast<float>(held));
    // The left elbow has no target here and its weight climbs all the same: ramping does not
    // depend on a filled slot.
    for (float w : {player->rightHandWeight, player->leftHandWeight, player->lookAtWeight,
                    player->rightElbowWeight, player->leftElbowWeight})
        EXPECT_NEAR(w, climbed, 1e-3f);
    EXPECT_EQ(player->_IKPoints.rightHandObj, &box);

    // The wait ends: hands and gaze are released at once, elbow targets stay.
    Frame();
    EXPECT_FALSE(player->ikActive);
    EXPECT_EQ(player->_IKPoints.rightHandObj, nullptr);
    EXPECT_EQ(player->_IKPoints.leftHandObj, nullptr);
    EXPECT_EQ(player->_IKPoints.lookAtObject, nullptr);
    EXPECT_EQ(player->_IKPoints.rightElbowObj, &elbow);

    // Read after the releasing frame, so the ten frames below are counted from a known start
    // whatever that frame did to the weights.
    const float hand = player->rightHandWeight, elbowW = player->rightElbowWeight,
                look = player->lookAtWeight;
    Frames(10);
    // Letting go is a lerp toward 0, so a weight keeps (1 - dt) of itself each frame, and an elbow
    // (1 - 3 * dt). With a dt of 0.02, ten frames leave about 0.82 of a hand's weight and 0.54 of
    // an elbow's.
    EXPECT_NEAR(player->rightHandWeight, hand * std::pow(1 - dt, 10.0f), 1e-4f);
    EXPECT_NEAR(player->lookAtWeight, look * std::pow(1 - dt, 10.0f), 1e-4f);
    EXPECT_NEAR(player->rightElbowWeight, elbowW * std::pow(1 - 3 * dt, 10.0f), 1e-4f);
}

TEST_F(PlayerPosingTest, NoRampBeforeTheFirstIkRequest) {
    player->ikActive = true;  // authored, but nothing asked for IK yet
    Frames(10);
    EXPECT_EQ(player->rightHandWeight, 0);
    // ikActive was true all along, so it is the call that opens the ramp and not the flag.
    player->AnimateViaIK(true);
    Frame();
    EXPECT_GT(player->rightHandWeight, 0);
}

TEST_F(PlayerPosingTest, SetObjectNullEmptiesOnlyItsSlot) {
    Transform& t = Target("T", Vec3(0));
    struct Case {
        int no;
        bool right, left, look;  // which slots stay set
    };
    // 0 is the right hand, 1 the left and 2 the gaze. 3 and -1 name no slot and must leave
    // everything in place.
    for (const Case c : {Case{0, false, true, true}, Case{1, true, false, true}, Case{2, true, true, false},
                         Case{3, true, true, true}, Case{-1, true, true, true}}) {
        SCOPED_TRACE(c.no);
        // Filled again for each case, so that a slot cleared by the case before is not counted
        // against this one.
        player->SetRightHandObject(&t);
        player->SetLeftHandObject(&t);
        player->SetLookAtObject(&t);
        player->_IKPoints.rightElbowObj = &t;
        player->SetObjectNull(c.no);
        EXPECT_EQ(player->_IKPoints.rightHandObj != nullptr, c.right);
        EXPECT_EQ(player->_IKPoints.leftHandObj != nullptr, c.left);
        EXPECT_EQ(player->_IKPoints.lookAtObject != nullptr, c.look);
        EXPECT_EQ(player->_IKPoints.rightElbowObj, &t);
    }
}

TEST_F(PlayerPosingTest, HeldObjectIsHiddenAfterItsDelayAndStaysReferenced) {
    SceneObject& book = engine().CreateObject("Book");
    player->ObjectInHand(&book);
    player->DisableObjectInHand(0.5f);
    // 0.45 s and then 0.55 s lie on either side of the 0.5 s delay.
    RunSeconds(0.45);
    EXPECT_TRUE(book.activeSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(book.activeSelf());
    EXPECT_EQ(player->ObjectInHand(), &book);

    // Hiding the book did not drop the reference, so it is cleared by hand to get to the case with
    // nothing held.
    player->ObjectInHand(nullptr);
    player->DisableObjectInHand(0);  // nothing held: nothing to do
    // Gives a delayed hide its turn to run with no object there.
    Frames(2);
}

TEST_F(PlayerPosingTest, CarriedObjectsJoinThePlayerTagAndLayer) {
    SceneObject& box = engine().CreateObject("Box");
    player->SetChild(&box.transform());
    EXPECT_EQ(box.transform().Parent(), &character.transform());
    EXPECT_EQ(box.tag, "Player");
    EXPECT_EQ(box.layer, engine().layers().Find("Player"));
    // The comparison above would also hold if both sides were 0, so this asks for a layer that was
    // really found.
    EXPECT_GT(box.layer, 0);
}

TEST_F(PlayerPosingTest, GunPosesSetTheTargetsLocallyAndTheSpray) {
    auto handles = std::make_shared<game::IkHandles>();
    handles->standing.rightHandOffset = {Vec3(0.1f, 0.2f, 0.3f), Vec3(0, 90, 0)};
    // The 45 degrees are there to be ignored: elbow targets take the position only, as the check
    // on w below shows.
    handles->standing.leftElbowOffset = {Vec3(-0.4f, 0, 0), Vec3(45, 0, 0)};
    handles->standing.gunOffset = {Vec3(0, 0.05f, 0.2f), Vec3(0, 0, 10)};
    handles->standingAiming.rightHandOffset = {Vec3(0, 1, 0.5f), Vec3(0)};
    player->_IkHandles.data = handles;

    SceneObject& arms = engine().CreateObject("Arms");
    arms.transform().SetPosition(Vec3(5, 0, 0));  // the targets' parent: offsets are local to it
    Transform& hand = arms.CreateChild("RightHandTarget").transform();
    Transform& leftHand = arms.CreateChild("LeftHandTarget").transform();
    Transform& leftElbow = arms.CreateChild("LeftElbowTarget").transform();
    SceneObject& gun = engine().CreateObject("Gun");
    SceneObject& spray = engine().CreateObject("Spray");
    // The gun starts hidden and the spray shown, the reverse of what ShootingSettings must leave,
    // so both checks depend on the call.
    gun.SetActive(false);
    player->gun = &gun;
    player->gunParticles = &spray;
    player->SetRightHandObject(&hand);
    player->SetLeftHandObject(&leftHand);
    player->_IKPoints.leftElbowObj = &leftElbow;

    player->ShootingSettings();
    EXPECT_TRUE(gun.activeSelf());
    EXPECT_FALSE(spray.activeSelf());
    // With the parent at x = 5, an offset applied in world space would leave a local x of -4.9
    // here instead of 0.1.
    EXPECT_EQ(hand.localPosition.value(), Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_NEAR(std::abs(glm::dot(hand.localRotation.value(), platform::QuatFromEuler(Vec3(0, 90, 0)))), 1,
                1e-5f);
    EXPECT_EQ(leftElbow.localPosition.value(), Vec3(-0.4f, 0, 0));
    // An absolute w of 1 is no rotation; the authored 45 degrees would give about 0.92.
    EXPECT_NEAR(std::abs(leftElbow.localRotation.value().w), 1, 1e-6f);  // elbow rotations are not set
    EXPECT_EQ(gun.transform().localPosition.value(), Vec3(0, 0.05f, 0.2f));

    // Switches to the standingAiming offsets, which replace the standing ones on the same targets.
    player->ShootingAimingState();
    EXPECT_TRUE(spray.activeSelf());
    EXPECT_EQ(hand.localPosition.value(), Vec3(0, 1, 0.5f));
}

// ---- the IK pass on a real rig ----
class PlayerIkPassTest : public animator_test::AnimatorFixture {
  protected:
    // The base layer asks for the IK pass. Happy has no clip and no transition leads to it, so the
    // animator gets there only when a caller plays it by name.
    static constexpr const char* kIdle = R"({ "clips": [ { "name": "Idle", "length": 1, "loop": true } ],
        "layers": [ { "name": "Base", "ikPass": true, "states": [ { "name": "Idle", "clip": "Idle" },
                                                                   { "name": "Happy" } ] } ] })";
};

TEST_F(PlayerIkPassTest, HandsReachTheirTargetsAndEmptySlotsPoseNothing) {
    platform::Animator& animator = Character(kIdle);
    auto& player = animator.Owner().AddComponent<PlayerController>();
    EXPECT_EQ(player.animator, &animator);  // found on its object

    SceneObject& boxObject = engine().CreateObject("Box");
    boxObject.transform().SetPosition(Vec3(0.35f, 1.1f, 0.35f));
    player.AnimateViaIK(true);  // weights climb, but no slot is set yet
    Frames(20);
    // Twenty frames of climbing weight have reached no goal, because an empty slot hands nothing
    // to the pass.
    EXPECT_EQ(animator.Ik().Goal(IkGoal::RightHand).positionWeight, 0);
    EXPECT_EQ(animator.Ik().lookAt.weight, 0);

    player.SetRightHandObject(&boxObject.transform());
    player.SetLookAtObject(&boxObject.transform());
    // Written directly because the ramp only creeps toward 1. The lerp in the next frame leaves a
    // 1 where it is, so the goal gets the full weight.
    player.rightHandWeight = 1;  // fully held, as after a long hold
    Frame();
    const auto& goal = animator.Ik().Goal(IkGoal::RightHand);
    EXPECT_EQ(goal.position, boxObject.transform().position());
    EXPECT_NEAR(goal.positionWeight, 1, 1e-6f);
    EXPECT_NEAR(goal.rotationWeight, 1, 1e-6f);
    EXPECT_EQ(animator.Ik().lookAt.position, boxObject.transform().position());
    // The left weight has climbed too, but its slot is still empty.
    EXPECT_EQ(animator.Ik().Goal(IkGoal::LeftHand).positionWeight, 0);
    const Vec3 hand = animator.BoneTransform(platform::HumanBone::RightHand)->position();
    EXPECT_LT(glm::distance(hand, boxObject.transform().position()), 0.01f);
}

TEST_F(PlayerIkPassTest, ShowExcitementPlaysHappyAtOnce) {
    platform::Animator& animator = Character(kIdle);
    auto& player = animator.Owner().AddComponent<PlayerController>();
    Frame();
    player.ShowExcitement();
    // Read without a frame in between, so the state has to change inside the call itself.
    EXPECT_EQ(animator.CurrentStateName(0), "Happy");
}

}  // namespace
