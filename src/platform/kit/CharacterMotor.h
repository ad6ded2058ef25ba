#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "kit/CapsuleMover.h"

namespace platform {
template <class T>
class TypeBuilder;

class Animator;
class PhysicsWorld;
class Transform;

// The third-person kit's character movement: steers its object from the movement axes each frame,
// read in the ground frame of `cameraFrame` ("Vertical" away from the camera, "Horizontal" to its
// right; world Z and X without one), with the switches the game locks it by. The frame is taken
// when a push begins and kept until the axes are let go, so a key held across a camera cut keeps
// its direction. With a capsule collider of its own the character walks as that body (CapsuleMover):
// it slides along walls, steps up curbs and keeps to the ground; without one it goes where it is
// steered. It turns towards its movement at the active settings' rotation speed, and tells
// its object's animator how fast it really moved ("Speed", metres per second), whatever moved it.
class CharacterMotor : public Component {
  public:
    struct SpeedSettings {
        bool walkByDefault = false;
        float walkSpeed = 1.5f;
        float runningSpeed = 4.0f;
        float rotationSpeed = 720.0f;  // degrees per second
        static void Describe(TypeBuilder<SpeedSettings>& t);
    };

    bool stopMove = false;      // holds the character in place
    bool lockRotation = false;  // stops it turning
    bool strafing = false;      // which speed settings apply
    SpeedSettings freeSpeed;
    SpeedSettings strafeSpeed;
    Transform* cameraFrame = nullptr;

    const SpeedSettings& ActiveSettings() const { return strafing ? strafeSpeed : freeSpeed; }
    // Metres per second at full stick: walking when the active settings walk by default.
    float CurrentSpeed() const;
    bool IsMoving() const { return moving_; }
    // Ground speed over the last frame, in metres per second.
    float ActualSpeed() const { return actualSpeed_; }
    // The heading (degrees about +Y, 0 along +Z) the axes are read in now: the held one during a
    // push, else the camera's.
    float AxesHeading() const;
    void SetStopMove(bool value) { stopMove = value; }
    void SetLockRotation(bool value) { lockRotation = value; }

    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    static void Describe(TypeBuilder<CharacterMotor>& t);

  private:
    void Walk(const PhysicsWorld& world, const Vec3& move);
    bool moving_ = false;
    bool pushed_ = false;  // the axes are held: the heading below stays
    float heldHeading_ = 0;
    float actualSpeed_ = 0;
    Vec3 lastPosition_{0.0f};
    bool measured_ = false;
    Animator* animator_ = nullptr;
    CapsuleMover mover_;
};

}  // namespace platform
