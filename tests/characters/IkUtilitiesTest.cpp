/*
 * Checks three character helpers on an animator built from inline JSON: the IK weight ramp,
 * delayed state changes and the blending of the overlay layer. Each test makes a character, adds
 * the component under test, calls it and advances frames, then compares weights or state names
 * with values worked out from the frame time. The fixed frame length therefore underlies the frame
 * counts and tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../platform/AnimatorTestSupport.h"
#include "characters/AnimatorMasking.h"
#include "characters/IKAnimation.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

namespace {

using game::IKAnimation;
using platform::IkGoal;
using platform::IkHint;
using platform::SceneObject;
using platform::Vec3;

// Base and an overlay layer; the overlay starts at the weight the test gives.
std::string TwoLayers(float overlay) {
    // The weight goes into the text as a plain decimal, such as 1.000000, which JSON reads as a
    // number.
    return R"({ "clips": [ { "name": "Idle", "length": 1, "loop": true } ],
      "layers": [ { "name": "Base", "ikPass": true, "states": [ { "name": "Idle", "clip": "Idle" },
                                                               { "name": "Wave" }, { "name": "Bow" } ] },
                  { "name": "Upper", "weight": )" +
           std::to_string(overlay) + R"(, "states": [ { "name": "Carry" } ] } ] })";
}

class IkUtilitiesTest : public animator_test::AnimatorFixture {
  protected:
    // Fifty frames make one second; the frame counts and the ramp formulas below depend on it.
    IkUtilitiesTest() { frameTime = 0.02; }
};

TEST_F(IkUtilitiesTest, IkAnimationLetsAllFiveGoThreeTimesAsFastAsTheyTakeHold) {
    platform::Animator& animator = Character(TwoLayers(1));
    auto& ik = animator.Owner().AddComponent<IKAnimation>();
    SceneObject& target = engine().CreateObject("Target");
    // Only the right hand gets a target, yet all five weights are expected to ramp together.
    ik.SetRightHandObject(&target.transform());
    ik.CompleteAnimationViaIK(1);
    Frames(49);  // the last frame of the hold
    const float dt = 0.02f;
    // Each frame closes 0.02 of the gap to 1, so the gap shrinks by a factor of 0.98: after 49
    // frames the weight is about 0.628.
    const float held = 1 - std::pow(1 - dt, 49.0f);
    for (float w :
         {ik.lookAtWeight, ik.rightHandWeight, ik.rightElbowWeight, ik.leftHandWeight, ik.leftElbowWeight})
        EXPECT_NEAR(w, held, 1e-4f);
    Frame();  // climbs once more, then the wait ends
    EXPECT_FALSE(ik.ikActive);
    EXPECT_EQ(ik._IKPoints.rightHandObj, &target.transform());  // targets stay
    // Taken after the fiftieth climb, about 0.636. Letting go then keeps 0.94 of the weight per
    // frame, leaving about 0.467 after five.
    const float top = ik.rightHandWeight;
    Frames(5);
    for (float w :
         {ik.lookAtWeight, ik.rightHandWeight, ik.rightElbowWeight, ik.leftHandWeight, ik.leftElbowWeight})
        EXPECT_NEAR(w, top * std::pow(1 - 3 * dt, 5.0f), 1e-4f);
}

TEST_F(IkUtilitiesTest, FeetAndKneesArePosedAtTheirAuthoredWeightsWhateverTheRamp) {
    platform::Animator& animator = Character(TwoLayers(1));
    auto& ik = animator.Owner().AddComponent<IKAnimation>();
    SceneObject& pedal = engine().CreateObject("Pedal");
    pedal.transform().SetPosition(Vec3(0.1f, 0.3f, 0.3f));
    ik.SetRightFootObject(&pedal.transform());
    ik.SetLeftFootObject(&pedal.transform());
    ik._IKPoints.rightKneeObj = &pedal.transform();
    // Three different weights, one of them zero despite its target, show that each is passed on as
    // set and none is replaced by the ramp.
    ik.rightFootWeight = 0.6f;
    ik.leftFootWeight = 0;
    ik.rightKneeWeight = 0.25f;
    ik.AnimateViaIK(true);
    Frames(30);
    EXPECT_FLOAT_EQ(ik.rightFootWeight, 0.6f);
    EXPECT_FLOAT_EQ(animator.Ik().Goal(IkGoal::RightFoot).positionWeight, 0.6f);
    EXPECT_EQ(animator.Ik().Goal(IkGoal::RightFoot).position, pedal.transform().position());
    EXPECT_EQ(animator.Ik().Goal(IkGoal::LeftFoot).positionWeight, 0);
    EXPECT_FLOAT_EQ(animator.Ik().Hint(IkHint::RightKnee).weight, 0.25f);
    EXPECT_EQ(animator.Ik().Goal(IkGoal::RightHand).positionWeight, 0);  // empty slot
}

TEST_F(IkUtilitiesTest, PlayAnimationAfterDelayPlaysEachStateTwoSecondsAfterItsCall) {
    platform::Animator& animator = Character(TwoLayers(1));
    auto& ik = animator.Owner().AddComponent<IKAnimation>();
    ik.PlayAnimationAfterDelay("Wave");
    RunSeconds(1);
    // The second call comes while the first still waits and must neither cancel nor delay it: Wave
    // is due at 2 s and Bow at 3 s. The checks fall at 1.98, 2.02 and 3.02 s.
    ik.PlayAnimationAfterDelay("Bow");
    RunSeconds(0.98);
    EXPECT_EQ(animator.CurrentStateName(0), "Idle");
    RunSeconds(0.04);
    EXPECT_EQ(animator.CurrentStateName(0), "Wave");
    RunSeconds(1);
    EXPECT_EQ(animator.CurrentStateName(0), "Bow");
}

// The overlay's weight at the start and the weight it is asked to reach.
struct MaskingCase {
    float start;
    int to;
};

TEST_F(IkUtilitiesTest, MaskingBlendsLayerOneOverAboutOneAndAThirdSecondsAndLandsExactly) {
    for (const MaskingCase c : {MaskingCase{0, 1}, MaskingCase{1, 0}, MaskingCase{1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.to);
        platform::Animator& animator = Character(TwoLayers(c.start));
        auto& masking = animator.Owner().AddComponent<game::AnimatorMasking>();
        masking.characterAnimator = &animator;
        masking.SetAnimatorMasking(c.to);
        RunSeconds(0.2);
        const float w = animator.GetLayerWeight(1);
        if (c.start != static_cast<float>(c.to)) {
            EXPECT_TRUE(w > 0 && w < 1) << w;  // blending, not a jump
        }
        RunSeconds(1.0);
        // At 1.2 s of roughly 1.33 the fraction is near its end; by 1.4 s it has finished and gone
        // back to zero.
        EXPECT_GT(masking._fraction, 0.85f);  // still running, also when already at the target
        RunSeconds(0.2);
        EXPECT_EQ(masking._fraction, 0);
        EXPECT_EQ(animator.GetLayerWeight(1), static_cast<float>(c.to));
        EXPECT_EQ(animator.GetLayerWeight(0), 1);
        // The engine lasts through all cases, so the finished character is switched off before the
        // next is made.
        animator.Owner().SetActive(false);
    }
}

}  // namespace
