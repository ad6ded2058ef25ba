#include "screens/GamePlayUIManager.h"

#include <cstddef>

#include "anim/Animator.h"
#include "audio/AudioListener.h"
#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Utf8.h"
#include "device/Toasts.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/MissionObjectives.h"
#include "mission/SceneNames.h"
#include "mission/TimeController.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "scene/Scenes.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "services/SoundController.h"
#include "story/CutSceneManager.h"
#include "story/DialoguesPoint.h"
#include "story/GraduationSequence.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {

namespace {

void SetTimeScale(platform::Engine& engine, float value) {
    engine.clock().timeScale = value;
}

int SceneIndex(platform::Engine& engine, const char* name) {
    return engine.scenes().IndexOf(name);
}

}  // namespace

// A null object and one without children both give nullptr, and the count is tested before
// Child(0) is touched. Callers test the result too, as the first child may carry no Text.
platform::Text* GamePlayUIManager::FirstChildText(const platform::SceneObject* object) {
    if (!object || object->ChildCount() == 0) return nullptr;
    return object->Child(0).GetComponent<platform::Text>();
}

platform::SceneObject* GamePlayUIManager::PanelObject(Panel panel) const {
    switch (panel) {
        case Panel::HumanControls:
            return _HumanControlsScreen;
        case Panel::VehicleControls:
            return _VehicleControlsScreen;
        case Panel::CutSceneSkip:
            return _CutSceneSkipBtn;
        case Panel::Shoot:
            return _ShootBtn;
        case Panel::Dialogues:
            return _DialoguesScreen;
        case Panel::OnlinePurchasing:
            return _OnlinePurchasingScreen;
        case Panel::GameOver:
            return _GameOverScreen;
        case Panel::GameComplete:
            return _GameCompleteScreen;
        case Panel::CurrentTask:
            return _CurrentTaskUI;
    }
    return nullptr;
}

void GamePlayUIManager::OnEnable() {
    Data_Varnok::Of(engine()).OnHintReward.Add(this, &GamePlayUIManager::ShowHints);
}

void GamePlayUIManager::OnDisable() {
    Data_Varnok::Of(engine()).OnHintReward.Remove(this, &GamePlayUIManager::ShowHints);
}

void GamePlayUIManager::ClickSound(platform::Engine& engine) {
    if (SoundController::instance(engine)) SoundController::instance(engine)->PlayBtnClickSound();
}

// ---- objective and hints ----------------------------------------------------------------------
std::string GamePlayUIManager::CurrentLevelStatement() const {
    const GamePlayManager* manager = Level();
    if (!manager || !manager->_LevelsData) return {};
    // Mode 0's statements stand in for a mode this scene does not hold.
    const std::vector<std::string>& statements =
        manager->_LevelsData->LevelStatements(PrefsHandler::CurrentMode());
    const int level = PrefsHandler::CurrentLevel();
    if (level < 0 || static_cast<std::size_t>(level) >= statements.size()) {
        platform::Log::Error("GamePlayUIManager: no level statement for level " + std::to_string(level));
        return {};
    }
    return statements[static_cast<std::size_t>(level)];
}

// An empty statement still runs the whole sequence: nothing is typed, the screen holds its 3 s and
// the level starts. Missing text therefore does not keep the level from starting.
void GamePlayUIManager::ShowObjectives() {
    StartRoutine(TypeObjective(CurrentLevelStatement()));
}

platform::Routine GamePlayUIManager::TypeObjective(std::string statement) {
    if (_ObjectiveText) statement = _ObjectiveText->Resolve(statement);
    if (_ObjectiveScreen) _ObjectiveScreen->SetActive(true);
    // Room for the whole statement now, so typing it does not reallocate the text character by character.
    if (_ObjectiveText) _ObjectiveText->text.reserve(_ObjectiveText->text.size() + statement.size());
    // Whole characters: the statements are Chinese as often as not.
    for (std::size_t i = 0; i < statement.size();) {
        const std::size_t end = platform::Utf8CharEnd(statement, i);
        if (_ObjectiveText) _ObjectiveText->text.append(statement, i, end - i);
        i = end;
        co_await platform::Wait(kTypingInterval);
    }
    co_await platform::Wait(kObjectiveHold);
    if (_ObjectiveScreen) _ObjectiveScreen->SetActive(false);
    if (GamePlayManager* level = Level()) level->GameStart();
}

void GamePlayUIManager::ShowHints() {
    if (_HintsText) _HintsText->Show(CurrentLevelStatement());
    if (_HintsScreen) _HintsScreen->SetActive(true);
}

void GamePlayUIManager::WatchVideoBtnClicked(int rewardNo) {
    Data_Varnok::Of(engine()).AdType = rewardNo;
    if (RewardedAdsController::Instance(engine())) {
        RewardedAdsController::Instance(engine())->ShowRewardedAd();
    } else {
        // Without the controller no video can be ready; tell the player as the controller would.
        platform::Log::Error("GamePlayUIManager: no rewarded video controller");
        engine().toasts().Show(RewardedAdsController::kNotAvailableToast);
    }
}

void GamePlayUIManager::OkBtnClicked(platform::SceneObject* ob) {
    ClickSound(engine());
    // A hint read after the end gives no controls back.
    const GamePlayManager* manager = Level();
    if (_HumanControlsScreen && !(manager && manager->State().IsOver()))
        _HumanControlsScreen->SetActive(true);
    if (ob) ob->SetActive(false);
}

// ---- pause ------------------------------------------------------------------------------------
// The level controller decides: the pause screen opens only when the level went from playing to
// paused, so a second press while paused (or one after the end) does nothing.
void GamePlayUIManager::PauseBtnClick() {
    GamePlayManager* manager = Level();
    if (!manager || !manager->PauseLevel()) return;
    ClickSound(engine());
    SetTimeScale(engine(), 0);
    if (_PauseScreen) _PauseScreen->SetActive(true);
    engine().audio().SetPaused(true);
}

void GamePlayUIManager::TogglePause() {
    const GamePlayManager* manager = Level();
    if (manager && manager->State().IsPaused()) {
        PauseScreenBtnsClicked(0);
    } else {
        PauseBtnClick();
    }
}

void GamePlayUIManager::PauseScreenBtnsClicked(int no) {
    GamePlayManager* manager = Level();
    // Nothing to resume: neither paused nor on the pause screen. (A level lost while paused leaves
    // the screen up; Resume then takes it down and lets the time run to the fail screen.)
    const bool onPauseScreen = _PauseScreen && _PauseScreen->activeSelf();
    if (no == 0 && manager && !manager->State().IsPaused() && !onPauseScreen) return;
    SetTimeScale(engine(), 1);
    // With "Sound" off the level keeps the listener paused from its start; leave it so.
    if (PrefsHandler::GetBool(PrefsHandler::soundString)) engine().audio().SetPaused(false);
    ClickSound(engine());
    if (no == 0) {
        if (manager) manager->ResumeLevel();
        if (_PauseScreen) _PauseScreen->SetActive(false);
    } else if (no == 1) {
        // The stored mode and level are unchanged, so the same level starts again.
        OpenScene(SceneIndex(engine(), kGameplayScene));
    } else {
        LeaveToMenu();
    }
}

// ---- end screens ------------------------------------------------------------------------------
void GamePlayUIManager::LeaveToMenu() {
    if (SoundController::instance(engine()))
        SoundController::instance(engine())->MuteGamePlayBackgroundMusic();
    OpenScene(SceneIndex(engine(), kMenuScene));
}

void GamePlayUIManager::GameOverScreenBtnsClicked(int no) {
    SetTimeScale(engine(), 1);
    ClickSound(engine());
    if (no == 0) {
        OpenScene(SceneIndex(engine(), kGameplayScene));
    } else {
        LeaveToMenu();
    }
}

void GamePlayUIManager::GameCompleteScreenBtnsClicked(int no) {
    SetTimeScale(engine(), 1);
    ClickSound(engine());
    const GamePlayManager* manager = Level();
    if (no != 1 && manager && manager->FinishedTheGame()) {
        // After the game's last level there is no next level (the store has wrapped to the first
        // day): the graduation and credits play once on the way to the menu.
        auto* graduation =
            manager->_Graduation ? manager->_Graduation->GetComponent<GraduationSequence>() : nullptr;
        if (!graduation || !graduation->Play(Level())) LeaveToMenu();
        return;
    }
    if (no == 0) {
        // The completion already stored the next level.
        OpenScene(SceneIndex(engine(), kGameplayScene));
    } else if (no == 1) {
        // After a mode's last level the store already names level 0 (maybe of the next mode), so
        // stepping back one would give -1; replay what the level controller recorded instead.
        if (manager && manager->lastCompletedMode >= 0 && manager->lastCompletedLevel >= 0) {
            PrefsHandler::CurrentMode(manager->lastCompletedMode);
            PrefsHandler::CurrentLevel(manager->lastCompletedLevel);
        } else if (PrefsHandler::CurrentLevel() > 0) {
            PrefsHandler::CurrentLevel(PrefsHandler::CurrentLevel() - 1);
        }
        OpenScene(SceneIndex(engine(), kGameplayScene));
    } else {
        LeaveToMenu();
    }
}

// Returns at once; the current scene keeps running through the loading delay, so code after the
// call still executes.
void GamePlayUIManager::OpenScene(int sceneIndex) {
    StartRoutine(LoadSceneAfterDelay(sceneIndex));
}

platform::Routine GamePlayUIManager::LoadSceneAfterDelay(int sceneIndex) {
    if (_LoadingScreen) _LoadingScreen->SetActive(true);
    // The level's own screens and lines come after the HUD and would draw over the loading
    // screen; the level is left for good, so it goes dark with the screen.
    if (GamePlayManager* manager = Level()) {
        manager->LeaveLevel();
        if (manager->_CurrentLevel) manager->_CurrentLevel->Owner().SetActive(false);
    }
    co_await platform::Wait(kLoadingDelay);
    engine().scenes().Load(sceneIndex);
}

// ---- counters, bars, texts --------------------------------------------------------------------
void GamePlayUIManager::SetParkingProgress(float value) {
    if (_ParkingImage) _ParkingImage->SetFillAmount(value);
}

float GamePlayUIManager::GetParkingProgress() const {
    return _ParkingImage ? _ParkingImage->fillAmount() : 0.0f;
}

// Changes the fill but not the visibility; the bar is shown and hidden by ActiveTestProgress.
void GamePlayUIManager::SetTestProgress(float value) {
    if (_TestProgressImage) _TestProgressImage->SetFillAmount(value);
}

float GamePlayUIManager::GetTestProgress() const {
    return _TestProgressImage ? _TestProgressImage->fillAmount() : 0.0f;
}

// Switches the parent instead of the image, so whatever else belongs to the bar goes with the
// fill. A missing image is passed over silently, a missing parent is logged.
void GamePlayUIManager::ActiveTestProgress(bool value) {
    if (!_TestProgressImage) return;
    if (platform::SceneObject* bar = _TestProgressImage->Owner().Parent()) {
        bar->SetActive(value);
    } else {
        platform::Log::Error("GamePlayUIManager: the test progress image has no bar object above it");
    }
}

void GamePlayUIManager::SetCurrentTaskText(const std::string& taskString) {
    if (platform::Text* text = FirstChildText(_CurrentTaskUI)) text->Show(taskString);
}

void GamePlayUIManager::ShowNotificationMsg(const std::string& msg) {
    ShowNotification(msg, {});
}

void GamePlayUIManager::ShowNotification(std::string_view msg, const platform::Strings::Args& args) {
    if (!_Notification) return;
    if (platform::Text* text = FirstChildText(_Notification)) text->Show(msg, args);
    _Notification->SetActive(true);
    // Each message hides the box 4 s after it; an earlier message's hide may cut a later one short.
    StartRoutine(HideNotificationLater());
}

// With messages at 0 s and 3 s, the box closes at 4 s, after the second has had 1 s; the second
// hide, at 7 s, finds it already off.
platform::Routine GamePlayUIManager::HideNotificationLater() {
    co_await platform::Wait(kNotificationTime);
    if (_Notification) _Notification->SetActive(false);
}

// ---- fade -------------------------------------------------------------------------------------
void GamePlayUIManager::FadeImage(bool fadeAway) {
    StartRoutine(Fade(fadeAway));
}

// Replaces the whole colour, so the panel turns black whatever tint it was authored with.
void GamePlayUIManager::SetFadeAlpha(float alpha) {
    if (_FadePanel) _FadePanel->color = platform::Color{0, 0, 0, alpha};
}

platform::Routine GamePlayUIManager::Fade(bool fadeAway) {
    // Steps by the scaled frame time, so a paused game holds the fade where it is.
    const platform::Clock& clock = engine().clock();
    if (fadeAway) {
        for (float a = 1; a >= 0; a -= clock.deltaTime) {
            SetFadeAlpha(a);
            co_await platform::NextFrame();
        }
    } else {
        for (float a = 0; a <= 1; a += clock.deltaTime) {
            SetFadeAlpha(a);
            co_await platform::NextFrame();
        }
    }
}

// ---- skip -------------------------------------------------------------------------------------
void GamePlayUIManager::ShootBtnClicked() {
    ClickSound(engine());
    if (GamePlayManager* manager = Level()) manager->PressFire();
}

void GamePlayUIManager::CutSceneSkipBtnClicked() {
    GamePlayManager* manager = Level();
    platform::SceneObject* active = manager ? manager->_ActiveCutScene : nullptr;
    // A scene already ending has nothing left to skip: its end must not be raised twice.
    bool skipped = true;
    if (CutSceneManager* cutScene = active ? active->GetComponent<CutSceneManager>() : nullptr) {
        skipped = cutScene->Skip();
    } else if (DialoguesPoint* point = active ? active->GetComponent<DialoguesPoint>() : nullptr) {
        skipped = point->Skip();
        // The character's animator leaves its talking pose for the ending one.
        if (skipped && manager->_CurrentPlayer) {
            auto* animator = manager->_CurrentPlayer->Owner().GetComponentInChildren<platform::Animator>();
            if (animator && animator->ParameterId("EndAction") >= 0) animator->SetBool("EndAction", true);
        }
    }
    if (_CutSceneSkipBtn) _CutSceneSkipBtn->SetActive(false);
    if (skipped && manager) manager->GASkipCutSceneEvent();
}

// ---- reflection -------------------------------------------------------------------------------
void GamePlayUIManager::Describe(platform::TypeBuilder<GamePlayUIManager>& t) {
    t.Field("_ObjectiveText", &GamePlayUIManager::_ObjectiveText);
    t.Field("_HintsText", &GamePlayUIManager::_HintsText);
    t.Field("_Notification", &GamePlayUIManager::_Notification);
    t.Field("_ActionBtn", &GamePlayUIManager::_ActionBtn);
    t.Field("_CutSceneSkipBtn", &GamePlayUIManager::_CutSceneSkipBtn);
    t.Field("_ShootBtn", &GamePlayUIManager::_ShootBtn);
    t.Field("_ParkingImage", &GamePlayUIManager::_ParkingImage);
    t.Field("_TestProgressImage", &GamePlayUIManager::_TestProgressImage);
    t.Field("_CurrentTaskUI", &GamePlayUIManager::_CurrentTaskUI);
    t.Field("_HumanControlsScreen", &GamePlayUIManager::_HumanControlsScreen);
    t.Field("_VehicleControlsScreen", &GamePlayUIManager::_VehicleControlsScreen);
    t.Field("_DialoguesScreen", &GamePlayUIManager::_DialoguesScreen);
    t.Field("_ObjectiveScreen", &GamePlayUIManager::_ObjectiveScreen);
    t.Field("_HintsScreen", &GamePlayUIManager::_HintsScreen);
    t.Field("_OnlinePurchasingScreen", &GamePlayUIManager::_OnlinePurchasingScreen);
    t.Field("_PauseScreen", &GamePlayUIManager::_PauseScreen);
    t.Field("_GameOverScreen", &GamePlayUIManager::_GameOverScreen);
    t.Field("_GameCompleteScreen", &GamePlayUIManager::_GameCompleteScreen);
    t.Field("_LoadingScreen", &GamePlayUIManager::_LoadingScreen);
    t.Field("_FadePanel", &GamePlayUIManager::_FadePanel);
    t.Method<&GamePlayUIManager::ShowObjectives>("ShowObjectives");
    t.Method<&GamePlayUIManager::ShowHints>("ShowHints");
    t.Method<&GamePlayUIManager::WatchVideoBtnClicked>("WatchVideoBtnClicked");
    t.Method<&GamePlayUIManager::OkBtnClicked>("OkBtnClicked");
    t.Method<&GamePlayUIManager::PauseBtnClick>("PauseBtnClick");
    t.Method<&GamePlayUIManager::TogglePause>("TogglePause");
    t.Method<&GamePlayUIManager::ShootBtnClicked>("ShootBtnClicked");
    t.Method<&GamePlayUIManager::PauseScreenBtnsClicked>("PauseScreenBtnsClicked");
    t.Method<&GamePlayUIManager::GameOverScreenBtnsClicked>("GameOverScreenBtnsClicked");
    t.Method<&GamePlayUIManager::GameCompleteScreenBtnsClicked>("GameCompleteScreenBtnsClicked");
    t.Method<&GamePlayUIManager::OpenScene>("OpenScene");
    t.Method<&GamePlayUIManager::FadeImage>("FadeImage");
    t.Method<&GamePlayUIManager::SetParkingProgress>("SetParkingProgress");
    t.Method<&GamePlayUIManager::SetTestProgress>("SetTestProgress");
    t.Method<&GamePlayUIManager::ActiveTestProgress>("ActiveTestProgress");
    t.Method<&GamePlayUIManager::SetCurrentTaskText>("SetCurrentTaskText");
    t.Method<&GamePlayUIManager::ShowNotificationMsg>("ShowNotificationMsg");
    t.Method<&GamePlayUIManager::CutSceneSkipBtnClicked>("CutSceneSkipBtnClicked");
}

}  // namespace game
