/*
 * Sets up an achievements screen with six entries and checks when each can be claimed and what a
 * claim pays. Open builds a new screen with its script and buttons, then runs a frame in which the
 * script reads the stored progress and sets the buttons. Progress therefore has to be stored
 * before Open is called. Unlock counts, outfit items and claims live in the engine's settings, so
 * a second Open acts as a reload, and the table tests clear the settings before each case.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "progress/PrefsHandler.h"
#include "screens/AchievementsScript.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"

namespace {
using game::AchievementsScript;
using game::AchievementType;
using game::PrefsHandler;

class AchievementsTest : public testing_support::EngineFixture {
  protected:
    // The achievements screen as it comes on: its evaluation runs before its first frame.
    AchievementsScript& Open() {
        // The old screen is destroyed and a frame run before another object of the same name is
        // made.
        if (screen) engine().Destroy(*screen);
        Frame();
        screen = &engine().CreateObject("Achievements");
        auto& script = screen->AddComponent<AchievementsScript>();
        // The position in this list is the achievement's number in the script's calls, so the
        // order matters. Entries 0 and 1 go by mode 0, 2 and 3 by mode 1, and 4 by mode 2.
        const struct {
            AchievementType type;
            int value, coins;
        } list[] = {{AchievementType::UnlockLevels, 1, 500},  {AchievementType::UnlockLevels, 4, 1000},
                    {AchievementType::UnlockLevels, 1, 1000}, {AchievementType::UnlockLevels, 4, 2000},
                    {AchievementType::UnlockLevels, 3, 2000}, {AchievementType::UnlockPlayer, 0, 100}};
        for (std::size_t n = 0; n < std::size(list); ++n) {
            auto& button = screen->CreateChild("Claim" + std::to_string(n)).AddComponent<platform::Button>();
            // Starts off, so a button found clickable was switched on by the script's evaluation.
            button.interactable = false;
            script.achievements.push_back({list[n].type, list[n].value, &button, list[n].coins});
        }
        // The list has to be complete by now, as the script evaluates it during this frame.
        Frame();
        return script;
    }
    platform::Button& Button(AchievementsScript& s, int n) {
        return *s.achievements[static_cast<std::size_t>(n)]._ClaimButton;
    }
    platform::SceneObject* screen = nullptr;
};

// The unlock count must exceed the entry's value, not just equal it: entry 4 has the value 3, so a
// mode 2 count of 3 leaves it closed and 4 reaches it. Mode 3 counts towards none of them.
TEST_F(AchievementsTest, ReachedByTheUnlockCountOfTheirOwnMode) {
    const struct {
        int mode0, mode1, mode2, mode3;
        const char* reached;  // achievements 0..5
    } cases[] = {{1, 1, 1, 1, "000000"}, {2, 1, 1, 5, "100000"}, {5, 2, 1, 5, "111000"},
                 {1, 1, 4, 1, "000010"}, {1, 5, 3, 5, "001100"}, {5, 5, 5, 5, "111110"}};
    for (const auto& c : cases) {
        engine().Settings().DeleteAll();
        PrefsHandler::Mode0_UnlockLevel(c.mode0);
        PrefsHandler::Mode1_UnlockLevel(c.mode1);
        PrefsHandler::Mode2_UnlockLevel(c.mode2);
        PrefsHandler::Mode3_UnlockLevel(c.mode3);
        AchievementsScript& s = Open();
        std::string reached, clickable;
        for (int n = 0; n < 6; ++n) {
            reached += AchievementsScript::IsAchievementUnlocked(n) ? '1' : '0';
            clickable += Button(s, n).interactable ? '1' : '0';
        }
        EXPECT_EQ(reached, c.reached) << c.mode0 << c.mode1 << c.mode2 << c.mode3;
        EXPECT_EQ(clickable, c.reached);
    }
}

TEST_F(AchievementsTest, AClaimPaysOnceAndStaysHiddenAfterAReload) {
    PrefsHandler::Mode0_UnlockLevel(2);
    AchievementsScript& s = Open();
    s.ClaimBtnClicked(1);  // not reached: pays nothing
    s.ClaimBtnClicked(5);  // no new outfit owned
    EXPECT_EQ(PrefsHandler::Coins(), 1000);
    s.ClaimBtnClicked(0);
    EXPECT_EQ(PrefsHandler::Coins(), 1500);
    EXPECT_FALSE(Button(s, 0).Owner().activeSelf());
    // Calls the handler directly although the button is hidden, so the script itself has to refuse
    // the second claim.
    s.ClaimBtnClicked(0);
    EXPECT_EQ(PrefsHandler::Coins(), 1500);
    EXPECT_EQ(PrefsHandler::GetClaimedAchievement(0), 1);
    // Open destroys the screen that `s` belongs to, so `s` must not be used from here on.
    AchievementsScript& reloaded = Open();
    EXPECT_FALSE(Button(reloaded, 0).Owner().activeSelf());
    EXPECT_TRUE(Button(reloaded, 1).Owner().activeSelf());
}

// Item 0 of a category does not count. The last row owns the item numbered kOutfitItemsLooked
// itself, which holds the search to including its upper end.
TEST_F(AchievementsTest, TheOutfitAchievementIsReachedByOwningAnOutfitItemBeyondTheFirsts) {
    const struct {
        const char* what;
        void (*own)();
        bool reached;
    } cases[] = {
        {"the first item of each category only",
         [] {
             PrefsHandler::UnlockPlayerPent(0);
             PrefsHandler::UnlockPlayerShirt(0);
             PrefsHandler::UnlockPlayerHairs(0);
             PrefsHandler::UnlockPlayerFeet(0);
         },
         false},
        {"a shirt bought", [] { PrefsHandler::UnlockPlayerShirt(2); }, true},
        {"shoes bought", [] { PrefsHandler::UnlockPlayerFeet(1); }, true},
        {"the last trousers looked at",
         [] { PrefsHandler::UnlockPlayerPent(AchievementsScript::kOutfitItemsLooked); }, true},
    };
    for (const auto& c : cases) {
        engine().Settings().DeleteAll();
        c.own();
        AchievementsScript& s = Open();
        EXPECT_EQ(AchievementsScript::IsAchievementUnlocked(5), c.reached) << c.what;
        EXPECT_EQ(Button(s, 5).interactable, c.reached) << c.what;
        EXPECT_FALSE(AchievementsScript::IsAchievementUnlocked(0)) << c.what << ": levels untouched";
    }
}

}  // namespace
