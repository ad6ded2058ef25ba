#include "physics/RigidBody.h"

#include <algorithm>

#include "core/Engine.h"
#include "reflect/Reflection.h"

namespace platform {

void RigidBody::AddForce(const Vec3& force) {
    if (isKinematic) return;
    // A massless body would fly off to infinity; treat it as the lightest sensible one.
    velocity += force / std::max(mass, 1e-4f);
}

void RigidBody::MovePosition(const Vec3& position) {
    transform().SetPosition(position);
}

void RigidBody::FixedUpdate() {
    if (isKinematic) return;
    const float dt = Engine::Current().clock().fixedDeltaTime;
    if (useGravity) velocity.y += kGravity * dt;
    if (drag > 0) velocity *= std::max(0.0f, 1.0f - drag * dt);
    Transform& t = transform();
    t.SetPosition(t.position() + velocity * dt);
}

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.Field("velocity", &RigidBody::velocity);
    t.Field("mass", &RigidBody::mass);
    t.Field("drag", &RigidBody::drag);
    t.Field("useGravity", &RigidBody::useGravity);
    t.Field("isKinematic", &RigidBody::isKinematic);
    t.Method<&RigidBody::AddForce>("AddForce");
}

}  // namespace platform
