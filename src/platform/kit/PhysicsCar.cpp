/*
 * Turns a stored steering and throttle into push, brake and steer angle per wheel. Move and Hold
 * only record what is wanted, the later call replacing the earlier; FixedUpdate weighs that record
 * against the current forward speed and drives the wheels through the physics world. It also
 * settles skidding_, which LateUpdate uses to switch the dust before it copies the simulated wheel
 * poses onto the models.
 */
#include "kit/PhysicsCar.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "fx/ParticleEmitter.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {
// Below this speed the car counts as standing, so the throttle's direction picks the gear.
constexpr float kStanding = 0.5f;

float Clamp1(float v) {
    // std::clamp would let NaN through, so NaN and infinities become 0 before they can reach the
    // wheel forces.
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

void PhysicsCar::Awake() {
    if (!body) body = Owner().GetComponent<RigidBody>();
}

void PhysicsCar::Move(float steering, float throttle) {
    steering_ = Clamp1(steering);
    throttle_ = Clamp1(throttle);
    holding_ = false;
}

void PhysicsCar::Hold() {
    steering_ = 0;
    throttle_ = 0;
    holding_ = true;
}

float PhysicsCar::ForwardSpeed() const {
    if (!body) return 0;
    // The projection leaves out sideways sliding: a car drifting purely sideways reads 0.
    return glm::dot(body->velocity, transform().forward());
}

float PhysicsCar::SpeedFraction() const {
    // Written as a negation so that a NaN top speed also gives 0.
    if (!(topSpeed > 0)) return 0;
    return std::min(std::abs(ForwardSpeed()) / topSpeed, 1.0f);
}

void PhysicsCar::FixedUpdate() {
    if (!body || !body->IsLive() || wheels.empty()) return;
    PhysicsWorld& world = engine().physics();
    // The wheels leave with the body (switched off, made again): put them back.
    if (!world.HasWheels(*body) && !world.AttachWheels(*body, wheels, suspension)) return;

    const float speed = ForwardSpeed();
    float push = 0, brake = holding_ ? brakeForce : 0;
    // The band around rest lets the car change direction: rolling at -0.3, forward throttle
    // already pushes, while at -2 it brakes first.
    const bool against = (throttle_ > 0 && speed < -kStanding) || (throttle_ < 0 && speed > kStanding);
    skidding_ = (holding_ || against) && std::abs(speed) > dustSpeed;
    if (!holding_) {
        if (throttle_ == 0) {
            brake = rollingBrake;
        } else if (against) {
            // Half throttle against the roll with a brakeForce of 40 brakes each wheel with 20.
            brake = brakeForce * std::abs(throttle_);
        } else if (throttle_ > 0 ? speed < topSpeed : -speed < reverseSpeed) {
            // At the speed limit this is skipped and push and brake both stay 0, so the car
            // coasts.
            push = throttle_ * engineForce;
        }
    }
    const auto driven = static_cast<float>(
        std::count_if(wheels.begin(), wheels.end(), [](const WheelSetup& w) { return w.driven; }));
    const float steer = glm::radians(steering_ * maxSteerAngle);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const WheelSetup& w = wheels[i];
        // The push is split: 4000 over two driven wheels is 2000 each. The check on driven avoids
        // dividing by zero when no wheel is driven.
        world.DriveWheel(*body, i, w.driven && driven > 0 ? push / driven : 0.0f, brake,
                         w.steers ? steer : 0.0f);
    }
}

void PhysicsCar::LateUpdate() {
    // Acts only when the emitter's state differs, so a long skid does not call Play again every
    // frame.
    if (brakeDust && skidding_ != brakeDust->emitting()) {
        if (skidding_) {
            brakeDust->Play();
        } else {
            brakeDust->Stop();
        }
    }
    if (!body) return;
    const PhysicsWorld& world = engine().physics();
    for (std::size_t i = 0; i < wheelModels.size() && i < wheels.size(); ++i) {
        if (!wheelModels[i]) continue;
        if (const auto pose = world.WheelPoseOf(*body, i)) {
            wheelModels[i]->SetPosition(pose->position);
            wheelModels[i]->SetRotation(pose->rotation);
        }
    }
}

void PhysicsCar::Describe(TypeBuilder<PhysicsCar>& t) {
    t.Field("body", &PhysicsCar::body);
    t.Field("wheels", &PhysicsCar::wheels);
    t.Field("suspension", &PhysicsCar::suspension);
    t.Field("wheelModels", &PhysicsCar::wheelModels);
    t.Field("engineForce", &PhysicsCar::engineForce, FieldBound::NotNegative);
    t.Field("brakeForce", &PhysicsCar::brakeForce, FieldBound::NotNegative);
    t.Field("rollingBrake", &PhysicsCar::rollingBrake, FieldBound::NotNegative);
    t.Field("maxSteerAngle", &PhysicsCar::maxSteerAngle, FieldBound::NotNegative);
    t.Field("topSpeed", &PhysicsCar::topSpeed, FieldBound::Positive);
    t.Field("reverseSpeed", &PhysicsCar::reverseSpeed, FieldBound::NotNegative);
    t.Field("brakeDust", &PhysicsCar::brakeDust);
    t.Field("dustSpeed", &PhysicsCar::dustSpeed, FieldBound::NotNegative);
}

}  // namespace platform
