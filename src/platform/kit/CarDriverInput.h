#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class PhysicsCar;

// Drives the car kit's car from the movement axes ("Horizontal" steers, "Vertical" is the throttle)
// while driving is allowed; otherwise it holds the car on its brakes.
class CarDriverInput : public Component {
  public:
    PhysicsCar* car = nullptr;  // the car on this object when unset
    bool allowDrive = false;

    void SetAllowDrive(bool value) { allowDrive = value; }

    void Awake() override;
    void Update() override;
    static void Describe(TypeBuilder<CarDriverInput>& t);
};

}  // namespace platform
