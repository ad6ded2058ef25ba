#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Routine.h"

namespace platform {
class Engine;
template <class T>
class TypeBuilder;
class SceneObject;
class Text;
class Image;
class DailyRewards;
}  // namespace platform

namespace game {

// The menu scene's controller: its screens, the balances, the mode locks, the daily reward, the
// mode-unlock video, outside links and the loading sequence that starts the chosen level. The
// balances are BalanceTexts, which follow every payment by themselves.
class MenusManager : public platform::Component {
  public:
    // The live one in `engine`'s world; nullptr when there is none.
    static MenusManager* instance(const platform::Engine& engine);
    static constexpr double kLoadingSeconds = 1.0;

    platform::SceneObject* _MainMenuScreen = nullptr;
    platform::SceneObject* _ModeSelectionScreen = nullptr;
    platform::SceneObject* _LevelSelectionScreen = nullptr;
    platform::SceneObject* _CharacterSelectionScreen = nullptr;
    platform::SceneObject* _StoreScreen = nullptr;
    platform::SceneObject* _AchievementScreen = nullptr;
    platform::SceneObject* _SettingsScreen = nullptr;
    platform::SceneObject* _ExitScreen = nullptr;
    platform::SceneObject* _LoadingScreen = nullptr;
    std::vector<platform::SceneObject*> modesLockBtns;
    platform::SceneObject* fightClubLockBtn = nullptr;
    platform::DailyRewards* _DailyRewards = nullptr;
    std::string moreGamesLink;
    std::string privacyPolicyLink;
    // The game's own page in the store, as a web address (a desktop has no store app to open).
    std::string storePageLink;
    platform::SceneObject* _MainMenuLiveScene = nullptr;
    platform::SceneObject* _CharacterSelectionLiveScene = nullptr;
    int modeNoToUnlock = 1;
    int dailyRewardValue = 0;
    // The daily reward's seven day cards (a picture and its text each): the days claimed in this
    // run of days look claimed, today's is marked in the accent colour.
    std::vector<platform::Image*> dailyRewardDays;
    std::vector<platform::Text*> dailyRewardDayTexts;

    void ModeUnlocking();
    void UnlockFightClub();
    void MainMenuScreenBtnClicked(int no);
    void BackToMainMenu(platform::SceneObject* lastScreen);
    void ExitYesBtnClicked();
    // Level selection for the stored mode, or for `modeNo` (stored first).
    void ModeBtnClicked();
    void ModeBtnClicked(int modeNo);
    void OpenScene(int sceneIndex);
    // A scene is being opened: the loading screen waits out its second.
    bool loading() const { return loading_; }
    void OpenLinks(int no);
    void WatchVideoToUnlockMode(int modeNo);
    void RewardMode();
    void Claim(int Day);
    void Give2XReward();
    // Today's daily reward again, by a rewarded video (kind 3): bound after the claim itself.
    void WatchVideoToDoubleDailyReward();
    void RefreshDailyRewardDays();
    // The click, for a button whose own action is a plain switch.
    void PlayClick();
    void GiveCoinsReward_1000();
    void DisableMainMenuAnimator() {}

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(platform::TypeBuilder<MenusManager>& t);

    // The click of every menu button, when there is a sound controller.
    static void ClickSound(platform::Engine& engine);

  private:
    platform::Routine DelayToOpenScene(int sceneIndex);
    platform::Event<int>::ListenerId claimListener_ = 0;
    platform::DailyRewards* claimSource_ = nullptr;
    std::vector<std::string> dayTexts_;  // the day cards' authored texts
    bool loading_ = false;
};

}  // namespace game
