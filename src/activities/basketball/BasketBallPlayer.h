#pragma once
#include "core/Math.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class Animator;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class BasketBall;
class BasketBallMatch;

// The shooter of a shoot-out, on the object whose animator plays the shot. The shoot control
// starts the clip; the clip's events launch the ball, stop its push, count the attempt and reset.
class BasketBallPlayer : public LevelActivity {
  public:
    platform::Animator* animator = nullptr;
    BasketBall* ball = nullptr;                      // the current shot's ball
    platform::SceneObject* ballTemplate = nullptr;   // copied for every shot
    platform::Transform* directionObject = nullptr;  // its forward axis is the aim
    platform::Transform* defaultPosition = nullptr;  // where new balls appear
    platform::Vec3 tempDirection{0.0f};
    BasketBallMatch* match = nullptr;  // the current level's; this authored one without a level
    float aimSpeed = 60;               // degrees per second the aim turns while the axis is held
    float aimLimit = 45;               // the aim turns at most this far either side

    void PlayShootAnimation();
    void Shoot();
    void StopBallForce();
    void CountAttemp();
    void SetDefault();
    // The HUD's fire button shoots while the shooter is live.
    bool OnFireButton() override;

    void Start() override;
    void Update() override;
    static void Describe(platform::TypeBuilder<BasketBallPlayer>& t);

  private:
    // Game time of the clip's moment now: the frame's time less how long ago the event passed.
    double ClipMoment() const;

    double releasedAt_ = 0;
    float aim_ = 0;  // degrees about the vertical from the authored aim
    platform::Quat authoredAim_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
