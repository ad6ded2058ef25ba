#pragma once
#include "core/Component.h"

namespace platform {
class CharacterMotor;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The level scripts' handle on a playable character: locks and unlocks the kit's movement and
// applies the level's walking option. Steering itself is the kit's.
class PlayerController : public platform::Component {
  public:
    bool stopMovement = false;
    platform::CharacterMotor* _TPSController = nullptr;
    // Height GamePlayManager gives the follow camera when walking controls start.
    float cameraHeight = 1.5f;

    // The kit is locked or released from the next frame on.
    void StopMovement(bool value);
    // Applies the running level's playerWalksByDefault.
    void PlayerSettings();
    void PlayerWalksByDefault(bool value);

    void Awake() override;
    void Update() override;

    static void Describe(platform::TypeBuilder<PlayerController>& t);
};

}  // namespace game
