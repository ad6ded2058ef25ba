#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A day of the calendar.
struct CalendarDate {
    int year = 1970, month = 1, day = 1;
    // Days since 1970-01-01 (negative before it).
    long DayNumber() const;
    static CalendarDate FromDayNumber(long dayNumber);
    // "YYYY-MM-DD" for a real date (2024-02-30 is none); nullopt otherwise.
    static std::optional<CalendarDate> Parse(std::string_view text);
    std::string ToString() const;
    bool operator==(const CalendarDate&) const = default;
};

// Today's date for the game (the daily reward's calendar), owned by the engine: the system's
// local date unless one is set (tests, the runner's --today).
class DateClock {
  public:
    CalendarDate Today() const;
    void SetToday(CalendarDate date) { fixed_ = date; }
    void UseSystemDate() { fixed_.reset(); }

  private:
    std::optional<CalendarDate> fixed_;
};

}  // namespace platform
