#pragma once
#include <vector>

namespace game {

// How finishing a level moves the stored progress on: the next level, the unlock counts and the
// modes that open. The level controller applies them on completion, the fail screen's skip too.
// `levelCounts` holds the number of levels of each school-year mode in mode order, as the content
// has them; a stored mode past the last counts as the last.
class ProgressRules {
  public:
    // From the stored mode and level: opens the next level, stores the level (and mode) to play
    // next, then opens the modes that are due.
    static void UnlockNextLevel(const std::vector<int>& levelCounts);
    // A mode opens as soon as every level of the mode before it is open; the Fight Club (mode 4)
    // opens with the third school year.
    static void UnlockMode(const std::vector<int>& levelCounts);
};

}  // namespace game
