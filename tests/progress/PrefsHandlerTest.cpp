/*
 * Pins down how PrefsHandler maps progress and options onto named integers in the settings store.
 * The tests work from both sides: they write through PrefsHandler and look up the literal key in
 * the store, then write to the store directly and read through PrefsHandler. The keys are spelled
 * out here because saved progress depends on them: a renamed key would make existing saves read as
 * defaults. Tests start from an empty store, which the default values and the unset flags rely on.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "progress/PrefsHandler.h"
#include "store/SettingsStore.h"

namespace {

using game::PrefsHandler;

class PrefsHandlerTest : public testing_support::EngineFixture {
  protected:
    // The same store PrefsHandler uses, which lets a test check or change values behind its back.
    platform::SettingsStore& store() { return engine().Settings(); }
};

TEST_F(PrefsHandlerTest, FreshStoreReadsTheDefaults) {
    EXPECT_EQ(PrefsHandler::Coins(), 1000);
    EXPECT_EQ(PrefsHandler::Trophies(), 0);
    EXPECT_EQ(PrefsHandler::CurrentMode(), 0);
    EXPECT_EQ(PrefsHandler::CurrentLevel(), 0);
    // Counts start at 1 rather than 0, yet no mode's flag is set, not even that of mode 0.
    EXPECT_EQ(PrefsHandler::Mode0_UnlockLevel(), 1);
    EXPECT_EQ(PrefsHandler::Mode1_UnlockLevel(), 1);
    EXPECT_EQ(PrefsHandler::Mode2_UnlockLevel(), 1);
    EXPECT_EQ(PrefsHandler::Mode3_UnlockLevel(), 1);
    for (int mode = 0; mode <= 4; ++mode) EXPECT_FALSE(PrefsHandler::IsModeUnlocked(mode)) << mode;
    // A missing bool reads as false, so sound is off in a fresh store and tests that listen for
    // sounds must switch it on first.
    EXPECT_FALSE(PrefsHandler::GetBool(PrefsHandler::startingCutSceneString));
    EXPECT_FALSE(PrefsHandler::GetBool(PrefsHandler::soundString));
    // Reading a default writes nothing: a later default change would otherwise be masked.
    EXPECT_TRUE(store().Entries().empty());
}

// Each property writes through under its own key; nothing is cached in between.
struct PropertyCase {
    const char* key;
    // Getter and setter are overloads of one name, so each is wrapped in a lambda; the bare name
    // would be ambiguous here.
    std::function<int()> get;
    std::function<void(int)> set;
};

TEST_F(PrefsHandlerTest, PropertiesWriteThroughUnderTheirKeys) {
    using P = PrefsHandler;
    // A key can't be derived from its property's name: trophies, for one, are stored under
    // "Pacifier".
    const std::vector<PropertyCase> cases = {
        {"Coins", [] { return P::Coins(); }, [](int v) { P::Coins(v); }},
        {"Pacifier", [] { return P::Trophies(); }, [](int v) { P::Trophies(v); }},
        {"currentMode", [] { return P::CurrentMode(); }, [](int v) { P::CurrentMode(v); }},
        {"currentLevel", [] { return P::CurrentLevel(); }, [](int v) { P::CurrentLevel(v); }},
        {"mode0_UnlockLevel", [] { return P::Mode0_UnlockLevel(); }, [](int v) { P::Mode0_UnlockLevel(v); }},
        {"mode1_UnlockLevel", [] { return P::Mode1_UnlockLevel(); }, [](int v) { P::Mode1_UnlockLevel(v); }},
        {"mode2_UnlockLevel", [] { return P::Mode2_UnlockLevel(); }, [](int v) { P::Mode2_UnlockLevel(v); }},
        {"mode3_UnlockLevel", [] { return P::Mode3_UnlockLevel(); }, [](int v) { P::Mode3_UnlockLevel(v); }},
        {"videoPack1Counter", [] { return P::VideoPack1Counter(); }, [](int v) { P::VideoPack1Counter(v); }},
        {"videoPack2Counter", [] { return P::VideoPack2Counter(); }, [](int v) { P::VideoPack2Counter(v); }},
        {"videoPack3Counter", [] { return P::VideoPack3Counter(); }, [](int v) { P::VideoPack3Counter(v); }},
        {"playerPentNo", [] { return P::PlayerPentNo(); }, [](int v) { P::PlayerPentNo(v); }},
        {"playerShirtNo", [] { return P::PlayerShirtNo(); }, [](int v) { P::PlayerShirtNo(v); }},
        {"playerHairsNo", [] { return P::PlayerHairsNo(); }, [](int v) { P::PlayerHairsNo(v); }},
        {"playerFeetNo", [] { return P::PlayerFeetNo(); }, [](int v) { P::PlayerFeetNo(v); }},
    };
    // The value grows with each row so that a getter reading a neighbour's key is caught: Coins
    // ends at 103 and Trophies must then return 104.
    int value = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(value);
        // The fallback of -1 is never a value under test, so a missing key can't pass for a stored
        // one.
        EXPECT_EQ(store().GetInt(c.key, -1), value);
        store().SetInt(c.key, value + 100);  // written behind its back: the getter must see it
        EXPECT_EQ(c.get(), value + 100);
        ++value;
    }
}

struct FlagCase {
    // The flag's number is appended to this to form the key. "playerPentNo" alone is also a
    // property's key, and "playerPentNo12" is a separate entry beside it.
    const char* prefix;
    std::function<void(int)> unlock;
    std::function<bool(int)> isUnlocked;
};

TEST_F(PrefsHandlerTest, NumberedFlagsWriteOneAndReadAnyNonZeroAsSet) {
    using P = PrefsHandler;
    const std::vector<FlagCase> cases = {
        {"mode", [](int i) { P::UnlockMode(i); }, [](int i) { return P::IsModeUnlocked(i); }},
        {"playerPentNo", [](int i) { P::UnlockPlayerPent(i); },
         [](int i) { return P::IsPlayerPentUnlocked(i); }},
        {"playerShirtNo", [](int i) { P::UnlockPlayerShirt(i); },
         [](int i) { return P::IsPlayerShirtUnlocked(i); }},
        {"playerHairsNo", [](int i) { P::UnlockPlayerHairs(i); },
         [](int i) { return P::IsPlayerHairsUnlocked(i); }},
        {"playerFeetNo", [](int i) { P::UnlockPlayerFeet(i); },
         [](int i) { return P::IsPlayerFeetUnlocked(i); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const std::string prefix = c.prefix;
        c.unlock(12);
        EXPECT_EQ(store().GetInt(prefix + "12"), 1);
        EXPECT_TRUE(c.isUnlocked(12));
        EXPECT_FALSE(c.isUnlocked(1));  // "…1" is not "…12"
        // Unlocking writes 1, but a 7 put there by other means must count as unlocked too.
        store().SetInt(prefix + "3", 7);
        EXPECT_TRUE(c.isUnlocked(3));
        // A stored zero reads as locked, the same as no entry at all.
        store().SetInt(prefix + "4", 0);
        EXPECT_FALSE(c.isUnlocked(4));
    }
}

TEST_F(PrefsHandlerTest, BoolsAndAchievementsUseTheStoredInts) {
    PrefsHandler::SetBool(PrefsHandler::musicString, true);
    EXPECT_EQ(store().GetInt("Music", -1), 1);
    PrefsHandler::SetBool(PrefsHandler::musicString, false);
    EXPECT_EQ(store().GetInt("Music", -1), 0);
    store().SetInt("Sound", 2);
    EXPECT_TRUE(PrefsHandler::GetBool(PrefsHandler::soundString));

    // Different numbers for the two kinds, so that the last check can show that unlocking 5 did
    // not also claim it.
    PrefsHandler::SetUnlockedAchievement(5);
    PrefsHandler::SetClaimedAchievement(6);
    EXPECT_EQ(store().GetInt("unlockAchievement5"), 1);
    EXPECT_EQ(store().GetInt("claimedAchievement6"), 1);
    // Raw ints: the achievements compare them with 1 themselves.
    store().SetInt("unlockAchievement2", 9);
    EXPECT_EQ(PrefsHandler::GetUnlockedAchievement(2), 9);
    EXPECT_EQ(PrefsHandler::GetClaimedAchievement(5), 0);
}

// Runs without the engine fixture, as the name depends on the number alone.
TEST(PrefsHandlerModeName, MapsOneToFourAndEverythingElseToFreshman) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Freshman"},  {1, "Sophomore"}, {2, "JuniorYear"}, {3, "SeniorYear"},
        {4, "FightClub"}, {5, "Freshman"},  {-1, "Freshman"}};
    for (const auto& [mode, name] : cases) EXPECT_EQ(PrefsHandler::GetModeName(mode), name) << mode;
}

}  // namespace
