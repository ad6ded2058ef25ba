#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// A body moved by the physics step: its velocity carries it each fixed step, gravity pulls it when
// asked. A kinematic body is moved only by the game. No collision response: the game's bodies
// (balls, thrown things) need flight, not stacking.
class RigidBody : public Component {
  public:
    Vec3 velocity{0.0f};
    float mass = 1.0f;
    float drag = 0.0f;  // share of velocity lost per second
    bool useGravity = false;
    bool isKinematic = false;

    static constexpr float kGravity = -9.81f;  // metres per second squared, along world Y

    // An impulse: changes the velocity at once by force / mass.
    void AddForce(const Vec3& force);
    // Moves the body to a place at once (and keeps its velocity).
    void MovePosition(const Vec3& position);

    void FixedUpdate() override;
    static void Describe(TypeBuilder<RigidBody>& t);
};

}  // namespace platform
