/*
 * Queues impulses for the physics step and ties the body's place in the engine's world to its
 * enabled state: enabling registers it, disabling or destruction takes it out.
 */
#include "physics/RigidBody.h"

#include "core/Engine.h"
#include "physics/PhysicsWorld.h"
#include "reflect/Reflection.h"

namespace platform {

void RigidBody::AddForce(const Vec3& force) {
    // Dropped, not held back: a push given while kinematic does not act once the flag is cleared.
    if (isKinematic) return;
    pendingImpulse_ += force;
}

void RigidBody::AddTorque(const Vec3& torque) {
    if (isKinematic) return;
    pendingTorque_ += torque;
}

void RigidBody::MovePosition(const Vec3& position) {
    transform().SetPosition(position);
}

void RigidBody::OnEnable() {
    engine().physics().Add(*this);
}

void RigidBody::OnDisable() {
    // The handle's world is weak, so a body that outlives the world gets null here and skips the
    // removal.
    if (auto world = registration_.world.lock()) world->Remove(*this);
}

RigidBody::~RigidBody() {
    if (auto world = registration_.world.lock()) world->Remove(*this);
}

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.Field("velocity", &RigidBody::velocity);
    t.Field("mass", &RigidBody::mass, FieldBound::NotNegative);
    t.Field("drag", &RigidBody::drag);
    t.Field("useGravity", &RigidBody::useGravity);
    t.Field("isKinematic", &RigidBody::isKinematic);
    t.Method<&RigidBody::AddForce>("AddForce");
}

}  // namespace platform
