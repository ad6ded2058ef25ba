#pragma once
#include <cstdint>
#include <memory>

#include "core/Component.h"
#include "core/Math.h"
#include "physics/PhysicsHandle.h"

namespace platform {
template <class T>
class TypeBuilder;
class PhysicsWorld;

// A collision volume. A trigger reports objects entering and leaving it (OnTriggerEnter/Exit on
// the components of both objects) at each physics step. Sizes are local: the object's scale and
// rotation apply. Authored sizes must be above zero (the loader rejects others); a size set in code
// that is not is treated as the smallest one.
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{0.0f};

    enum class Shape { Box, Sphere, Capsule };
    virtual Shape shape() const = 0;
    // World-space test of a point against the volume.
    bool Contains(const Vec3& world) const;
    // The point of the volume nearest to `world` (the point itself when inside).
    virtual Vec3 ClosestPoint(const Vec3& world) const = 0;
    // Radius of a world-space sphere about WorldCenter that holds the whole volume.
    virtual float BoundingRadius() const = 0;
    Vec3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

  private:
    friend class PhysicsWorld;
    PhysicsHandle registration_;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};
    Shape shape() const override { return Shape::Box; }
    Vec3 ClosestPoint(const Vec3& world) const override;
    float BoundingRadius() const override;
    static void Describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
    Vec3 ClosestPoint(const Vec3& world) const override;
    float BoundingRadius() const override;
    static void Describe(TypeBuilder<SphereCollider>& t);
};

// Upright along the object's local Y axis: a cylinder of `height` end to end, capped by half
// spheres of `radius`.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    Shape shape() const override { return Shape::Capsule; }
    Vec3 ClosestPoint(const Vec3& world) const override;
    float BoundingRadius() const override;
    static void Describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace platform
