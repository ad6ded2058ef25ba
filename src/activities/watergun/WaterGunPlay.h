#pragma once
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class Image;
class ParticleEmitter;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

// The time limit of a water-gun level: a bar that starts full and drains every physics step; when
// it runs out the bar is hidden and OnTimerEnd lets the level move on. Sits on the level object,
// where the HUD pauses and resumes it.
//
// The player's gun: the fire button raises the gun and sprays for `sprayTime`, then lowers it
// again; a friend standing in front of the player within `sprayRange` is splashed. Each splash
// target is a step object placed where its friend stands; splashing it runs the step's own
// GenericActions, and only switched-on steps can be splashed, so the friends go in order.
class WaterGunPlay : public LevelActivity {
  public:
    bool isWaterGunPlayStarted = false;
    float currentTime = 100;  // on the scale 0..maxTime
    float maxTime = 100;
    float defaultDecValue = -0.0002f;  // share of the bar each physics step
    float exponentValue = 0;           // extra term of every draining step
    platform::Transform* _TimeBarParent = nullptr;
    platform::Image* timeBarImage = nullptr;  // from the first child of _TimeBarParent
    bool timeStart = false;
    platform::Event<> OnTimerEnd;
    std::vector<platform::SceneObject*> splashTargets;
    float sprayRange = 5;       // world units from the player's feet to the friend's
    float sprayHalfAngle = 35;  // degrees either side of where the player faces
    float sprayTime = 0.6f;     // seconds the gun stays raised and spraying after a shot
    // The water leaving the gun: kept at the muzzle (`muzzle`, in the player's space) and let out
    // while the gun sprays.
    platform::ParticleEmitter* stream = nullptr;
    platform::Vec3 muzzle{0.25f, 1.25f, 0.6f};

    void StartTimeLevel(float timerValue);
    // One step of the bar: a negative value drains, a positive one fills up to full.
    void UpdateTime(float value);
    void CloseTimerLevel();
    // The level was won before the bar ran out: the bar stops for good without OnTimerEnd, so
    // neither a later resume nor the bar itself can still fail the level.
    void StopTimerLevel();
    void PauseTimer();
    void ResumeTimer();

    // The fire button: only while the bar runs (not before the start, paused, or after the end).
    void Fire();
    bool spraying() const { return sprayLeft_ > 0; }
    // On the ground plane: `at` lies within `range` of `from` and within `halfAngle` degrees of
    // `facing`. Heights are left out so a friend's size or a slope does not matter.
    static bool InSpray(const platform::Vec3& from, const platform::Vec3& facing, const platform::Vec3& at,
                        float range, float halfAngle);

    // The bar has run out (or was closed) since the last StartTimeLevel.
    bool timerEnded() const { return ended_; }

    // Once started, the bar pauses with the level and on its failure, and resumes with it.
    void OnLevelFailed() override;
    void OnLevelPaused() override;
    void OnLevelResumed() override;
    bool OnFireButton() override;
    void ApplyYearDifficulty(const Difficulty& difficulty) override;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    static void Describe(platform::TypeBuilder<WaterGunPlay>& t);

    static constexpr float kEndBelow = 0.1f;

  private:
    platform::Image* Bar();
    void ShowBar(bool shown);
    void AimStream();

    // A resume after the end must not start a run-out bar again, nor raise OnTimerEnd twice.
    bool ended_ = false;
    float sprayLeft_ = 0;  // seconds until the gun goes back to its idle pose
};

}  // namespace game
