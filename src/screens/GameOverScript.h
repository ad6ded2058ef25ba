#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// The fail screen: plays the game-over sound and offers to skip the failed level after a watched
// video (reward kind 9). Its retry and menu buttons are the HUD's.
class GameOverScript : public platform::Component {
  public:
    // Counts the failed level as completed and loads the gameplay scene with the next one.
    void SkipLevel();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::TypeBuilder<GameOverScript>& t);
};

}  // namespace game
