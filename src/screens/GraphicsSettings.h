#pragma once
#include "core/Component.h"
#include "core/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
class PostProcessVolume;
struct AmbientOcclusionSettings;
struct ColorGradingSettings;
}  // namespace platform

namespace game {

class GamePlayManager;

// Applies the run's graphics choice (PrefsHandler::QualityState) in a scene: an engine quality
// level, and ambient occlusion and colour grading on the post-processing volume beside it. In a
// playing scene (one with `_Level` set) it has the level controller look at the frame rate once,
// two seconds in, and lower the choice if poor.
class GraphicsSettings : public platform::Component {
  public:
    static constexpr double kFrameRateJudgeDelay = 2.0;

    platform::AmbientOcclusionSettings* ambientOcclusion = nullptr;
    platform::ColorGradingSettings* colorGrading = nullptr;
    platform::PostProcessVolume* postEffect = nullptr;
    // The playing scene's level controller (none in the menus).
    GamePlayManager* _Level = nullptr;

    void SetGameQualityLevel();

    void OnEnable() override;
    void Start() override;
    static void Describe(platform::TypeBuilder<GraphicsSettings>& t);

  private:
    platform::Routine JudgeFrameRate();
};

}  // namespace game
