#pragma once
#include "core/Component.h"

namespace platform {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Switches an animator back on whenever this is enabled; authored events switch it off.
class AnimatorDisablor : public platform::Component {
  public:
    platform::Animator* animator = nullptr;

    void DisableAnimator();
    void OnEnable() override;
    static void Describe(platform::TypeBuilder<AnimatorDisablor>& t);
};

}  // namespace game
