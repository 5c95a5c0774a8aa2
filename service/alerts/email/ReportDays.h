#pragma once
// The local days of the report mails: which day a moment falls on, when a
// day begins, and Sundays. Days are calendar days of the local time zone,
// so a day on which the clocks change is 23 or 25 hours long.
#include <compare>
#include <cstdint>

struct LocalDate {
    int nYear = 0;
    int nMonth = 0; // 1 to 12
    int nDay = 0;   // 1 to 31
    auto operator<=>(const LocalDate&) const = default;
};

LocalDate LocalDateOf(int64_t t);
// The local midnight that began the day nDaysBefore days before the day of
// t (0: t's own day). Where the clocks jump over midnight, the first moment
// of that day.
int64_t LocalMidnight(int64_t t, int nDaysBefore = 0);
bool IsLocalSunday(int64_t t);
