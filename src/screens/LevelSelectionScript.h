#pragma once
#include <vector>

#include "core/Component.h"
#include "progress/GameTexts.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;
class Button;
}  // namespace platform

namespace game {

// The level selection screen: one panel of level buttons per school-year mode (only the current
// mode's shows) and the Fight Club entry. Level buttons are authored locked; those the unlock
// counts open are unlocked as the screen comes on.
class LevelSelectionScript : public platform::Component {
  public:
    // Element i is level i+1; a button's child at index 1 is its lock overlay.
    std::vector<platform::Button*> mode0_levelsButtons;
    std::vector<platform::Button*> mode1_levelsButtons;
    std::vector<platform::Button*> mode2_levelsButtons;
    std::vector<platform::Button*> mode3_levelsButtons;
    std::vector<platform::Button*> unlockButtons;  // authored, not read
    std::vector<platform::SceneObject*> modes;

    void LevelsBtnsUISettings();
    void LevelBtnClicked(int lvlNo);
    // The Fight Club entry: stores the variant (0 rounds, 1 survival) as the current level. While
    // the Fight Club is locked a tap says why and how it opens instead.
    void KarateModeBtnClicked(int modeNo);
    // The Fight Club opens with the Sophomore year's fifth level, when its fourth is completed.
    static constexpr std::string_view kFightClubLockedText = texts::kFightClubLocked;
    void BackToModeScreen();
    void WatchVideoToUnlockLevel(int rewardNo);
    void RefreshOnReward(int level);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<LevelSelectionScript>& t);

  private:
    platform::SceneObject* shownPanel_ = nullptr;
};

}  // namespace game
