#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "anim/Animator.h"
#include "characters/PlayerController.h"
#include "characters/PlayerCustomization.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "game/ComponentTypes.h"
#include "input/Input.h"
#include "kit/CharacterMotor.h"
#include "render/ShapeRenderer.h"
#include "scene/Scenes.h"

namespace {

using platform::HumanBone;
using platform::SceneObject;
using platform::Vec3;

// The shipped gameplay scene's student: its rig must be nested bones, or IK and clips move
// loose pieces.
class PlayerPrefabTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
        engine().scenes().Load(2);
        Frame();
        player = engine().Find("Player");
        ASSERT_NE(player, nullptr);
        player->SetActive(true);
        animator = player->GetComponent<platform::Animator>();
        ASSERT_NE(animator, nullptr);
        Frame();
    }
    SceneObject* player = nullptr;
    platform::Animator* animator = nullptr;
};

TEST_F(PlayerPrefabTest, LimbsHangFromEachOtherSoAHandReachesItsGoal) {
    const struct {
        HumanBone upper, lower, end;
    } limbs[] = {{HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
                 {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
                 {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
                 {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot}};
    for (const auto& l : limbs) {
        platform::Transform* end = animator->BoneTransform(l.end);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->Parent(), animator->BoneTransform(l.lower));
        EXPECT_EQ(animator->BoneTransform(l.lower)->Parent(), animator->BoneTransform(l.upper));
    }
    ASSERT_NE(animator->BoneTransform(HumanBone::Head), nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, engine().layers().Find("Player"));  // authored by name
    EXPECT_GT(player->layer, 0);

    auto* controller = player->GetComponent<game::PlayerController>();
    SceneObject& book = engine().CreateObject("Book");
    const Vec3 at = player->transform().position() + Vec3(0.2f, 1.1f, 0.3f);  // within the arm's reach
    book.transform().SetPosition(at);
    controller->SetRightHandObject(&book.transform());
    controller->AnimateViaIK(true);
    controller->rightHandWeight = 1;
    Frame();
    const Vec3 hand = animator->BoneTransform(HumanBone::RightHand)->position();
    EXPECT_LT(glm::distance(hand, at), 0.001f);
}

TEST_F(PlayerPrefabTest, EveryOutfitItemIsOnTheRigAndTheDefaultLookShowsTheFirstOfEach) {
    auto* look = player->GetComponent<game::PlayerCustomization>();
    ASSERT_NE(look, nullptr);
    for (const auto* category : {&look->pent, &look->shirt, &look->hairs, &look->feet}) {
        EXPECT_GE(category->size(), 3u);
        for (const SceneObject* item : *category) EXPECT_NE(item, nullptr);
    }
    look->SetShirt(2);
    auto* torso = animator->BoneTransform(HumanBone::Spine)->Owner().GetComponent<platform::ShapeRenderer>();
    const platform::Color worn = torso->color;
    look->SetDefaultLook();
    EXPECT_NE(torso->color, worn);
    EXPECT_TRUE(look->shirt[0]->activeSelf());
    EXPECT_FALSE(look->shirt[2]->activeSelf());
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
    EXPECT_EQ(animator->GetFloat(animator->ParameterId("Speed")), 0.0f);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

}  // namespace
