// GamePlayManager's operations on the character in play: swaps, outfits, camera views, the gun,
// and the thin forwards that let authored events reach whichever character is current.
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/Wait.h"
#include "kit/FollowCamera.h"
#include "kit/ThirdPersonInput.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/LevelPlayer.h"
#include "reflect/Reflection.h"

namespace game {

// Works at once and without a fade; the timed swaps reach it through ChangePlayerBehindFade. It
// hands over only position and rotation, so an object in hand, IK targets or an outfit given to
// the old character are not passed on here.
void GamePlayManager::ChangePlayer(int characterIndex) {
    // The negative test comes first because the later cast to size_t would turn -1 into a huge
    // index. With three characters, 0 to 2 pass and 3 is refused; an empty slot is refused too. A
    // refusal logs and leaves the current character in play.
    if (characterIndex < 0 || characterIndex >= static_cast<int>(_Characters.size()) ||
        !_Characters[static_cast<std::size_t>(characterIndex)]) {
        platform::Log::Error("ChangePlayer: no character " + std::to_string(characterIndex));
        return;
    }
    LevelPlayer* next = _Characters[static_cast<std::size_t>(characterIndex)];
    // With no current character there is no place to inherit, so the new one appears where it
    // already stands.
    if (_CurrentPlayer) {
        platform::Transform& from = _CurrentPlayer->transform();
        // The place is copied into locals before either character is touched. Choosing the
        // character already in play is therefore harmless to its position: it is switched off, put
        // back where it was and switched on again.
        const platform::Vec3 position = from.position();
        const platform::Quat rotation = from.rotation();
        _CurrentPlayer->Owner().SetActive(false);
        next->transform().SetPositionAndRotation(position, rotation);
    }
    // Set before the new character is switched on, so code that runs on activation and asks for
    // the current player finds the new one.
    _CurrentPlayer = next;
    Take(next);
    // Switching on lets its kit input take the follow camera over.
    next->Owner().SetActive(true);
}

// Returns before the swap has happened: hooks called in the following second still act on the old
// character.
void GamePlayManager::PlayerGetFresh() {
    StartRoutine(ChangePlayerBehindFade(0));
}

void GamePlayManager::SetPlayerSpecificLook(int lookNo) {
    StartRoutine(ChangePlayerBehindFade(lookNo));
}

// The swap waits one second so that the screen is covered when the characters change. The index is
// checked only then, inside ChangePlayer; a bad one is logged and the fade still lifts, with the
// same character in play.
platform::Routine GamePlayManager::ChangePlayerBehindFade(int characterIndex) {
    Fade(false);
    co_await platform::Wait(1);
    ChangePlayer(characterIndex);
    Fade(true);
}

// Unlike PlayerGetFresh, this keeps the current character and acts at once, with no fade.
void GamePlayManager::SetPlayerDefaultLook() {
    if (!_CurrentPlayer) return;
    _CurrentPlayer->DressDefaultLook();
}

// The item number is read at the call, so currentPurchasedItemNo must be set first.
void GamePlayManager::OnlineLookPurchased() {
    if (!_CurrentPlayer) return;
    _CurrentPlayer->DressCompleteLook(currentPurchasedItemNo);
}

// The character's own input is preferred, and it receives the name even when empty; only the
// direct camera path filters empty names. Without a current character nothing changes, even if a
// camera is set.
void GamePlayManager::RequestCameraState(const std::string& name) {
    if (!_CurrentPlayer) return;
    if (auto* input = _CurrentPlayer->Owner().GetComponent<platform::ThirdPersonInput>()) {
        input->RequestCameraState(name, true, true);
    } else if (_PlayerCamera && !name.empty()) {
        // A character without the kit's input (a bare test rig) still gets its view.
        _PlayerCamera->ChangeState(name, true, true);
    }
}

void GamePlayManager::TakeSelfie() {
    RequestCameraState("Selfie");
}

void GamePlayManager::SetPlayerFrontCameraView() {
    // A level that names no ending view keeps the present camera state; the cheer below does not
    // depend on it.
    if (_CurrentLevel && !_CurrentLevel->endingCameraStateName.empty())
        RequestCameraState(_CurrentLevel->endingCameraStateName);
    if (_CurrentPlayer) _CurrentPlayer->ShowExcitement();
}

void GamePlayManager::ApplyPlayerShootingSettings() {
    StartRoutine(ShootingSettingsBehindFade());
}

// _CurrentPlayer is read after the wait, so a swap made during that second decides who gets the
// gun. The shoot panel is shown even when there is no character.
platform::Routine GamePlayManager::ShootingSettingsBehindFade() {
    Fade(false);
    co_await platform::Wait(1);
    if (_CurrentPlayer) _CurrentPlayer->ShootingSettings();
    SetScreen(LevelHud::Panel::Shoot, true);
    if (_CurrentPlayer) _CurrentPlayer->AnimateViaIK(true);
    Fade(true);
}

// ---- forwards ----
void GamePlayManager::StopMovement(bool value) {
    // As in the forwards below, a call made while no character is current is dropped silently, not
    // kept for the next one.
    if (_CurrentPlayer) _CurrentPlayer->StopMovement(value);
}
void GamePlayManager::SetPositionToAnimate(platform::Transform* referenceTransform) {
    if (_CurrentPlayer) _CurrentPlayer->SetPositionToAnimate(referenceTransform);
}
void GamePlayManager::SetObjectInHand(platform::SceneObject* ob) {
    if (_CurrentPlayer) _CurrentPlayer->ObjectInHand(ob);
}
// The delay is handed to the character current now, so a later swap does not redirect the call to
// the new one.
void GamePlayManager::DisableObjectInHand(float delay) {
    if (_CurrentPlayer) _CurrentPlayer->DisableObjectInHand(delay);
}
void GamePlayManager::PlayPickUpSound() {
    if (_CurrentPlayer) _CurrentPlayer->PlayPickUpSound();
}
void GamePlayManager::CompleteAnimationViaIk(float delay) {
    if (_CurrentPlayer) _CurrentPlayer->CompleteAnimationViaIK(delay);
}
void GamePlayManager::AnimateViaIk(bool flag) {
    if (_CurrentPlayer) _CurrentPlayer->AnimateViaIK(flag);
}
void GamePlayManager::SetRightHandIk(platform::Transform* ob) {
    if (_CurrentPlayer) _CurrentPlayer->SetRightHandObject(ob);
}
void GamePlayManager::SetLeftHandIk(platform::Transform* ob) {
    if (_CurrentPlayer) _CurrentPlayer->SetLeftHandObject(ob);
}
void GamePlayManager::SetLookAtIk(platform::Transform* ob) {
    if (_CurrentPlayer) _CurrentPlayer->SetLookAtObject(ob);
}
void GamePlayManager::SetPickBoxes(bool flag) {
    if (_CurrentPlayer) _CurrentPlayer->SetPickBoxes(flag);
}
void GamePlayManager::SetPlayerChild(platform::Transform* child) {
    if (_CurrentPlayer) _CurrentPlayer->SetChild(child);
}
// The number is passed on unchecked; its meaning and range are the character's concern.
void GamePlayManager::SetIkPointNull(int ikPointNo) {
    if (_CurrentPlayer) _CurrentPlayer->SetObjectNull(ikPointNo);
}
void GamePlayManager::PlayerShootingIdleState() {
    if (_CurrentPlayer) _CurrentPlayer->ShootingIdleState();
}
void GamePlayManager::PlayerShootingAimingState() {
    if (_CurrentPlayer) _CurrentPlayer->ShootingAimingState();
}

// Binds the public hooks to the names given as strings, each the same as its method. The fade
// routines and RequestCameraState stay unbound, being internal steps of these hooks.
void GamePlayManager::DescribePlayerHooks(platform::TypeBuilder<GamePlayManager>& t) {
    using G = GamePlayManager;
    t.Method<&G::ChangePlayer>("ChangePlayer");
    t.Method<&G::PlayerGetFresh>("PlayerGetFresh");
    t.Method<&G::SetPlayerSpecificLook>("SetPlayerSpecificLook");
    t.Method<&G::SetPlayerDefaultLook>("SetPlayerDefaultLook");
    t.Method<&G::OnlineLookPurchased>("OnlineLookPurchased");
    t.Method<&G::TakeSelfie>("TakeSelfie");
    t.Method<&G::SetPlayerFrontCameraView>("SetPlayerFrontCameraView");
    t.Method<&G::ApplyPlayerShootingSettings>("ApplyPlayerShootingSettings");
    t.Method<&G::StopMovement>("StopMovement");
    t.Method<&G::SetPositionToAnimate>("SetPositionToAnimate");
    t.Method<&G::SetObjectInHand>("SetObjectInHand");
    t.Method<&G::DisableObjectInHand>("DisableObjectInHand");
    t.Method<&G::PlayPickUpSound>("PlayPickUpSound");
    t.Method<&G::CompleteAnimationViaIk>("CompleteAnimationViaIk");
    t.Method<&G::AnimateViaIk>("AnimateViaIk");
    t.Method<&G::SetRightHandIk>("SetRightHandIk");
    t.Method<&G::SetLeftHandIk>("SetLeftHandIk");
    t.Method<&G::SetLookAtIk>("SetLookAtIk");
    t.Method<&G::SetPickBoxes>("SetPickBoxes");
    t.Method<&G::SetPlayerChild>("SetPlayerChild");
    t.Method<&G::SetIkPointNull>("SetIkPointNull");
    t.Method<&G::PlayerShootingIdleState>("PlayerShootingIdleState");
    t.Method<&G::PlayerShootingAimingState>("PlayerShootingAimingState");
}

}  // namespace game
