#pragma once
#include "mission/LevelPart.h"

namespace platform {
class Transform;
}  // namespace platform

namespace game {

// The level's car as the level controller knows it when it switches the controls: driving is
// handed to the player or taken back, and the character steps out at the car's exit point.
// The car implements it.
class LevelVehicle : public LevelPart {
  public:
    virtual void EnableDriving() = 0;
    virtual void DisableDriving() = 0;
    // Where the character stands after getting out (null: where it is).
    virtual platform::Transform* GetOutPoint() const = 0;
};

}  // namespace game
