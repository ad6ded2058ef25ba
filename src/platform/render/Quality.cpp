#include "render/Quality.h"

#include "core/Log.h"

namespace platform {

const std::array<QualityLevel, kQualityLevelCount>& QualityLevels() {
    // Each step up draws no less than the one below. Scenes mostly run at the top three, the game's
    // low, medium and high: 3 draws the world at three quarters of the window's size with hard
    // shadows and no anti-aliasing, 4 at full size with 2 samples a pixel and soft shadows, 5 with
    // 4 samples and wider soft shadows from a finer map.
    static constexpr std::array<QualityLevel, kQualityLevelCount> kLevels = {{
        {"Minimal", false, 0, ShadowFilter::Hard, 0.5f, 0},
        {"Reduced", false, 0, ShadowFilter::Hard, 0.6f, 0},
        {"Light", false, 0, ShadowFilter::Hard, 0.7f, 0},
        {"Plain", true, 1024, ShadowFilter::Hard, 0.75f, 0},
        {"Shaded", true, 1024, ShadowFilter::Soft, 1.0f, 2},
        {"Full", true, 2048, ShadowFilter::Wide, 1.0f, 4},
    }};
    return kLevels;
}

bool QualitySettings::SetLevel(int level, bool applyExpensiveChanges) {
    if (level < 0 || level >= kQualityLevelCount) {
        Log::Error("Quality level " + std::to_string(level) + " is not one of 0.." +
                   std::to_string(kQualityLevelCount - 1) + "; kept level " + std::to_string(level_));
        return false;
    }
    level_ = level;
    expensiveApplied_ = applyExpensiveChanges;
    ++changes_;
    return true;
}

}  // namespace platform
