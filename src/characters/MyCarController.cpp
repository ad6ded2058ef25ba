/*
 * Switches the level's car between frozen and drivable and runs its parking task. The trigger
 * events set parkingFlag and remember the zone; while the flag is set Update raises the bar, and a
 * full bar leads to Park, which freezes the car and switches the zone off. After that parkedFlag
 * holds off Update and the triggers until EnableCarDriving or ResetParking clears it.
 */
#include "characters/MyCarController.h"

#include "anim/Animator.h"
#include "characters/ParkingPoint.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "kit/CarDriverInput.h"
#include "kit/EngineSound.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelHud.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "reflect/Reflection.h"
#include "services/SoundController.h"

namespace game {
namespace {

// The HUD of the level controller that holds the car.
LevelHud* HudOf(const GamePlayManager* level) {
    return level ? level->_UIManager : nullptr;
}

}  // namespace

// Body, driver input and engine sound change together here, and each may be missing.
void MyCarController::Freeze(bool frozen) {
    if (rb) {
        rb->isKinematic = frozen;
        // A car frozen at speed must not shoot off when it is let go again.
        if (frozen) {
            rb->velocity = platform::Vec3(0);
            rb->angularVelocity = platform::Vec3(0);
        }
    }
    if (carUserControl) carUserControl->allowDrive = !frozen;
    if (carAudio) carAudio->SetEnabled(!frozen);
}

void MyCarController::SetDriverShown(bool shown) {
    // An index outside the children, negative ones included, leaves the drivers as they are.
    if (!_Drivers || driverIndex < 0 || static_cast<std::size_t>(driverIndex) >= _Drivers->ChildCount())
        return;
    _Drivers->Child(static_cast<std::size_t>(driverIndex)).Owner().SetActive(shown);
}

void MyCarController::SetControlsScreen(bool active) {
    LevelHud* hud = HudOf(Level());
    if (platform::SceneObject* screen = hud ? hud->PanelObject(LevelHud::Panel::VehicleControls) : nullptr)
        screen->SetActive(active);
}

void MyCarController::SetBar(float value) {
    // The copy lets Update carry on counting when the level has no HUD to hold the bar.
    progressValue = value;
    if (LevelHud* hud = HudOf(Level())) hud->SetParkingProgress(value);
}

void MyCarController::EnableDriving() {
    Freeze(false);
    SetDriverShown(true);
    PlayCarDoorAnimation("CarDoorClose");
}

void MyCarController::DisableDriving() {
    Freeze(true);
    SetDriverShown(false);
}

void MyCarController::PlayCarDoorAnimation(const std::string& animationName) {
    if (carDoor) carDoor->Play(animationName);
}

// Unlike EnableDriving, this shows the controls screen and clears the parking state, but leaves
// the driver and the door alone.
void MyCarController::EnableCarDriving() {
    Freeze(false);
    SetControlsScreen(true);
    parkingFlag = false;
    parkedFlag = false;
    SetBar(0);
}

void MyCarController::ResetParking() {
    platform::Log::Info("ResetParking");
    parkingFlag = false;
    parkedFlag = false;
    SetBar(0);
}

void MyCarController::Update() {
    if (parkedFlag) return;
    if (!parkingFlag) {
        SetBar(0);
        return;
    }
    const LevelHud* hud = HudOf(Level());
    const float bar = hud ? hud->GetParkingProgress() : progressValue;
    // The frame that fills the bar does not park the car; the next one finds it full and does.
    // From 0, steps of 0.01 take about 100 frames.
    if (bar < 1.0f) {
        SetBar(bar + kParkingStep);
    } else if (tempParkingObject) {
        Park(*tempParkingObject);
    }
}

void MyCarController::Park(platform::SceneObject& zone) {
    // Set first, so that trigger events raised while the zone is being switched off are ignored.
    parkedFlag = true;
    if (auto* box = zone.GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    Freeze(true);
    SetControlsScreen(false);
    if (SoundController::instance(engine())) SoundController::instance(engine())->PlayPickUpSound();
    // Fires after the freeze, so a listener that calls EnableCarDriving is not overruled by the
    // rest of this method.
    if (auto* point = zone.GetComponent<ParkingPoint>()) point->OnParking.Invoke();
    zone.SetActive(false);
}

void MyCarController::OnTriggerEnter(platform::Collider& other) {
    if (parkedFlag || other.Owner().tag != kParkingTag) return;
    platform::Log::Info("ParkingPoint");
    parkingFlag = true;
    tempParkingObject = &other.Owner();
}

void MyCarController::OnTriggerExit(platform::Collider& other) {
    if (parkedFlag || other.Owner().tag != kParkingTag) return;
    // The next Update empties the bar, so leaving early loses the progress. The remembered zone
    // can stay, since entering a zone replaces it.
    parkingFlag = false;
}

void MyCarController::Describe(platform::TypeBuilder<MyCarController>& t) {
    using M = MyCarController;
    t.Field("rb", &M::rb);
    t.Field("carUserControl", &M::carUserControl);
    t.Field("carAudio", &M::carAudio);
    t.Field("_Drivers", &M::_Drivers);
    t.Field("driverIndex", &M::driverIndex);
    t.Field("carDoor", &M::carDoor);
    t.Field("playerGetOutPos", &M::playerGetOutPos);
    t.Field("parkingFlag", &M::parkingFlag);
    t.Field("parkedFlag", &M::parkedFlag);
    t.Field("progressValue", &M::progressValue);
    t.Field("tempParkingObject", &M::tempParkingObject);
    t.Method<&M::EnableDriving>("EnableDriving");
    t.Method<&M::DisableDriving>("DisableDriving");
    t.Method<&M::PlayCarDoorAnimation>("PlayCarDoorAnimation");
    t.Method<&M::EnableCarDriving>("EnableCarDriving");
    t.Method<&M::ResetParking>("ResetParking");
}

}  // namespace game
