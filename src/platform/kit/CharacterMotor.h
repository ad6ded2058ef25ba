#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// The third-person kit's character movement: steers its object from the movement axes each frame
// ("Horizontal" along world X, "Vertical" along world Z), with the switches the game locks it by.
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

    const SpeedSettings& ActiveSettings() const { return strafing ? strafeSpeed : freeSpeed; }
    // Metres per second at full stick: walking when the active settings walk by default.
    float CurrentSpeed() const;
    bool IsMoving() const { return moving_; }
    void SetStopMove(bool value) { stopMove = value; }
    void SetLockRotation(bool value) { lockRotation = value; }

    void Update() override;
    static void Describe(TypeBuilder<CharacterMotor>& t);

  private:
    bool moving_ = false;
};

}  // namespace platform
