/*
 * Turns its animator on each time the component is enabled and off when DisableAnimator is called;
 * with no animator set, both do nothing.
 */
#include "mission/AnimatorDisablor.h"

#include "anim/Animator.h"
#include "reflect/Reflection.h"

namespace game {

void AnimatorDisablor::DisableAnimator() {
    if (animator) animator->SetEnabled(false);
}

void AnimatorDisablor::OnEnable() {
    if (animator) animator->SetEnabled(true);
}

void AnimatorDisablor::Describe(platform::TypeBuilder<AnimatorDisablor>& t) {
    t.Field("animator", &AnimatorDisablor::animator);
    t.Method<&AnimatorDisablor::DisableAnimator>("DisableAnimator");
}

}  // namespace game
