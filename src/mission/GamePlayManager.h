#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Routine.h"
#include "mission/LevelHud.h"
#include "mission/LevelManifest.h"
#include "mission/LevelState.h"
#include "mission/MissionObjectives.h"
#include "reflect/Authored.h"

namespace platform {
class Engine;
class FollowCamera;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class FPSCounter;
class LevelActivity;
class LevelPart;
class LevelBasedParams;
class LevelPlayer;
class LevelVehicle;
class TimeController;

// Runs one level of the gameplay scene: picks the stored mode and level, starts it once its
// objective has been shown, serves the level's authored steps (tasks, control switches, cut
// scenes, payments) and ends it in completion or failure. Reached through `instance`.
//
// The run's one state is `State()`: every start, pause, resume, failure and completion goes through
// it, and one that does not fit (a completion after a failure, a second pause) changes nothing.
// The four play flags are read-only mirrors of it. What plays in the level hears of each change
// through `LevelActivity`; anything else may listen to the events below.
class GamePlayManager : public platform::Component {
  public:
    enum class ControlsType { HumanControls = 0, VehicleControls = 1 };

    int currentPurchasedItemNo = 0;
    // Mirrors of State(), kept for the readers of the play flags; written only by the transitions.
    bool gameStartFlag = false;
    bool gamePauseFlag = false;
    bool gameOverFlag = false;
    bool gameCompleteFlag = false;
    FPSCounter* _FPSCounter = nullptr;
    platform::AssetRef<MissionObjectives> _LevelsData;
    LevelHud* _UIManager = nullptr;
    TimeController* _TimeController = nullptr;
    platform::SceneObject* _LevelFailCutScene = nullptr;
    platform::SceneObject* _WinCelebration = nullptr;
    platform::SceneObject* _ActiveCutScene = nullptr;
    LevelPlayer* _CurrentPlayer = nullptr;
    platform::FollowCamera* _PlayerCamera = nullptr;
    LevelVehicle* _Vehicle = nullptr;
    platform::SceneObject* _VehicleCamera = nullptr;
    platform::SceneObject* _Bicycle = nullptr;
    platform::SceneObject* _BicycleCamera = nullptr;
    platform::SceneObject* currentGenericAction = nullptr;
    platform::SceneObject* nextGenericAction = nullptr;
    std::vector<platform::Transform*> _Modes;
    // One per mode, in mode order: the levels built under that mode's root at load, and the level
    // texts (_LevelsData is made from them). Empty: the roots' authored children and _LevelsData.
    std::vector<platform::AssetRef<LevelManifest>> _LevelManifests;
    std::vector<LevelPlayer*> _Characters;
    LevelBasedParams* _CurrentLevel = nullptr;
    int currentTaskNo = 0;
    platform::SceneObject* _StartingCutScene = nullptr;
    // The story's close after the game's last level, once per installation (may be left out).
    platform::SceneObject* _Graduation = nullptr;
    ControlsType currentControlsType = ControlsType::HumanControls;
    bool isTestingOn = false;
    int modeNo = 0;
    int lvlNo = 0;

    // The mode and level the last completion was for, read before UnlockNextLevel moves the
    // stored ones on (the completion screen's replay button uses them); -1 until a completion.
    int lastCompletedMode = -1;
    int lastCompletedLevel = -1;

    // The last level of the last school year ends the story: nothing follows it.
    bool IsLastLevelOfGame(int mode, int level) const;
    // The last completion was the game's last level; the completion screen's "next" then has no
    // level to go to (the store has wrapped round to the first day) and leaves to the menu.
    bool FinishedTheGame() const { return IsLastLevelOfGame(lastCompletedMode, lastCompletedLevel); }

    // The live one in `engine`'s world; nullptr when there is none.
    static GamePlayManager* instance(const platform::Engine& engine);

    // Raised after the transition of the same name has been made.
    platform::Event<> onLevelStarted;
    platform::Event<int> onTaskChanged;  // the number of the task now shown, from 1
    platform::Event<> onLevelPaused;
    platform::Event<> onLevelResumed;
    platform::Event<> onLevelFailed;
    platform::Event<> onLevelCompleted;

    const LevelState& State() const { return state_; }
    // Whether a write of progress failed since this level woke: what its end screens show may
    // then not be what the store holds. A failure in an earlier level of the same run does not
    // count here; that level's own screens said so.
    bool ProgressUnsavedThisLevel() const;
    // The HUD's pause and resume: false, and nothing done, when the level is not playing or in
    // its intro (paused). The resume restarts only the clocks the pause stopped.
    bool PauseLevel();
    bool ResumeLevel();
    // About to open another scene: the level's play is over, whatever it was.
    void LeaveLevel();
    // The HUD's fire button: the first active activity of the level that takes it; false when
    // none does or the level is not playing.
    bool PressFire();
    // An activity that lives outside the level's object (the HUD's shop) takes part while enabled.
    void RegisterActivity(LevelActivity& activity);
    void UnregisterActivity(LevelActivity& activity);
    // The level's activities, then the registered ones outside it.
    std::vector<LevelActivity*> Activities() const;

    // Properties set by authored events.
    void CurrentPurchasedItemNo(int value) { currentPurchasedItemNo = value; }
    platform::SceneObject* CurrentGenericAction() const { return currentGenericAction; }
    void CurrentGenericAction(platform::SceneObject* value) { currentGenericAction = value; }
    platform::SceneObject* NextGenericAction() const { return nextGenericAction; }
    void NextGenericAction(platform::SceneObject* value) { nextGenericAction = value; }

    void CurrentLevelSettings();
    // How many levels a school-year mode has: its root's children (0 for a mode the scene lacks).
    int LevelCount(int mode) const;
    std::vector<int> LevelCounts() const;
    void GameStart();
    // Timed: after `delay` s shows the next task text.
    void SetCurrentTask(float delay);
    // The play state alone, through its transitions: 0 start (or resume from a pause), 1 pause,
    // 2 over, anything else complete.
    void SetGameToPlay(int no);
    bool IsGameReadyToPlay() const;
    void SetControls(ControlsType type);
    // Timed, behind a fade: 1 into the car, 2 onto the bicycle, 0 out of the car, else off the bicycle.
    void SwitchControls(int controlsType);
    void EnablePlayer();
    void EnablePlayerCamera();
    void DisablePlayerCamera();
    void DisableHumanPlayer(float waitTime);
    void StartCutScene(platform::SceneObject* cutScene);
    void EndCutScene(platform::SceneObject* cutScene);
    void StartLevelEndScene();
    void GameComplete(float delay);
    // An authored failure (a mini-game's own end): FailCause::Other.
    void GameOver();
    // Fails the level for `cause` (the clock, the hunger bar); refused, cause and all, once over.
    void GameOverBecause(FailCause cause);
    void BabyCaught();
    void UnlockNextLevel();
    void UnlockMode();
    void DeductMoney(int value);
    void GAProgressEvent(int status);
    void GATimeCounterEvent();
    void GASkipCutSceneEvent();
    std::string GetModeName() const;
    void SetSettingsAccordingToFps();

    // ---- the character in play (GamePlayManagerPlayerHooks.cpp) ----
    // Authored events cannot know which character is current after a swap; they call these, which
    // act on _CurrentPlayer as it is at the call.
    // Swaps at once to _Characters[characterIndex], in the current character's place.
    void ChangePlayer(int characterIndex);
    // Timed, behind a fade: back to character 0 / to character lookNo.
    void PlayerGetFresh();
    void SetPlayerSpecificLook(int lookNo);
    void SetPlayerDefaultLook();
    // Dresses the character in the outfit just bought online (currentPurchasedItemNo).
    void OnlineLookPurchased();
    void TakeSelfie();
    // The camera swings to the level's ending view and the character cheers.
    void SetPlayerFrontCameraView();
    // Timed, behind a fade: the gun in its idle pose, the shoot button, IK on.
    void ApplyPlayerShootingSettings();
    void StopMovement(bool value);
    void SetPositionToAnimate(platform::Transform* referenceTransform);
    void SetObjectInHand(platform::SceneObject* ob);
    void DisableObjectInHand(float delay);
    void PlayPickUpSound();
    void CompleteAnimationViaIk(float delay);
    void AnimateViaIk(bool flag);
    void SetRightHandIk(platform::Transform* ob);
    void SetLeftHandIk(platform::Transform* ob);
    void SetLookAtIk(platform::Transform* ob);
    void SetPickBoxes(bool flag);
    void SetPlayerChild(platform::Transform* child);
    void SetIkPointNull(int ikPointNo);
    void PlayerShootingIdleState();
    void PlayerShootingAimingState();
    static void DescribePlayerHooks(platform::TypeBuilder<GamePlayManager>& t);

    // Delayed show and hide for authored steps; they run here, so they finish even when the
    // calling step switches itself off.
    void EnableObject(platform::SceneObject* objectToEnable);
    void DisableObject(platform::SceneObject* objectToDisable);
    void EnableObjectAfterTwoSeconds(platform::SceneObject* objectToEnable);
    void DisableObjectAfterTwoSeconds(platform::SceneObject* objectToDisable);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~GamePlayManager() override;

    static void Describe(platform::TypeBuilder<GamePlayManager>& t);

  private:
    friend class LevelPart;
    platform::Routine SetCurrentTaskAfter(float delay);
    platform::Routine SwitchControlsBehindFade(int controlsType);
    platform::Routine DisableHumanPlayerAfter(float waitTime);
    platform::Routine StartCutSceneBehindFade(platform::SceneObject* cutScene);
    platform::Routine EndCutSceneBehindFade(platform::SceneObject* cutScene);
    platform::Routine LevelEndScene();
    platform::Routine CompletionSequence(float delay);
    platform::Routine FailSequence();
    platform::Routine CaughtSequence();
    platform::Routine SetActiveAfter(platform::SceneObject* object, bool active, float delay);
    platform::Routine ChangePlayerBehindFade(int characterIndex);
    platform::Routine ShootingSettingsBehindFade();
    void RequestCameraState(const std::string& name);

    void BuildLevels();
    // Stores mode 0 level 0 when the stored place names no level, so every later reader (texts,
    // analytics, progress) speaks of the level that is played.
    void FallBackToAPlayableLevel();
    void SyncFlags();
    // A part it holds (the HUD, a character, the car) learns that it is this controller's; a part
    // going releases itself (and the fields that name it are cleared), and the controller's end
    // releases every part still held.
    void Take(LevelPart* part);
    void Release(LevelPart& part);
    void ReleaseAll();
    void HideWalker();
    void SetCarActive();
    void Fade(bool fadeAway);
    void PauseTimerAndHunger();
    void SetScreen(LevelHud::Panel panel, bool active);
    platform::SceneObject* Character() const;
    std::string LevelLabel() const;  // "Mode Freshman Level 1"

    LevelState state_;
    std::size_t failedWritesAtWake_ = 0;
    bool timerRanAtPause_ = false;
    bool hungerRanAtPause_ = false;
    std::vector<LevelActivity*> outsideActivities_;
    std::vector<LevelPart*> held_;
};

}  // namespace game

template <>
inline const platform::EnumNames platform::EnumNamesOf<game::GamePlayManager::ControlsType> = {
    {"HumanControls", 0}, {"VehicleControls", 1}};
