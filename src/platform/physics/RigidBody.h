#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "physics/PhysicsHandle.h"

namespace platform {
template <class T>
class TypeBuilder;
class PhysicsWorld;

// A body the physics step moves: its velocities carry it each fixed step, gravity pulls it when
// asked, queued impulses act at the next step. A kinematic body is moved only by the game (the step
// follows its transform). Setting the transform or the velocities between steps is honoured at the
// next one. No collision response: the game's bodies (balls, thrown things) need flight, not
// stacking. It turns as a ball of its object's collider's bounding radius (half a metre without one).
class RigidBody : public Component {
  public:
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};  // radians per second about world axes
    float mass = 1.0f;           // must not be negative (the loader rejects it)
    float drag = 0.0f;           // share of velocity lost per second
    bool useGravity = false;
    bool isKinematic = false;

    static constexpr float kGravity = -9.81f;  // metres per second squared, along world Y

    // An impulse, applied in the next physics step: the velocity changes by force / mass.
    void AddForce(const Vec3& force);
    // An angular impulse, applied in the next physics step.
    void AddTorque(const Vec3& torque);
    // Moves the body to a place at once (and keeps its velocity).
    void MovePosition(const Vec3& position);

    void OnEnable() override;
    void OnDisable() override;
    ~RigidBody() override;
    static void Describe(TypeBuilder<RigidBody>& t);

  private:
    friend class PhysicsWorld;
    Vec3 pendingImpulse_{0.0f};
    Vec3 pendingTorque_{0.0f};
    PhysicsHandle registration_;
};

}  // namespace platform
