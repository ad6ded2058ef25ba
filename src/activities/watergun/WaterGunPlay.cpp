#include "activities/watergun/WaterGunPlay.h"

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "reflect/Reflection.h"
#include "ui/Image.h"

namespace game {

void WaterGunPlay::Start() {
    Bar();
}

platform::Image* WaterGunPlay::Bar() {
    // Physics steps come before Start in a frame, so the bar may be wanted before it.
    if (!timeBarImage && _TimeBarParent && _TimeBarParent->ChildCount() > 0)
        timeBarImage = _TimeBarParent->Child(0).Owner().GetComponent<platform::Image>();
    return timeBarImage;
}

void WaterGunPlay::ShowBar(bool shown) {
    if (_TimeBarParent) _TimeBarParent->Owner().SetActive(shown);
}

void WaterGunPlay::StartTimeLevel(float timerValue) {
    isWaterGunPlayStarted = true;
    ended_ = false;
    currentTime = timerValue;
    maxTime = timerValue;
    timeStart = true;
    ShowBar(true);
}

void WaterGunPlay::UpdateTime(float value) {
    const float m = maxTime;
    const float d = m * value;
    platform::Image* bar = Bar();
    const float fill = bar ? bar->fillAmount() : 0.0f;
    if (value < 0) {
        currentTime += d + m * exponentValue;
        if (bar) bar->SetFillAmount(fill + value + exponentValue);
    } else if (currentTime < m - d) {
        currentTime += d;
        if (bar) bar->SetFillAmount(fill + value);
    } else if (currentTime < m) {
        currentTime = m;
        if (bar) bar->SetFillAmount(1);
    }
}

void WaterGunPlay::FixedUpdate() {
    if (!timeStart) return;
    UpdateTime(defaultDecValue);
    if (currentTime < kEndBelow) {
        timeStart = false;
        currentTime = 0;
        CloseTimerLevel();
    }
}

void WaterGunPlay::CloseTimerLevel() {
    timeStart = false;
    ShowBar(false);
    if (ended_) return;
    ended_ = true;
    OnTimerEnd.Invoke();
}

void WaterGunPlay::StopTimerLevel() {
    timeStart = false;
    ShowBar(false);
    ended_ = true;
}

void WaterGunPlay::PauseTimer() {
    ShowBar(false);
    timeStart = false;
}

void WaterGunPlay::ResumeTimer() {
    if (ended_) return;
    ShowBar(true);
    timeStart = true;
}

void WaterGunPlay::OnLevelFailed() {
    if (isWaterGunPlayStarted) PauseTimer();
}

void WaterGunPlay::OnLevelPaused() {
    if (isWaterGunPlayStarted) PauseTimer();
}

void WaterGunPlay::OnLevelResumed() {
    if (isWaterGunPlayStarted) ResumeTimer();
}

void WaterGunPlay::Describe(platform::TypeBuilder<WaterGunPlay>& t) {
    using W = WaterGunPlay;
    t.Field("isWaterGunPlayStarted", &W::isWaterGunPlayStarted);
    t.Field("currentTime", &W::currentTime);
    t.Field("maxTime", &W::maxTime);
    t.Field("defaultDecValue", &W::defaultDecValue);
    t.Field("exponentValue", &W::exponentValue);
    t.Field("_TimeBarParent", &W::_TimeBarParent);
    t.Field("timeBarImage", &W::timeBarImage);
    t.Field("timeStart", &W::timeStart);
    t.Field("OnTimerEnd", &W::OnTimerEnd);
    t.Method<&W::StartTimeLevel>("StartTimeLevel");
    t.Method<&W::UpdateTime>("UpdateTime");
    t.Method<&W::CloseTimerLevel>("CloseTimerLevel");
    t.Method<&W::StopTimerLevel>("StopTimerLevel");
    t.Method<&W::PauseTimer>("PauseTimer");
    t.Method<&W::ResumeTimer>("ResumeTimer");
}

}  // namespace game
