#pragma once
#include "core/Component.h"
#include "core/Routine.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The Fight Club's own screen layer: the pause control and screen, the complete and game-over
// screens and the loading screen, and the buttons that leave the scene.
class FightClubUIManager : public platform::Component {
  public:
    platform::SceneObject* pauseScreen = nullptr;
    platform::SceneObject* gameCompleteScreen = nullptr;
    platform::SceneObject* gameOverScreen = nullptr;
    platform::SceneObject* loadingScreen = nullptr;

    void PauseBtnClick();
    // Escape and the gamepad's Start: pause while the match plays, resume on the pause screen.
    void TogglePause();
    // 0 resume, 1 restart in the same variant, anything else home.
    void PauseScreenBtnClicked(int no);
    void ShowGameCompleteScreen();
    void ShowGameOverScreen();
    // 0 play again, anything else home.
    void GameEndScreenBtnClicked(int no);
    void ShowRewardedAd(int adType);
    // Timed: loading screen now, the scene with that build index 1 s of game time later.
    void OpenScene(int sceneIndex);

    static void Describe(platform::TypeBuilder<FightClubUIManager>& t);

    static constexpr double kLoadingDelay = 1.0;

  private:
    platform::Routine LoadSceneAfterDelay(int sceneIndex);
    void GoHome();
};

}  // namespace game
