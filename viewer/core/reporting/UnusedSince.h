#pragma once
// Whether a port is unused: nDays local calendar days after it was last up
// (same time of day) lie strictly before the moment of the run. The local
// time zone is looked up once per calendar day a run meets, not once per
// port: on a day without a change of UTC offset a moment is the day's
// start plus its seconds; a day with a change (or a time the C library
// cannot convert) takes the C library's conversion of the moment itself,
// so that every answer is the one mktime gives. A moment days away from
// the run's is answered without the time zone.
#include <cstdint>
#include <unordered_map>

class CUnusedSince {
public:
    CUnusedSince(int nDays, int64_t nNow);

    bool operator()(int64_t nLastUp);

private:
    // A local calendar day's start; none when the day has a change of
    // offset or mktime fails on it.
    struct DayStart {
        bool bPlain = false;
        int64_t nStart = 0;
    };
    const DayStart& StartOf(int64_t nDay, int nYear, int nMonth, int nMonthDay);

    int m_nDays;
    int64_t m_nNow;
    std::unordered_map<int64_t, DayStart> m_days; // by days since 1970-01-01
};
