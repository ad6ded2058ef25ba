/*
 * Rides a bicycle from the input axes: each frame the speed eases towards what the pedal asks for,
 * then the heading turns, then the object moves along it. Riders are seated separately by
 * parenting them to the rear seat.
 */
#include "kit/Bicycle.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "input/Input.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {
// A bicycle barely rolling cannot be steered: it would turn on the spot.
constexpr float kSteerableSpeed = 0.3f;
}  // namespace

void Bicycle::SeatRider(SceneObject* rider) {
    if (!rider || !rearSeat) return;
    // The world pose is let go, and the local values are then zeroed so the rider lands exactly on
    // the seat.
    rider->transform().SetParent(rearSeat, false);
    rider->transform().localPosition = Vec3(0);
    rider->transform().localRotation = Quat(1, 0, 0, 0);
}

void Bicycle::Update() {
    const float dt = engine().clock().deltaTime;
    if (dt <= 0) return;
    const Input& input = engine().input();
    const float pedal = allowRide ? std::clamp(input.GetAxis("Vertical"), 0.0f, 1.0f) : 0.0f;
    const float turn = allowRide ? input.GetAxis("Horizontal") : 0.0f;
    const float wanted = pedal * topSpeed;
    const float step = acceleration * dt;
    // The min and max stop the speed at the wanted value instead of overshooting. With riding
    // disallowed, wanted is 0 and the bicycle coasts to rest.
    speed_ = speed_ < wanted ? std::min(speed_ + step, wanted) : std::max(speed_ - step, wanted);

    Transform& t = transform();
    if (speed_ > kSteerableSpeed && turn != 0) {
        const Quat yaw = glm::angleAxis(glm::radians(turn * turnRate * dt), Vec3(0, 1, 0));
        // Multiplying on the left turns about the world's vertical, even when the bicycle leans.
        t.SetRotation(yaw * t.rotation());
    }
    t.SetPosition(t.position() + t.forward() * (speed_ * dt));
}

void Bicycle::Describe(TypeBuilder<Bicycle>& t) {
    t.Field("allowRide", &Bicycle::allowRide);
    t.Field("topSpeed", &Bicycle::topSpeed, FieldBound::NotNegative);
    t.Field("acceleration", &Bicycle::acceleration, FieldBound::Positive);
    t.Field("turnRate", &Bicycle::turnRate, FieldBound::NotNegative);
    t.Field("rearSeat", &Bicycle::rearSeat);
    t.Method<&Bicycle::SetAllowRide>("SetAllowRide");
    t.Method<&Bicycle::SeatRider>("SeatRider");
}

}  // namespace platform
