#pragma once
#include <string>

#include "core/Component.h"
#include "mission/LevelVehicle.h"

namespace platform {
template <class T>
class TypeBuilder;
class Animator;
class CarDriverInput;
class Collider;
class EngineSound;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

// The level's car on top of the car kit: frozen while parked or left, drivable while the player
// drives, with a driver in the seat and the door animations. It also runs the parking task: inside a
// parking zone the HUD's parking bar fills by 0.01 a frame, and a full bar parks the car there.
class MyCarController : public LevelVehicle {
  public:
    platform::RigidBody* rb = nullptr;
    platform::CarDriverInput* carUserControl = nullptr;
    platform::EngineSound* carAudio = nullptr;
    platform::Transform* _Drivers = nullptr;
    int driverIndex = 0;
    platform::Animator* carDoor = nullptr;
    platform::Transform* playerGetOutPos = nullptr;
    bool parkingFlag = false;
    bool parkedFlag = false;
    float progressValue = 0;
    platform::SceneObject* tempParkingObject = nullptr;

    static constexpr const char* kParkingTag = "Paking";
    // The bar's growth each frame: the parking takes a count of frames, not of seconds.
    static constexpr float kParkingStep = 0.01f;

    void EnableDriving() override;
    void DisableDriving() override;
    platform::Transform* GetOutPoint() const override { return playerGetOutPos; }
    void PlayCarDoorAnimation(const std::string& animationName);
    // Makes a parked car drivable again and empties the bar.
    void EnableCarDriving();
    // Lets the car park again (it stays as frozen as it is) and empties the bar.
    void ResetParking();

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Describe(platform::TypeBuilder<MyCarController>& t);

  private:
    void Park(platform::SceneObject& zone);
    void Freeze(bool frozen);
    void SetDriverShown(bool shown);
    void SetControlsScreen(bool active);
    void SetBar(float value);
};

}  // namespace game
