// The date and time text of a moment, as pages and messages show it to
// people: the local date followed by the local time, in the date and time
// formats of the locale the process was started with (LC_TIME, LC_ALL,
// LANG). The "C" and "POSIX" locales, whose date format has a two-digit
// year, write "%Y-%m-%d" and "%H:%M:%S" instead.
#pragma once

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

// Seconds since 1970 as local date and time; a moment at exactly local
// midnight is written as the date alone. A moment that cannot be converted
// (outside the years 100 to 9999) gives an empty text.
std::string FormatDateTimeText(int64_t nSeconds);

// The local date alone, in the same date format.
std::string FormatDateText(int64_t nSeconds);

// The date and time texts of many moments, made on one thread: the same
// texts as FormatDateTimeText, but the local time of a minute whose seconds
// all share one offset from UTC is worked out once for the whole minute.
// The C library's conversion takes a process-wide lock, on which threads
// making many texts at once would wait in turn. The time zone must not
// change while one is in use.
class CDateTimeTexts {
public:
    std::string Format(int64_t nSeconds);

private:
    int64_t m_nMinute = std::numeric_limits<int64_t>::min(); // the minute of m_start; none yet
    bool m_bWholeMinute = false; // its seconds share m_start's local time but for the seconds
    struct tm m_start { };
};
