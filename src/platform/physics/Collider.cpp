/*
 * Answers nearest-point, containment and bounding-radius queries for boxes, balls and capsules in
 * world space, reading the transform anew on each call. Containment rests on each shape's
 * ClosestPoint, which hands an inside point back unchanged. Enabling a collider registers it with
 * the engine's physics world; disabling or destroying it takes it out through the weak handle set
 * then.
 */
#include "physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/PhysicsWorld.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {
Vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

// The point of a world-space ball nearest to `p`.
Vec3 ClosestOnBall(const Vec3& c, float r, const Vec3& p) {
    const Vec3 d = p - c;
    const float len = glm::length(d);
    // With r at zero or more, a zero len returns p, so the division never sees it.
    return len <= r ? p : c + d * (r / len);
}

// The fields every shape has. The member type is named: a base member's pointer does not deduce.
template <class T>
void DescribeCommon(TypeBuilder<T>& t) {
    t.template Field<bool>("isTrigger", &T::isTrigger);
    t.template Field<Vec3>("center", &T::center);
}
}  // namespace

// ---- Collider ---------------------------------------------------------------------------------
Vec3 Collider::WorldCenter() const {
    return transform().TransformPoint(center);
}

bool Collider::Contains(const Vec3& world) const {
    // ClosestPoint returns an inside point itself, up to the rounding of the transform round trip.
    const Vec3 d = ClosestPoint(world) - world;
    // Compares squared lengths: 1e-8 allows a gap of 0.0001 world units.
    return glm::dot(d, d) <= 1e-8f;
}

void Collider::OnEnable() {
    engine().physics().Add(*this);
}

void Collider::OnDisable() {
    if (auto world = registration_.world.lock()) world->Remove(*this);
}

Collider::~Collider() {
    // Remove resets the handle, so after a disable the lock fails here. The derived shape is
    // already destroyed, so Remove must not reach shape() or another pure virtual.
    if (auto world = registration_.world.lock()) world->Remove(*this);
}

// ---- BoxCollider ------------------------------------------------------------------------------
Vec3 BoxCollider::ClosestPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3 half = size * 0.5f;
    const Vec3 local = t.InverseTransformPoint(world) - center;
    // Position, rotation and scale are undone, so each axis clamps on its own.
    const Vec3 clamped = glm::clamp(local, -half, half);
    // An inside point is returned untouched, so Contains is exact there.
    if (clamped == local) return world;
    return t.TransformPoint(clamped + center);
}

float BoxCollider::BoundingRadius() const {
    return glm::length(size * AbsScale(transform())) * 0.5f;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    DescribeCommon(t);
    t.Field("size", &BoxCollider::size, FieldBound::Positive);
}

// ---- SphereCollider ---------------------------------------------------------------------------
float SphereCollider::BoundingRadius() const {
    const Vec3 s = AbsScale(transform());
    // The largest axis keeps the ball round: radius 0.5 at scale (1, 3, 2) gives 1.5.
    return radius * std::max({s.x, s.y, s.z});
}

Vec3 SphereCollider::ClosestPoint(const Vec3& world) const {
    return ClosestOnBall(WorldCenter(), BoundingRadius(), world);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &SphereCollider::radius, FieldBound::Positive);
}

// ---- CapsuleCollider --------------------------------------------------------------------------
namespace {
struct CapsuleInWorld {
    Vec3 center, axis;
    float radius, halfSegment;
};
CapsuleInWorld InWorld(const CapsuleCollider& c) {
    const Transform& t = c.transform();
    const Vec3 s = AbsScale(t);
    const float r = c.radius * std::max(s.x, s.z);
    const float halfHeight = c.height * s.y * 0.5f;
    // The caps count in the height: 2 high with radius 0.5 at scale 1 leaves a half segment of
    // 0.5. At or below twice the radius it is 0, a plain ball.
    return {c.WorldCenter(), t.up(), r, std::max(0.0f, halfHeight - r)};
}
}  // namespace

Vec3 CapsuleCollider::ClosestPoint(const Vec3& world) const {
    const CapsuleInWorld k = InWorld(*this);
    // Nearest point on the axis segment; a ball of the capsule's radius around it holds the
    // answer.
    const float along = std::clamp(glm::dot(world - k.center, k.axis), -k.halfSegment, k.halfSegment);
    return ClosestOnBall(k.center + k.axis * along, k.radius, world);
}

float CapsuleCollider::BoundingRadius() const {
    const CapsuleInWorld k = InWorld(*this);
    return k.halfSegment + k.radius;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &CapsuleCollider::radius, FieldBound::Positive);
    t.Field("height", &CapsuleCollider::height, FieldBound::Positive);
}

}  // namespace platform
