#pragma once
#include <string>
#include <string_view>

#include <vector>
#include "ui/Strings.h"

#include "core/Component.h"
#include "core/Routine.h"
#include "mission/LevelHud.h"

namespace platform {
class Engine;
class Image;
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The gameplay scene's screen layer (its coin and trophy counters are BalanceTexts): the typed-out objective,
// the task line, notifications, the fade panel, the skip button, the pause screen and the scene-changing
// buttons of the end screens. The screens are authored objects; this switches them and fills their texts.
// GamePlayManager holds it in _UIManager, as its LevelHud.
class GamePlayUIManager : public LevelHud {
  public:
    platform::Text* _ObjectiveText = nullptr;
    platform::Text* _HintsText = nullptr;
    platform::SceneObject* _Notification = nullptr;  // first child carries the text
    platform::SceneObject* _ActionBtn = nullptr;
    platform::SceneObject* _CutSceneSkipBtn = nullptr;
    platform::SceneObject* _ShootBtn = nullptr;
    platform::Image* _ParkingImage = nullptr;
    platform::Image* _TestProgressImage = nullptr;    // its parent is the bar shown and hidden
    platform::SceneObject* _CurrentTaskUI = nullptr;  // first child carries the text
    platform::SceneObject* _HumanControlsScreen = nullptr;
    platform::SceneObject* _VehicleControlsScreen = nullptr;
    platform::SceneObject* _DialoguesScreen = nullptr;
    platform::SceneObject* _ObjectiveScreen = nullptr;
    platform::SceneObject* _HintsScreen = nullptr;
    platform::SceneObject* _OnlinePurchasingScreen = nullptr;
    platform::SceneObject* _PauseScreen = nullptr;
    platform::SceneObject* _GameOverScreen = nullptr;
    platform::SceneObject* _GameCompleteScreen = nullptr;
    platform::SceneObject* _LoadingScreen = nullptr;
    platform::Image* _FadePanel = nullptr;

    // Timed: types the stored level's statement into _ObjectiveText, then starts the level.
    void ShowObjectives() override;
    void ShowHints();
    // Writes the reward kind into the reward hub and asks for a video.
    void WatchVideoBtnClicked(int rewardNo);
    void OkBtnClicked(platform::SceneObject* ob);
    void PauseBtnClick();
    // Escape and the gamepad's Start: pause while playing, resume on the pause screen.
    void TogglePause();
    // 0 resume, 1 restart, anything else menu.
    void PauseScreenBtnsClicked(int no);
    // 0 retry, anything else menu.
    void GameOverScreenBtnsClicked(int no);
    // 0 next level, 1 replay the completed level, anything else menu.
    void GameCompleteScreenBtnsClicked(int no);
    // Timed: loading screen on, then the scene with that build index after 1 s.
    void OpenScene(int sceneIndex);
    // The gameplay music stops and the menu scene opens as OpenScene does.
    void LeaveToMenu() override;
    // Timed, one step per frame on game time: true fades the black panel away, false to black.
    void FadeImage(bool fadeAway) override;
    void SetParkingProgress(float value) override;
    float GetParkingProgress() const override;
    void SetTestProgress(float value);
    float GetTestProgress() const;
    void ActiveTestProgress(bool value);
    void SetCurrentTaskText(const std::string& taskString) override;
    // Timed: shows the message for 4 s.
    void ShowNotificationMsg(const std::string& msg) override;
    void ShowNotification(std::string_view msg, const platform::Strings::Args& args) override;
    void CutSceneSkipBtnClicked();
    // The fire button: starts the shot of the current level's shooter.
    void ShootBtnClicked();

    // The text on the first child of a HUD element (the task line, the notification), or nullptr.
    static platform::Text* FirstChildText(const platform::SceneObject* object);
    // The statement of the stored mode and level ("" when the level data has none).
    std::string CurrentLevelStatement() const;

    platform::SceneObject* PanelObject(Panel panel) const override;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::TypeBuilder<GamePlayUIManager>& t);

    static constexpr double kTypingInterval = 0.03;
    static constexpr double kObjectiveHold = 3.0;
    static constexpr double kNotificationTime = 4.0;
    static constexpr double kLoadingDelay = 1.0;

  private:
    platform::Routine TypeObjective(std::string statement);
    platform::Routine Fade(bool fadeAway);
    platform::Routine LoadSceneAfterDelay(int sceneIndex);
    platform::Routine HideNotificationLater();
    void SetFadeAlpha(float alpha);
    static void ClickSound(platform::Engine& engine);
};

}  // namespace game
