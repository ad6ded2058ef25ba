#pragma once
#include "core/Component.h"

namespace platform {
class Animator;
class NavAgent;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A character sent to a point by the level's scripts (a friend who follows the player from place to
// place). It runs there and, once within its agent's stopping distance, stands idle.
class SimpleFollowingAI : public platform::Component {
  public:
    platform::NavAgent* agent = nullptr;
    platform::Animator* animator = nullptr;
    // Run to at the start when set; without one the character stands still until sent somewhere.
    platform::Transform* target = nullptr;

    // Runs to where the point is now (the destination does not follow the point afterwards).
    void MoveToTarget(platform::Transform* destinationPoint);
    void PlayRunAnimation();
    void PlayIdleAnimation();

    void Start() override;
    void Update() override;

    static void Describe(platform::TypeBuilder<SimpleFollowingAI>& t);

  private:
    void SetBools(bool idle, bool run);
    bool running_ = false;
};

}  // namespace game
