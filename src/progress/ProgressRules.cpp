#include "progress/ProgressRules.h"

#include "progress/PrefsHandler.h"

namespace game {

void ProgressRules::UnlockNextLevel() {
    const int mode = PrefsHandler::CurrentMode();
    const int level = PrefsHandler::CurrentLevel();
    int unlocked = PrefsHandler::UnlockLevelOfMode(mode);
    const int total = PrefsHandler::TotalLevelsOfMode(mode);

    if (unlocked < total) {
        if (level == unlocked - 1) ++unlocked;  // the highest open level was finished
        PrefsHandler::CurrentLevel(level + 1);
    } else if (unlocked == total) {
        if (level == unlocked - 1) {
            PrefsHandler::CurrentLevel(0);
        } else if (level >= 0 && level < unlocked - 1) {
            PrefsHandler::CurrentLevel(level + 1);
        }
    }

    PrefsHandler::UnlockLevelOfMode(mode, unlocked);

    if (total == level + 1 && total == unlocked) {
        if (mode > 2) {
            PrefsHandler::CurrentMode(0);
        } else if (PrefsHandler::IsModeUnlocked(mode + 1)) {
            PrefsHandler::CurrentMode(mode + 1);
        }
    }
    UnlockMode();
}

void ProgressRules::UnlockMode() {
    // A mode opens as soon as the previous mode's fifth level opens.
    if (!PrefsHandler::IsModeUnlocked(1) && PrefsHandler::Mode0_UnlockLevel() == 5)
        PrefsHandler::UnlockMode(1);
    if (!PrefsHandler::IsModeUnlocked(2) && PrefsHandler::Mode1_UnlockLevel() == 5) {
        PrefsHandler::UnlockMode(2);
        PrefsHandler::UnlockMode(4);
    }
    if (!PrefsHandler::IsModeUnlocked(3) && PrefsHandler::Mode2_UnlockLevel() == 5)
        PrefsHandler::UnlockMode(3);
}

}  // namespace game
