#pragma once
#include "core/Component.h"

namespace game {

class GamePlayManager;

// Something the level controller holds and hands itself to (the HUD, the characters, the car), so
// it reaches its level without a global. The controller keeps a list of what it has told: the part
// leaves it as it goes, and the controller's end clears every part it still holds, so neither side
// keeps a pointer to the other once that is gone.
class LevelPart : public platform::Component {
  public:
    ~LevelPart() override;

    // The level controller that holds this (null until one takes it, and after it has gone).
    GamePlayManager* Level() const { return level_; }

  private:
    friend class GamePlayManager;
    GamePlayManager* level_ = nullptr;
};

}  // namespace game
