#pragma once
#include <vector>

#include "core/Component.h"
#include "reflect/Reflection.h"

namespace platform {
class Button;
}

namespace game {

enum class AchievementType { UnlockLevels = 0, UnlockPlayer = 1 };

}  // namespace game

template <>
inline const platform::EnumNames platform::EnumNamesOf<game::AchievementType> = {{"UnlockLevels", 0},
                                                                                 {"UnlockPlayer", 1}};

namespace game {

// The achievements screen: which achievements the stored progress has reached, and the one-time
// coin reward of each. Achievement n is stored as "unlockAchievement" + n (reached) and
// "claimedAchievement" + n (paid). Level achievements 0 and 1 look at mode 0's unlock count, 2 and
// 3 at mode 1's, the rest at mode 2's; an outfit achievement (UnlockPlayer) at how many outfit
// items beyond the first of each category the player owns.
class AchievementsScript : public platform::Component {
  public:
    struct Achievement {
        AchievementType achievementType = AchievementType::UnlockLevels;
        // Reached when the mode's unlock count (or the new outfit items owned) is greater than this.
        int achievementValue = 0;
        platform::Button* _ClaimButton = nullptr;
        int coinsRewardPerAchievement = 0;
        static void Describe(platform::TypeBuilder<Achievement>& t);
    };

    std::vector<Achievement> achievements;

    void HandleAchivements();
    void UnlockAchievement(int achievementNo);
    // Pays a reached, unpaid achievement once and hides its button.
    void ClaimBtnClicked(int achievementNo);
    static bool IsAchievementUnlocked(int achievementNo);
    static bool IsAchievementClaimed(int achievementNo);
    // The school-year mode whose unlock count achievement n looks at.
    static int ModeOfAchievement(int achievementNo);
    // Outfit items owned beyond item 0 of each category (items 1 to kOutfitItemsLooked).
    static int NewOutfitItemsOwned();
    static constexpr int kOutfitItemsLooked = 8;

    void Start() override;
    static void Describe(platform::TypeBuilder<AchievementsScript>& t);

  private:
    const Achievement* At(int achievementNo) const;
};

}  // namespace game
