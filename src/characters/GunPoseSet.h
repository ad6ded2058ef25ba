#pragma once
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A local position and local Euler angles (degrees) for one posed part.
struct GunPoseOffset {
    platform::Vec3 position{0.0f};
    platform::Vec3 rotation{0.0f};
    static void Describe(platform::TypeBuilder<GunPoseOffset>& t);
};

// Where the gun and the hand and elbow targets sit for one way of holding the gun.
struct GunPose {
    GunPoseOffset rightHandOffset;
    GunPoseOffset rightElbowOffset;
    GunPoseOffset leftHandOffset;
    GunPoseOffset leftElbowOffset;
    GunPoseOffset gunOffset;
    static void Describe(platform::TypeBuilder<GunPose>& t);
};

// A data asset: the gun held at rest and held aiming.
struct GunPoseSet {
    GunPose standing;
    GunPose standingAiming;
    static void Describe(platform::TypeBuilder<GunPoseSet>& t);
};

}  // namespace game
