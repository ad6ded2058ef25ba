#include "activities/basketball/BasketBall.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/RigidBody.h"
#include "reflect/Reflection.h"

namespace game {

void BasketBall::Shoot() {
    shootFlag = true;
    if (particles) particles->SetActive(true);
}

void BasketBall::SetDefaults() {
    shootFlag = false;
    Owner().tag = kSpentTag;
    SetEnabled(false);
    if (particles) particles->SetActive(false);
}

void BasketBall::FixedUpdate() {
    if (!shootFlag || !rb) return;
    // The body takes impulses; a force held over one step is force × step.
    rb->AddForce(direction * throwingForce * platform::Engine::Current().clock().fixedDeltaTime);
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
