#pragma once
#include <string>

#include "core/Component.h"
#include "core/Event.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;

// The daily-reward calendar. Claims are kept in the settings store: the first claim is day 1, a
// claim on each following calendar day counts on to day 7 and then starts a new week at day 1, a
// missed day starts over at day 1, and one claim a calendar day is all there is. Today's date
// comes from the engine's date clock. Its panel shows while a claim is waiting; a claim hides it
// and raises onClaim with the day claimed.
class DailyRewards : public Component {
  public:
    static constexpr int kDays = 7;
    // Saved keys: the day number (days since 1970-01-01) of the last claim, and its day 1..7.
    static constexpr const char* kLastClaimKey = "DailyRewards_LastClaim";
    static constexpr const char* kDayKey = "DailyRewards_Day";

    SceneObject* panel = nullptr;
    Event<int> onClaim;

    // Whether today may be claimed: never claimed, or last claimed on an earlier calendar day.
    bool CanClaim() const;
    // The day a claim today gives (1..7); the day claimed when today is already claimed.
    int DayToClaim() const;
    // The day of the last claim, 1..7; 0 before the first claim. A stored value outside 1..7 is 0.
    int LastClaimedDay() const;
    // Claims today: stores it, hides the panel and raises onClaim. Refused (and logged) when today
    // is already claimed.
    void Claim();

    void OnEnable() override;
    static void Describe(TypeBuilder<DailyRewards>& t);

  private:
    long Today() const;
};

}  // namespace platform
