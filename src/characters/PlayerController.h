#pragma once
#include "characters/IKPoints.h"
#include "core/Component.h"
#include "core/Routine.h"
#include "mission/LevelPlayer.h"
#include "reflect/Authored.h"

namespace platform {
class Animator;
class CharacterMotor;
class SceneObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The level scripts' handle on a playable character: locks and unlocks the kit's movement, glides
// the character onto an authored spot, poses hands and gaze by IK, keeps the object in hand, holds
// the gun in its two poses, works the car door and cheers. Steering itself is the kit's.
class PlayerController : public LevelPlayer {
  public:
    using IKPoints = game::IKPoints;

    bool stopMovement = false;
    platform::CharacterMotor* _TPSController = nullptr;
    // Height GamePlayManager gives the follow camera when walking controls start.
    float cameraHeight = 1.5f;
    platform::SceneObject* rightPickBox = nullptr;
    platform::SceneObject* leftPickBox = nullptr;
    platform::SceneObject* gun = nullptr;
    platform::SceneObject* gunParticles = nullptr;
    platform::SceneObject* objectInHand = nullptr;
    float _speed = 2;     // glide progress per second
    float _fraction = 0;  // progress of the glide running now; 0 between glides
    platform::AssetRef<IkHandles> _IkHandles;
    IKPoints _IKPoints;
    platform::Animator* animator = nullptr;
    bool ikActive = false;  // the weights ramp toward 1 while set, toward 0 otherwise
    float lookAtWeight = 0;
    float rightHandWeight = 0;
    float rightElbowWeight = 0;
    float leftHandWeight = 0;
    float leftElbowWeight = 0;
    bool animateFlag = false;  // latched by the first IK request; the ramp waits for it

    platform::SceneObject* ObjectInHand() const { return objectInHand; }
    void ObjectInHand(platform::SceneObject* value) override { objectInHand = value; }

    // The kit is locked or released from the next frame on.
    void StopMovement(bool value) override;
    // Timed: glides onto the reference's position and rotation.
    void SetPositionToAnimate(platform::Transform* referenceTransform) override;
    // Timed: hides the held object after `delay` s; the reference stays.
    void DisableObjectInHand(float delay) override;
    // Timed: the pick-up sound one second later.
    void PlayPickUpSound() override;
    void SetPickBoxes(bool flag) override;
    // Carries `child` along, tagged and layered as the player so trigger volumes see it too.
    void SetChild(platform::Transform* child) override;
    // Applies the running level's playerWalksByDefault.
    void PlayerSettings() override;
    void PlayerWalksByDefault(bool value);
    void StartDriving(float delay);
    void SetDriverPosition(platform::Transform* t);
    void OpenCarDoor(float delay);
    void CloseCarDoor(float delay);
    void ShowExcitement() override;
    void AnimateViaIK(bool flag) override;
    void SetRightHandObject(platform::Transform* ob) override { _IKPoints.rightHandObj = ob; }
    void SetLeftHandObject(platform::Transform* ob) override { _IKPoints.leftHandObj = ob; }
    void SetLookAtObject(platform::Transform* ob) override { _IKPoints.lookAtObject = ob; }
    // 0 the right hand, 1 the left hand, 2 the gaze; any other number does nothing.
    void SetObjectNull(int objectNo) override;
    // Timed: IK takes hold at once and lets go after `wait` s.
    void CompleteAnimationViaIK(float wait) override;
    void ShootingSettings() override;
    void ShootingIdleState() override;
    void ShootingAimingState() override;
    bool MovementStopped() const override { return stopMovement; }
    float CameraHeight() const override { return cameraHeight; }
    // Through the character's PlayerCustomization, when it has one.
    void DressDefaultLook() override;
    void DressChosenLook() override;
    void DressCompleteLook(int lookNo) override;

    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

    static void Describe(platform::TypeBuilder<PlayerController>& t);

  private:
    platform::Routine MoveToPoint(platform::Transform* reference);
    platform::Routine HideAfter(float delay);
    platform::Routine PickUpSoundLater();
    platform::Routine DriveAfter(float delay);
    platform::Routine CarDoorAfter(float delay, const char* animation);
    platform::Routine ReleaseIkAfter(float wait);
    void ApplyPose(const IkPointsInventory& pose, bool particles);
};

}  // namespace game
