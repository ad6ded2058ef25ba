#pragma once
#include "core/Component.h"
#include "core/Routine.h"

namespace platform {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Blends the weight of the second animator layer (an overlay such as an upper-body mask) toward
// 0 or 1 over about 1.3 s.
class AnimatorMasking : public platform::Component {
  public:
    platform::Animator* characterAnimator = nullptr;
    float _speed = 0.75f;
    float _fraction = 0;

    // Timed.
    void SetAnimatorMasking(int weightValue);
    static void Describe(platform::TypeBuilder<AnimatorMasking>& t);

  private:
    platform::Routine Blend(int weightValue);
};

}  // namespace game
