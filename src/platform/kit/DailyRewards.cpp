#include "kit/DailyRewards.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "device/DateClock.h"
#include "reflect/Reflection.h"
#include "store/SettingsStore.h"

namespace platform {
namespace {
// A store's int key holds at most this; day numbers of real dates are far inside it.
constexpr int kNever = -2147483647 - 1;
}  // namespace

long DailyRewards::Today() const {
    return engine().dateClock().Today().DayNumber();
}

int DailyRewards::LastClaimedDay() const {
    if (engine().Settings().GetInt(kLastClaimKey, kNever) == kNever) return 0;
    const int day = engine().Settings().GetInt(kDayKey, 0);
    return day >= 1 && day <= kDays ? day : 0;
}

bool DailyRewards::CanClaim() const {
    const int last = engine().Settings().GetInt(kLastClaimKey, kNever);
    // A date before the last claim (the clock set back) waits until the calendar passes it.
    return last == kNever || Today() > last;
}

int DailyRewards::DayToClaim() const {
    const int last = engine().Settings().GetInt(kLastClaimKey, kNever);
    if (last == kNever) return 1;
    const long today = Today();
    const int lastDay = LastClaimedDay();
    if (today <= last) return lastDay == 0 ? 1 : lastDay;
    if (today == last + 1L) return lastDay % kDays + 1;
    return 1;  // a day was missed
}

void DailyRewards::Claim() {
    if (!CanClaim()) {
        Log::Info("DailyRewards: already claimed today");
        return;
    }
    const int day = DayToClaim();
    engine().Settings().SetInt(kLastClaimKey, static_cast<int>(Today()));
    engine().Settings().SetInt(kDayKey, day);
    if (panel) panel->SetActive(false);
    Log::Info("DailyRewards: claimed day " + std::to_string(day));
    onClaim.Invoke(day);
}

void DailyRewards::OnEnable() {
    const bool waiting = CanClaim();
    if (panel) panel->SetActive(waiting);
    if (waiting) Log::Info("DailyRewards: day " + std::to_string(DayToClaim()) + " to claim");
}

void DailyRewards::Describe(TypeBuilder<DailyRewards>& t) {
    t.Field("panel", &DailyRewards::panel);
    t.Field("onClaim", &DailyRewards::onClaim);
    t.Method<&DailyRewards::Claim>("Claim");
}

}  // namespace platform
