/*
 * This screen shows the current mode's panel, opens the buttons of unlocked levels, and turns a
 * tap into a scene change. While enabled it also listens for level rewards and then works the
 * buttons out again. A tap first stores the chosen level through PrefsHandler and then hands the
 * scene to MenusManager, which loads it after a delay. The Fight Club entry takes the same path
 * behind a check of mode 4.
 */
#include "screens/LevelSelectionScript.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/Toasts.h"
#include "mission/SceneNames.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "scene/Scenes.h"
#include "screens/MenusManager.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "ui/Button.h"
#include "ui/Strings.h"

namespace game {

void LevelSelectionScript::OnEnable() {
    const int mode = PrefsHandler::CurrentMode();
    // A stored mode that is negative or past the end of `modes` shows no panel, and the null
    // pointer makes OnDisable skip its part too.
    shownPanel_ = mode >= 0 && static_cast<std::size_t>(mode) < modes.size()
                      ? modes[static_cast<std::size_t>(mode)]
                      : nullptr;
    if (shownPanel_) shownPanel_->SetActive(true);
    LevelsBtnsUISettings();
    Data_Varnok::Of(engine()).OnRewardLevel.Add(this, &LevelSelectionScript::RefreshOnReward);
}

void LevelSelectionScript::OnDisable() {
    // The panel that was shown, even if the stored mode changed meanwhile.
    if (shownPanel_) shownPanel_->SetActive(false);
    shownPanel_ = nullptr;
    // Must mirror the Add in OnEnable, or the event would still hold a call to a screen that is
    // off.
    Data_Varnok::Of(engine()).OnRewardLevel.Remove(this, &LevelSelectionScript::RefreshOnReward);
}

// The level in the event is ignored: the buttons are worked out again from the stored unlock
// counts.
void LevelSelectionScript::RefreshOnReward(int) {
    LevelsBtnsUISettings();
}

// Works in one direction only: it opens buttons and takes off their locks but does not lock one
// again, so the rest keep their authored state.
void LevelSelectionScript::LevelsBtnsUISettings() {
    const std::vector<platform::Button*>* perMode[] = {&mode0_levelsButtons, &mode1_levelsButtons,
                                                       &mode2_levelsButtons, &mode3_levelsButtons};
    for (int m = 0; m < 4; ++m) {
        const auto& buttons = *perMode[m];
        // Raised to at least 1, so a mode's first level is open from the start, then capped by the
        // list: a count of 0 gives 1, 9 with 5 buttons gives 5, and an empty list gives 0.
        const int open =
            std::min(std::max(PrefsHandler::UnlockLevelOfMode(m), 1), static_cast<int>(buttons.size()));
        for (int i = 0; i < open; ++i) {
            platform::Button* b = buttons[static_cast<std::size_t>(i)];
            if (!b) continue;
            b->interactable = true;
            // The count test guards Child(1), since a button may have been made without a lock
            // overlay.
            if (b->Owner().ChildCount() > 1) b->Owner().Child(1).SetActive(false);
        }
    }
}

namespace {
int SceneIndex(platform::Engine& engine, const char* name) {
    return engine.scenes().IndexOf(name);
}
}  // namespace

namespace {
// A level is already on its way: a later tap must not change which one it is.
bool Loading(platform::Engine& engine) {
    return MenusManager::instance(engine) && MenusManager::instance(engine)->loading();
}
}  // namespace

void LevelSelectionScript::LevelBtnClicked(int lvlNo) {
    MenusManager::ClickSound(engine());
    if (Loading(engine())) return;
    // Stored before the load is requested, so the choice is in place when the scene comes up.
    PrefsHandler::CurrentLevel(lvlNo);
    if (MenusManager::instance(engine()))
        MenusManager::instance(engine())->OpenScene(SceneIndex(engine(), kGameplayScene));
}

void LevelSelectionScript::KarateModeBtnClicked(int modeNo) {
    MenusManager::ClickSound(engine());
    if (!PrefsHandler::IsModeUnlocked(4)) {
        // Said where the player looks, with how it opens (the lock's caption says the same).
        platform::Log::Info("Mode 4 is locked");
        engine().toasts().Show(engine().strings().Resolve(kFightClubLockedText));
        return;
    }
    if (Loading(engine())) return;
    // The variant goes into the level slot; the stored mode is left as it was.
    PrefsHandler::CurrentLevel(modeNo);
    if (MenusManager::instance(engine()))
        MenusManager::instance(engine())->OpenScene(SceneIndex(engine(), kFightClubScene));
}

void LevelSelectionScript::BackToModeScreen() {
    MenusManager::ClickSound(engine());
    if (MenusManager::instance(engine()) && MenusManager::instance(engine())->_ModeSelectionScreen)
        MenusManager::instance(engine())->_ModeSelectionScreen->SetActive(true);
    Owner().SetActive(false);
}

void LevelSelectionScript::WatchVideoToUnlockLevel(int rewardNo) {
    MenusManager::ClickSound(engine());
    // AdType is shared state, so it is set before the ad is requested and is in place whenever the
    // ad ends.
    Data_Varnok::Of(engine()).AdType = rewardNo;
    if (RewardedAdsController::Instance(engine()))
        RewardedAdsController::Instance(engine())->ShowRewardedAd();
}

// RefreshOnReward is not listed, because OnEnable attaches it in code.
void LevelSelectionScript::Describe(platform::TypeBuilder<LevelSelectionScript>& t) {
    using L = LevelSelectionScript;
    t.Field("mode0_levelsButtons", &L::mode0_levelsButtons);
    t.Field("mode1_levelsButtons", &L::mode1_levelsButtons);
    t.Field("mode2_levelsButtons", &L::mode2_levelsButtons);
    t.Field("mode3_levelsButtons", &L::mode3_levelsButtons);
    t.Field("unlockButtons", &L::unlockButtons);
    t.Field("modes", &L::modes);
    t.Method<&L::LevelsBtnsUISettings>("LevelsBtnsUISettings");
    t.Method<&L::LevelBtnClicked>("LevelBtnClicked");
    t.Method<&L::KarateModeBtnClicked>("KarateModeBtnClicked");
    t.Method<&L::BackToModeScreen>("BackToModeScreen");
    t.Method<&L::WatchVideoToUnlockLevel>("WatchVideoToUnlockLevel");
}

}  // namespace game
