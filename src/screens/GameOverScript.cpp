#include "screens/GameOverScript.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "mission/GamePlayManager.h"
#include "mission/SceneNames.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "scene/Scenes.h"
#include "screens/GamePlayUIManager.h"
#include "services/Data_Varnok.h"
#include "services/SoundController.h"
#include "ui/Text.h"

namespace game {

void GameOverScript::Start() {
    if (SoundController::instance(engine())) SoundController::instance(engine())->PlayGameOverSound();
}

std::string_view GameOverScript::ReasonLine(FailCause cause) {
    switch (cause) {
        case FailCause::TimeUp:
            return texts::kFailTime;
        case FailCause::Hunger:
            return texts::kFailHunger;
        case FailCause::Caught:
            return texts::kFailCaught;
        case FailCause::None:
        case FailCause::Other:
            break;
    }
    return texts::kFailOther;
}

void GameOverScript::OnEnable() {
    if (_ReasonText) {
        auto* hud = Owner().GetComponentInParent<GamePlayUIManager>();
        const GamePlayManager* manager = hud ? hud->Level() : nullptr;
        _ReasonText->Show(ReasonLine(manager ? manager->State().Cause() : FailCause::None));
    }
    Data_Varnok::Of(engine()).OnSkipLevel.Add(this, &GameOverScript::SkipLevel);
}

void GameOverScript::OnDisable() {
    Data_Varnok::Of(engine()).OnSkipLevel.Remove(this, &GameOverScript::SkipLevel);
}

void GameOverScript::SkipLevel() {
    // The fail screen is part of the HUD, which knows the level it serves.
    auto* hud = Owner().GetComponentInParent<GamePlayUIManager>();
    GamePlayManager* manager = hud ? hud->Level() : nullptr;
    if (!manager) {
        platform::Log::Error("GameOverScript: no level controller or HUD to skip the level with");
        return;
    }
    // Asked before the progress moves on, which wraps the stored level round to the first day.
    const bool lastOfGame =
        manager->IsLastLevelOfGame(PrefsHandler::CurrentMode(), PrefsHandler::CurrentLevel());
    manager->UnlockNextLevel();
    // The loading wait runs on game time; a stopped clock would never load.
    engine().clock().timeScale = 1;
    if (lastOfGame) {
        // Skipping the last level ends the story as finishing it does: there is no next level.
        hud->LeaveToMenu();
        return;
    }
    hud->OpenScene(engine().scenes().IndexOf(kGameplayScene));
}

void GameOverScript::Describe(platform::TypeBuilder<GameOverScript>& t) {
    t.Field("_ReasonText", &GameOverScript::_ReasonText);
    t.Method<&GameOverScript::SkipLevel>("SkipLevel");
}

}  // namespace game
