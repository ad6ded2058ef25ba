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

class IKAnimation;

// The friend on a bicycle of their own, riding behind the player's bicycle over the navigation
// mesh. Within the agent's stopping distance of the bicycle the friend stands with a foot down;
// further away the friend pedals after it.
class FriendOnCycleAI : public platform::Component {
  public:
    bool follow = false;
    IKAnimation* playerIk = nullptr;  // the rider's posing: the left foot finds its pedal while moving
    platform::Animator* playerAnimator = nullptr;  // the rider: float "speed"
    platform::Animator* cycleAnimator = nullptr;   // the bicycle: states "CycleIdle" and "CycleMove"
    platform::NavAgent* agent = nullptr;
    // What the friend rides after; the level's bicycle when not authored.
    platform::Transform* target = nullptr;

    // Starts or stops the ride behind the target. Stopping holds the friend where it is, idle.
    void Follow(bool value);
    // Moving (pedalling) rather than standing, as last shown.
    bool moving() const { return shown_ == Shown::Moving; }

    void Start() override;
    void Update() override;

    static void Describe(platform::TypeBuilder<FriendOnCycleAI>& t);

  private:
    enum class Shown { Nothing, Idle, Moving };
    void Show(bool move);
    Shown shown_ = Shown::Nothing;
    float close_ = 0;  // seconds within the stopping distance since it last rode
};

}  // namespace game
