#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;
class Transform;

// The bicycle: pedalled from the movement axes while riding is allowed ("Vertical" speeds it up or
// slows it down, "Horizontal" turns it towards its +X while it rolls), over flat ground. A second
// rider sits on the rear seat, carried with the bicycle.
class Bicycle : public Component {
  public:
    bool allowRide = true;
    float topSpeed = 6.0f;      // metres per second
    float acceleration = 3.0f;  // metres per second squared, pedalling or braking
    float turnRate = 90.0f;     // degrees per second at full stick
    Transform* rearSeat = nullptr;

    float speed() const { return speed_; }
    void SetAllowRide(bool value) { allowRide = value; }
    // Puts the rider on the rear seat (parented to it, at its pose); nothing without a seat.
    void SeatRider(SceneObject* rider);

    void OnDisable() override { speed_ = 0; }
    void Update() override;
    static void Describe(TypeBuilder<Bicycle>& t);

  private:
    float speed_ = 0;
};

}  // namespace platform
