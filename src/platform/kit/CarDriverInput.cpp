/*
 * Each frame this passes the two movement axes to the car, or holds the car while driving is not
 * allowed; without a car it does nothing.
 */
#include "kit/CarDriverInput.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "input/Input.h"
#include "kit/PhysicsCar.h"
#include "reflect/Reflection.h"

namespace platform {

void CarDriverInput::Awake() {
    // A car set beforehand wins over one on the same object.
    if (!car) car = Owner().GetComponent<PhysicsCar>();
}

void CarDriverInput::Update() {
    if (!car) return;
    if (!allowDrive) {
        car->Hold();
        return;
    }
    const Input& input = engine().input();
    car->Move(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
}

void CarDriverInput::Describe(TypeBuilder<CarDriverInput>& t) {
    t.Field("car", &CarDriverInput::car);
    t.Field("allowDrive", &CarDriverInput::allowDrive);
    t.Method<&CarDriverInput::SetAllowDrive>("SetAllowDrive");
}

}  // namespace platform
