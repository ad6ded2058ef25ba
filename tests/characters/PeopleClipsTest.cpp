// The people's clips made by content/art/make_people.py, played on the shipped player: each is in
// the model, the one-shots end where they should (standing again, or down on the floor), sitting
// sits on a seat with the feet on the floor, and picking up reaches the floor without the feet
// sliding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedPlayerFixture.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "anim/ModelAnimations.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "game/ComponentTypes.h"
#include "scene/Scenes.h"

namespace {
using platform::HumanBone;
using platform::SceneObject;
using platform::Vec3;

class PeopleClipsTest : public testing_support::ShippedPlayerFixture {
  protected:
    // Height of a bone above the player's feet.
    float Height(HumanBone bone) const {
        return animator->BoneTransform(bone)->position().y - player->transform().position().y;
    }
};

// Every clip the levels ask of the people is in the model; a one-shot ends standing as it began,
// except the two that end on the floor.
TEST(PeopleModelTest, EveryClipIsInTheModelAndTheOneShotsEndWhereTheyShould) {
    const auto model =
        platform::ModelAnimations::Load(std::filesystem::path(CAMPUS_CONTENT_DIR) / "models/student.glb");
    struct Case {
        const char* clip;
        bool endsAtRest;  // its last pose is the first (a loop, or a gesture and back)
    } cases[] = {{"idle", true},      {"walk", true},    {"run", true},    {"cheer", true}, {"wave", true},
                 {"talk", true},      {"sit", true},     {"pickUp", true}, {"shoot", true}, {"spray", true},
                 {"ride", true},      {"drive", true},   {"bow", true},    {"push", true},  {"grab", true},
                 {"knockOut", false}, {"getDown", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const platform::AnimationClip* clip = model.Find(c.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length, 0.5f);
        float furthest = 0;  // of the hips from where they began
        for (const platform::ClipCurve& curve : clip->curves) {
            if (curve.property != platform::CurveProperty::Position) continue;
            furthest = std::max(furthest, glm::distance(curve.positions.front(), curve.positions.back()));
        }
        if (c.endsAtRest)
            EXPECT_LT(furthest, 1e-4f);
        else
            EXPECT_GT(furthest, 0.3f) << "ends down on the floor";
    }
}

TEST_F(PeopleClipsTest, SittingIsOnASeatWithTheFeetOnTheFloor) {
    const float standing = Height(HumanBone::Hips);
    animator->SetBool(animator->ParameterId("Sit"), true);
    RunSeconds(1.0);
    EXPECT_EQ(animator->CurrentStateName(0), "Sitting");
    EXPECT_NEAR(Height(HumanBone::Hips), 0.47f, 0.05f) << "at a chair's height, from " << standing;
    for (const HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot})
        EXPECT_NEAR(Height(foot), 0.08f, 0.03f) << "the ankles at standing height: the soles on the floor";
    const Vec3 knee = animator->BoneTransform(HumanBone::LeftLowerLeg)->position();
    EXPECT_NEAR(knee.y - player->transform().position().y, 0.47f, 0.08f) << "the thighs level";
}

TEST_F(PeopleClipsTest, PickingUpReachesTheFloorAndTheFeetStayPut) {
    const Vec3 feet[2] = {animator->BoneTransform(HumanBone::LeftFoot)->position(),
                          animator->BoneTransform(HumanBone::RightFoot)->position()};
    // The controller's IK closes the hands on what was picked up as the clip plays; this is of the clip.
    player->GetComponent<game::PlayerController>()->SetEnabled(false);
    animator->Play("PickUp");
    float lowest = 10;
    float slide = 0;
    frameTime = 1.0 / 50;
    for (int f = 0; f < 55; ++f) {
        Frame();
        lowest = std::min(lowest, std::min(Height(HumanBone::LeftHand), Height(HumanBone::RightHand)));
        for (int k = 0; k < 2; ++k) {
            const Vec3 at =
                animator->BoneTransform(k == 0 ? HumanBone::LeftFoot : HumanBone::RightFoot)->position();
            slide = std::max(slide, glm::length(Vec3(at.x - feet[k].x, 0, at.z - feet[k].z)));
        }
    }
    EXPECT_LT(lowest, 0.45f) << "the hands come down near the floor";
    EXPECT_LT(slide, 0.03f) << "the feet stand where they stood";
}

}  // namespace
