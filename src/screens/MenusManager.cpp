/*
 * The main menu is run from here: it switches screens, opens scenes behind a loading screen, and
 * pays out rewards. Awake publishes the object so that other components can reach it through
 * instance(), and OnDestroy withdraws it. Ad rewards come in two steps: a Watch method sets the ad
 * type and requests the ad, and the payment follows when Data_Varnok raises its event. Those
 * listeners live from OnEnable to OnDisable. Mode locks and daily reward days are redrawn from
 * stored state after each change.
 */
#include "screens/MenusManager.h"

#include <limits>

#include "analytics/Analytics.h"
#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "device/AddressOpener.h"
#include "kit/DailyRewards.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "scene/Scenes.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "services/SoundController.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {
namespace {
// Screens are optional: one left unset is passed over, so the callers below need no checks of
// their own.
void SetActive(platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Gives null while no menu is published, which is why LevelSelectionScript tests the result before
// using it.
MenusManager* MenusManager::instance(const platform::Engine& engine) {
    return engine.published().Get<MenusManager>();
}

// Static, so that panels such as HistoryPanel can click without a menu present; with no
// SoundController the tap is silent.
void MenusManager::ClickSound(platform::Engine& engine) {
    if (SoundController::instance(engine)) SoundController::instance(engine)->PlayBtnClickSound();
}

void MenusManager::Awake() {
    engine().published().Publish(*this);
    engine().analytics().ProgressionEvent(platform::Analytics::Progression::Start, "GameStart");
}

void MenusManager::OnDestroy() {
    engine().published().Withdraw(*this);
}

void MenusManager::Start() {
    // The listener is the playing scenes' to pause (a level or match with "Sound" off, their pause
    // screens): the menu is heard again, its music following "Music" alone.
    engine().audio().SetPaused(false);
    // This refresh also saves the authored day labels before it overwrites them.
    RefreshDailyRewardDays();
    if (SoundController::instance(engine()))
        SoundController::instance(engine())->PlayMainMenuBackgroundMusic();
}

void MenusManager::OnEnable() {
    // Locks are read again each time the menu is enabled, so modes unlocked in the meantime open
    // up.
    ModeUnlocking();
    Data_Varnok::Of(engine()).OnRewardCoins_2x.Add(this, &MenusManager::Give2XReward);
    Data_Varnok::Of(engine()).OnRewardMode.Add(this, &MenusManager::RewardMode);
    if (_DailyRewards) {
        // The source is kept beside the handle, so OnDisable removes the listener from the object
        // it was added to, even if `_DailyRewards` has been changed since. The lambda captures
        // `this` and must not outlive the menu.
        claimSource_ = _DailyRewards;
        claimListener_ = _DailyRewards->onClaim.AddListener([this](int day) { Claim(day); });
    }
}

void MenusManager::OnDisable() {
    Data_Varnok::Of(engine()).OnRewardCoins_2x.Remove(this, &MenusManager::Give2XReward);
    Data_Varnok::Of(engine()).OnRewardMode.Remove(this, &MenusManager::RewardMode);
    if (claimSource_) claimSource_->onClaim.RemoveListener(claimListener_);
    claimSource_ = nullptr;
}

void MenusManager::ModeUnlocking() {
    // The position in the list is the mode number, so the order of the lock buttons matters.
    for (std::size_t i = 0; i < modesLockBtns.size(); ++i)
        SetActive(modesLockBtns[i], !PrefsHandler::IsModeUnlocked(static_cast<int>(i)));
    UnlockFightClub();
}

void MenusManager::UnlockFightClub() {
    // The Fight Club is mode 4, the same number KarateModeBtnClicked checks, and has a lock button
    // of its own.
    SetActive(fightClubLockBtn, !PrefsHandler::IsModeUnlocked(4));
}

void MenusManager::MainMenuScreenBtnClicked(int no) {
    ClickSound(engine());
    platform::SceneObject* target = nullptr;
    switch (no) {
        case 0:
            target = _ModeSelectionScreen;
            break;
        case 1:
            target = _StoreScreen;
            break;
        case 2:
            target = _AchievementScreen;
            break;
        case 3:
            // Settings open over the main menu, which stays underneath.
            SetActive(_SettingsScreen, true);
            return;
        case 4:
            target = _ExitScreen;
            break;
        default:
            // An unknown number returns before anything is hidden, so the main menu stays up.
            return;
    }
    SetActive(target, true);
    SetActive(_MainMenuScreen, false);
    SetActive(_MainMenuLiveScene, false);
}

// Undoes MainMenuScreenBtnClicked: the caller names the screen to close, and the menu returns with
// its live scene. After the settings, which leave both on, only the closing has an effect.
void MenusManager::BackToMainMenu(platform::SceneObject* lastScreen) {
    ClickSound(engine());
    SetActive(lastScreen, false);
    SetActive(_MainMenuScreen, true);
    SetActive(_MainMenuLiveScene, true);
}

void MenusManager::ExitYesBtnClicked() {
    ClickSound(engine());
    platform::Log::Info("Quit");
    engine().RequestQuit();
}

void MenusManager::ModeBtnClicked() {
    ClickSound(engine());
    SetActive(_LevelSelectionScreen, true);
    engine().analytics().DesignEvent("ModeBtnClicked: " +
                                     PrefsHandler::GetModeName(PrefsHandler::CurrentMode()));
}

void MenusManager::ModeBtnClicked(int modeNo) {
    ClickSound(engine());
    // The mode must be stored before the level screen comes on, because
    // LevelSelectionScript::OnEnable reads it to choose a panel; the other way round, the previous
    // mode's panel would show.
    PrefsHandler::CurrentMode(modeNo);
    SetActive(_LevelSelectionScreen, true);
    engine().analytics().DesignEvent("ModeBtnClicked: " + PrefsHandler::GetModeName(modeNo));
}

void MenusManager::OpenScene(int sceneIndex) {
    // One loading sequence: a second tap while it runs would only load the scene twice.
    if (loading_) return;
    // No method below clears the flag, so once a load has begun, later calls do nothing.
    loading_ = true;
    StartRoutine(DelayToOpenScene(sceneIndex));
}

platform::Routine MenusManager::DelayToOpenScene(int sceneIndex) {
    SetActive(_LoadingScreen, true);
    // Only the level screen's backdrop image is switched off; the screen itself stays active.
    if (_LevelSelectionScreen) {
        if (auto* backdrop = _LevelSelectionScreen->GetComponent<platform::Image>())
            backdrop->SetEnabled(false);
    }
    // The loading screen stands for this long before the load is even requested, so the time the
    // load takes comes on top.
    co_await platform::Wait(kLoadingSeconds);
    engine().scenes().Load(sceneIndex);
}

void MenusManager::OpenLinks(int no) {
    ClickSound(engine());
    // 0 and 1 have their own links; any other number falls to the privacy policy.
    const std::string& link = no == 0 ? moreGamesLink : no == 1 ? storePageLink : privacyPolicyLink;
    if (!link.empty()) engine().opener().Open(link);
}

void MenusManager::WatchVideoToUnlockMode(int modeNo) {
    ClickSound(engine());
    // Kept in a field because the reward event carries no argument: RewardMode reads the mode from
    // here when it is raised.
    modeNoToUnlock = modeNo;
    Data_Varnok::Of(engine()).AdType = 10;
    if (RewardedAdsController::Instance(engine()))
        RewardedAdsController::Instance(engine())->ShowRewardedAd();
}

void MenusManager::RewardMode() {
    PrefsHandler::UnlockMode(modeNoToUnlock);
    // Redraws the locks at once, so the new mode opens without leaving the menu.
    ModeUnlocking();
}

// Days 1 to 6 pay 1000 coins times the day, so day 3 pays 3000; day 7 pays 100 trophies. The
// amount stays in `dailyRewardValue` for Give2XReward. A day outside 1 to 7 pays nothing and keeps
// the earlier amount.
void MenusManager::Claim(int Day) {
    platform::Log::Info("Day=" + std::to_string(Day));
    if (Day < 1 || Day > 7) return;
    if (Day == 7) {
        PrefsHandler::CurrentWallet().AddTrophies(100);
        dailyRewardValue = 100;
    } else {
        dailyRewardValue = Day * 1000;
        PrefsHandler::CurrentWallet().AddCoins(dailyRewardValue);
    }
    RefreshDailyRewardDays();
}

void MenusManager::RefreshDailyRewardDays() {
    if (!_DailyRewards) return;
    constexpr platform::Color kClaimed{0.8f, 0.82f, 0.85f, 1};
    constexpr platform::Color kToday{0.949f, 0.647f, 0.255f, 1};
    constexpr platform::Color kLater{0.93f, 0.95f, 0.98f, 1};
    // Filled once only: the loop below replaces the texts, so a later read would pick up "claimed"
    // or "today" instead of the authored label. A null text still adds an empty entry, which keeps
    // the indices in step, and a text's key is preferred to its plain wording.
    if (dayTexts_.empty()) {
        for (const platform::Text* t : dailyRewardDayTexts)
            dayTexts_.push_back(!t ? std::string() : t->Key().empty() ? t->text : t->Key());
    }
    // Claimable today: the days before today's are this run's claims; claimed today: up to today's.
    const bool open = _DailyRewards->CanClaim();
    const int today = _DailyRewards->DayToClaim();
    // With day 3 open, days 1 and 2 are claimed and 3 is today's; once it has been claimed, days 1
    // to 3 are claimed and no day is marked as today's.
    const int claimedUpTo = open ? today - 1 : today;
    // Runs to the end of the longer list, and each access checks its own list, so the two may
    // differ in length.
    for (std::size_t i = 0; i < dailyRewardDays.size() || i < dailyRewardDayTexts.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        const bool claimed = day <= claimedUpTo;
        const bool isToday = open && day == today;
        if (i < dailyRewardDays.size() && dailyRewardDays[i])
            dailyRewardDays[i]->color = claimed ? kClaimed : isToday ? kToday : kLater;
        // Claimed and current days show a shared text with the authored label filled in as "day";
        // a later day shows the label itself.
        if (i < dailyRewardDayTexts.size() && dailyRewardDayTexts[i])
            dailyRewardDayTexts[i]->Show(claimed   ? texts::kDayClaimed
                                         : isToday ? texts::kDayToday
                                                   : dayTexts_[i],
                                         {{"day", dayTexts_[i]}});
    }
}

// Nothing is paid here; the coins come from Give2XReward when OnRewardCoins_2x is raised.
void MenusManager::WatchVideoToDoubleDailyReward() {
    ClickSound(engine());
    Data_Varnok::Of(engine()).AdType = 3;
    if (RewardedAdsController::Instance(engine()))
        RewardedAdsController::Instance(engine())->ShowRewardedAd();
}

void MenusManager::PlayClick() {
    ClickSound(engine());
}

// Adds the last claimed amount a second time: day 3 comes to 6000 coins in all, and day 7 adds 100
// coins to its 100 trophies.
void MenusManager::Give2XReward() {
    // Always coins, also after a day paid in trophies.
    PrefsHandler::CurrentWallet().AddCoins(dailyRewardValue);
}

// A fixed sum that leaves `dailyRewardValue` alone, so a later doubling still repeats the daily
// amount.
void MenusManager::GiveCoinsReward_1000() {
    PrefsHandler::CurrentWallet().AddCoins(1000);
}

// The bound names are separate strings, so renaming a member in C++ does not change the name it is
// bound under.
void MenusManager::Describe(platform::TypeBuilder<MenusManager>& t) {
    using M = MenusManager;
    t.Field("_MainMenuScreen", &M::_MainMenuScreen);
    t.Field("_ModeSelectionScreen", &M::_ModeSelectionScreen);
    t.Field("_LevelSelectionScreen", &M::_LevelSelectionScreen);
    t.Field("_CharacterSelectionScreen", &M::_CharacterSelectionScreen);
    t.Field("_StoreScreen", &M::_StoreScreen);
    t.Field("_AchievementScreen", &M::_AchievementScreen);
    t.Field("_SettingsScreen", &M::_SettingsScreen);
    t.Field("_ExitScreen", &M::_ExitScreen);
    t.Field("_LoadingScreen", &M::_LoadingScreen);
    t.Field("modesLockBtns", &M::modesLockBtns);
    t.Field("fightClubLockBtn", &M::fightClubLockBtn);
    t.Field("_DailyRewards", &M::_DailyRewards);
    t.Field("moreGamesLink", &M::moreGamesLink);
    t.Field("privacyPolicyLink", &M::privacyPolicyLink);
    t.Field("storePageLink", &M::storePageLink);
    t.Field("_MainMenuLiveScene", &M::_MainMenuLiveScene);
    t.Field("_CharacterSelectionLiveScene", &M::_CharacterSelectionLiveScene);
    t.Field("modeNoToUnlock", &M::modeNoToUnlock);
    t.Field("dailyRewardDays", &M::dailyRewardDays);
    t.Field("dailyRewardDayTexts", &M::dailyRewardDayTexts);
    t.Method<&M::ModeUnlocking>("ModeUnlocking");
    t.Method<&M::UnlockFightClub>("UnlockFightClub");
    t.Method<&M::MainMenuScreenBtnClicked>("MainMenuScreenBtnClicked");
    t.Method<&M::BackToMainMenu>("BackToMainMenu");
    t.Method<&M::ExitYesBtnClicked>("ExitYesBtnClicked");
    // Bindings carry one argument at most; the mode button passes its mode.
    t.Method<static_cast<void (M::*)(int)>(&M::ModeBtnClicked)>("ModeBtnClicked");
    t.Method<&M::OpenScene>("OpenScene");
    t.Method<&M::OpenLinks>("OpenLinks");
    t.Method<&M::WatchVideoToUnlockMode>("WatchVideoToUnlockMode");
    t.Method<&M::RewardMode>("RewardMode");
    t.Method<&M::Claim>("Claim");
    t.Method<&M::Give2XReward>("Give2XReward");
    t.Method<&M::WatchVideoToDoubleDailyReward>("WatchVideoToDoubleDailyReward");
    t.Method<&M::RefreshDailyRewardDays>("RefreshDailyRewardDays");
    t.Method<&M::PlayClick>("PlayClick");
    t.Method<&M::GiveCoinsReward_1000>("GiveCoinsReward_1000");
    t.Method<&M::DisableMainMenuAnimator>("DisableMainMenuAnimator");
}

}  // namespace game
