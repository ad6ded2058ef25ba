/*
 * The stored quality choice becomes an engine quality level plus switches on the post-processing
 * volume. OnEnable finds the volume on its own object and applies the choice at once. Where a
 * level controller is set, Start launches a routine that waits, lets the controller judge the
 * frame rate, and applies the choice a second time.
 */
#include "screens/GraphicsSettings.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "render/PostProcessVolume.h"
#include "render/Quality.h"

namespace game {

void GraphicsSettings::OnEnable() {
    if (auto* volume = Owner().GetComponent<platform::PostProcessVolume>()) {
        postEffect = volume;
        // Both pointers lead into the volume itself, so they must not be used after it is gone.
        ambientOcclusion = &volume->ambientOcclusion;
        colorGrading = &volume->colorGrading;
    }
    SetGameQualityLevel();
}

void GraphicsSettings::Start() {
    if (_Level) StartRoutine(JudgeFrameRate());
}

platform::Routine GraphicsSettings::JudgeFrameRate() {
    co_await platform::Wait(kFrameRateJudgeDelay);
    if (_Level) _Level->SetSettingsAccordingToFps();
    // The choice is read afresh from PrefsHandler, so a change made by the controller just before
    // takes effect here.
    SetGameQualityLevel();
}

void GraphicsSettings::SetGameQualityLevel() {
    int level = 0;
    bool occlusion = false;
    switch (PrefsHandler::QualityState(engine())) {
        case GameQuality::High:
            level = 5;
            occlusion = true;
            break;
        case GameQuality::Medium:
            level = 4;
            break;
        case GameQuality::Low:
            level = 3;
            break;
        default:
            return;  // not a choice: nothing changes
    }
    auto& quality = engine().quality();
    // Skipped when the level already matches, so applying an unchanged choice again does not set
    // it twice.
    if (quality.level() != level) quality.SetLevel(level, true);
    if (ambientOcclusion) {
        ambientOcclusion->enabled = occlusion;
        // Quality and intensity are written only when the effect goes on; Medium and Low just
        // switch it off and leave both values as they were.
        if (occlusion) {
            ambientOcclusion->quality = 0;
            ambientOcclusion->intensity = 0.3f;
        }
    }
    if (colorGrading) colorGrading->enabled = true;
    platform::Log::Info("Graphics: quality level " + std::to_string(quality.level()) +
                        ", ambient occlusion " +
                        (ambientOcclusion && ambientOcclusion->enabled ? "on" : "off"));
}

void GraphicsSettings::Describe(platform::TypeBuilder<GraphicsSettings>& t) {
    t.Field("_Level", &GraphicsSettings::_Level);
    t.Method<&GraphicsSettings::SetGameQualityLevel>("SetGameQualityLevel");
}

}  // namespace game
