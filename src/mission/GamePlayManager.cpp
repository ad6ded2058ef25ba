/*
 * Runs a level from set-up to its result. Awake builds the level objects and takes hold of the
 * parts, Start sets the stored level up unless the opening cut scene plays first, and GameStart
 * begins play. The phase in state_ decides which changes are accepted: pausing, winning and
 * failing ask it first, copy it into the public flags with SyncFlags, and leave timed steps to
 * routines. Activities inside and outside the level are told of each of these changes. Parts and
 * outside activities point back at this controller, so those links are cut when it goes.
 */
#include "mission/GamePlayManager.h"

#include <algorithm>
#include <cmath>

#include "analytics/Analytics.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "kit/FollowCamera.h"
#include "mission/FPSCounter.h"
#include "mission/LevelActivity.h"
#include "mission/LevelBasedParams.h"
#include "mission/LevelHud.h"
#include "mission/LevelPlayer.h"
#include "mission/LevelVehicle.h"
#include "mission/TimeController.h"
#include "physics/Collider.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "progress/ProgressRules.h"
#include "reflect/Reflection.h"
#include "render/Camera.h"
#include "scene/SceneLoader.h"
#include "services/SoundController.h"
#include "store/SettingsStore.h"
#include "ui/Strings.h"

namespace game {

using platform::SceneObject;
using platform::Wait;

// Finds the controller among the engine's published objects, where Awake puts it and OnDestroy
// takes it away.
GamePlayManager* GamePlayManager::instance(const platform::Engine& engine) {
    return engine.published().Get<GamePlayManager>();
}

namespace {

// DisablePlayerCamera does not switch the camera off: it pulls the far clip plane in to 5, and
// EnablePlayerCamera moves it back out to 120.
constexpr float kWalkingFarClip = 120.0f;
constexpr float kHiddenFarClip = 5.0f;
constexpr float kGamePlayMusicVolume = 0.8f;

// Accepts null, so callers can pass optional scene references without a check of their own.
void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Does nothing unless both the object and the pose exist, so an object without a given pose stays
// where it stands.
void CopyPose(SceneObject* object, const platform::Transform* pose) {
    if (object && pose) object->transform().CopyPose(*pose);
}

// The level object at the stored mode and level, or nullptr when that names none.
LevelBasedParams* LevelAt(const std::vector<platform::Transform*>& modes, int mode, int level) {
    // The sign is tested before the cast, because -1 turned into size_t would be a huge number. A
    // mode whose root is missing is treated like one out of range.
    if (mode < 0 || static_cast<std::size_t>(mode) >= modes.size() || !modes[mode]) return nullptr;
    const platform::Transform* root = modes[mode];
    if (level < 0 || static_cast<std::size_t>(level) >= root->ChildCount()) return nullptr;
    // A placeholder from BuildLevels has a valid index but no LevelBasedParams, so it also comes
    // back as nullptr and counts as not playable.
    return root->Child(static_cast<std::size_t>(level)).Owner().GetComponent<LevelBasedParams>();
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void GamePlayManager::Awake() {
    // Published before anything else, so that code reached from the rest of Awake can already find
    // the controller through instance().
    engine().published().Publish(*this);
    // The count of failed writes so far is the baseline for ProgressUnsavedThisLevel, which keeps
    // failures from earlier levels out of its answer.
    failedWritesAtWake_ = engine().Settings().FailedWrites();
    Take(_UIManager);
    for (LevelPlayer* character : _Characters) Take(character);
    // The current player may be listed in _Characters as well. Take skips a part it already holds,
    // so the part is still entered once.
    Take(_CurrentPlayer);
    Take(_Vehicle);
    // Testing overwrites the stored mode and level, and has to do so before the fallback below
    // reads them.
    if (isTestingOn) {
        PrefsHandler::CurrentMode(modeNo);
        PrefsHandler::CurrentLevel(lvlNo);
    }
    // The levels must hang under their mode roots before the fallback check, which looks the
    // stored one up there.
    BuildLevels();
    // Before the start event, which names the stored level.
    FallBackToAPlayableLevel();
    engine().audio().SetPaused(!PrefsHandler::GetBool(PrefsHandler::soundString));
    if (SoundController* sound = SoundController::instance(engine())) {
        sound->MuteMainMenuBackgroundMusic();
        sound->PlayGamePlayBackgroundMusic();
        if (sound->_gamePlayBgAudioSource) sound->_gamePlayBgAudioSource->volume = kGamePlayMusicVolume;
    }
    GAProgressEvent(static_cast<int>(platform::Analytics::Progression::Start));
}

bool GamePlayManager::ProgressUnsavedThisLevel() const {
    // With 2 failures at wake, a count of 2 now gives false and a count of 3 gives true.
    return engine().Settings().FailedWrites() > failedWritesAtWake_;
}

void GamePlayManager::Start() {
    // The level is set up at once if the opening was shown before or the scene has none. Otherwise
    // Start ends with the cut scene switched on, and set-up waits for a later call to
    // CurrentLevelSettings.
    if (PrefsHandler::GetBool(PrefsHandler::startingCutSceneString) || !_StartingCutScene) {
        CurrentLevelSettings();
        return;
    }
    // Marked before it plays: a run left during the opening cut scene does not show it again.
    PrefsHandler::SetBool(PrefsHandler::startingCutSceneString, true);
    _StartingCutScene->SetActive(true);
}

GamePlayManager::~GamePlayManager() {
    // A controller that never woke, or went without its OnDestroy, leaves no part pointing at it.
    ReleaseAll();
}

void GamePlayManager::OnDestroy() {
    // Withdrawn first, so nobody can look up a controller whose links are being cut.
    engine().published().Withdraw(*this);
    // Empties held_, so the destructor's own call finds nothing left to do.
    ReleaseAll();
    // Those still registered outlive this controller for a moment as the scene goes.
    for (LevelActivity* activity : outsideActivities_) activity->registeredWith_ = nullptr;
    outsideActivities_.clear();
}

// ---- level set-up and start ---------------------------------------------------------------------

namespace {

// Once, as the level is built: the year's factors on what the level's file sets.
void ApplyDifficulty(SceneObject& level, const Difficulty& difficulty) {
    auto* params = level.GetComponent<LevelBasedParams>();
    if (!params) return;
    params->difficulty = difficulty;
    // Only a clock is scaled: an untimed level's `time` is its analytics base and stays as authored.
    // Whole seconds, as authored; a timed level keeps at least one and at most a day.
    if (params->haveTimer && params->time > 0) {
        // A time of 90 with a factor of 0.75 gives 67.5 and rounds to 68; a result of 0.3 rounds
        // to 0 and is raised to 1. The clamp works on the double, before the cast, because
        // converting a double too large for int is undefined.
        const double scaled = std::round(params->time * static_cast<double>(difficulty.timeFactor));
        params->time = static_cast<int>(std::clamp(scaled, 1.0, 86400.0));
    }
    for (LevelActivity* activity : LevelActivity::Under(level)) activity->ApplyYearDifficulty(difficulty);
}

}  // namespace

void GamePlayManager::BuildLevels() {
    // Without manifests the mode roots keep the children the scene gave them.
    if (_LevelManifests.empty()) return;
    // Manifests and mode roots are paired by index, so unequal counts leave no way to tell which
    // belongs to which.
    if (_LevelManifests.size() != _Modes.size()) {
        throw platform::SceneError("GamePlayManager: " + std::to_string(_LevelManifests.size()) +
                                   " level manifests for " + std::to_string(_Modes.size()) + " mode roots");
    }
    // Every level is read before any joins the scene, so a bad file leaves the mode roots as they were.
    const auto& scene = engine().Roots();
    // These lists own the levels until they are moved to a root. If a later file throws, the ones
    // already built are destroyed with the lists.
    std::vector<std::vector<std::unique_ptr<SceneObject>>> built(_Modes.size());
    for (std::size_t mode = 0; mode < _Modes.size(); ++mode) {
        const auto& manifest = _LevelManifests[mode];
        for (std::size_t i = 0; i < manifest->levels.size(); ++i) {
            const LevelEntry& entry = manifest->levels[i];
            if (entry.file.path.empty()) {
                // Not built yet: an empty object keeps the later levels at their indices.
                auto placeholder = std::make_unique<SceneObject>("Level" + std::to_string(i + 1));
                placeholder->SetActive(false);
                built[mode].push_back(std::move(placeholder));
                continue;
            }
            // The last argument spells out which manifest entry asked for the file: the third
            // level's ends in "/levels/2/file".
            built[mode].push_back(platform::SceneLoader::LoadPrefab(
                engine(), entry.file.path, scene,
                manifest.path + ": /levels/" + std::to_string(i) + "/file"));
            ApplyDifficulty(*built[mode].back(), manifest->difficulty);
            engine().strings().Localize(*built[mode].back());
        }
    }
    std::vector<const LevelManifest*> manifests;
    for (std::size_t mode = 0; mode < _Modes.size(); ++mode) {
        // Added before the root is checked, so the list keeps one manifest per mode in mode order.
        // Levels built for a missing root are dropped with `built`.
        manifests.push_back(_LevelManifests[mode].get());
        if (!_Modes[mode]) continue;
        // The manifest order has to be kept, because LevelAt finds a level by its child index.
        for (auto& level : built[mode]) _Modes[mode]->Owner().AddChild(std::move(level));
    }
    // front() is valid here, since an empty manifest list returned at the top.
    _LevelsData = {MissionObjectives::FromManifests(manifests), _LevelManifests.front().path};
}

bool GamePlayManager::IsLastLevelOfGame(int mode, int level) const {
    const int lastMode = static_cast<int>(_Modes.size()) - 1;
    // Indices count from 0: with 4 modes and 10 levels in the last, only mode 3 level 9 gives
    // true. The test for level >= 0 matters when the last mode is empty, as level -1 would
    // otherwise equal 0 - 1.
    return lastMode >= 0 && mode == lastMode && level >= 0 && level == LevelCount(mode) - 1;
}

int GamePlayManager::LevelCount(int mode) const {
    // An unknown mode or a missing root counts 0 levels. Placeholders are children too, so they
    // are included in the count.
    if (mode < 0 || static_cast<std::size_t>(mode) >= _Modes.size() || !_Modes[mode]) return 0;
    return static_cast<int>(_Modes[mode]->ChildCount());
}

void GamePlayManager::FallBackToAPlayableLevel() {
    const int mode = PrefsHandler::CurrentMode();
    const int level = PrefsHandler::CurrentLevel();
    // Nothing is changed when the stored level exists, nor when mode 0 level 0 is missing too, as
    // there is then nothing to fall back to.
    if (LevelAt(_Modes, mode, level) || !LevelAt(_Modes, 0, 0)) return;
    // A bad stored value must not leave the player in an empty scene: play the first level.
    platform::Log::Error("No level at mode " + std::to_string(mode) + " level " + std::to_string(level) +
                         "; starting mode 0 level 0");
    PrefsHandler::CurrentMode(0);
    PrefsHandler::CurrentLevel(0);
}

void GamePlayManager::CurrentLevelSettings() {
    // Checked again although Awake did so, because the stored mode and level can change between
    // the two calls.
    FallBackToAPlayableLevel();
    LevelBasedParams* params = LevelAt(_Modes, PrefsHandler::CurrentMode(), PrefsHandler::CurrentLevel());
    if (!params) {
        platform::Log::Error("No level at mode 0 level 0; the level cannot start");
        return;
    }
    _CurrentLevel = params;
    // Set before the level object is switched on, so whatever wakes with it already finds its
    // controller.
    params->controller = this;
    params->Owner().SetActive(true);
    // The level's player replaces the previous one even when the level names none, so later code
    // has to allow for a null _CurrentPlayer. Take then links the new player to this controller.
    _CurrentPlayer = params->_Player;
    Take(_CurrentPlayer);
    // The vehicle is moved while setting up and then switched on, so it shows at the level's place
    // for it.
    if (params->levelHaveVehicle && _Vehicle) {
        CopyPose(&_Vehicle->Owner(), params->vehiclePos);
        SetCarActive();
    }
    // Neither branch starts play: the phase changes only when GameStart is called.
    if (params->levelStartCutScene) {
        params->levelStartCutScene->SetActive(true);  // its end shows the objective
    } else if (_UIManager) {
        _UIManager->ShowObjectives();
    }
}

void GamePlayManager::GameStart() {
    // A start that state_ refuses ends here, so a repeated call cannot show another task or
    // restart the clocks.
    if (!state_.Start()) return;
    SyncFlags();
    platform::Log::Info("GameStart");
    if (!_CurrentLevel) {
        platform::Log::Error("GameStart: no level is set up");
        return;
    }
    SetActive(_CurrentLevel->playArea, true);
    SetCurrentTask(0);
    if (_TimeController) {
        _TimeController->StartTimerLevel(_CurrentLevel->time);
        _TimeController->StartHungerLevel(10);
    }
    if (_CurrentPlayer) _CurrentPlayer->PlayerSettings();
    // The outfit chosen in the menu is worn in every level.
    if (_CurrentPlayer) _CurrentPlayer->DressChosenLook();
    // Called before the two events, so their listeners find the character or the car in place and
    // its controls showing.
    SetControls(_CurrentLevel->levelStartControlsType);
    _CurrentLevel->OnLevelStart.Invoke();
    onLevelStarted.Invoke();
}

void GamePlayManager::SetCurrentTask(float delay) {
    StartRoutine(SetCurrentTaskAfter(delay));
}

platform::Routine GamePlayManager::SetCurrentTaskAfter(float delay) {
    co_await Wait(delay);
    // The entry is taken when the wait ends, so overlapping calls still show tasks in order.
    if (!_CurrentLevel || currentTaskNo < 0 ||
        static_cast<std::size_t>(currentTaskNo) >= _CurrentLevel->tasks.size()) {
        platform::Log::Error("SetCurrentTask: the level has no task " + std::to_string(currentTaskNo + 1));
        co_return;
    }
    if (_UIManager)
        _UIManager->SetCurrentTaskText(_CurrentLevel->tasks[static_cast<std::size_t>(currentTaskNo)]);
    // Until here the number is the index of the task to show, afterwards its number counted from
    // 1: at 0 the routine shows tasks[0] and listeners receive 1.
    ++currentTaskNo;
    onTaskChanged.Invoke(currentTaskNo);
}

// Moves the phase by number: 0 starts or resumes, 1 pauses, 2 fails and anything else begins
// completion. Only the phase and the flags change. Clocks, activities, screens and analytics are
// handled by PauseLevel, ResumeLevel, GameOver and GameComplete instead.
void GamePlayManager::SetGameToPlay(int no) {
    if (no == 0) {
        if (state_.IsPaused()) {
            state_.Resume();
        } else {
            state_.Start();
        }
    } else if (no == 1) {
        state_.Pause();
    } else if (no == 2) {
        state_.Fail();
    } else {
        state_.BeginCompletion();
    }
    SyncFlags();
}

void GamePlayManager::SyncFlags() {
    const LevelPhase phase = state_.Phase();
    if (phase == LevelPhase::Leaving) return;  // the run is over as it stood
    // The flags are copies, rewritten together from state_, so at most one of the first three is
    // true. Code that needs a decision should ask state_, and a change of phase needs this call
    // for the flags to follow.
    gameStartFlag = phase == LevelPhase::Playing;
    gamePauseFlag = phase == LevelPhase::Paused;
    gameOverFlag = phase == LevelPhase::Failed;
    gameCompleteFlag = state_.IsWon();
}

bool GamePlayManager::IsGameReadyToPlay() const {
    return state_.IsPlaying();
}

// ---- pause, activities ---------------------------------------------------------------------------

bool GamePlayManager::PauseLevel() {
    // A refused pause must return before the clock states are recorded. A second pause would
    // otherwise note both clocks as stopped, and resuming would leave them stopped.
    if (!state_.Pause()) return false;
    SyncFlags();
    // The clocks may be stopped already (the intro, the level's end scene): they stay so on resume.
    timerRanAtPause_ = _TimeController && _TimeController->startTimer;
    hungerRanAtPause_ = _TimeController && _TimeController->hungerStart;
    // Has to come after the two reads above, which record what was still running.
    PauseTimerAndHunger();
    for (LevelActivity* activity : Activities()) activity->OnLevelPaused();
    onLevelPaused.Invoke();
    return true;
}

bool GamePlayManager::ResumeLevel() {
    if (!state_.Resume()) return false;
    SyncFlags();
    // If the timer ran at the pause and hunger did not, only the timer starts again.
    if (_TimeController && timerRanAtPause_) _TimeController->ResumeTimer();
    if (_TimeController && hungerRanAtPause_) _TimeController->ResumeHunger();
    for (LevelActivity* activity : Activities()) activity->OnLevelResumed();
    onLevelResumed.Invoke();
    return true;
}

void GamePlayManager::LeaveLevel() {
    // The flags are not synced, as SyncFlags leaves them alone in this phase anyway. A completion
    // still in progress learns of the departure from FinishCompletion.
    state_.Leave();
}

bool GamePlayManager::PressFire() {
    if (!state_.IsPlaying()) return false;
    // The first activity to accept the press ends the search. Activities() puts the level's own
    // first, so they get the press ahead of the registered ones; inactive or disabled ones are
    // passed over.
    for (LevelActivity* activity : Activities()) {
        if (activity->Owner().ActiveInHierarchy() && activity->enabled() && activity->OnFireButton())
            return true;
    }
    return false;
}

void GamePlayManager::RegisterActivity(LevelActivity& activity) {
    activity.registeredWith_ = this;
    // Registering twice adds no second entry, so the activity still gets each notice once.
    if (std::find(outsideActivities_.begin(), outsideActivities_.end(), &activity) ==
        outsideActivities_.end())
        outsideActivities_.push_back(&activity);
}

void GamePlayManager::UnregisterActivity(LevelActivity& activity) {
    // The back link is cleared only if it points here, so an activity that has since registered
    // with another controller keeps that link. Erasing one that is not listed does nothing.
    if (activity.registeredWith_ == this) activity.registeredWith_ = nullptr;
    std::erase(outsideActivities_, &activity);
}

std::vector<LevelActivity*> GamePlayManager::Activities() const {
    // Collected afresh for each call: the current level's activities, then the registered ones not
    // under that level, as those under it are in the list already and would be told twice. The
    // result is a separate vector, so an activity that registers or unregisters while being told
    // does not disturb the caller's loop.
    std::vector<LevelActivity*> all;
    const SceneObject* level = _CurrentLevel ? &_CurrentLevel->Owner() : nullptr;
    if (level) all = LevelActivity::Under(*level);
    for (LevelActivity* activity : outsideActivities_) {
        if (!level || !LevelActivity::IsUnder(activity->Owner(), *level)) all.push_back(activity);
    }
    return all;
}

// ---- controls ------------------------------------------------------------------------------------

void GamePlayManager::SetControls(ControlsType type) {
    // The type is recorded first because EnablePlayer reads it. A type that is neither of the two
    // below is only recorded.
    currentControlsType = type;
    if (type == ControlsType::VehicleControls) {
        SetCarActive();
        SetActive(_VehicleCamera, true);
        if (_Vehicle) _Vehicle->EnableDriving();
        SetScreen(LevelHud::Panel::VehicleControls, true);
    } else if (type == ControlsType::HumanControls) {
        if (_PlayerCamera && _CurrentPlayer)
            _PlayerCamera->CurrentState().height = _CurrentPlayer->CameraHeight();
        // The pose is set before EnablePlayer switches the character on, so it appears at the
        // level's starting place.
        if (_CurrentLevel) CopyPose(Character(), _CurrentLevel->playerPos);
        EnablePlayer();
        if (_PlayerCamera) _PlayerCamera->Owner().SetActive(true);
    }
}

void GamePlayManager::EnablePlayer() {
    // After the end the player stays where the end left them: no controls come back.
    if (state_.IsOver()) return;
    // During a ride only the vehicle panel comes back; the character and its camera are left as
    // they are.
    if (currentControlsType != ControlsType::HumanControls) {
        SetScreen(LevelHud::Panel::VehicleControls, true);
        return;
    }
    SetScreen(LevelHud::Panel::HumanControls, true);
    if (_CurrentPlayer) _CurrentPlayer->StopMovement(false);
    SetActive(Character(), true);
    EnablePlayerCamera();
}

void GamePlayManager::EnablePlayerCamera() {
    if (platform::Camera* camera = _PlayerCamera ? _PlayerCamera->camera() : nullptr) {
        camera->farClipPlane = kWalkingFarClip;
    }
}

void GamePlayManager::DisablePlayerCamera() {
    if (platform::Camera* camera = _PlayerCamera ? _PlayerCamera->camera() : nullptr) {
        camera->farClipPlane = kHiddenFarClip;
    }
}

void GamePlayManager::SwitchControls(int controlsType) {
    StartRoutine(SwitchControlsBehindFade(controlsType));
}

void GamePlayManager::SetCarActive() {
    if (_Vehicle) _Vehicle->Owner().SetActive(true);
}

void GamePlayManager::HideWalker() {
    // Shared by the car and the bicycle. The character's whole object is switched off, not just
    // its controls, so whoever brings it back has to place it and switch it on again.
    SetScreen(LevelHud::Panel::VehicleControls, true);
    SetScreen(LevelHud::Panel::HumanControls, false);
    if (_PlayerCamera) _PlayerCamera->Owner().SetActive(false);
    SetActive(Character(), false);
}

platform::Routine GamePlayManager::SwitchControlsBehindFade(int controlsType) {
    // The swap happens 1.5 s later, while the view is covered. Both ways out of this routine have
    // to reach Fade(true), or the cover would stay.
    Fade(false);
    co_await Wait(1.5);
    if (state_.IsOver()) {
        // The level ended behind the fade: nobody gets in or out any more.
        Fade(true);
        co_return;
    }
    // The numbers are this method's own codes, not values of ControlsType. Any number other than
    // 0, 1 and 2 is handled as getting off the bicycle.
    switch (controlsType) {
        case 1:  // into the car
            currentControlsType = ControlsType::VehicleControls;
            SetActive(_VehicleCamera, true);
            HideWalker();
            if (_Vehicle) _Vehicle->EnableDriving();
            break;
        case 2:  // onto the bicycle
            currentControlsType = ControlsType::VehicleControls;
            HideWalker();
            // The bicycle uses the same vehiclePos as the level's vehicle, and is placed before it
            // is shown.
            if (_CurrentLevel) CopyPose(_Bicycle, _CurrentLevel->vehiclePos);
            SetActive(_BicycleCamera, true);
            SetActive(_Bicycle, true);
            break;
        case 0: {  // out of the car, which stays where it stands
            currentControlsType = ControlsType::HumanControls;
            SetActive(_VehicleCamera, false);
            SetScreen(LevelHud::Panel::VehicleControls, false);
            SetScreen(LevelHud::Panel::HumanControls, true);
            SceneObject* character = Character();
            // Without a vehicle there is no point to get out at, and the character reappears where
            // it was hidden.
            if (_Vehicle) CopyPose(character, _Vehicle->GetOutPoint());
            if (auto* capsule = character ? character->GetComponent<platform::CapsuleCollider>() : nullptr) {
                // Both settings are forced whatever they were during the ride, so the character is
                // a solid body again when it is switched on.
                capsule->SetEnabled(true);
                capsule->isTrigger = false;
            }
            SetActive(character, true);
            EnablePlayerCamera();
            if (platform::Camera* camera = _PlayerCamera ? _PlayerCamera->camera() : nullptr)
                camera->SetEnabled(true);
            if (_PlayerCamera) _PlayerCamera->Owner().SetActive(true);
            if (_CurrentPlayer) _CurrentPlayer->StopMovement(false);
            if (_Vehicle) _Vehicle->DisableDriving();
            break;
        }
        default:  // off the bicycle, where it stands
            currentControlsType = ControlsType::HumanControls;
            SetActive(_Bicycle, false);
            SetScreen(LevelHud::Panel::VehicleControls, false);
            SetScreen(LevelHud::Panel::HumanControls, true);
            // Switching the bicycle off does not move it, so its pose can still be read here.
            if (_Bicycle) CopyPose(Character(), &_Bicycle->transform());
            SetActive(Character(), true);
            if (_PlayerCamera) _PlayerCamera->Owner().SetActive(true);
            break;
    }
    Fade(true);
}

void GamePlayManager::DisableHumanPlayer(float waitTime) {
    StartRoutine(DisableHumanPlayerAfter(waitTime));
}

platform::Routine GamePlayManager::DisableHumanPlayerAfter(float waitTime) {
    co_await Wait(waitTime);
    // The character is looked up after the wait, so it is the current player of that moment that
    // gets hidden, not the one at the time of the call.
    SetActive(Character(), false);
    SetScreen(LevelHud::Panel::HumanControls, false);
    DisablePlayerCamera();
}

// ---- cut scenes ----------------------------------------------------------------------------------

void GamePlayManager::StartCutScene(SceneObject* cutScene) {
    StartRoutine(StartCutSceneBehindFade(cutScene));
}

platform::Routine GamePlayManager::StartCutSceneBehindFade(SceneObject* cutScene) {
    // The scene shows about 2 s after the call: 1 s before the fade and 1 s behind it. The check
    // for the end sits ahead of the fade, so leaving early has no cover to lift.
    co_await Wait(1);
    if (state_.IsOver()) co_return;  // a step's scene has no place after the end
    Fade(false);
    co_await Wait(1);
    SetScreen(LevelHud::Panel::HumanControls, false);
    DisableHumanPlayer(0);
    SetActive(cutScene, true);
    if (_CurrentPlayer) _CurrentPlayer->StopMovement(true);
    Fade(true);
}

void GamePlayManager::EndCutScene(SceneObject* cutScene) {
    StartRoutine(EndCutSceneBehindFade(cutScene));
}

platform::Routine GamePlayManager::EndCutSceneBehindFade(SceneObject* cutScene) {
    // Unlike the start of a cut scene, this runs to its last line even after the level has ended,
    // since the scene must still be switched off and the cover lifted.
    co_await Wait(1);
    Fade(false);
    co_await Wait(1);
    SetActive(cutScene, false);
    // After the end the player stays where the end left them: no controls come back.
    if (!state_.IsOver()) {
        SetScreen(LevelHud::Panel::HumanControls, true);
        if (_CurrentPlayer) _CurrentPlayer->StopMovement(false);
    }
    Fade(true);
}

// ---- level end -----------------------------------------------------------------------------------

void GamePlayManager::StartLevelEndScene() {
    // A step reached after the level was lost (or already won) ends nothing.
    if (state_.IsOver()) {
        platform::Log::Info("StartLevelEndScene: refused while " +
                            std::string(LevelPhaseName(state_.Phase())));
        return;
    }
    StartRoutine(LevelEndScene());
}

platform::Routine GamePlayManager::LevelEndScene() {
    // The clocks stop before the first wait, so the time spent on the fade and the end scene is
    // not counted.
    PauseTimerAndHunger();
    Fade(false);
    co_await Wait(1);
    if (_CurrentLevel) SetActive(_CurrentLevel->playArea, false);
    SetScreen(LevelHud::Panel::HumanControls, false);
    Fade(true);
    if (_CurrentLevel && _CurrentLevel->levelEndCutScene) {
        DisableHumanPlayer(0);
        _CurrentLevel->levelEndCutScene->SetActive(true);  // its end completes the level
    } else {
        DisableHumanPlayer(1);
        // Both calls only start routines, so they run side by side: the character is hidden 1 s
        // from now while the completion sequence is already under way.
        GameComplete(1);
    }
}

void GamePlayManager::GameComplete(float delay) {
    // A second report (an activity and the end cut scene both completing) would store the
    // progress twice and skip a level; a report after a failure would pay for a lost level.
    if (!state_.BeginCompletion()) return;
    SyncFlags();
    // Noted now, because the stored mode and level may move on when the sequence unlocks the next
    // level.
    lastCompletedMode = PrefsHandler::CurrentMode();
    lastCompletedLevel = PrefsHandler::CurrentLevel();
    // Both events build their names from the stored level, so they have to be sent before
    // UnlockNextLevel can change it.
    GAProgressEvent(static_cast<int>(platform::Analytics::Progression::Complete));
    GATimeCounterEvent();
    StartRoutine(CompletionSequence(delay));
}

platform::Routine GamePlayManager::CompletionSequence(float delay) {
    platform::Log::Info("GameComplete");
    if (FinishedTheGame()) platform::Log::Info("GameFinished");
    SetScreen(LevelHud::Panel::CutSceneSkip, false);
    // LevelEndScene may have stopped the clocks already, but GameComplete can also be called
    // directly, so they are stopped here as well.
    PauseTimerAndHunger();
    for (LevelActivity* activity : Activities()) activity->OnLevelCompleted();
    SetScreen(LevelHud::Panel::HumanControls, false);
    SetScreen(LevelHud::Panel::VehicleControls, false);
    co_await Wait(1);
    SetPlayerFrontCameraView();
    SetActive(_WinCelebration, true);
    // With a delay of 1 the celebration shows from about 1 s to 2 s after the sequence starts, and
    // the panel follows.
    co_await Wait(delay);
    SetActive(_WinCelebration, false);
    // Refused only when another scene is on its way: the level was still won, but not shown.
    const bool stays = state_.FinishCompletion();
    // Has to stay above the early return, or a player who leaves during the celebration would lose
    // the unlock.
    UnlockNextLevel();
    if (!stays) co_return;
    SetScreen(LevelHud::Panel::GameComplete, true);
    // Comes last, so listeners find the next level unlocked and the panel switched on.
    onLevelCompleted.Invoke();
}

void GamePlayManager::GameOver() {
    // Takes no argument, so an event can call it by name; the cause is then recorded as Other.
    GameOverBecause(FailCause::Other);
}

void GamePlayManager::GameOverBecause(FailCause cause) {
    // A failure that state_ refuses goes no further: no event is sent and no second fail sequence
    // starts.
    if (!state_.Fail(cause)) return;
    SyncFlags();
    GAProgressEvent(static_cast<int>(platform::Analytics::Progression::Fail));
    StartRoutine(FailSequence());
}

platform::Routine GamePlayManager::FailSequence() {
    platform::Log::Info("GameOver");
    SetScreen(LevelHud::Panel::HumanControls, false);
    SetScreen(LevelHud::Panel::VehicleControls, false);
    SetScreen(LevelHud::Panel::CutSceneSkip, false);
    SetScreen(LevelHud::Panel::Shoot, false);
    PauseTimerAndHunger();
    for (LevelActivity* activity : Activities()) activity->OnLevelFailed();
    // The character stands still and the level's steps can no longer be reached.
    if (_CurrentPlayer) _CurrentPlayer->StopMovement(true);
    if (_CurrentLevel) SetActive(_CurrentLevel->playArea, false);
    onLevelFailed.Invoke();
    // Activities and listeners have heard of the failure by now; only the panel waits this extra
    // second.
    co_await Wait(1);
    platform::Log::Info("FailScreen: " + std::string(FailCauseName(state_.Cause())));
    SetScreen(LevelHud::Panel::GameOver, true);
}

void GamePlayManager::BabyCaught() {
    if (state_.IsOver()) {
        platform::Log::Info("BabyCaught: refused while " + std::string(LevelPhaseName(state_.Phase())));
        return;
    }
    // The phase is not changed here. It turns to failed when the cut scene ends, or at the end of
    // the sequence when there is none.
    StartRoutine(CaughtSequence());
}

platform::Routine GamePlayManager::CaughtSequence() {
    platform::Log::Info("BabyCaught");
    PauseTimerAndHunger();
    Fade(false);
    co_await Wait(2);
    // The character and the play area go while the view is covered, so neither is seen vanishing.
    SetActive(Character(), false);
    if (_CurrentLevel) SetActive(_CurrentLevel->playArea, false);
    Fade(true);
    if (_LevelFailCutScene) {
        _LevelFailCutScene->SetActive(true);  // its end fails the level
    } else {
        // Nothing to show: the level fails here, rather than leave the player in the dark.
        GameOverBecause(FailCause::Caught);
    }
}

std::vector<int> GamePlayManager::LevelCounts() const {
    std::vector<int> counts;
    counts.reserve(_Modes.size());
    // One entry per mode, in mode order: roots with 10 levels, none and 8 give {10, 0, 8}. A
    // missing root keeps its place with a 0, so later modes stay at their own index.
    for (int mode = 0; mode < static_cast<int>(_Modes.size()); ++mode) counts.push_back(LevelCount(mode));
    return counts;
}

void GamePlayManager::UnlockNextLevel() {
    ProgressRules::UnlockNextLevel(LevelCounts());
}

void GamePlayManager::UnlockMode() {
    ProgressRules::UnlockMode(LevelCounts());
}

void GamePlayManager::DeductMoney(int value) {
    // The call both tests the balance and pays, so what follows this block runs only once the
    // coins are spent.
    if (!PrefsHandler::CurrentWallet().TrySpendCoins(value)) {
        if (_UIManager) _UIManager->ShowNotificationMsg(std::string(texts::kNotEnoughMoney));
        // The shop opens (and so takes part in the level) and turns to its get-coins panel.
        SetScreen(LevelHud::Panel::OnlinePurchasing, true);
        for (LevelActivity* activity : Activities()) activity->OnPaymentRefused();
        if (currentGenericAction) {
            // Back to the step before the payment, so paying can be tried again.
            currentGenericAction->SetActive(true);
            SetActive(nextGenericAction, false);
            // Forgotten once used, so a later refusal does not switch this same step back on.
            currentGenericAction = nullptr;
            nextGenericAction = nullptr;
        }
        return;
    }
    if (SoundController* sound = SoundController::instance(engine())) sound->PlayBuySound();
    if (_UIManager) {
        _UIManager->ShowNotification(texts::kPaid, {{"coins", std::to_string(value)}});
    }
}

// ---- analytics -----------------------------------------------------------------------------------

std::string GamePlayManager::GetModeName() const {
    // These names become part of the analytics event names, so changing one changes what the
    // events are reported under. Any mode outside 0 to 2 takes the last name.
    switch (PrefsHandler::CurrentMode()) {
        case 0:
            return "Freshman";
        case 1:
            return "Sophomore";
        case 2:
            return "JuniorYear";
        default:
            return "SeniorYear";
    }
}

std::string GamePlayManager::LevelLabel() const {
    // Levels are stored from 0 and labelled from 1: mode 1 with level 4 gives "Mode Sophomore
    // Level 5".
    return "Mode " + GetModeName() + " Level " + std::to_string(PrefsHandler::CurrentLevel() + 1);
}

void GamePlayManager::GAProgressEvent(int status) {
    // The status arrives as an int, and the cast does not check it, so callers must pass the
    // number of a Progression value.
    engine().analytics().ProgressionEvent(static_cast<platform::Analytics::Progression>(status),
                                          LevelLabel());
}

void GamePlayManager::GATimeCounterEvent() {
    // Spelled differently from LevelLabel, with no space around the mode name: mode 0 with level 2
    // gives "ModeFreshmanLevel 3 Complete Time".
    const std::string name = "Mode" + GetModeName() + "Level " +
                             std::to_string(PrefsHandler::CurrentLevel() + 1) + " Complete Time";
    // Without a time controller the event is still sent, with a time of 0.
    const int passed = _TimeController ? _TimeController->GetPassedTime() : 0;
    engine().analytics().DesignEvent(name, static_cast<float>(passed));
}

void GamePlayManager::GASkipCutSceneEvent() {
    // These two names are sent when no cut scene is active or none of its activities names the
    // skip. The loop stops at the first activity that does.
    std::string kind = "CutSceneManager";
    std::string placement = "Custom";
    if (_ActiveCutScene) {
        for (const LevelActivity* activity : _ActiveCutScene->GetComponents<LevelActivity>())
            if (activity->NameSkip(kind, placement)) break;
    }
    engine().analytics().DesignEvent(LevelLabel() + " CutSceneType " + kind + " CutScenePlacement " +
                                     placement);
}

void GamePlayManager::SetSettingsAccordingToFps() {
    // Only ever lowers the quality: a rate of 29 sets Low, while 30 or more leaves the setting as
    // it is.
    if (_FPSCounter && _FPSCounter->m_CurrentFps < 30)
        PrefsHandler::QualityState(engine()) = GameQuality::Low;
}

// ---- delayed show and hide -----------------------------------------------------------------------

void GamePlayManager::EnableObject(SceneObject* objectToEnable) {
    // This call and the next three share one routine and differ only in the state they set and the
    // delay of 1 s or 2 s.
    StartRoutine(SetActiveAfter(objectToEnable, true, 1));
}
void GamePlayManager::DisableObject(SceneObject* objectToDisable) {
    StartRoutine(SetActiveAfter(objectToDisable, false, 1));
}
void GamePlayManager::EnableObjectAfterTwoSeconds(SceneObject* objectToEnable) {
    StartRoutine(SetActiveAfter(objectToEnable, true, 2));
}
void GamePlayManager::DisableObjectAfterTwoSeconds(SceneObject* objectToDisable) {
    StartRoutine(SetActiveAfter(objectToDisable, false, 2));
}

platform::Routine GamePlayManager::SetActiveAfter(SceneObject* object, bool active, float delay) {
    // The routine keeps a plain pointer across the wait, so the object has to live until the delay
    // is over.
    co_await Wait(delay);
    SetActive(object, active);
}

// ---- helpers -------------------------------------------------------------------------------------

void GamePlayManager::SetScreen(LevelHud::Panel panel, bool active) {
    // A scene without a HUD has no panels to switch, so this does nothing there.
    if (_UIManager) SetActive(_UIManager->PanelObject(panel), active);
}

void GamePlayManager::Take(LevelPart* part) {
    // A part has one holder at a time: it is removed from the former controller's list before its
    // link moves here. Taking a part already held returns early, which keeps held_ free of
    // duplicates.
    if (!part || part->level_ == this) return;
    if (part->level_) std::erase(part->level_->held_, part);
    part->level_ = this;
    held_.push_back(part);
}

void GamePlayManager::Release(LevelPart& part) {
    // Undoes Take for one part while the controller lives on, so the list, the part's link and the
    // pointers below all have to be cleared.
    std::erase(held_, &part);
    part.level_ = nullptr;
    // Whatever still reaches the part through this controller finds it gone, not freed.
    if (_UIManager == &part) _UIManager = nullptr;
    // Each pointer is checked in turn, since one player can be both the current one and listed in
    // _Characters.
    if (_CurrentPlayer == &part) _CurrentPlayer = nullptr;
    if (_Vehicle == &part) _Vehicle = nullptr;
    // The slot is set to null rather than erased, so the other characters keep their indices.
    for (LevelPlayer*& character : _Characters)
        if (character == &part) character = nullptr;
}

void GamePlayManager::ReleaseAll() {
    // Cuts only the links from the parts to this controller. Its own pointers to them stay set,
    // which is enough because it is on its way out.
    for (LevelPart* part : held_) part->level_ = nullptr;
    held_.clear();
}

void GamePlayManager::Fade(bool fadeAway) {
    // The flag is about the covering image: false brings it in and true takes it away, so hidden
    // changes belong between Fade(false) and Fade(true).
    if (_UIManager) _UIManager->FadeImage(fadeAway);
}

void GamePlayManager::PauseTimerAndHunger() {
    if (!_TimeController) return;
    _TimeController->PauseTimer();
    _TimeController->PauseHunger();
}

SceneObject* GamePlayManager::Character() const {
    // Null without a current player, which SetActive and CopyPose accept, so the result can be
    // handed straight to them.
    return _CurrentPlayer ? &_CurrentPlayer->Owner() : nullptr;
}

// ---- reflection ----------------------------------------------------------------------------------

void GamePlayManager::Describe(platform::TypeBuilder<GamePlayManager>& t) {
    using G = GamePlayManager;
    // The quoted names are what the type is known by outside C++. A member renamed in code should
    // keep its string here, or data that uses the old name no longer finds it.
    t.Field("currentPurchasedItemNo", &G::currentPurchasedItemNo);
    t.Field("gameStartFlag", &G::gameStartFlag);
    t.Field("gamePauseFlag", &G::gamePauseFlag);
    t.Field("gameOverFlag", &G::gameOverFlag);
    t.Field("gameCompleteFlag", &G::gameCompleteFlag);
    t.Field("_FPSCounter", &G::_FPSCounter);
    t.Field("_LevelsData", &G::_LevelsData);
    t.Field("_UIManager", &G::_UIManager);
    t.Field("_TimeController", &G::_TimeController);
    t.Field("_LevelFailCutScene", &G::_LevelFailCutScene);
    t.Field("_WinCelebration", &G::_WinCelebration);
    t.Field("_ActiveCutScene", &G::_ActiveCutScene);
    t.Field("_CurrentPlayer", &G::_CurrentPlayer);
    t.Field("_PlayerCamera", &G::_PlayerCamera);
    t.Field("_Vehicle", &G::_Vehicle);
    t.Field("_VehicleCamera", &G::_VehicleCamera);
    t.Field("_Bicycle", &G::_Bicycle);
    t.Field("_BicycleCamera", &G::_BicycleCamera);
    t.Field("currentGenericAction", &G::currentGenericAction);
    t.Field("nextGenericAction", &G::nextGenericAction);
    t.Field("_Modes", &G::_Modes);
    t.Field("_LevelManifests", &G::_LevelManifests);
    t.Field("_Characters", &G::_Characters);
    t.Field("_CurrentLevel", &G::_CurrentLevel);
    t.Field("currentTaskNo", &G::currentTaskNo);
    t.Field("_StartingCutScene", &G::_StartingCutScene);
    t.Field("_Graduation", &G::_Graduation);
    t.Field("currentControlsType", &G::currentControlsType);
    t.Field("isTestingOn", &G::isTestingOn);
    t.Field("modeNo", &G::modeNo);
    t.Field("lvlNo", &G::lvlNo);

    t.Method<&G::CurrentPurchasedItemNo>("CurrentPurchasedItemNo");
    // The method is overloaded, so the cast picks the version that takes an object; its bare
    // address would be ambiguous. The same holds for the next line.
    t.Method<static_cast<void (G::*)(SceneObject*)>(&G::CurrentGenericAction)>("CurrentGenericAction");
    t.Method<static_cast<void (G::*)(SceneObject*)>(&G::NextGenericAction)>("NextGenericAction");
    t.Method<&G::CurrentLevelSettings>("CurrentLevelSettings");
    t.Method<&G::GameStart>("GameStart");
    t.Method<&G::SetCurrentTask>("SetCurrentTask");
    t.Method<&G::SetGameToPlay>("SetGameToPlay");
    t.Method<&G::SwitchControls>("SwitchControls");
    t.Method<&G::EnablePlayer>("EnablePlayer");
    t.Method<&G::EnablePlayerCamera>("EnablePlayerCamera");
    t.Method<&G::DisablePlayerCamera>("DisablePlayerCamera");
    t.Method<&G::DisableHumanPlayer>("DisableHumanPlayer");
    t.Method<&G::StartCutScene>("StartCutScene");
    t.Method<&G::EndCutScene>("EndCutScene");
    t.Method<&G::StartLevelEndScene>("StartLevelEndScene");
    t.Method<&G::GameComplete>("GameComplete");
    t.Method<&G::GameOver>("GameOver");
    t.Method<&G::BabyCaught>("BabyCaught");
    t.Method<&G::UnlockNextLevel>("UnlockNextLevel");
    t.Method<&G::UnlockMode>("UnlockMode");
    t.Method<&G::DeductMoney>("DeductMoney");
    t.Method<&G::GAProgressEvent>("GAProgressEvent");
    t.Method<&G::GATimeCounterEvent>("GATimeCounterEvent");
    t.Method<&G::GASkipCutSceneEvent>("GASkipCutSceneEvent");
    t.Method<&G::SetSettingsAccordingToFps>("SetSettingsAccordingToFps");
    // Registers further methods, so a name that is not in this list may come from there.
    DescribePlayerHooks(t);
    t.Method<&G::EnableObject>("EnableObject");
    t.Method<&G::DisableObject>("DisableObject");
    t.Method<&G::EnableObjectAfterTwoSeconds>("EnableObjectAfterTwoSeconds");
    t.Method<&G::DisableObjectAfterTwoSeconds>("DisableObjectAfterTwoSeconds");
}

}  // namespace game
