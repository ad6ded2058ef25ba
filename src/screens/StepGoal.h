#pragma once
#include "core/Component.h"

namespace platform {
class RoomLight;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Marks a step's goal, the place the player walks to next: while its step is on (from the step
// before it until the player walks in, when the step switches itself off) the HUD's arrow points
// to it whenever it is off screen.
class StepGoal : public platform::Component {
  public:
    // The room the step happens in, when it happens indoors: `campus check` reports a goal that
    // stands off the room's floor.
    platform::RoomLight* room = nullptr;

    static void Describe(platform::TypeBuilder<StepGoal>& t);
};

}  // namespace game
