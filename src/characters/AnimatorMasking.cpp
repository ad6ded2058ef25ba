/*
 * Fades animator layer 1 to a requested weight, one step a frame. SetAnimatorMasking starts the
 * Blend routine, which keeps its progress in the member _fraction.
 */
#include "characters/AnimatorMasking.h"

#include <algorithm>

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/Wait.h"
#include "reflect/Reflection.h"

namespace game {

void AnimatorMasking::SetAnimatorMasking(int weightValue) {
    StartRoutine(Blend(weightValue));
}

platform::Routine AnimatorMasking::Blend(int weightValue) {
    constexpr int kOverlay = 1;
    while (_fraction < 1) {
        _fraction += _speed * static_cast<float>(engine().clock().deltaTime);
        if (characterAnimator && characterAnimator->LayerCount() > kOverlay) {
            const float w = characterAnimator->GetLayerWeight(kOverlay);
            const float f = std::clamp(_fraction, 0.0f, 1.0f);
            // Starts from the current weight, so the steps add up: from 0 towards 1, fractions of
            // 0.25 and 0.5 give 0.25 and then 0.625.
            characterAnimator->SetLayerWeight(kOverlay, w + (static_cast<float>(weightValue) - w) * f);
        }
        co_await platform::NextFrame();
    }
    // Left at 1, it would make the next blend skip its loop.
    _fraction = 0;
}

void AnimatorMasking::Describe(platform::TypeBuilder<AnimatorMasking>& t) {
    t.Field("characterAnimator", &AnimatorMasking::characterAnimator);
    t.Field("_speed", &AnimatorMasking::_speed);
    t.Field("_fraction", &AnimatorMasking::_fraction);
    t.Method<&AnimatorMasking::SetAnimatorMasking>("SetAnimatorMasking");
}

}  // namespace game
