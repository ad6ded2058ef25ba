#pragma once
#include <string>
#include <string_view>

#include "progress/ReadingOptions.h"
#include "progress/Wallet.h"

namespace platform {
class Engine;
}

namespace game {

// Graphics quality of the run; kept in PrefsHandler::QualityState(engine), never stored.
enum class GameQuality { Low = 0, Medium = 1, High = 2 };

// The one place that names the saved keys and gives typed access to them. Every getter reads the
// settings store with its default and every setter writes through at once: nothing is cached, so
// a value written by one scene is what the next one reads.
class PrefsHandler {
  public:
    PrefsHandler() = delete;

    static constexpr const char* currentModeString = "currentMode";
    static constexpr const char* modeString = "mode";
    static constexpr const char* currentLevelString = "currentLevel";
    static constexpr const char* mode0_UnlockLevelString = "mode0_UnlockLevel";
    static constexpr const char* mode1_UnlockLevelString = "mode1_UnlockLevel";
    static constexpr const char* mode2_UnlockLevelString = "mode2_UnlockLevel";
    static constexpr const char* mode3_UnlockLevelString = "mode3_UnlockLevel";
    static constexpr const char* coins = "Coins";
    static constexpr const char* trophies = "Pacifier";
    static constexpr const char* unlockAchievementString = "unlockAchievement";
    static constexpr const char* claimedAchievementString = "claimedAchievement";
    // + a shop product's name: owned (1).
    static constexpr const char* unlockProductString = "UnlockProduct_";
    static constexpr const char* videoPack1Counter = "videoPack1Counter";
    static constexpr const char* videoPack2Counter = "videoPack2Counter";
    static constexpr const char* videoPack3Counter = "videoPack3Counter";
    static constexpr const char* playerPentNo = "playerPentNo";
    static constexpr const char* playerShirtNo = "playerShirtNo";
    static constexpr const char* playerHairsNo = "playerHairsNo";
    static constexpr const char* playerFeetNo = "playerFeetNo";
    static constexpr const char* soundString = "Sound";
    static constexpr const char* musicString = "Music";
    // The volumes of the music, effects and voices, each 0..1 (a float; missing reads 1). They
    // sit under the master volume and the Sound and Music switches, which keep their meaning.
    static constexpr const char* musicVolumeString = "MusicVolume";
    static constexpr const char* effectsVolumeString = "EffectsVolume";
    static constexpr const char* voicesVolumeString = "VoicesVolume";
    static constexpr const char* startingCutSceneString = "StartingCutScene";
    // First-launch set-up done (1), and the privacy notice accepted (1); both written by the splash.
    static constexpr const char* firstPlayString = "FirstPlay";
    static constexpr const char* privacyPolicyString = "PrivacyPolicy";

    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* EnemyTag = "Enemy";

    // Chosen for this run only (the engine keeps it); lost when the game closes.
    static GameQuality& QualityState(platform::Engine& engine);

    // Defaults of the int keys that do not read 0 when missing.
    static constexpr int coinsDefault = 1000;  // a new player starts with these
    static constexpr int unlockLevelDefault = 1;
    // What a missing int key reads as: the defaults above for their keys, 0 for every other one.
    static int IntDefault(std::string_view key);

    // Coins and trophies change through the wallet (adding, spending); the plain setters below only
    // put a balance in place.
    static Wallet CurrentWallet();
    static int Coins();
    static void Coins(int value);
    static int Trophies();
    static void Trophies(int value);
    static int CurrentMode();
    static void CurrentMode(int value);
    static int CurrentLevel();
    static void CurrentLevel(int value);
    static int Mode0_UnlockLevel();
    static void Mode0_UnlockLevel(int value);
    static int Mode1_UnlockLevel();
    static void Mode1_UnlockLevel(int value);
    static int Mode2_UnlockLevel();
    static void Mode2_UnlockLevel(int value);
    static int Mode3_UnlockLevel();
    static void Mode3_UnlockLevel(int value);
    // The unlock count of a school-year mode: 0, 1 and 2 have their own, any other value counts as
    // mode 3 (the menu and the progress rules read them by mode number). A mode's level count is
    // the content's: its level manifest.
    static int UnlockLevelOfMode(int mode);
    static void UnlockLevelOfMode(int mode, int value);
    static int VideoPack1Counter();
    static void VideoPack1Counter(int value);
    static int VideoPack2Counter();
    static void VideoPack2Counter(int value);
    static int VideoPack3Counter();
    static void VideoPack3Counter(int value);
    static int PlayerPentNo();
    static void PlayerPentNo(int value);
    static int PlayerShirtNo();
    static void PlayerShirtNo(int value);
    static int PlayerHairsNo();
    static void PlayerHairsNo(int value);
    static int PlayerFeetNo();
    static void PlayerFeetNo(int value);

    // Write-only: each writes 1 under its prefix + the value.
    static void UnlockMode(int value);
    static void UnlockPlayerPent(int value);
    static void UnlockPlayerShirt(int value);
    static void UnlockPlayerHairs(int value);
    static void UnlockPlayerFeet(int value);

    // Any stored value other than 0 counts as open or owned.
    static bool IsModeUnlocked(int index);
    static bool IsPlayerPentUnlocked(int index);
    static bool IsPlayerShirtUnlocked(int index);
    static bool IsPlayerHairsUnlocked(int index);
    static bool IsPlayerFeetUnlocked(int index);
    static bool IsProductUnlocked(const std::string& productName);
    static void UnlockProduct(const std::string& productName);

    // Bools are stored as ints 1 and 0; a missing key reads false.
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);
    // A bus volume: kept within 0..1, a missing or unreadable one full.
    static float GetVolume(const std::string& key);
    static void SetVolume(const std::string& key, float value);

    static int GetUnlockedAchievement(int achievementNo);
    static void SetUnlockedAchievement(int achievementNo);
    static int GetClaimedAchievement(int achievementNo);
    static void SetClaimedAchievement(int achievementNo);

    // How conversation lines are typed and held (the settings screen's reading options).
    static ReadingOptions Reading();
    static void Reading(const ReadingOptions& options);
    // The language the player chose on the settings screen ("zh", "en"), spoken from the next start on.
    static void ChooseLanguage(const std::string& code);

    // The menu's names: 1..4 their modes, anything else (0 included) "Freshman".
    static std::string GetModeName(int modeNo);
};

}  // namespace game
