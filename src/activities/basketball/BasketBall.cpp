/*
 * Drives a shot ball with a push of measured length. Shoot arms the push while the body is
 * kinematic, StopForceAfter frees the body and sets the length, and FixedUpdate spends it step by
 * step until shootFlag drops.
 */
#include "activities/basketball/BasketBall.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/RigidBody.h"
#include "reflect/Reflection.h"

namespace game {

void BasketBall::Shoot() {
    shootFlag = true;
    pushed_ = 0;
    // Below 0 keeps FixedUpdate idle; a 0 here would count as a finished push and clear shootFlag
    // on the first physics step.
    pushFor_ = -1;
    if (rb) rb->isKinematic = true;  // held until the stop says how long the push lasts
    if (particles) particles->SetActive(true);
}

void BasketBall::LeaveTheHand() {
    if (rb) rb->isKinematic = false;
}

void BasketBall::StopForce() {
    shootFlag = false;
    LeaveTheHand();
}

void BasketBall::StopForceAfter(float seconds) {
    pushFor_ = std::max(seconds, 0.0f);
    LeaveTheHand();
    if (pushFor_ == 0) shootFlag = false;
}

void BasketBall::SetDefaults() {
    shootFlag = false;
    // A ball whose stop never came is still kinematic at this point and would hang in place.
    LeaveTheHand();
    Owner().tag = kSpentTag;
    SetEnabled(false);
    if (particles) particles->SetActive(false);
}

void BasketBall::FixedUpdate() {
    if (!shootFlag || !rb || pushFor_ < 0) return;
    // The body takes impulses; a force held over part of a step is force × that part.
    const float step = std::min(engine().clock().fixedDeltaTime, pushFor_ - pushed_);
    // With a 0.02 s step and a 0.05 s push, three steps add 0.02, 0.02 and 0.01 s of force, the
    // last one cut by the min above.
    if (step > 0) rb->AddForce(direction * throwingForce * step);
    pushed_ += step;
    if (pushed_ >= pushFor_) shootFlag = false;
}

void BasketBall::Describe(platform::TypeBuilder<BasketBall>& t) {
    t.Field("shootFlag", &BasketBall::shootFlag);
    t.Field("rb", &BasketBall::rb);
    t.Field("direction", &BasketBall::direction);
    t.Field("throwingForce", &BasketBall::throwingForce);
    t.Field("particles", &BasketBall::particles);
    t.Method<&BasketBall::SetDirection>("SetDirection");
    t.Method<&BasketBall::Shoot>("Shoot");
    t.Method<&BasketBall::SetDefaults>("SetDefaults");
    t.Method<&BasketBall::StopForce>("StopForce");
}

}  // namespace game
