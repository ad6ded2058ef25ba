/*
 * Runs the pause, result and loading screens of a fight and the buttons that leave it. Pausing
 * asks KarateManager first, then freezes the clock and pauses the audio listener; resuming
 * restores the clock, restores the listener if sound is on, and then hands control back to the
 * match. Restart, play again and home all go through OpenScene, which shows the loading screen and
 * waits before it loads. That wait runs on game time, so the button handlers set the time scale
 * back to 1 first.
 */
#include "activities/fightclub/FightClubUIManager.h"

#include "activities/fightclub/KarateManager.h"
#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/Toasts.h"
#include "mission/SceneNames.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "scene/Scenes.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "services/SoundController.h"

namespace game {

namespace {

void SetTimeScale(platform::Engine& engine, float value) {
    engine.clock().timeScale = value;
}

void ClickSound(platform::Engine& engine) {
    if (SoundController::instance(engine)) SoundController::instance(engine)->PlayBtnClickSound();
}

int SceneIndex(platform::Engine& engine, const char* name) {
    return engine.scenes().IndexOf(name);
}

}  // namespace

// The match decides: the pause screen opens only when the match went from playing to paused, so a
// second press (or one over the ended match) does nothing.
void FightClubUIManager::PauseBtnClick() {
    KarateManager* match = KarateManager::Instance(engine());
    if (match && !match->PauseMatch()) return;
    // The click is started before this method pauses the listener further down.
    ClickSound(engine());
    SetTimeScale(engine(), 0);
    if (pauseScreen) pauseScreen->SetActive(true);
    engine().audio().SetPaused(true);
}

void FightClubUIManager::TogglePause() {
    const KarateManager* match = KarateManager::Instance(engine());
    // The conditional spans the whole test: with a match its state decides, without one it is
    // whether the pause screen is active.
    if (match ? match->State().IsPaused() : pauseScreen && pauseScreen->activeSelf()) {
        PauseScreenBtnClicked(0);
    } else {
        PauseBtnClick();
    }
}

void FightClubUIManager::PauseScreenBtnClicked(int no) {
    KarateManager* match = KarateManager::Instance(engine());
    if (no == 0 && match && !match->State().IsPaused()) return;  // nothing to resume
    // Restart and home need this as much as resume does: at scale 0 the loading delay would not
    // run out.
    SetTimeScale(engine(), 1);
    // With "Sound" off the scene keeps the listener paused from its start; leave it so.
    if (PrefsHandler::GetBool(PrefsHandler::soundString)) engine().audio().SetPaused(false);
    ClickSound(engine());
    if (no == 0) {
        if (pauseScreen) pauseScreen->SetActive(false);
        if (match) match->ResumeMatch();
    } else if (no == 1) {
        // The stored variant is untouched, so the same kind of match starts again.
        OpenScene(SceneIndex(engine(), kFightClubScene));
    } else {
        GoHome();
    }
}

void FightClubUIManager::ShowGameCompleteScreen() {
    if (gameCompleteScreen) gameCompleteScreen->SetActive(true);
}

void FightClubUIManager::ShowGameOverScreen() {
    if (gameOverScreen) gameOverScreen->SetActive(true);
}

void FightClubUIManager::GameEndScreenBtnClicked(int no) {
    // BlurEffect may have left a different time scale, so it is set to 1 before the loading delay
    // begins. The listener is not touched, since this path does not come from a pause.
    SetTimeScale(engine(), 1);
    ClickSound(engine());
    if (no == 0) {
        OpenScene(SceneIndex(engine(), kFightClubScene));
    } else {
        GoHome();
    }
}

void FightClubUIManager::GoHome() {
    if (SoundController::instance(engine()))
        SoundController::instance(engine())->MuteGamePlayBackgroundMusic();
    OpenScene(SceneIndex(engine(), kMenuScene));
}

void FightClubUIManager::ShowRewardedAd(int adType) {
    // Stored before the controller is asked to show anything, and kept even when there is no
    // controller and the player gets just the toast.
    Data_Varnok::Of(engine()).AdType = adType;
    if (RewardedAdsController::Instance(engine())) {
        RewardedAdsController::Instance(engine())->ShowRewardedAd();
    } else {
        platform::Log::Error("FightClubUIManager: no rewarded video controller");
        engine().toasts().Show(RewardedAdsController::kNotAvailableToast);
    }
}

void FightClubUIManager::OpenScene(int sceneIndex) {
    StartRoutine(LoadSceneAfterDelay(sceneIndex));
}

// The screen goes up before the wait, so it covers the whole delay and the load after it.
platform::Routine FightClubUIManager::LoadSceneAfterDelay(int sceneIndex) {
    if (loadingScreen) loadingScreen->SetActive(true);
    co_await platform::Wait(kLoadingDelay);
    engine().scenes().Load(sceneIndex);
}

// TogglePause and GoHome are not registered, so they can be reached from C++ but not by name.
void FightClubUIManager::Describe(platform::TypeBuilder<FightClubUIManager>& t) {
    using U = FightClubUIManager;
    t.Field("pauseScreen", &U::pauseScreen);
    t.Field("gameCompleteScreen", &U::gameCompleteScreen);
    t.Field("gameOverScreen", &U::gameOverScreen);
    t.Field("loadingScreen", &U::loadingScreen);
    t.Method<&U::PauseBtnClick>("PauseBtnClick");
    t.Method<&U::PauseScreenBtnClicked>("PauseScreenBtnClicked");
    t.Method<&U::ShowGameCompleteScreen>("ShowGameCompleteScreen");
    t.Method<&U::ShowGameOverScreen>("ShowGameOverScreen");
    t.Method<&U::GameEndScreenBtnClicked>("GameEndScreenBtnClicked");
    t.Method<&U::ShowRewardedAd>("ShowRewardedAd");
    t.Method<&U::OpenScene>("OpenScene");
}

}  // namespace game
