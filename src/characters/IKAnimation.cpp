/*
 * Ramps a character's IK weights and passes them to its animator. The public calls set targets in
 * _IKPoints and the switches ikActive and animateFlag; Update then moves the upper-body weights,
 * and OnAnimatorIK sends weights and targets on. Update changes no weight until animateFlag is
 * set.
 */
#include "characters/IKAnimation.h"

#include <algorithm>

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/Wait.h"
#include "reflect/Reflection.h"

namespace game {
namespace {
using platform::IkGoal;
using platform::IkHint;
using platform::Transform;

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void IKAnimation::Awake() {
    if (!animator) animator = Owner().GetComponent<platform::Animator>();
}

// Sets animateFlag for a release too, because letting go is also a ramp that Update has to carry
// out.
void IKAnimation::AnimateViaIK(bool flag) {
    animateFlag = true;
    ikActive = flag;
}

void IKAnimation::SetChild(Transform* child) {
    if (child) child->SetParent(&transform(), true);
}

void IKAnimation::CompleteAnimationViaIK(float wait) {
    ikActive = true;
    animateFlag = true;
    // The weights already rise during the wait. ReleaseAfter flips only ikActive and leaves
    // animateFlag set, so Update can fade them out afterwards.
    StartRoutine(ReleaseAfter(wait));
}

platform::Routine IKAnimation::ReleaseAfter(float wait) {
    co_await platform::Wait(wait);
    ikActive = false;
}

// Works on the animator of the object passed in, not on the animator member; an object without one
// is left alone.
void IKAnimation::DisableAnimator(platform::SceneObject* object) {
    if (!object) return;
    if (auto* a = object->GetComponent<platform::Animator>()) a->SetEnabled(false);
}

void IKAnimation::EnableAnimator(platform::SceneObject* object) {
    if (!object) return;
    if (auto* a = object->GetComponent<platform::Animator>()) a->SetEnabled(true);
}

void IKAnimation::PlayAnimationAfterDelay(const std::string& animationName) {
    StartRoutine(PlayLater(animationName));
}

// Takes the name by value because the routine outlives the call: a reference could dangle by the
// time the wait is over.
platform::Routine IKAnimation::PlayLater(std::string state) {
    co_await platform::Wait(2);
    if (animator) animator->Play(state);
}

void IKAnimation::Update() {
    if (!animateFlag) return;
    const auto dt = static_cast<float>(engine().clock().deltaTime);
    const float target = ikActive ? 1.0f : 0.0f;
    // The rate is a share of the remaining gap. With dt at 0.1 a weight of 0 rises to 0.1 and then
    // 0.19, while a weight of 1 falls to 0.7 and then 0.49.
    const float rate = ikActive ? dt : 3 * dt;
    for (float* w : {&leftHandWeight, &leftElbowWeight, &rightHandWeight, &rightElbowWeight, &lookAtWeight})
        *w = Lerp(*w, target, rate);
}

void IKAnimation::OnAnimatorIK(int /*layer*/) {
    if (!animator) return;
    platform::Animator& a = *animator;
    if (const Transform* t = _IKPoints.lookAtObject) {
        a.SetLookAtWeight(lookAtWeight);
        a.SetLookAtPosition(t->position());
    }
    // An empty slot returns before anything is written, its weight included. Otherwise one weight
    // covers both position and rotation.
    const auto goal = [&](IkGoal g, const Transform* t, float weight) {
        if (!t) return;
        a.SetGoalPositionWeight(g, weight);
        a.SetGoalRotationWeight(g, weight);
        a.SetGoalPosition(g, t->position());
        a.SetGoalRotation(g, t->rotation());
    };
    const auto hint = [&](IkHint h, const Transform* t, float weight) {
        if (!t) return;
        a.SetHintPosition(h, t->position());
        a.SetHintWeight(h, weight);
    };
    goal(IkGoal::RightHand, _IKPoints.rightHandObj, rightHandWeight);
    hint(IkHint::RightElbow, _IKPoints.rightElbowObj, rightElbowWeight);
    goal(IkGoal::LeftHand, _IKPoints.leftHandObj, leftHandWeight);
    hint(IkHint::LeftElbow, _IKPoints.leftElbowObj, leftElbowWeight);
    // Update does not ramp the foot and knee weights, so a value written from outside, as
    // FriendOnCycleAI does with leftFootWeight, is passed on in full at the next IK pass.
    goal(IkGoal::RightFoot, _IKPoints.rightFootObj, rightFootWeight);
    hint(IkHint::RightKnee, _IKPoints.rightKneeObj, rightKneeWeight);
    goal(IkGoal::LeftFoot, _IKPoints.leftFootObj, leftFootWeight);
    hint(IkHint::LeftKnee, _IKPoints.leftKneeObj, leftKneeWeight);
}

void IKAnimation::Describe(platform::TypeBuilder<IKAnimation>& t) {
    using I = IKAnimation;
    t.Field("animator", &I::animator);
    t.Field("ikActive", &I::ikActive);
    t.Field("animateFlag", &I::animateFlag);
    t.Field("_IKPoints", &I::_IKPoints);
    t.Field("lookAtWeight", &I::lookAtWeight);
    t.Field("rightHandWeight", &I::rightHandWeight);
    t.Field("rightElbowWeight", &I::rightElbowWeight);
    t.Field("leftHandWeight", &I::leftHandWeight);
    t.Field("leftElbowWeight", &I::leftElbowWeight);
    t.Field("rightFootWeight", &I::rightFootWeight);
    t.Field("rightKneeWeight", &I::rightKneeWeight);
    t.Field("leftFootWeight", &I::leftFootWeight);
    t.Field("leftKneeWeight", &I::leftKneeWeight);
    t.Method<&I::AnimateViaIK>("AnimateViaIK");
    t.Method<&I::SetChild>("SetChild");
    t.Method<&I::SetRightHandObject>("SetRightHandObject");
    t.Method<&I::SetLeftHandObject>("SetLeftHandObject");
    t.Method<&I::SetRightFootObject>("SetRightFootObject");
    t.Method<&I::SetLeftFootObject>("SetLeftFootObject");
    t.Method<&I::SetLookAtObject>("SetLookAtObject");
    t.Method<&I::CompleteAnimationViaIK>("CompleteAnimationViaIK");
    t.Method<&I::DisableAnimator>("DisableAnimator");
    t.Method<&I::EnableAnimator>("EnableAnimator");
    t.Method<&I::PlayAnimationAfterDelay>("PlayAnimationAfterDelay");
    t.Method<&I::SetLookWeight>("SetLookWeight");
}

}  // namespace game
