#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {
class RigidBody;
class SceneObject;
}  // namespace platform

namespace game {

// A shot ball: while shootFlag is set it is pushed along `direction` every physics step, so the
// shot's strength is the time between the release and stop events of the shooter's clip.
class BasketBall : public platform::Component {
  public:
    bool shootFlag = false;
    platform::RigidBody* rb = nullptr;
    platform::Vec3 direction{0.0f};
    float throwingForce = 5;  // a continuous force, in newtons
    platform::SceneObject* particles = nullptr;

    void SetDirection(platform::Vec3 direct) { direction = direct; }
    void Shoot();
    // The shot is over: the ball stays in the scene, tagged "Fire", without this behaviour.
    void SetDefaults();
    void StopForce() { shootFlag = false; }

    void FixedUpdate() override;
    static void Describe(platform::TypeBuilder<BasketBall>& t);

    static constexpr const char* kSpentTag = "Fire";
};

}  // namespace game
