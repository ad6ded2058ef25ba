#pragma once
#include <cstddef>

#include "core/Math.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object, local to its parent.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    SceneObject& Owner() const { return *owner_; }
    Transform* Parent() const;
    std::size_t ChildCount() const;
    Transform& Child(std::size_t i) const;

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation = QuatFromEuler(degrees); }
    void SetPositionAndRotation(const Vec3& p, const Quat& r) {
        SetPosition(p);
        SetRotation(r);
    }
    // Copies another transform's world position and rotation.
    void CopyPose(const Transform& other) { SetPositionAndRotation(other.position(), other.rotation()); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 lossyScale() const;

    // Moves this object under `parent` (nullptr: a root of the world). With keepWorld the world pose
    // stays; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);

  private:
    SceneObject* owner_;
};

}  // namespace platform
