/*
 * Runs a draining time bar and the water gun that can be fired while it drains. FixedUpdate lowers
 * the bar through UpdateTime and, when it is empty, closes the timer, which raises OnTimerEnd.
 * Fire starts a spray and splashes the friends in front of the player; Update then counts the
 * spray down on the frame clock and lowers the gun. timeStart gates both draining and firing,
 * while ended_ keeps a finished timer from being resumed until StartTimeLevel clears it.
 */
#include "activities/watergun/WaterGunPlay.h"

#include <cmath>

#include "audio/SoundCues.h"
#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "fx/ParticleEmitter.h"
#include "mission/GamePlayManager.h"
#include "mission/GenericActions.h"
#include "mission/LevelManifest.h"
#include "reflect/Reflection.h"
#include "ui/Image.h"

namespace game {

void WaterGunPlay::Start() {
    Bar();
}

// A bar that is already set is kept. If none can be found the result is null, and the next call
// looks again.
platform::Image* WaterGunPlay::Bar() {
    // Physics steps come before Start in a frame, so the bar may be wanted before it.
    if (!timeBarImage && _TimeBarParent && _TimeBarParent->ChildCount() > 0)
        timeBarImage = _TimeBarParent->Child(0).Owner().GetComponent<platform::Image>();
    return timeBarImage;
}

void WaterGunPlay::ShowBar(bool shown) {
    if (_TimeBarParent) _TimeBarParent->Owner().SetActive(shown);
}

// timerValue sets the scale, not a number of seconds, because each step drains a share of it. With
// 100 and the default -0.0002, a step takes 0.02, so the bar lasts just under 5000 physics steps.
void WaterGunPlay::StartTimeLevel(float timerValue) {
    isWaterGunPlayStarted = true;
    ended_ = false;
    currentTime = timerValue;
    maxTime = timerValue;
    timeStart = true;
    ShowBar(true);
}

// value is a share of the whole bar: currentTime moves by that share of maxTime, and the image's
// fill by the share itself. Filling by 0.25 on a scale of 100 takes 60 to 85, but 80 stops at 100
// with the fill set to 1. A full bar ignores further filling.
void WaterGunPlay::UpdateTime(float value) {
    const float m = maxTime;
    const float d = m * value;
    platform::Image* bar = Bar();
    const float fill = bar ? bar->fillAmount() : 0.0f;
    if (value < 0) {
        // exponentValue is added with its sign, so a negative one speeds up the drain.
        currentTime += d + m * exponentValue;
        if (bar) bar->SetFillAmount(fill + value + exponentValue);
    } else if (currentTime < m - d) {
        currentTime += d;
        if (bar) bar->SetFillAmount(fill + value);
    } else if (currentTime < m) {
        currentTime = m;
        if (bar) bar->SetFillAmount(1);
    }
}

void WaterGunPlay::FixedUpdate() {
    if (!timeStart) return;
    UpdateTime(defaultDecValue);
    if (currentTime < kEndBelow) {
        timeStart = false;
        currentTime = 0;
        CloseTimerLevel();
    }
}

void WaterGunPlay::CloseTimerLevel() {
    timeStart = false;
    ShowBar(false);
    if (ended_) return;
    // Set before the event, so a listener that closes or resumes the timer cannot raise it twice.
    // Nothing follows the event, so a listener may also start a new timer.
    ended_ = true;
    OnTimerEnd.Invoke();
}

void WaterGunPlay::StopTimerLevel() {
    timeStart = false;
    ShowBar(false);
    ended_ = true;
}

// currentTime is kept, so a resume goes on from where the bar stood.
void WaterGunPlay::PauseTimer() {
    ShowBar(false);
    timeStart = false;
}

void WaterGunPlay::ResumeTimer() {
    if (ended_) return;
    ShowBar(true);
    timeStart = true;
}

// With range 5, half angle 35 and the player facing along z, a friend 3 to the side and 4 ahead is
// just within range at distance 5, but the cosine 0.8 is below cos 35, about 0.819, so it is a
// miss.
bool WaterGunPlay::InSpray(const platform::Vec3& from, const platform::Vec3& facing, const platform::Vec3& at,
                           float range, float halfAngle) {
    const platform::Vec3 to(at.x - from.x, 0, at.z - from.z);
    const platform::Vec3 ahead(facing.x, 0, facing.z);
    const float distance = glm::length(to);
    if (distance > range) return false;
    // Standing on the friend's spot counts as a hit whatever the facing.
    if (distance < 1e-4f) return true;
    // Facing straight up or down leaves no direction on the ground, and the division below would
    // be by zero.
    if (glm::length(ahead) < 1e-4f) return false;
    const float cosine = glm::dot(to, ahead) / (distance * glm::length(ahead));
    // The small margin keeps rounding from turning a friend exactly on the edge into a miss.
    return cosine >= std::cos(glm::radians(halfAngle)) - 1e-6f;
}

void WaterGunPlay::Fire() {
    GamePlayManager* manager = Level();
    if (!timeStart || !manager || !manager->_CurrentPlayer) return;
    manager->PlayerShootingAimingState();
    // A shot during a spray restarts the time instead of adding to it, and the running stream is
    // not played again. The stream is aimed before Play so that the water starts at the muzzle.
    sprayLeft_ = sprayTime;
    AimStream();
    if (stream && !stream->emitting()) stream->Play();
    // The stream's own sounds, heard from the muzzle: the spray, and a splash for each friend hit.
    platform::SoundCues* sounds = stream ? stream->Owner().GetComponent<platform::SoundCues>() : nullptr;
    if (sounds) sounds->Play("spray");
    const platform::Transform& shooter = manager->_CurrentPlayer->Owner().transform();
    // One shot splashes each switched-on friend in the spray, not just the nearest.
    for (platform::SceneObject* target : splashTargets) {
        if (!target || !target->ActiveInHierarchy()) continue;
        if (!InSpray(shooter.position(), shooter.forward(), target->transform().position(), sprayRange,
                     sprayHalfAngle))
            continue;
        if (sounds) sounds->Play("splash");
        // The step's actions run from the next frame on, so the step it switches on is not
        // reached by this shot as well.
        if (auto* actions = target->GetComponent<GenericActions>()) actions->LaunchEvent(0);
    }
}

void WaterGunPlay::AimStream() {
    GamePlayManager* manager = Level();
    if (!stream || !manager || !manager->_CurrentPlayer) return;
    const platform::Transform& shooter = manager->_CurrentPlayer->Owner().transform();
    // The muzzle offset turns with the player. For an unrotated player at (10, 0, 5), the default
    // offset puts the stream at (10.25, 1.25, 5.6).
    stream->transform().SetPositionAndRotation(shooter.position() + shooter.rotation() * muzzle,
                                               shooter.rotation());
}

// timeStart is not asked here, so a spray under way when the timer stops still ends and the gun is
// lowered. Aiming each frame makes the water follow a moving player.
void WaterGunPlay::Update() {
    if (sprayLeft_ <= 0) return;
    sprayLeft_ -= static_cast<float>(engine().clock().deltaTime);
    AimStream();
    if (sprayLeft_ > 0) return;
    sprayLeft_ = 0;
    if (stream) stream->Stop();
    if (GamePlayManager* manager = Level()) manager->PlayerShootingIdleState();
}

void WaterGunPlay::OnLevelFailed() {
    if (isWaterGunPlayStarted) PauseTimer();
    LevelActivity::OnLevelFailed();
}

bool WaterGunPlay::OnFireButton() {
    if (!timeStart) return false;  // not armed yet: the press may be another activity's
    Fire();
    return true;
}

void WaterGunPlay::ApplyYearDifficulty(const Difficulty& difficulty) {
    // The factor changes the field itself, so repeated calls multiply up: 1.5 turns -0.0002 into
    // -0.0003. exponentValue is not scaled.
    defaultDecValue *= difficulty.waterDrainFactor;
}

void WaterGunPlay::OnLevelPaused() {
    if (isWaterGunPlayStarted) PauseTimer();
}

void WaterGunPlay::OnLevelResumed() {
    // Before the first StartTimeLevel ended_ is still false, so without this test a resume would
    // show the bar and start it draining.
    if (isWaterGunPlayStarted) ResumeTimer();
}

// ended_ and sprayLeft_ are left out, being state of the running timer and gun.
void WaterGunPlay::Describe(platform::TypeBuilder<WaterGunPlay>& t) {
    using W = WaterGunPlay;
    t.Field("isWaterGunPlayStarted", &W::isWaterGunPlayStarted);
    t.Field("currentTime", &W::currentTime);
    t.Field("maxTime", &W::maxTime);
    t.Field("defaultDecValue", &W::defaultDecValue);
    t.Field("exponentValue", &W::exponentValue);
    t.Field("_TimeBarParent", &W::_TimeBarParent);
    t.Field("timeBarImage", &W::timeBarImage);
    t.Field("timeStart", &W::timeStart);
    t.Field("OnTimerEnd", &W::OnTimerEnd);
    t.Field("splashTargets", &W::splashTargets);
    t.Field("sprayRange", &W::sprayRange);
    t.Field("sprayHalfAngle", &W::sprayHalfAngle);
    t.Field("sprayTime", &W::sprayTime);
    t.Field("stream", &W::stream);
    t.Field("muzzle", &W::muzzle);
    t.Method<&W::StartTimeLevel>("StartTimeLevel");
    t.Method<&W::UpdateTime>("UpdateTime");
    t.Method<&W::CloseTimerLevel>("CloseTimerLevel");
    t.Method<&W::StopTimerLevel>("StopTimerLevel");
    t.Method<&W::PauseTimer>("PauseTimer");
    t.Method<&W::ResumeTimer>("ResumeTimer");
    t.Method<&W::Fire>("Fire");
}

}  // namespace game
