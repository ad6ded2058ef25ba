#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Marks a step's goal, the place the player walks to next: while its step is on (from the step
// before it until the player walks in, when the step switches itself off) the HUD's arrow points
// to it whenever it is off screen.
class StepGoal : public platform::Component {
  public:
    static void Describe(platform::TypeBuilder<StepGoal>& t);
};

}  // namespace game
