// The device and calendar pieces of the engine: quality levels, the daily-reward calendar, device
// information, the master volume and opening addresses.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "audio/AudioListener.h"
#include "device/AddressOpener.h"
#include "device/DateClock.h"
#include "device/DeviceInfo.h"
#include "kit/DailyRewards.h"
#include "render/Quality.h"
#include "store/SettingsStore.h"

namespace {
using platform::CalendarDate;
using platform::DailyRewards;

// Walks the list from its second entry so that each level is compared with the one before it;
// equal values pass, a drop in any one setting fails.
TEST(QualityLevels, EachStepUpDrawsNoLessThanTheOneBelow) {
    const auto& levels = platform::QualityLevels();
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i].renderScale, levels[i - 1].renderScale) << i;
        EXPECT_GE(levels[i].shadowResolution, levels[i - 1].shadowResolution) << i;
        EXPECT_GE(levels[i].antiAliasing, levels[i - 1].antiAliasing) << i;
        // The filter is compared by its enumerator's number, so this check relies on the
        // enumerators standing in rising order of cost.
        EXPECT_GE(static_cast<int>(levels[i].shadowFilter), static_cast<int>(levels[i - 1].shadowFilter))
            << i;
        // The flag and the resolution must agree: shadows on with resolution 0, or off with a
        // resolution above 0, fails.
        EXPECT_EQ(levels[i].shadows, levels[i].shadowResolution > 0) << i;
    }
    EXPECT_FALSE(levels.front().shadows);
    EXPECT_TRUE(levels.back().shadows);
}

TEST(QualityLevels, ALevelOutsideTheListIsRefusedAndKeepsTheSetting) {
    platform::QualitySettings q;
    // Passing false leaves the costly part of the change unapplied, which
    // expensiveChangesApplied() then reports.
    EXPECT_TRUE(q.SetLevel(3, false));
    EXPECT_EQ(q.level(), 3);
    EXPECT_FALSE(q.expensiveChangesApplied());
    // One below the first index, then two past the end; level 3 must survive each refusal.
    for (int bad : {-1, 6, 1000}) {
        EXPECT_FALSE(q.SetLevel(bad)) << bad;
        EXPECT_EQ(q.level(), 3) << bad;
    }
}

TEST(CalendarDate, ParsesRealDatesOnly) {
    EXPECT_EQ(CalendarDate::Parse("2024-02-29"), (CalendarDate{2024, 2, 29}));
    // In turn: 29 February in a common year, month 13, a one-digit month, a trailing character, an
    // empty string, letters for digits, and the wrong separator.
    for (const char* bad :
         {"2023-02-29", "2024-13-01", "2024-1-01", "2024-01-01x", "", "abcd-ef-gh", "2024/01/01"})
        EXPECT_FALSE(CalendarDate::Parse(bad)) << bad;
    const CalendarDate d{2024, 12, 31};
    // Adding one to the day number carries through month and year: 31 December 2024 becomes 1
    // January 2025.
    EXPECT_EQ(CalendarDate::FromDayNumber(d.DayNumber() + 1), (CalendarDate{2025, 1, 1}));
    EXPECT_EQ(d.ToString(), "2024-12-31");
}

// Sets up a rewards component with its panel and a listener that collects the day of each claim
// that goes through. Tests pick the calendar day with On() before they claim.
class DailyRewardsTest : public testing_support::EngineFixture {
  protected:
    DailyRewardsTest() {
        auto& object = engine().CreateObject("DailyRewards");
        panel = &engine().CreateObject("Panel");
        rewards = &object.AddComponent<DailyRewards>();
        // The panel is set after the component was added, so a test of the panel has to switch the
        // owner off and on again.
        rewards->panel = panel;
        rewards->onClaim.AddListener([this](int day) { claimed.push_back(day); });
    }
    void On(long dayOffset) {
        engine().dateClock().SetToday(CalendarDate::FromDayNumber(kStart + dayOffset));
    }
    static constexpr long kStart = 19800;  // an ordinary day in 2024
    DailyRewards* rewards = nullptr;
    platform::SceneObject* panel = nullptr;
    std::vector<int> claimed;
};

TEST_F(DailyRewardsTest, DaysCountFromTheFirstClaimAndStartOverAfterAMissedDay) {
    // Calendar days of claims, and the day each claim gives.
    const struct {
        // The seventh day in a row gives 7 and offset 7 wraps round to 1. Nothing is claimed on
        // offset 9, so offset 10 starts again at 1 rather than giving 4.
        long on;
        int day;
    } claims[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 1}, {8, 2}, {10, 1}, {11, 2}};
    std::vector<int> wanted;
    for (const auto& c : claims) {
        On(c.on);
        EXPECT_TRUE(rewards->CanClaim()) << c.on;
        EXPECT_EQ(rewards->DayToClaim(), c.day) << c.on;
        rewards->Claim();
        wanted.push_back(c.day);
    }
    EXPECT_EQ(claimed, wanted);
}

TEST_F(DailyRewardsTest, OneClaimACalendarDayAndNoneWhileTheClockIsSetBack) {
    On(5);
    rewards->Claim();
    // The second claim on the same date must reach no listener; it leaves just a log line.
    rewards->Claim();
    EXPECT_EQ(claimed, std::vector<int>{1});
    EXPECT_TRUE(LogHas("DailyRewards: already claimed today"));
    // Offset 2 lies before the last claim at offset 5, so claiming is refused until the date has
    // moved past 5.
    On(2);
    EXPECT_FALSE(rewards->CanClaim());
    rewards->Claim();
    EXPECT_EQ(claimed.size(), 1u);
    // Offset 6 directly follows the claim at 5 and gives day 2, which shows that the refused
    // attempt at offset 2 did not disturb the streak.
    On(6);
    rewards->Claim();
    EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
}

TEST_F(DailyRewardsTest, ThePanelShowsWhileAClaimWaits) {
    On(0);
    // Switching the owner off and on makes the component look at the date again, now that both
    // date and panel are set.
    rewards->Owner().SetActive(false);
    rewards->Owner().SetActive(true);
    EXPECT_TRUE(panel->activeSelf());
    rewards->Claim();
    EXPECT_FALSE(panel->activeSelf());
    // The same switch after today's claim must leave the panel hidden.
    rewards->Owner().SetActive(false);
    rewards->Owner().SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DailyRewardsTest, AStoredDayOutsideTheWeekCountsAsNoStreak) {
    On(0);
    rewards->Claim();
    for (int bad : {0, 8, -3, 1000}) {
        // Overwrites just the stored day and leaves the claim's date alone, so a broken streak can
        // come from nothing but the bad number.
        engine().Settings().SetInt(DailyRewards::kDayKey, bad);
        EXPECT_EQ(rewards->LastClaimedDay(), 0) << bad;
        // With a valid stored day 1, the next calendar day would give 2; the bad value makes it 1.
        On(1);
        EXPECT_EQ(rewards->DayToClaim(), 1) << bad;
        On(0);
    }
}

TEST(DeviceInfo, MemoryIsReadFromMeminfoAndCanBeSet) {
    // 8049472 kB / 1024 is 7860.8, cut down to 7860 MB. A missing or unreadable MemTotal gives 0.
    EXPECT_EQ(platform::DeviceInfo::MemoryFromMeminfo("MemTotal:        8049472 kB\nMemFree: 1 kB\n"), 7860);
    EXPECT_EQ(platform::DeviceInfo::MemoryFromMeminfo("MemFree: 1 kB\n"), 0);
    EXPECT_EQ(platform::DeviceInfo::MemoryFromMeminfo("MemTotal: lots\n"), 0);
    platform::DeviceInfo info;
    EXPECT_GT(info.systemMemorySize(), 0);  // this machine has some
    EXPECT_FALSE(info.deviceModel().empty());
    info.SetSystemMemorySize(4001);
    info.SetDeviceModel("Test Phone");
    EXPECT_EQ(info.systemMemorySize(), 4001);
    EXPECT_EQ(info.deviceModel(), "Test Phone");
}

TEST(MasterVolume, StaysWithinZeroToOne) {
    platform::AudioListener listener;
    const struct {
        // Values outside the range are clamped to the nearer end. NaN must read back as 1; had it
        // been stored, the comparison would fail, as NaN equals nothing.
        float set, read;
    } cases[] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {0, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        listener.SetVolume(c.set);
        EXPECT_EQ(listener.volume(), c.read) << c.set;
    }
}

class AddressOpenerTest : public testing_support::EngineFixture {};

TEST_F(AddressOpenerTest, OnlyWebAddressesAreOpenedAndOthersAreLogged) {
    auto& opener = engine().opener();
    const struct {
        const char* address;
        // The scheme matches in either case, but a host must follow it, and a space, a line break
        // or a leading dash has the address refused.
        bool opened;
    } cases[] = {{"https://example.org/policy", true},
                 {"HTTP://example.org", true},
                 {"file:///etc/passwd", false},
                 {"market://details?id=game", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"https:///path", false},
                 {"https://a.org/x y", false},
                 {"https://a.org/\n--rm", false},
                 {"", false},
                 {"-https://a.org", false}};
    std::vector<std::string> wanted;
    for (const auto& c : cases) {
        EXPECT_EQ(opener.Open(c.address), c.opened) << c.address;
        if (c.opened) wanted.push_back(c.address);
    }
    EXPECT_EQ(opener.Opened(), wanted);
    EXPECT_TRUE(LogHas("OpenURL: https://example.org/policy"));
    EXPECT_TRUE(LogHas("OpenURL refused, not an http or https address: \"file:///etc/passwd\""));
    // The line break is logged as the four characters \x0a, which keeps the refused address on one
    // log line.
    EXPECT_TRUE(LogHas("OpenURL refused, not an http or https address: \"https://a.org/\\x0a--rm\""));
}

}  // namespace
