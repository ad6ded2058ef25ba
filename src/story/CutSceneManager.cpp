/*
 * Runs a cut scene as a chain of timed routines: the start wait, the conversation if one is set,
 * then the ending. The ending is asked for by the conversation's close, by a skip, or directly
 * when there is no conversation, and endingStarted_ lets the first request through. The ending
 * then hands over to the level according to the scene's type. Nothing here clears the flag again,
 * so one object ends once.
 */
#include "story/CutSceneManager.h"

#include <stdexcept>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelHud.h"
#include "reflect/Reflection.h"
#include "story/DialogueLine.h"
#include "story/DialoguesSystem.h"

namespace game {

using platform::Wait;

namespace {

LevelHud* Hud(const GamePlayManager* level) {
    return level ? level->_UIManager : nullptr;
}

void Fade(const GamePlayManager* level, bool fadeAway) {
    if (LevelHud* hud = Hud(level)) hud->FadeImage(fadeAway);
}

}  // namespace

const char* CutSceneTypeName(CutSceneManager::CutSceneType type) {
    for (const auto& [name, value] : platform::EnumNamesOf<CutSceneManager::CutSceneType>) {
        if (value == static_cast<int>(type)) return name.c_str();
    }
    // Custom is in the name table itself, so this is reached just for a value the table lacks.
    return "Custom";
}

void CutSceneManager::Start() {
    StartRoutine(StartSequence());
}

platform::Routine CutSceneManager::StartSequence() {
    OnCutSceneStart.Invoke();
    if (userCanSkip) {
        if (GamePlayManager* manager = Level()) {
            manager->_ActiveCutScene = &Owner();
            StartRoutine(OfferSkip());
        }
    }
    co_await Wait(cutSceneStartWaitTime);
    // A skip during the start wait has already begun the ending; the conversation is not wanted then.
    if (endingStarted_) co_return;
    if (dialoguesSystem) {
        // StartDialogues clears the conversation's closing flag, so calling it after a skip would
        // set the lines going again; the check above prevents that.
        dialoguesSystem->StartDialogues();  // its close starts the ending
    } else {
        OnCutSceneEnd();
    }
}

platform::Routine CutSceneManager::OfferSkip() {
    co_await Wait(kSkipOfferDelay);
    // A scene already ending (skipped or short) offers nothing: the button would outlive it.
    if (endingStarted_) co_return;
    if (platform::SceneObject* skip = DialogueLine::SkipButton(Level())) skip->SetActive(true);
}

// When the conversation's own close leads here, its closing flag is already set and the call to
// AllDialoguesComplete does nothing. On a skip the same call starts that close, which runs beside
// Ending.
void CutSceneManager::OnCutSceneEnd() {
    if (endingStarted_) return;
    endingStarted_ = true;
    // A skip stops the conversation's lines too; its own close then asks for this ending again,
    // which the flag above drops.
    if (dialoguesSystem) dialoguesSystem->AllDialoguesComplete();
    StartRoutine(Ending());
}

platform::Routine CutSceneManager::Ending() {
    platform::Log::Info("CutSceneEnds");
    if (platform::SceneObject* skip = DialogueLine::SkipButton(Level())) skip->SetActive(false);
    co_await Wait(cutSceneEndWaitTime);
    // The dialogue screen belongs to the HUD and is shared, so a scene without a conversation
    // leaves it as it is.
    if (dialoguesSystem) {
        if (platform::SceneObject* screen = DialogueLine::DialoguesScreen(Level())) screen->SetActive(false);
    }
    GamePlayManager* manager = Level();
    switch (cutSceneType) {
        case CutSceneType::GameStart:
        case CutSceneType::LevelStart:
        case CutSceneType::Custom:
            Fade(Level(), false);
            // Raised between the two fades, so what the listeners switch changes before the second
            // fade begins.
            OnEnds.Invoke();
            co_await Wait(fadingWaitTime);
            Fade(Level(), true);
            if (cutSceneType == CutSceneType::GameStart) {
                if (manager) manager->CurrentLevelSettings();
            } else if (cutSceneType == CutSceneType::LevelStart) {
                if (LevelHud* hud = Hud(Level())) hud->ShowObjectives();
            } else if (manager) {
                manager->EnablePlayer();
            }
            // Ends every sequence of the scene, the conversation's included.
            Owner().SetActive(false);
            break;
        // The two outcome types neither fade nor switch the object off. The listeners run first,
        // then the level is told the result.
        case CutSceneType::LevelComplete:
            OnEnds.Invoke();
            if (manager) manager->GameComplete(1);
            break;
        case CutSceneType::GameOver:
            OnEnds.Invoke();
            // A fail cut scene is the player caught (by the guard, by the principal on the lawn).
            if (manager) manager->GameOverBecause(FailCause::Caught);
            break;
    }
}

bool CutSceneManager::Skip() {
    if (endingStarted_) {
        platform::Log::Info("CutSceneManager: the scene is already ending; nothing to skip");
        return false;
    }
    OnCutSceneEnd();
    // The ending has already begun here, so a listener sees EndingStarted() as true, and a second
    // Skip() from it returns false.
    OnSkip.Invoke();
    return true;
}

bool CutSceneManager::NameSkip(std::string& kind, std::string& placement) const {
    kind = "CutSceneManager";
    // The placement is the type's authored name, so a scene of type 1 reports "LevelStart".
    placement = CutSceneTypeName(cutSceneType);
    return true;
}

void CutSceneManager::OnLevelFailed() {
    LevelActivity::OnLevelFailed();
    if (!Owner().ActiveInHierarchy()) return;
    // Sets the flag without starting Ending. StartSequence, OfferSkip, OnCutSceneEnd and Skip all
    // test it, so after a loss none of them can begin a conversation, offer the button or start
    // the ending. A scene whose object is off has returned above and keeps its flag unchanged.
    endingStarted_ = true;
    if (platform::SceneObject* skip = DialogueLine::SkipButton(Level())) skip->SetActive(false);
}

void CutSceneManager::FadingInOut() {
    StartRoutine(FadeOutAndIn());
}

platform::Routine CutSceneManager::FadeOutAndIn() {
    Fade(Level(), true);
    co_await Wait(fadingWaitTime);
    Fade(Level(), false);
}

// The conversation's close looks for the cut scene on its own object. Placed on another object it
// would not find this one, and the scene would wait for an ending nobody asks for.
void CutSceneManager::CheckAuthored(const CutSceneManager& c) {
    if (c.dialoguesSystem && &c.dialoguesSystem->Owner() != &c.Owner())
        throw std::runtime_error("dialoguesSystem must sit on the cut scene's own object, not on \"" +
                                 c.dialoguesSystem->Owner().name + "\"");
}

void CutSceneManager::ObjectsToEnableDisable(platform::SceneObject* forEnabling,
                                             platform::SceneObject* forDisabling) {
    if (forEnabling) forEnabling->SetActive(true);
    if (forDisabling) forDisabling->SetActive(false);
}

void CutSceneManager::Describe(platform::TypeBuilder<CutSceneManager>& t) {
    using C = CutSceneManager;
    t.Field("userCanSkip", &C::userCanSkip);
    t.Field("cutSceneType", &C::cutSceneType);
    t.Field("cutSceneStartWaitTime", &C::cutSceneStartWaitTime);
    t.Field("cutSceneEndWaitTime", &C::cutSceneEndWaitTime);
    t.Field("fadingWaitTime", &C::fadingWaitTime);
    t.Field("dialoguesSystem", &C::dialoguesSystem);
    t.Field("OnCutSceneStart", &C::OnCutSceneStart);
    t.Field("OnSkip", &C::OnSkip);
    t.Field("OnEnds", &C::OnEnds);
    t.Field("forEnabling", &C::forEnabling);
    t.Field("forDisabling", &C::forDisabling);
    t.Method<&C::OnCutSceneEnd>("OnCutSceneEnd");
    t.Method<&C::FadingInOut>("FadingInOut");
    // The cast picks the overload without arguments, which uses the authored pair; the static one
    // shares its name.
    t.Method<static_cast<void (C::*)()>(&C::ObjectsToEnableDisable)>("ObjectsToEnableDisable");
}

}  // namespace game
