/*
 * Asks for the menu music, picks a graphics level from the device's memory, sets the first-play
 * defaults and then leads to the menu scene. Start launches WaitForTheSplash, which either loads
 * the menu after its wait or shows the privacy panel and ends. From the panel, the accept and
 * decline buttons continue through DelayToOpenScene. Both paths call Leave before loading, and
 * leaving_ then reduces further accept or decline taps to a click sound.
 */
#include "screens/SplashScript.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "device/AddressOpener.h"
#include "device/DeviceInfo.h"
#include "mission/SceneNames.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "scene/Scenes.h"
#include "services/SoundController.h"

namespace game {
namespace {
void ClickSound(platform::Engine& engine) {
    if (SoundController::instance(engine)) SoundController::instance(engine)->PlayBtnClickSound();
}
}  // namespace

void SplashScript::Start() {
    // Asked before the first-play set-up switches music on, so a first launch stays silent here
    // and the menu starts the music.
    if (SoundController::instance(engine()))
        SoundController::instance(engine())->PlayMainMenuBackgroundMusic();
    SetGameGraphicsLevel();
    StartRoutine(WaitForTheSplash());
}

void SplashScript::SetGameGraphicsLevel() {
    const int memory = engine().device().systemMemorySize();
    // The two limits are tested differently: exactly kHighMemoryMB already counts as High, but
    // exactly kLowMemoryMB is not enough for Medium.
    PrefsHandler::QualityState(engine()) = memory >= kHighMemoryMB ? GameQuality::High
                                           : memory > kLowMemoryMB ? GameQuality::Medium
                                                                   : GameQuality::Low;
    platform::Log::Info("Device memory " + std::to_string(memory) + " MB: quality " +
                        std::to_string(static_cast<int>(PrefsHandler::QualityState(engine()))));
}

platform::Routine SplashScript::WaitForTheSplash() {
    // The flag is unset until the first launch has passed here. Later launches skip the block, so
    // switches the player has turned off stay off.
    if (!PrefsHandler::GetBool(PrefsHandler::firstPlayString)) {
        PrefsHandler::SetBool(PrefsHandler::firstPlayString, true);
        PrefsHandler::SetBool(PrefsHandler::soundString, true);
        PrefsHandler::SetBool(PrefsHandler::musicString, true);
        // Item 0 of each clothing category and mode 0 are given without payment, so the wardrobe
        // and the mode selection each start with something usable.
        PrefsHandler::UnlockPlayerFeet(0);
        PrefsHandler::UnlockPlayerHairs(0);
        PrefsHandler::UnlockPlayerPent(0);
        PrefsHandler::UnlockPlayerShirt(0);
        PrefsHandler::UnlockMode(0);
        platform::Log::Info("FirstPlay");
    }
    co_await platform::Wait(kSplashSeconds);
    // Without a panel nobody could answer, so the menu follows as it would after a decline.
    if (!PrefsHandler::GetBool(PrefsHandler::privacyPolicyString) && privacyPolicyPanel) {
        // The routine ends with the panel open, so from here the menu is loaded only after one of
        // its buttons is tapped.
        privacyPolicyPanel->SetActive(true);
        co_return;
    }
    Leave();
    engine().scenes().Load(kMenuScene);
}

void SplashScript::Leave() {
    leaving_ = true;
}

void SplashScript::AcceptBtnClicked() {
    ClickSound(engine());
    if (leaving_) return;  // a second tap while the menu loads changes nothing
    PrefsHandler::SetBool(PrefsHandler::privacyPolicyString, true);
    StartRoutine(DelayToOpenScene());
}

// Leads to the menu just as accepting does, but stores no consent, so the panel appears again at
// the next launch.
void SplashScript::DeclineBtnClicked() {
    ClickSound(engine());
    if (leaving_) return;
    StartRoutine(DelayToOpenScene());
}

void SplashScript::OpenPrivacyPolicyLink() {
    ClickSound(engine());
    if (!privacyPolicyLink.empty()) engine().opener().Open(privacyPolicyLink);
}

platform::Routine SplashScript::DelayToOpenScene() {
    // Set before the wait, so a tap during it cannot start a second routine and load the menu
    // twice.
    Leave();
    if (privacyPolicyPanel) privacyPolicyPanel->SetActive(false);
    co_await platform::Wait(kSplashSeconds);
    engine().scenes().Load(kMenuScene);
}

void SplashScript::Describe(platform::TypeBuilder<SplashScript>& t) {
    t.Field("privacyPolicyPanel", &SplashScript::privacyPolicyPanel);
    t.Field("privacyPolicyLink", &SplashScript::privacyPolicyLink);
    t.Method<&SplashScript::SetGameGraphicsLevel>("SetGameGraphicsLevel");
    t.Method<&SplashScript::AcceptBtnClicked>("AcceptBtnClicked");
    t.Method<&SplashScript::DeclineBtnClicked>("DeclineBtnClicked");
    t.Method<&SplashScript::OpenPrivacyPolicyLink>("OpenPrivacyPolicyLink");
}

}  // namespace game
