#pragma once
#include "core/Event.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform

namespace game {

// The time limit of a water-gun level: a bar that starts full and drains every physics step; when
// it runs out the bar is hidden and OnTimerEnd lets the level move on. Sits on the level object,
// where the HUD pauses and resumes it.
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

    void StartTimeLevel(float timerValue);
    // One step of the bar: a negative value drains, a positive one fills up to full.
    void UpdateTime(float value);
    void CloseTimerLevel();
    // The level was won before the bar ran out: the bar stops for good without OnTimerEnd, so
    // neither a later resume nor the bar itself can still fail the level.
    void StopTimerLevel();
    void PauseTimer();
    void ResumeTimer();

    // The bar has run out (or was closed) since the last StartTimeLevel.
    bool timerEnded() const { return ended_; }

    // Once started, the bar pauses with the level and on its failure, and resumes with it.
    void OnLevelFailed() override;
    void OnLevelPaused() override;
    void OnLevelResumed() override;

    void Start() override;
    void FixedUpdate() override;
    static void Describe(platform::TypeBuilder<WaterGunPlay>& t);

    static constexpr float kEndBelow = 0.1f;

  private:
    platform::Image* Bar();
    void ShowBar(bool shown);

    // A resume after the end must not start a run-out bar again, nor raise OnTimerEnd twice.
    bool ended_ = false;
};

}  // namespace game
