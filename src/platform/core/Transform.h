#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Math.h"

namespace platform {

class SceneObject;
class Transform;

// One of a transform's local values (position, rotation or scale). It reads like the value, and
// every write marks the world pose of the transform and of everything under it as stale, so world
// values are recomputed only after something they depend on changed. There is deliberately no
// mutable access to the inner value: a write that bypassed the mark would leave a stale pose.
template <class T>
class LocalValue {
  public:
    LocalValue(Transform& owner, const T& value) : value_(value), owner_(&owner) {}
    LocalValue(const LocalValue&) = delete;
    // Copies the value only; the owner stays.
    LocalValue& operator=(const LocalValue& other) {
        if (this != &other) *this = other.value_;
        return *this;
    }
    LocalValue& operator=(const T& value);

    operator const T&() const { return value_; }
    const T& value() const { return value_; }

    template <class U>
    LocalValue& operator+=(const U& d) {
        return *this = value_ + d;
    }
    template <class U>
    LocalValue& operator-=(const U& d) {
        return *this = value_ - d;
    }
    template <class U>
    LocalValue& operator*=(const U& d) {
        return *this = value_ * d;
    }

    friend bool operator==(const LocalValue& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const LocalValue& a, const LocalValue& b) { return a.value_ == b.value_; }

  private:
    T value_;
    Transform* owner_;
};

// Position, rotation and scale of a scene object, local to its parent. World values are cached and
// recomputed on the first read after a local value of this transform or of an ancestor changed, or
// the object moved to another parent.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    LocalValue<Vec3> localPosition{*this, Vec3(0.0f)};
    LocalValue<Quat> localRotation{*this, Quat(1.0f, 0.0f, 0.0f, 0.0f)};
    LocalValue<Vec3> localScale{*this, Vec3(1.0f)};

    SceneObject& Owner() const { return *owner_; }
    Transform* Parent() const;
    std::size_t ChildCount() const;
    Transform& Child(std::size_t i) const;

    Vec3 position() const { return World().position; }
    void SetPosition(const Vec3& world);
    Quat rotation() const { return World().rotation; }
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
    Vec3 TransformPoint(const Vec3& local) const {
        const Pose& w = World();
        return w.position + w.rotation * (w.scale * local);
    }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 lossyScale() const { return World().scale; }

    // Counts the times the world pose went stale: while the pose is fresh and the count is what it
    // was, the world pose is the same as then (a reader that keeps a copy can skip comparing it).
    std::uint32_t PoseVersion() const { return poseVersion_; }
    bool PoseFresh() const { return !worldStale_; }

    // Moves this object under `parent` (nullptr: a root of the world). With keepWorld the world pose
    // stays; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);

  private:
    template <class T>
    friend class LocalValue;
    friend class SceneObject;
    friend class Engine;

    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    const Pose& World() const {
        if (worldStale_) Recompute();
        return world_;
    }
    void Recompute() const;
    // Marks this world pose and every one under it stale. A stale transform's descendants are
    // always stale too, so marking stops where it meets one and repeated writes cost nothing.
    void MarkStale() {
        if (!worldStale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    SceneObject* owner_;
    mutable Pose world_;
    mutable bool worldStale_ = true;
    std::uint32_t poseVersion_ = 0;
};

template <class T>
LocalValue<T>& LocalValue<T>::operator=(const T& value) {
    value_ = value;
    owner_->MarkStale();
    return *this;
}

}  // namespace platform
