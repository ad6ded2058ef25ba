/*
 * Turns the aim, starts the shot clip and carries out the steps of a shot. PlayShootAnimation
 * fixes the direction, Shoot makes the ball and notes the release moment, StopBallForce turns the
 * time since then into the push, CountAttemp tells the match, and SetDefault clears the shot or
 * ends the match. The order matters: attempts must be counted before SetDefault, which reads the
 * match's flag, and a non-null ball marks a shot under way.
 */
#include "activities/basketball/BasketBallPlayer.h"

#include <algorithm>

#include "activities/basketball/BasketBall.h"
#include "activities/basketball/BasketBallMatch.h"
#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "input/Input.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "reflect/Reflection.h"
#include "scene/Instantiate.h"

namespace game {

void BasketBallPlayer::Start() {
    if (GamePlayManager* manager = Level(); manager && manager->_CurrentLevel) {
        // An authored match stays in place when the level object carries none.
        if (auto* found = manager->_CurrentLevel->Owner().GetComponent<BasketBallMatch>()) match = found;
    }
    if (directionObject) authoredAim_ = directionObject->localRotation;
    SetDefault();
}

void BasketBallPlayer::Update() {
    // The aim control: the horizontal axis turns the aim while no shot is under way.
    if (!directionObject || ball) return;
    const float axis = engine().input().GetAxis("Horizontal");
    if (axis == 0) return;
    // At 60 degrees per second, a full axis held for 0.1 s turns the aim by 6 degrees.
    aim_ = std::clamp(aim_ + axis * aimSpeed * engine().clock().deltaTime, -aimLimit, aimLimit);
    // Rebuilt from the authored rotation each time, so rounding errors do not pile up over many
    // frames.
    directionObject->localRotation = platform::QuatFromEuler({0, aim_, 0}) * authoredAim_;
}

void BasketBallPlayer::PlayShootAnimation() {
    // Taken as the clip starts: Update still turns the aim until the ball exists, and that must
    // not bend this shot.
    if (directionObject) tempDirection = directionObject->forward();
    if (animator) animator->SetBool("shoot", true);
}

bool BasketBallPlayer::OnFireButton() {
    if (!IsLive()) return false;
    PlayShootAnimation();
    return true;
}

void BasketBallPlayer::Shoot() {
    if (!ballTemplate) {
        platform::Log::Error("BasketBallPlayer: no ball template");
        return;
    }
    platform::SceneObject& made = platform::Instantiate(*ballTemplate, ballTemplate->transform().Parent());
    if (defaultPosition) made.transform().CopyPose(*defaultPosition);
    made.SetActive(true);
    ball = made.GetComponent<BasketBall>();
    if (!ball) {
        platform::Log::Error("BasketBallPlayer: the ball template has no BasketBall");
        return;
    }
    ball->direction = tempDirection;
    ball->Shoot();
    releasedAt_ = ClipMoment();
}

void BasketBallPlayer::StopBallForce() {
    // If the release is handled at 10.00 s, 0.01 s late, and the stop at 10.30 s, 0.02 s late, the
    // moments are 9.99 and 10.28 and the push lasts 0.29 s, not 0.30.
    if (ball) ball->StopForceAfter(static_cast<float>(ClipMoment() - releasedAt_));
}

double BasketBallPlayer::ClipMoment() const {
    const double now = engine().clock().time;
    return animator ? now - animator->eventLateness() : now;
}

void BasketBallPlayer::CountAttemp() {
    if (match) match->AttempCounter();
}

void BasketBallPlayer::SetDefault() {
    if (!match) return;
    if (match->matchEndFlag) return;
    // The match ends before the reset below, so the last ball is kept in ball, which also holds
    // Update's aim still.
    if (match->isAttempsCompleted) {
        match->matchEndFlag = true;
        match->EndMatch();
        return;
    }
    if (ball) {
        if (animator) {
            animator->SetBool("shoot", false);
            animator->Play("goalKeeperIdle");
        }
        ball->SetDefaults();
        // Forgetting the ball lets Update turn the aim again; the object itself stays in the
        // scene.
        ball = nullptr;
    }
}

void BasketBallPlayer::Describe(platform::TypeBuilder<BasketBallPlayer>& t) {
    using P = BasketBallPlayer;
    t.Field("animator", &P::animator);
    t.Field("ball", &P::ball);
    t.Field("ballTemplate", &P::ballTemplate);
    t.Field("directionObject", &P::directionObject);
    t.Field("defaultPosition", &P::defaultPosition);
    t.Field("tempDirection", &P::tempDirection);
    t.Field("match", &P::match);
    t.Field("aimSpeed", &P::aimSpeed, platform::FieldBound::NotNegative);
    // A negative limit would make the clamp's low bound exceed its high one, which std::clamp does
    // not allow.
    t.Field("aimLimit", &P::aimLimit, platform::FieldBound::NotNegative);
    t.Method<&P::PlayShootAnimation>("PlayShootAnimation");
    t.Method<&P::Shoot>("Shoot");
    t.Method<&P::StopBallForce>("StopBallForce");
    t.Method<&P::CountAttemp>("CountAttemp");
    t.Method<&P::SetDefault>("SetDefault");
}

}  // namespace game
