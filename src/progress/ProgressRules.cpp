#include "progress/ProgressRules.h"

#include "progress/PrefsHandler.h"

namespace game {

void ProgressRules::UnlockNextLevel() {
    const int mode = PrefsHandler::CurrentMode();
    const int level = PrefsHandler::CurrentLevel();
    // Modes 0..2 have their own count; any other value is counted as mode 3.
    int unlocked = 0;
    int total = 0;
    switch (mode) {
        case 0:
            unlocked = PrefsHandler::Mode0_UnlockLevel();
            total = PrefsHandler::Mode0_TotalLevels;
            break;
        case 1:
            unlocked = PrefsHandler::Mode1_UnlockLevel();
            total = PrefsHandler::Mode1_TotalLevels;
            break;
        case 2:
            unlocked = PrefsHandler::Mode2_UnlockLevel();
            total = PrefsHandler::Mode2_TotalLevels;
            break;
        default:
            unlocked = PrefsHandler::Mode3_UnlockLevel();
            total = PrefsHandler::Mode3_TotalLevels;
            break;
    }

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

    switch (mode) {
        case 0:
            PrefsHandler::Mode0_UnlockLevel(unlocked);
            break;
        case 1:
            PrefsHandler::Mode1_UnlockLevel(unlocked);
            break;
        case 2:
            PrefsHandler::Mode2_UnlockLevel(unlocked);
            break;
        default:
            PrefsHandler::Mode3_UnlockLevel(unlocked);
            break;
    }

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
