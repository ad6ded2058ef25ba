/*
 * Runs two independent countdowns, the level's clock and its hunger bar, and reports the level as
 * failed when one runs out. The start methods arm them, FixedUpdate takes a slice off each running
 * one, and pause and resume touch only the running flag and the display, so the amount left
 * survives. The start, pause, resume and close methods first ask the controller's current level
 * whether it uses that countdown and otherwise do nothing. Drain and power-ups both change hunger
 * through UpdateHp.
 */
#include "mission/TimeController.h"

#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "reflect/Reflection.h"
#include "services/Data_Varnok.h"
#include "services/SoundController.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {
namespace {

// Null without a controller or before it has a current level; the helpers below then answer no
// timer, no hunger and a drain factor of 1.
const LevelBasedParams* RunningLevel(platform::Engine& engine) {
    return GamePlayManager::instance(engine) ? GamePlayManager::instance(engine)->_CurrentLevel : nullptr;
}
bool LevelHasTimer(platform::Engine& engine) {
    const LevelBasedParams* level = RunningLevel(engine);
    return level && level->haveTimer;
}
float HungerDrainFactor(platform::Engine& engine) {
    const LevelBasedParams* level = RunningLevel(engine);
    return level ? level->difficulty.hungerDrainFactor : 1.0f;
}
bool LevelHasHunger(platform::Engine& engine) {
    const LevelBasedParams* level = RunningLevel(engine);
    return level && level->haveHunger;
}
void SetActive(platform::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
void FailLevel(platform::Engine& engine, FailCause cause) {
    if (GamePlayManager::instance(engine)) GamePlayManager::instance(engine)->GameOverBecause(cause);
}

}  // namespace

void TimeController::Start() {
    // The bar's fill is taken from the first child; with no parent or no child, lifeBarImage keeps
    // its authored value.
    if (_LifeBarParent && _LifeBarParent->ChildCount() > 0) {
        lifeBarImage = _LifeBarParent->Child(0).Owner().GetComponent<platform::Image>();
    }
}

void TimeController::OnDestroy() {
    // The reward hub outlives the scene: leaving this subscribed would hand it a dead component.
    Data_Varnok::Of(engine()).OnPowerUp.Remove(this, &TimeController::UpdateHp);
}

void TimeController::StartTimerLevel(int numT) {
    if (!LevelHasTimer(engine())) return;
    SetActive(timerUI, true);
    startTimer = true;
    time = static_cast<float>(numT);
    // A fresh run counts as not tense, so the tension music can start again when this clock gets
    // low.
    tense_ = false;
}

void TimeController::PauseTimer() {
    if (!LevelHasTimer(engine())) return;
    startTimer = false;
    SetActive(timerUI, false);
}

void TimeController::ResumeTimer() {
    if (!LevelHasTimer(engine())) return;
    startTimer = true;
    SetActive(timerUI, true);
}

// Closing means losing: this fails the level, so use PauseTimer to stop the clock without that.
// The clock is stopped before the failure is reported.
void TimeController::CloseTimerLevel() {
    if (!LevelHasTimer(engine())) return;
    SetActive(timerUI, false);
    startTimer = false;
    FailLevel(engine(), FailCause::TimeUp);
}

void TimeController::AddTime(int ti) {
    // Works while paused too, but does not restart a clock that has already run out, because
    // startTimer stays false.
    time += static_cast<float>(ti);
}

int TimeController::GetCurrentTime() const {
    return static_cast<int>(time);
}

int TimeController::GetPassedTime() const {
    const LevelBasedParams* level = RunningLevel(engine());
    if (!level) return 0;
    // Counts from the level's own time, not from the value given to StartTimerLevel. With 60 set
    // and 44.3 left, the remainder is cut to 44 and the result is 16; time added back lowers it.
    return level->time - static_cast<int>(time);
}

void TimeController::StartHungerLevel(float hungerValue) {
    if (!LevelHasHunger(engine())) return;
    // Removed first so a second start does not subscribe twice.
    Data_Varnok::Of(engine()).OnPowerUp.Remove(this, &TimeController::UpdateHp);
    Data_Varnok::Of(engine()).OnPowerUp.Add(this, &TimeController::UpdateHp);
    // The start value is also the maximum, and UpdateHp measures its changes as fractions of it.
    currentHunger = maxHunger = hungerValue;
    hungerStart = true;
    SetBarShown(true);
}

// The power-up subscription stays in place, so a power-up received during the pause still raises
// currentHunger.
void TimeController::PauseHunger() {
    if (!LevelHasHunger(engine())) return;
    SetBarShown(false);
    hungerStart = false;
}

void TimeController::ResumeHunger() {
    if (!LevelHasHunger(engine())) return;
    SetBarShown(true);
    hungerStart = true;
}

void TimeController::CloseHungerLevel() {
    if (!LevelHasHunger(engine())) return;
    Data_Varnok::Of(engine()).OnPowerUp.Remove(this, &TimeController::UpdateHp);
    hungerStart = false;
    SetBarShown(false);
    FailLevel(engine(), FailCause::Hunger);
}

// value is a fraction of the full bar. With maxHunger 100, a gain of 0.25 takes 60 to 85, while 80
// is not below 75 and is capped at 100 with a full fill. A bar already full ignores gains.
void TimeController::UpdateHp(float value) {
    const float amount = maxHunger * value;
    // The fill moves relative to what the bar shows; it is never recomputed from currentHunger.
    const float fill = lifeBarImage ? lifeBarImage->fillAmount() : 0.0f;
    auto setFill = [this](float f) {
        if (lifeBarImage) lifeBarImage->SetFillAmount(f);
    };
    if (value < 0) {
        // exponentValue joins every loss, in the same proportion for number and fill: with value
        // -0.01 and exponentValue 0.004, a maximum of 100 loses 0.6 and the fill 0.006.
        currentHunger += amount + maxHunger * exponentValue;
        setFill(fill + value + exponentValue);
    } else if (currentHunger < maxHunger - amount) {
        currentHunger += amount;
        setFill(fill + value);
    } else if (currentHunger < maxHunger) {
        currentHunger = maxHunger;
        setFill(1.0f);
    }
}

std::string TimeController::ClockText(float secondsLeft) {
    const int minutes = static_cast<int>(std::fabs(secondsLeft / 60.0f));
    // Fractions are dropped, so 65.9 seconds gives 1 minute and 5 seconds, shown as 01:05.
    const int seconds = static_cast<int>(secondsLeft) % 60;
    return "0" + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
}

void TimeController::FixedUpdate() {
    if (hungerStart) {
        // The year's factor scales only defaultDecValue; exponentValue is added unscaled inside
        // UpdateHp.
        UpdateHp(defaultDecValue * HungerDrainFactor(engine()));
        if (currentHunger < 0.1f) {
            // Cleared here as well because CloseHungerLevel returns early in a level without
            // hunger, and this branch would then run again on every step.
            hungerStart = false;
            currentHunger = 0;
            CloseHungerLevel();
        }
    }
    if (startTimer) {
        // The text shows the time from before this step, so it lags one step behind.
        const float shown = time;
        time -= engine().clock().fixedDeltaTime;
        if (timeText) timeText->text = ClockText(shown);
        // The last seconds have music of their own; time added back brings the campus's back.
        if (const bool tense = time <= kTensionSeconds; tense != tense_) {
            // Remembering the last answer makes the music change only when the threshold is
            // crossed, not on each step.
            tense_ = tense;
            if (SoundController* sound = SoundController::instance(engine())) {
                if (tense)
                    sound->PlayTensionMusic();
                else
                    sound->PlayCampusMusic();
            }
        }
        if (time < 0.1f) {
            startTimer = false;
            time = 0;
            const GamePlayManager* manager = GamePlayManager::instance(engine());
            // A level already marked complete just lets its clock stop at zero instead of failing.
            if (!manager || !manager->gameCompleteFlag) CloseTimerLevel();
        }
    }
}

void TimeController::SetBarShown(bool shown) {
    if (_LifeBarParent) _LifeBarParent->Owner().SetActive(shown);
}

// The quoted names are separate from the C++ identifiers, so renaming a member need not change the
// name it is registered under.
void TimeController::Describe(platform::TypeBuilder<TimeController>& t) {
    t.Field("currentHunger", &TimeController::currentHunger);
    t.Field("maxHunger", &TimeController::maxHunger);
    t.Field("defaultDecValue", &TimeController::defaultDecValue);
    t.Field("exponentValue", &TimeController::exponentValue);
    t.Field("_LifeBarParent", &TimeController::_LifeBarParent);
    t.Field("_HungerWatchVideoBtn", &TimeController::_HungerWatchVideoBtn);
    t.Field("lifeBarImage", &TimeController::lifeBarImage);
    t.Field("hungerStart", &TimeController::hungerStart);
    t.Field("timeText", &TimeController::timeText);
    t.Field("time", &TimeController::time);
    t.Field("startTimer", &TimeController::startTimer);
    t.Field("timerUI", &TimeController::timerUI);
    t.Method<&TimeController::StartTimerLevel>("StartTimerLevel");
    t.Method<&TimeController::PauseTimer>("PauseTimer");
    t.Method<&TimeController::ResumeTimer>("ResumeTimer");
    t.Method<&TimeController::CloseTimerLevel>("CloseTimerLevel");
    t.Method<&TimeController::AddTime>("AddTime");
    t.Method<&TimeController::StartHungerLevel>("StartHungerLevel");
    t.Method<&TimeController::PauseHunger>("PauseHunger");
    t.Method<&TimeController::ResumeHunger>("ResumeHunger");
    t.Method<&TimeController::CloseHungerLevel>("CloseHungerLevel");
    t.Method<&TimeController::UpdateHp>("UpdateHp");
}

}  // namespace game
