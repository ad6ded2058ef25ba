/*
 * Keeps one lock picture per mode in step with the stored unlocks, and turns a tap on an open mode
 * into a stored choice and a change of screen. The locks are set when the screen is enabled and
 * again on each OnRewardMode event until it is disabled. The chosen mode reaches level selection
 * through PrefsHandler rather than as an argument, so it has to be stored before that screen is
 * activated.
 */
#include "screens/ModeSelectionScript.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "screens/MenusManager.h"
#include "services/Data_Varnok.h"

namespace game {

void ModeSelectionScript::OnEnable() {
    ModeUnlocking();
    // A mode bought with a video while this screen shows loses its lock at once.
    Data_Varnok::Of(engine()).OnRewardMode.Add(this, &ModeSelectionScript::ModeUnlocking);
}

void ModeSelectionScript::OnDisable() {
    Data_Varnok::Of(engine()).OnRewardMode.Remove(this, &ModeSelectionScript::ModeUnlocking);
}

void ModeSelectionScript::ModeUnlocking() {
    // The position in lockImages is the mode number, so the list must keep the order of the modes.
    // Empty slots are skipped.
    for (std::size_t i = 0; i < lockImages.size(); ++i) {
        if (lockImages[i]) lockImages[i]->SetActive(!PrefsHandler::IsModeUnlocked(static_cast<int>(i)));
    }
}

void ModeSelectionScript::ModeBtnClicked(int modeNo) {
    MenusManager::ClickSound(engine());
    // Checked before anything is stored, so a locked mode never becomes the current one.
    if (!PrefsHandler::IsModeUnlocked(modeNo)) {
        platform::Log::Info("Mode " + std::to_string(modeNo) + " is locked");
        return;
    }
    PrefsHandler::CurrentMode(modeNo);
    if (MenusManager::instance(engine()) && MenusManager::instance(engine())->_LevelSelectionScreen)
        MenusManager::instance(engine())->_LevelSelectionScreen->SetActive(true);
    Owner().SetActive(false);
}

void ModeSelectionScript::BackBtnClicked() {
    MenusManager::ClickSound(engine());
    if (auto* menu = MenusManager::instance(engine())) {
        if (menu->_MainMenuScreen) menu->_MainMenuScreen->SetActive(true);
        if (menu->_MainMenuLiveScene) menu->_MainMenuLiveScene->SetActive(true);
    }
    Owner().SetActive(false);
}

void ModeSelectionScript::Describe(platform::TypeBuilder<ModeSelectionScript>& t) {
    t.Field("lockImages", &ModeSelectionScript::lockImages);
    t.Method<&ModeSelectionScript::ModeUnlocking>("ModeUnlocking");
    t.Method<&ModeSelectionScript::ModeBtnClicked>("ModeBtnClicked");
    t.Method<&ModeSelectionScript::BackBtnClicked>("BackBtnClicked");
}

}  // namespace game
