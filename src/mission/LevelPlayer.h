#pragma once
#include "mission/LevelPart.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

// The playable character as the level controller and its authored steps know it: the level swaps
// characters, locks and frees their movement, poses their hands and gaze, dresses them and hands
// them the gun through this alone. The characters implement it.
class LevelPlayer : public LevelPart {
  public:
    // Applies the running level's way of moving (walking or running by default).
    virtual void PlayerSettings() = 0;
    // The character's movement is locked or released from the next frame on.
    virtual void StopMovement(bool value) = 0;
    virtual bool MovementStopped() const = 0;
    // Height the follow camera takes when walking controls start.
    virtual float CameraHeight() const = 0;
    virtual void ShowExcitement() = 0;

    // Timed: glides onto the reference's position and rotation.
    virtual void SetPositionToAnimate(platform::Transform* referenceTransform) = 0;
    virtual void ObjectInHand(platform::SceneObject* value) = 0;
    // Timed: hides the held object after `delay` s.
    virtual void DisableObjectInHand(float delay) = 0;
    virtual void PlayPickUpSound() = 0;
    virtual void SetPickBoxes(bool flag) = 0;
    // Carries `child` along as part of the player.
    virtual void SetChild(platform::Transform* child) = 0;

    virtual void AnimateViaIK(bool flag) = 0;
    // Timed: IK takes hold at once and lets go after `wait` s.
    virtual void CompleteAnimationViaIK(float wait) = 0;
    virtual void SetRightHandObject(platform::Transform* ob) = 0;
    virtual void SetLeftHandObject(platform::Transform* ob) = 0;
    virtual void SetLookAtObject(platform::Transform* ob) = 0;
    // 0 the right hand, 1 the left hand, 2 the gaze; any other number does nothing.
    virtual void SetObjectNull(int objectNo) = 0;

    virtual void ShootingSettings() = 0;
    virtual void ShootingIdleState() = 0;
    virtual void ShootingAimingState() = 0;

    // The character's default outfit, the one chosen in the menu, or the complete look of outfit
    // `lookNo` (none without a wardrobe).
    virtual void DressDefaultLook() = 0;
    virtual void DressChosenLook() = 0;
    virtual void DressCompleteLook(int lookNo) = 0;
};

}  // namespace game
