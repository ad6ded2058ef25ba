#include "characters/PlayerController.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "kit/CharacterMotor.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "reflect/Reflection.h"

namespace game {

void PlayerController::Awake() {
    // The kit sits on the same character; an unauthored reference finds it there.
    if (!_TPSController) _TPSController = Owner().GetComponent<platform::CharacterMotor>();
}

void PlayerController::StopMovement(bool value) {
    stopMovement = value;
}

void PlayerController::PlayerSettings() {
    const GamePlayManager* manager = GamePlayManager::instance;
    if (!manager || !manager->_CurrentLevel) {
        platform::Log::Error("PlayerSettings: no level is running");
        return;
    }
    PlayerWalksByDefault(manager->_CurrentLevel->playerWalksByDefault);
}

void PlayerController::PlayerWalksByDefault(bool value) {
    if (!_TPSController) return;
    _TPSController->freeSpeed.walkByDefault = value;
    _TPSController->strafeSpeed.walkByDefault = value;
}

void PlayerController::Update() {
    // Copied every frame, so whoever set the flag last (a cut scene, a dialogue, a control
    // switch) decides, and the kit cannot drift out of step with it.
    if (!_TPSController) return;
    _TPSController->stopMove = stopMovement;
    _TPSController->lockRotation = stopMovement;
}

void PlayerController::Describe(platform::TypeBuilder<PlayerController>& t) {
    t.Field("stopMovement", &PlayerController::stopMovement);
    t.Field("_TPSController", &PlayerController::_TPSController);
    t.Field("cameraHeight", &PlayerController::cameraHeight);
    t.Method<&PlayerController::StopMovement>("StopMovement");
    t.Method<&PlayerController::PlayerSettings>("PlayerSettings");
    t.Method<&PlayerController::PlayerWalksByDefault>("PlayerWalksByDefault");
}

}  // namespace game
