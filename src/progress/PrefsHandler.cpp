/*
 * Turns typed calls into reads and writes of single keys in the current engine's settings store.
 * Most values are an overloaded pair: the form without an argument reads, the form with one
 * writes. Nearly all of them pass through the int helpers Read and Write, while volumes, the
 * language and the reading options reach the store directly. Numbered flags build their key from a
 * prefix and an index, so the unlocking and the asking method must use the same prefix to meet.
 * Balances are read through Wallet, but their setters here overwrite the stored number without its
 * checks.
 */
#include "progress/PrefsHandler.h"

#include "core/Engine.h"
#include "store/SettingsStore.h"

namespace game {
namespace {

// Looks the engine up on each call instead of keeping a reference, so an engine must be current
// before a method that reaches the store is called.
platform::SettingsStore& Store() {
    return platform::Engine::Current().Settings();
}

// The default comes back for a missing key and is not written, so a key stays absent until a
// setter stores it.
int Read(const std::string& key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void Write(const std::string& key, int value) {
    Store().SetInt(key, value);
}

// "mode" and 1 give "mode1": the number in decimal, no leading zeros.
std::string Numbered(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// The run's graphics choice, one per engine.
struct RunQuality {
    GameQuality value = GameQuality::Low;
};

}  // namespace

// Returns a reference into the engine's own service object, so assigning to the result changes the
// choice for later callers. It must not be kept beyond the engine's life.
GameQuality& PrefsHandler::QualityState(platform::Engine& engine) {
    return engine.services().Get<RunQuality>().value;
}

// The comparisons are by text, since key is a string_view, so a key built at run time matches too.
// Wallet reads its balances with this default: missing coins give 1000, missing trophies fall
// through to 0. The mode getters below pass unlockLevelDefault themselves, so a new default for
// one of those keys has to be made in both places.
int PrefsHandler::IntDefault(std::string_view key) {
    if (key == coins) return coinsDefault;
    for (const char* unlockCount : {mode0_UnlockLevelString, mode1_UnlockLevelString, mode2_UnlockLevelString,
                                    mode3_UnlockLevelString}) {
        if (key == unlockCount) return unlockLevelDefault;
    }
    return 0;
}

Wallet PrefsHandler::CurrentWallet() {
    return Wallet(Store());
}
int PrefsHandler::Coins() {
    return CurrentWallet().Coins();
}
// Replaces the balance outright: with 1000 stored, Coins(50) leaves 50, where the wallet's
// AddCoins(50) would leave 1050.
void PrefsHandler::Coins(int value) {
    Write(coins, value);
}
int PrefsHandler::Trophies() {
    return CurrentWallet().Trophies();
}
void PrefsHandler::Trophies(int value) {
    Write(trophies, value);
}
int PrefsHandler::CurrentMode() {
    return Read(currentModeString, 0);
}
void PrefsHandler::CurrentMode(int value) {
    Write(currentModeString, value);
}
int PrefsHandler::CurrentLevel() {
    return Read(currentLevelString, 0);
}
void PrefsHandler::CurrentLevel(int value) {
    Write(currentLevelString, value);
}
int PrefsHandler::Mode0_UnlockLevel() {
    return Read(mode0_UnlockLevelString, unlockLevelDefault);
}
void PrefsHandler::Mode0_UnlockLevel(int value) {
    Write(mode0_UnlockLevelString, value);
}
int PrefsHandler::Mode1_UnlockLevel() {
    return Read(mode1_UnlockLevelString, unlockLevelDefault);
}
void PrefsHandler::Mode1_UnlockLevel(int value) {
    Write(mode1_UnlockLevelString, value);
}
int PrefsHandler::Mode2_UnlockLevel() {
    return Read(mode2_UnlockLevelString, unlockLevelDefault);
}
void PrefsHandler::Mode2_UnlockLevel(int value) {
    Write(mode2_UnlockLevelString, value);
}
int PrefsHandler::Mode3_UnlockLevel() {
    return Read(mode3_UnlockLevelString, unlockLevelDefault);
}
void PrefsHandler::Mode3_UnlockLevel(int value) {
    Write(mode3_UnlockLevelString, value);
}

// The default branch also takes negative modes and mode 4, so asking for the Fight Club gives the
// count of mode 3.
int PrefsHandler::UnlockLevelOfMode(int mode) {
    switch (mode) {
        case 0:
            return Mode0_UnlockLevel();
        case 1:
            return Mode1_UnlockLevel();
        case 2:
            return Mode2_UnlockLevel();
        default:
            return Mode3_UnlockLevel();
    }
}

// Sends the value by the same cases as the getter above. The two switches must stay alike, or a
// count would be written under one key and read from another.
void PrefsHandler::UnlockLevelOfMode(int mode, int value) {
    switch (mode) {
        case 0:
            return Mode0_UnlockLevel(value);
        case 1:
            return Mode1_UnlockLevel(value);
        case 2:
            return Mode2_UnlockLevel(value);
        default:
            return Mode3_UnlockLevel(value);
    }
}

int PrefsHandler::VideoPack1Counter() {
    return Read(videoPack1Counter, 0);
}
void PrefsHandler::VideoPack1Counter(int value) {
    Write(videoPack1Counter, value);
}
int PrefsHandler::VideoPack2Counter() {
    return Read(videoPack2Counter, 0);
}
void PrefsHandler::VideoPack2Counter(int value) {
    Write(videoPack2Counter, value);
}
int PrefsHandler::VideoPack3Counter() {
    return Read(videoPack3Counter, 0);
}
void PrefsHandler::VideoPack3Counter(int value) {
    Write(videoPack3Counter, value);
}
int PrefsHandler::PlayerPentNo() {
    return Read(playerPentNo, 0);
}
void PrefsHandler::PlayerPentNo(int value) {
    Write(playerPentNo, value);
}
int PrefsHandler::PlayerShirtNo() {
    return Read(playerShirtNo, 0);
}
void PrefsHandler::PlayerShirtNo(int value) {
    Write(playerShirtNo, value);
}
int PrefsHandler::PlayerHairsNo() {
    return Read(playerHairsNo, 0);
}
void PrefsHandler::PlayerHairsNo(int value) {
    Write(playerHairsNo, value);
}
int PrefsHandler::PlayerFeetNo() {
    return Read(playerFeetNo, 0);
}
void PrefsHandler::PlayerFeetNo(int value) {
    Write(playerFeetNo, value);
}

void PrefsHandler::UnlockMode(int value) {
    Write(Numbered(modeString, value), 1);
}
// The bare prefix is itself a key: "playerPentNo" holds the number set by PlayerPentNo, while
// UnlockPlayerPent(3) writes 1 under "playerPentNo3". Unlocking therefore leaves that number
// alone. The shirt, hair and feet keys work the same way.
void PrefsHandler::UnlockPlayerPent(int value) {
    Write(Numbered(playerPentNo, value), 1);
}
void PrefsHandler::UnlockPlayerShirt(int value) {
    Write(Numbered(playerShirtNo, value), 1);
}
void PrefsHandler::UnlockPlayerHairs(int value) {
    Write(Numbered(playerHairsNo, value), 1);
}
void PrefsHandler::UnlockPlayerFeet(int value) {
    Write(Numbered(playerFeetNo, value), 1);
}

// The name is joined to the prefix unchanged, so renaming a product makes its saved ownership read
// as false.
bool PrefsHandler::IsProductUnlocked(const std::string& productName) {
    return Read(unlockProductString + productName, 0) != 0;
}
void PrefsHandler::UnlockProduct(const std::string& productName) {
    Write(unlockProductString + productName, 1);
}
bool PrefsHandler::IsModeUnlocked(int index) {
    return Read(Numbered(modeString, index), 0) != 0;
}
bool PrefsHandler::IsPlayerPentUnlocked(int index) {
    return Read(Numbered(playerPentNo, index), 0) != 0;
}
bool PrefsHandler::IsPlayerShirtUnlocked(int index) {
    return Read(Numbered(playerShirtNo, index), 0) != 0;
}
bool PrefsHandler::IsPlayerHairsUnlocked(int index) {
    return Read(Numbered(playerHairsNo, index), 0) != 0;
}
bool PrefsHandler::IsPlayerFeetUnlocked(int index) {
    return Read(Numbered(playerFeetNo, index), 0) != 0;
}

bool PrefsHandler::GetBool(const std::string& key) {
    return Read(key, 0) != 0;
}
void PrefsHandler::SetBool(const std::string& key, bool value) {
    Write(key, value ? 1 : 0);
}

// Clamps on reading as well, since the store may hold a number that did not come through
// SetVolume: 1.7 gives 1 and -0.2 gives 0. A NaN fails each comparison and so reaches the last
// 1.0.
float PrefsHandler::GetVolume(const std::string& key) {
    const float v = Store().GetFloat(key, 1.0f);
    return v >= 0.0f && v <= 1.0f ? v : (v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : 1.0f));
}
void PrefsHandler::SetVolume(const std::string& key, float value) {
    Store().SetFloat(
        key, value >= 0.0f && value <= 1.0f ? value : (value > 1.0f ? 1.0f : (value < 0.0f ? 0.0f : 1.0f)));
}

// Hands back the raw int, 0 when missing, and leaves it to the caller to decide which values count
// as unlocked.
int PrefsHandler::GetUnlockedAchievement(int achievementNo) {
    return Read(Numbered(unlockAchievementString, achievementNo), 0);
}
void PrefsHandler::SetUnlockedAchievement(int achievementNo) {
    Write(Numbered(unlockAchievementString, achievementNo), 1);
}
// Claiming has its own key beside unlocking, "claimedAchievement3" next to "unlockAchievement3",
// so an achievement can be reached and still wait for its reward.
int PrefsHandler::GetClaimedAchievement(int achievementNo) {
    return Read(Numbered(claimedAchievementString, achievementNo), 0);
}
void PrefsHandler::SetClaimedAchievement(int achievementNo) {
    Write(Numbered(claimedAchievementString, achievementNo), 1);
}

ReadingOptions PrefsHandler::Reading() {
    return ReadingOptions::Read(Store());
}

// Stores the speed and auto-advance together, so a caller changing one should start from Reading()
// to keep the other. The language is not part of these options and is left alone.
void PrefsHandler::Reading(const ReadingOptions& options) {
    options.Write(Store());
}

void PrefsHandler::ChooseLanguage(const std::string& code) {
    Store().SetString(ReadingOptions::kLanguageKey, code);
}

// Here an unknown number falls back to the first year, unlike UnlockLevelOfMode, where it falls
// back to mode 3.
std::string PrefsHandler::GetModeName(int modeNo) {
    switch (modeNo) {
        case 1:
            return "Sophomore";
        case 2:
            return "JuniorYear";
        case 3:
            return "SeniorYear";
        case 4:
            return "FightClub";
        default:
            return "Freshman";
    }
}

}  // namespace game
