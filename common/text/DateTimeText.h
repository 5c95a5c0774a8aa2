// The date and time text of a moment, as pages and messages show it to
// people: the local date followed by the local time, in the date and time
// formats of the locale the process was started with (LC_TIME, LC_ALL,
// LANG). The "C" and "POSIX" locales, whose date format has a two-digit
// year, write "%Y-%m-%d" and "%H:%M:%S" instead.
#pragma once

#include <cstdint>
#include <string>

// Seconds since 1970 as local date and time; a moment at exactly local
// midnight is written as the date alone. A moment that cannot be converted
// (outside the years 100 to 9999) gives an empty text.
std::string FormatDateTimeText(int64_t nSeconds);

// The local date alone, in the same date format.
std::string FormatDateText(int64_t nSeconds);
