/*
 * Converts calendar dates to and from day counts and text, and tells which day it is today. Day
 * counts go through std::chrono's sys_days, so subtracting two of them gives the days between two
 * dates across month ends and leap years. Today returns the set date if there is one and otherwise
 * asks the system on each call.
 */
#include "device/DateClock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {
using namespace std::chrono;

int Digits(std::string_view s, bool& ok) {
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') ok = false;
        // After a non-digit the sum is meaningless, so callers must check ok before using the
        // result.
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

long CalendarDate::DayNumber() const {
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}

CalendarDate CalendarDate::FromDayNumber(long dayNumber) {
    const year_month_day ymd{sys_days{days{dayNumber}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    // The exact length and dash positions keep the substr calls below in range; "2024-2-3" is
    // refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    bool ok = true;
    const int y = Digits(text.substr(0, 4), ok);
    const int m = Digits(text.substr(5, 2), ok);
    const int d = Digits(text.substr(8, 2), ok);
    if (!ok) return std::nullopt;
    const year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                             std::chrono::day{static_cast<unsigned>(d)}};
    // Digits alone would let 2024-02-30 through; ok() checks the month and the length of that
    // month.
    if (!ymd.ok()) return std::nullopt;
    return CalendarDate{y, m, d};
}

std::string CalendarDate::ToString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

CalendarDate DateClock::Today() const {
    if (fixed_) return *fixed_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 1 mean February 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform
