#include "story/GraduationSequence.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/LevelHud.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "services/SoundController.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace game {

using platform::Wait;

bool GraduationSequence::Play(GamePlayManager* manager) {
    if (playing_) return true;
    if (PrefsHandler::GetBool(kSeenKey)) {
        platform::Log::Info("Graduation: seen before, straight to the menu");
        return false;
    }
    if (!_CutScene) {
        platform::Log::Error("GraduationSequence: no cut scene to play");
        return false;
    }
    PrefsHandler::SetBool(kSeenKey, true);
    playing_ = true;
    level_ = manager;
    platform::Log::Info("Graduation");
    if (SoundController* sound = SoundController::instance(engine())) sound->PlayGraduationMusic();
    if (manager && manager->_UIManager) {
        const LevelHud& hud = *manager->_UIManager;
        // The level's last task line has nothing to say over the ceremony.
        for (const LevelHud::Panel panel : {LevelHud::Panel::GameComplete, LevelHud::Panel::CurrentTask})
            if (platform::SceneObject* screen = hud.PanelObject(panel)) screen->SetActive(false);
    }
    // The last level's own close stays on behind the completion screen; the graduation replaces it.
    if (manager && manager->_CurrentLevel && manager->_CurrentLevel->levelEndCutScene)
        manager->_CurrentLevel->levelEndCutScene->SetActive(false);
    _CutScene->SetActive(true);
    StartRoutine(ShowCaptions());
    return true;
}

platform::Routine GraduationSequence::ShowCaptions() {
    for (const std::string& caption : captions) {
        if (rolling_) co_return;
        if (_Caption) _Caption->Show(caption);
        co_await Wait(captionSeconds);
    }
}

void GraduationSequence::RollCredits() {
    if (!playing_ || rolling_ || finished_) return;
    rolling_ = true;
    platform::Log::Info("Credits");
    // The cut scene stays on under the credits: its ending still has the fade to clear.
    if (_Credits) _Credits->SetActive(true);
    if (_CreditsRoll) _CreditsRoll->position.y += creditsFrom;
    StartRoutine(Roll());
}

platform::Routine GraduationSequence::Roll() {
    // The roll moves in small fixed steps of game time; the menu comes after creditsSeconds
    // whatever the frame rate made of the steps.
    StartRoutine(EndCreditsAfter(creditsSeconds));
    while (!finished_) {
        co_await Wait(kRollStep);
        if (_CreditsRoll) _CreditsRoll->position.y -= creditsSpeed * static_cast<float>(kRollStep);
    }
}

platform::Routine GraduationSequence::EndCreditsAfter(float seconds) {
    co_await Wait(seconds);
    Finish();
}

void GraduationSequence::Finish() {
    if (!playing_ || finished_) return;
    finished_ = true;
    platform::Log::Info("CreditsEnd");
    // Off before the loading screen comes up, which lies under the credits in the same band.
    if (_Credits) _Credits->SetActive(false);
    if (_CutScene) _CutScene->SetActive(false);
    if (level_ && level_->_UIManager) {
        level_->_UIManager->LeaveToMenu();
    } else {
        platform::Log::Error("GraduationSequence: no HUD to leave to the menu with");
    }
}

void GraduationSequence::Describe(platform::TypeBuilder<GraduationSequence>& t) {
    using G = GraduationSequence;
    t.Field("_CutScene", &G::_CutScene);
    t.Field("_Credits", &G::_Credits);
    t.Field("_CreditsRoll", &G::_CreditsRoll);
    t.Field("_Caption", &G::_Caption);
    t.Field("captions", &G::captions);
    t.Field("captionSeconds", &G::captionSeconds);
    t.Field("creditsSeconds", &G::creditsSeconds);
    t.Field("creditsSpeed", &G::creditsSpeed);
    t.Field("creditsFrom", &G::creditsFrom);
    t.Method<&G::RollCredits>("RollCredits");
    t.Method<&G::Finish>("Finish");
}

}  // namespace game
