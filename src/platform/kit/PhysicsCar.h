#pragma once
#include <vector>

#include "core/Component.h"
#include "physics/Wheels.h"

namespace platform {
template <class T>
class TypeBuilder;
class RigidBody;
class ParticleEmitter;
class Transform;

// The car kit's car: a rigid body on wheels with an engine, brakes and steering. The driver (a
// person through CarDriverInput, or code) gives it a steering and throttle each frame; each physics
// step turns those into wheel forces. Forward is the object's +Z; positive steering turns towards
// its +X. Pressing against the way the car rolls brakes before it reverses.
class PhysicsCar : public Component {
  public:
    RigidBody* body = nullptr;  // the rigid body on this object when unset
    std::vector<WheelSetup> wheels;
    SuspensionSetup suspension;
    std::vector<Transform*> wheelModels;  // drawn where the wheels are, in the order of `wheels`
    float engineForce = 4000.0f;          // newtons at full throttle, shared by the driven wheels
    float brakeForce = 40.0f;             // per wheel at full brake
    float rollingBrake = 2.0f;            // per wheel with no throttle, so a car left alone stops
    float maxSteerAngle = 30.0f;          // degrees at full lock
    float topSpeed = 14.0f;               // metres per second forward
    float reverseSpeed = 4.0f;            // metres per second backward
    // Dust under the wheels, let out while the brakes hold a car still rolling faster than
    // `dustSpeed` (metres per second); the emitter is this kit's to play and stop.
    ParticleEmitter* brakeDust = nullptr;
    float dustSpeed = 2.0f;

    // Steering and throttle in -1..1, kept until the next call.
    void Move(float steering, float throttle);
    // No throttle, straight wheels, full brakes.
    void Hold();
    // Metres per second along the car's forward (negative when rolling back).
    float ForwardSpeed() const;
    // The share of the top speed the car goes at, 0..1 either way.
    float SpeedFraction() const;
    float steering() const { return steering_; }
    // The brakes hold against the way the car rolls, faster than `dustSpeed`.
    bool skidding() const { return skidding_; }
    float throttle() const { return throttle_; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    static void Describe(TypeBuilder<PhysicsCar>& t);

  private:
    float steering_ = 0, throttle_ = 0;
    bool holding_ = false;
    bool skidding_ = false;
};

}  // namespace platform
