#pragma once
#include <string>

#include "core/Component.h"

namespace platform {
class Image;
class SceneObject;
class Text;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The level's countdown clock and hunger bar. Both advance once per physics step, so both stop
// while the time scale is 0; either running out fails the level.
class TimeController : public platform::Component {
  public:
    float currentHunger = 100;
    float maxHunger = 100;
    float defaultDecValue = -0.0002f;               // per physics step, a fraction of maxHunger
    float exponentValue = 0;                        // extra fraction added to every draining change
    platform::Transform* _LifeBarParent = nullptr;  // first child carries the bar image
    platform::SceneObject* _HungerWatchVideoBtn = nullptr;
    platform::Image* lifeBarImage = nullptr;
    bool hungerStart = false;
    platform::Text* timeText = nullptr;
    float time = 0;  // seconds left
    bool startTimer = false;
    platform::SceneObject* timerUI = nullptr;

    // The clock operations act only in a level with a timer, the hunger ones only in one with
    // hunger; AddTime, UpdateHp and the queries always act.
    void StartTimerLevel(int numT);
    void PauseTimer();
    void ResumeTimer();
    void CloseTimerLevel();
    void AddTime(int ti);
    int GetCurrentTime() const;
    // The level's allowed time minus what is left (the whole allowed time without a clock).
    int GetPassedTime() const;
    void StartHungerLevel(float hungerValue);
    void PauseHunger();
    void ResumeHunger();
    void CloseHungerLevel();
    // Moves hunger by `value`, a fraction of the full bar (negative drains).
    void UpdateHp(float value);
    float GetCurrentHp() const { return currentHunger; }

    // "0" + minutes + ":" + seconds, the seconds padded to two digits (600 s reads "010:00").
    static std::string ClockText(float secondsLeft);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void Describe(platform::TypeBuilder<TimeController>& t);

    // A timed level's last seconds play the tension piece.
    static constexpr float kTensionSeconds = 15.0f;

  private:
    void SetBarShown(bool shown);
    bool tense_ = false;  // the tension piece was asked for and the clock has not gone back above
};

}  // namespace game
