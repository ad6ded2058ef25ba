#pragma once

namespace game {

// How finishing a level moves the stored progress on: the next level, the unlock counts and the
// modes that open. The level controller applies them on completion, the fail screen's skip too.
class ProgressRules {
  public:
    // From the stored mode and level: opens the next level, stores the level (and mode) to play
    // next, then opens the modes that are due.
    static void UnlockNextLevel();
    // A mode opens as soon as the previous mode's fifth level is open.
    static void UnlockMode();
};

}  // namespace game
