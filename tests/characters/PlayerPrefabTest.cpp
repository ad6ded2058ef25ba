/*
 * Runs the player of the shipped gameplay scene through real frames and reads the results back
 * from bones, renderers and animator parameters. The fixture supplies the player and its animator.
 * Two tests check structure: the parent links of the limbs, and the outfit items against the nodes
 * of the model file. The others push the vertical input axis and watch the motor's speed reach the
 * animator, then the feet's world positions over time. Inputs and flags are set before the frames
 * that must see them, since results are read only after those frames have run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShippedPlayerFixture.h"
#include "anim/Animator.h"
#include "anim/ModelAnimations.h"
#include "characters/PlayerController.h"
#include "characters/PlayerCustomization.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "game/ComponentTypes.h"
#include "input/Input.h"
#include "kit/CharacterMotor.h"
#include "render/ModelRenderer.h"
#include "scene/Scenes.h"

namespace {

using platform::HumanBone;
using platform::SceneObject;
using platform::Vec3;

// The shipped gameplay scene's student: its rig must be nested bones, or IK and clips move
// loose pieces.
using PlayerPrefabTest = testing_support::ShippedPlayerFixture;

TEST_F(PlayerPrefabTest, LimbsHangFromEachOtherSoAHandReachesItsGoal) {
    const struct {
        HumanBone upper, lower, end;
    } limbs[] = {{HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
                 {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
                 {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
                 {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot}};
    // Both links of a limb are compared by exact parent, so a bone put in between fails as surely
    // as a detached one.
    for (const auto& l : limbs) {
        platform::Transform* end = animator->BoneTransform(l.end);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->Parent(), animator->BoneTransform(l.lower));
        EXPECT_EQ(animator->BoneTransform(l.lower)->Parent(), animator->BoneTransform(l.upper));
    }
    ASSERT_NE(animator->BoneTransform(HumanBone::Head), nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, engine().layers().Find("Player"));  // authored by name
    // The comparison above would also hold with 0 on both sides; this one rules that out.
    EXPECT_GT(player->layer, 0);

    auto* controller = player->GetComponent<game::PlayerController>();
    SceneObject& book = engine().CreateObject("Book");
    // The offset is added along the world axes, so it does not turn with the player.
    const Vec3 at = player->transform().position() + Vec3(0.2f, 1.1f, 0.3f);  // within the arm's reach
    book.transform().SetPosition(at);
    controller->SetRightHandObject(&book.transform());
    controller->AnimateViaIK(true);
    // Full weight is needed for the millimetre check below: a partial weight would leave the hand
    // between its animated place and the book.
    controller->rightHandWeight = 1;
    Frame();
    const Vec3 hand = animator->BoneTransform(HumanBone::RightHand)->position();
    EXPECT_LT(glm::distance(hand, at), 0.001f);
}

// Each outfit item is a part of the student's model drawn on the player's own skeleton, so the
// items switched on are what the player wears.
TEST_F(PlayerPrefabTest, EveryOutfitItemIsAPartOfTheModelOnTheRigAndTheDefaultLookShowsTheFirstOfEach) {
    auto* look = player->GetComponent<game::PlayerCustomization>();
    ASSERT_NE(look, nullptr);
    auto* body = player->GetComponent<platform::ModelRenderer>();
    ASSERT_NE(body, nullptr);
    // Loads the file that the body's own renderer names, so the part names are checked against the
    // model the player really draws.
    const auto model =
        platform::ModelAnimations::Load(std::string(CAMPUS_CONTENT_DIR) + "/" + body->model.path);
    EXPECT_TRUE(model.HasNode(body->part)) << body->part;
    for (const auto* category : {&look->pent, &look->shirt, &look->hairs, &look->feet}) {
        EXPECT_GE(category->size(), 3u);
        for (const SceneObject* item : *category) {
            ASSERT_NE(item, nullptr);
            const auto* part = item->GetComponent<platform::ModelRenderer>();
            ASSERT_NE(part, nullptr) << item->name;
            EXPECT_EQ(part->model.path, body->model.path) << item->name;
            // The skeleton must be this very player object; a matching model path alone would not
            // tie the item to these bones.
            EXPECT_EQ(part->skeleton, player) << item->name;
            EXPECT_TRUE(model.HasNode(part->part)) << item->name << " draws " << part->part;
        }
    }
    // The model's joints are the rig's bones, where the model has them.
    for (int b = 0; b < platform::kHumanBoneCount; ++b) {
        const platform::Transform* bone = animator->BoneTransform(static_cast<HumanBone>(b));
        ASSERT_NE(bone, nullptr);
        EXPECT_TRUE(model.HasNode(bone->Owner().name)) << bone->Owner().name;
    }
    // Moves the shirt off its default first, so that a SetDefaultLook that did nothing would be
    // caught.
    look->SetShirt(2);
    look->SetDefaultLook();
    for (const auto* category : {&look->pent, &look->shirt, &look->hairs, &look->feet}) {
        // Exactly one item per category may be on: index 0 must be active and every later one
        // inactive.
        for (std::size_t i = 0; i < category->size(); ++i)
            EXPECT_EQ((*category)[i]->activeSelf(), i == 0) << (*category)[i]->name;
    }
}

TEST_F(PlayerPrefabTest, HoldingForwardForASecondWalksThePlayerAndItsAnimatorPlaysTheWalk) {
    auto* motor = player->GetComponent<platform::CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    motor->stopMove = false;
    motor->freeSpeed.walkByDefault = true;
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    engine().input().SetAxis("Vertical", 1);
    RunSeconds(1.0);
    const float speed = animator->GetFloat(animator->ParameterId("Speed"));
    EXPECT_NEAR(speed, motor->freeSpeed.walkSpeed, 0.01f);
    EXPECT_EQ(animator->CurrentStateName(0), "Walk");
    engine().input().SetAxis("Vertical", 0);
    RunSeconds(1.0);
    // An exact zero, unlike the tolerance used for walking: the speed has to settle completely
    // within the second, not just fade towards it.
    EXPECT_EQ(animator->GetFloat(animator->ParameterId("Speed")), 0.0f);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

// At walk and at run speed the stride keeps pace with the ground: a foot that stands moves less
// than 3 cm over its stance, and the feet take turns.
TEST_F(PlayerPrefabTest, AtWalkAndRunSpeedAStandingFootStaysPutAndTheFeetTakeTurns) {
    auto* motor = player->GetComponent<platform::CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    motor->stopMove = false;
    // At a hundredth of a second per frame, the 300 samples below span three seconds, and the
    // shortest stance counted, 4 frames, lasts 0.04 s.
    frameTime = 1.0 / 100;
    const platform::Transform* feet[2] = {animator->BoneTransform(HumanBone::LeftFoot),
                                          animator->BoneTransform(HumanBone::RightFoot)};
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "walking");
        motor->freeSpeed.walkByDefault = !running;
        engine().input().SetAxis("Vertical", 1);
        RunSeconds(1.5);  // into the stride
        std::vector<Vec3> track[2];
        for (int f = 0; f < 300; ++f) {
            Frame();
            for (int k = 0; k < 2; ++k) track[k].push_back(feet[k]->position());
        }
        // A foot stands while it is at its lowest; each stance's first and last places on the ground.
        std::vector<std::pair<int, int>> stances;  // start frame, foot
        for (int k = 0; k < 2; ++k) {
            // Each foot gets its own lowest height over the whole track, so the test does not
            // depend on where the ground or the ankle bone lies.
            float low = 1e9f;
            for (const Vec3& at : track[k]) low = std::min(low, at.y);
            int start = -1;
            // Runs one step past the last sample: at f = 300 down is false without reading the
            // track, which closes a stance still open.
            for (int f = 0; f <= 300; ++f) {
                const bool down = f < 300 && track[k][static_cast<std::size_t>(f)].y < low + 0.008f;
                if (down && start < 0) start = f;
                if (!down && start >= 0) {
                    // Stances cut off by either end of the recording are dropped, as their true
                    // first or last place is unknown, and so are touches under 4 frames. A foot
                    // down from frame 40 to 61 gives start = 40 and f = 62, so 22 frames count,
                    // and the last place is read at f - 1 = 61.
                    if (f - start >= 4 && start > 0 && f < 300) {
                        const Vec3 a = track[k][static_cast<std::size_t>(start)];
                        const Vec3 b = track[k][static_cast<std::size_t>(f - 1)];
                        // Height is left out, so only sliding along the ground counts.
                        EXPECT_LT(glm::length(Vec3(b.x - a.x, 0, b.z - a.z)), 0.03f)
                            << "foot " << k << " standing from frame " << start << " to " << f;
                        stances.emplace_back(start, k);
                    }
                    start = -1;
                }
            }
        }
        // The feet were scanned one after the other, so the list holds all of the left's stances,
        // then the right's. Sorting on the start frame puts them in the order they happened.
        std::sort(stances.begin(), stances.end());
        // Three stances give the loop below at least two changes of foot to compare.
        ASSERT_GE(stances.size(), 3u);
        for (std::size_t i = 1; i < stances.size(); ++i)
            EXPECT_NE(stances[i].second, stances[i - 1].second) << "two stances of one foot in a row";
        // Lets the player come to rest, so the running pass starts from a stand as the walking one
        // did.
        engine().input().SetAxis("Vertical", 0);
        RunSeconds(1.0);
    }
}

}  // namespace
