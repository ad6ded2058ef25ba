#pragma once
#include <string_view>

#include "core/Component.h"
#include "mission/LevelState.h"

namespace platform {
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The fail screen: plays the game-over sound and offers to skip the failed level after a watched
// video (reward kind 9), and says why the level failed. Its retry and menu buttons are the HUD's.
class GameOverScript : public platform::Component {
  public:
    // Filled with the failed run's cause each time the screen comes on.
    platform::Text* _ReasonText = nullptr;

    // What the screen says for a cause, as a player reads it.
    static std::string_view ReasonLine(FailCause cause);

    // Counts the failed level as completed and loads the gameplay scene with the next one.
    void SkipLevel();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::TypeBuilder<GameOverScript>& t);
};

}  // namespace game
