#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {
class RigidBody;
class SceneObject;
}  // namespace platform

namespace game {

// A shot ball, pushed along `direction` for the time between the release and stop events of the
// shooter's clip: that time sets the shot's strength. The ball stays in the hand until the stop
// tells how long the push lasts, then gets exactly that much push in physics steps, so a shot
// flies the same whatever the frame rate.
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
    // Stops the push at once (authored).
    void StopForce();
    // The release lasted `seconds` of clip time: the ball leaves the hand, pushed for that long.
    void StopForceAfter(float seconds);

    void FixedUpdate() override;
    static void Describe(platform::TypeBuilder<BasketBall>& t);

    static constexpr const char* kSpentTag = "Fire";

  private:
    void LeaveTheHand();

    float pushed_ = 0;    // physics time pushed so far
    float pushFor_ = -1;  // how long to push; below 0 while the stop has not come
};

}  // namespace game
