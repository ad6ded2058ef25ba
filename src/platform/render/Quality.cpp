#include "render/Quality.h"

#include "core/Log.h"

namespace platform {

const std::array<QualityLevel, kQualityLevelCount>& QualityLevels() {
    // Each step up buys one visible improvement; shadows come in at level 2.
    static constexpr std::array<QualityLevel, kQualityLevelCount> kLevels = {{
        {"Very Low", false, 0, 0.5f, 0},
        {"Low", false, 0, 0.75f, 0},
        {"Medium", true, 512, 0.85f, 0},
        {"High", true, 1024, 1.0f, 2},
        {"Very High", true, 2048, 1.0f, 4},
        {"Ultra", true, 4096, 1.0f, 8},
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
