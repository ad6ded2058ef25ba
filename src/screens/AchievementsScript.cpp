/*
 * Decides which achievements are reached, sets their claim buttons to match and pays each reward.
 * An achievement is known by its index in the achievements list, which also forms its saved keys,
 * so reordering the list would attach old progress to other entries. Start runs one pass that
 * first records new unlocks and then updates the buttons from the saved flags. A claim later
 * checks those same flags, so it depends on the unlock having been recorded before.
 */
#include "screens/AchievementsScript.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "services/SoundController.h"
#include "ui/Button.h"

namespace game {

// The negative test comes before the cast, which would turn -1 into a huge index. Callers treat
// nullptr as nothing to do.
const AchievementsScript::Achievement* AchievementsScript::At(int achievementNo) const {
    if (achievementNo < 0 || static_cast<std::size_t>(achievementNo) >= achievements.size()) return nullptr;
    return &achievements[static_cast<std::size_t>(achievementNo)];
}

// Achievements 0 and 1 look at mode 0, 2 and 3 at mode 1, and from 4 on at mode 2.
int AchievementsScript::ModeOfAchievement(int achievementNo) {
    return achievementNo <= 1 ? 0 : achievementNo <= 3 ? 1 : 2;
}

void AchievementsScript::Start() {
    HandleAchivements();
}

void AchievementsScript::HandleAchivements() {
    for (int n = 0; n < static_cast<int>(achievements.size()); ++n) {
        // Must come before the button is set, so that an achievement reached since the last pass
        // can be claimed in this one. It also runs for entries without a button.
        UnlockAchievement(n);
        platform::Button* button = achievements[static_cast<std::size_t>(n)]._ClaimButton;
        if (!button) continue;
        if (IsAchievementUnlocked(n)) {
            if (IsAchievementClaimed(n))
                button->Owner().SetActive(false);
            else
                button->interactable = true;
        } else {
            button->interactable = false;
        }
    }
}

int AchievementsScript::NewOutfitItemsOwned() {
    // Item 0 of each category is every player's from the first launch; the rest are bought.
    int owned = 0;
    // The upper bound is included, so the result can reach four times kOutfitItemsLooked.
    for (int i = 1; i <= kOutfitItemsLooked; ++i) {
        owned += PrefsHandler::IsPlayerPentUnlocked(i) ? 1 : 0;
        owned += PrefsHandler::IsPlayerShirtUnlocked(i) ? 1 : 0;
        owned += PrefsHandler::IsPlayerHairsUnlocked(i) ? 1 : 0;
        owned += PrefsHandler::IsPlayerFeetUnlocked(i) ? 1 : 0;
    }
    return owned;
}

// Records the unlock only; the button keeps its state until HandleAchivements runs again. Once the
// flag is set, progress is no longer looked at, so an unlock stays.
void AchievementsScript::UnlockAchievement(int achievementNo) {
    const Achievement* a = At(achievementNo);
    if (!a) return;
    if (PrefsHandler::GetUnlockedAchievement(achievementNo) != 0) return;
    // Levels: the mode's unlock count beyond the value; outfits: more new items owned than it.
    const int progress = a->achievementType == AchievementType::UnlockLevels
                             ? PrefsHandler::UnlockLevelOfMode(ModeOfAchievement(achievementNo))
                             : NewOutfitItemsOwned();
    // The comparison is strict: a value of 5 needs an unlock count or item total of at least 6.
    if (a->achievementValue < progress) PrefsHandler::SetUnlockedAchievement(achievementNo);
}

void AchievementsScript::ClaimBtnClicked(int achievementNo) {
    const Achievement* a = At(achievementNo);
    // Only a reached achievement pays, and only once, whoever calls.
    if (!a || !IsAchievementUnlocked(achievementNo) || IsAchievementClaimed(achievementNo)) return;
    // Stored before the coins are added, so a repeated call stops at the check above and does not
    // pay again.
    PrefsHandler::SetClaimedAchievement(achievementNo);
    PrefsHandler::CurrentWallet().AddCoins(a->coinsRewardPerAchievement);
    if (a->_ClaimButton) a->_ClaimButton->Owner().SetActive(false);
    platform::Log::Info("Achievement " + std::to_string(achievementNo) + " claimed");
    // The sound comes last and is skipped when there is no controller, so the reward does not
    // depend on it.
    if (SoundController::instance(engine())) SoundController::instance(engine())->PlayPickUpSound();
}

bool AchievementsScript::IsAchievementUnlocked(int achievementNo) {
    return PrefsHandler::GetUnlockedAchievement(achievementNo) == 1;
}

bool AchievementsScript::IsAchievementClaimed(int achievementNo) {
    return PrefsHandler::GetClaimedAchievement(achievementNo) == 1;
}

void AchievementsScript::Achievement::Describe(platform::TypeBuilder<Achievement>& t) {
    t.Field("achievementType", &Achievement::achievementType);
    t.Field("achievementValue", &Achievement::achievementValue);
    t.Field("_ClaimButton", &Achievement::_ClaimButton);
    t.Field("coinsRewardPerAchievement", &Achievement::coinsRewardPerAchievement);
}

// The registered names are plain strings, so renaming a C++ member does not change the name it is
// registered under.
void AchievementsScript::Describe(platform::TypeBuilder<AchievementsScript>& t) {
    t.Field("achievements", &AchievementsScript::achievements);
    t.Method<&AchievementsScript::HandleAchivements>("HandleAchivements");
    t.Method<&AchievementsScript::UnlockAchievement>("UnlockAchievement");
    t.Method<&AchievementsScript::ClaimBtnClicked>("ClaimBtnClicked");
}

}  // namespace game
