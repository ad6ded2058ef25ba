#pragma once
// The IK target set and the gun-pose asset that the player character, the other animated
// characters and the shooters share.
#include "core/Math.h"

namespace platform {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Nine target slots; an empty slot leaves that goal or hint unposed.
struct IKPoints {
    platform::Transform* lookAtObject = nullptr;
    platform::Transform* rightHandObj = nullptr;
    platform::Transform* leftHandObj = nullptr;
    platform::Transform* rightElbowObj = nullptr;
    platform::Transform* leftElbowObj = nullptr;
    platform::Transform* rightFootObj = nullptr;
    platform::Transform* leftFootObj = nullptr;
    platform::Transform* rightKneeObj = nullptr;
    platform::Transform* leftKneeObj = nullptr;
    static void Describe(platform::TypeBuilder<IKPoints>& t);
};

// A local position and local Euler angles (degrees) for one IK target or the gun.
struct IKOffsetTransform {
    platform::Vec3 position{0.0f};
    platform::Vec3 rotation{0.0f};
    static void Describe(platform::TypeBuilder<IKOffsetTransform>& t);
};

struct IKOffsetSpine {
    platform::Vec2 spine{0.0f};
    platform::Vec2 head{0.0f};
    static void Describe(platform::TypeBuilder<IKOffsetSpine>& t);
};

// One gun pose: where the hands, elbows and the gun sit relative to their parents.
struct IkPointsInventory {
    IKOffsetTransform rightHandOffset;
    IKOffsetTransform rightElbowOffset;
    IKOffsetTransform leftHandOffset;
    IKOffsetTransform leftElbowOffset;
    IKOffsetSpine spineOffset;  // authored with the pose; nothing poses the spine yet
    IKOffsetTransform gunOffset;
    static void Describe(platform::TypeBuilder<IkPointsInventory>& t);
};

// The data asset with a character's two gun poses: idle and aiming.
struct IkHandles {
    IkPointsInventory standing;
    IkPointsInventory standingAiming;
    static void Describe(platform::TypeBuilder<IkHandles>& t);
};

}  // namespace game
