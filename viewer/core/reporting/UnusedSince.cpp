#include "viewer/core/reporting/UnusedSince.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr int64_t kDaySeconds = 86400;

// mktime of a local date and time, or none.
bool LocalMoment(tm local, int64_t& nMoment)
{
    local.tm_isdst = -1;
    errno = 0;
    const time_t t = mktime(&local);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return false;
    nMoment = static_cast<int64_t>(t);
    return true;
}

} // namespace

CUnusedSince::CUnusedSince(int nDays, int64_t nNow)
    : m_nDays(nDays),
      m_nNow(nNow)
{
}

const CUnusedSince::DayStart& CUnusedSince::StartOf(int64_t nDay, int nYear, int nMonth, int nMonthDay)
{
    auto [it, bNew] = m_days.try_emplace(nDay);
    if (!bNew)
        return it->second;
    tm start {};
    start.tm_year = nYear;
    start.tm_mon = nMonth;
    start.tm_mday = nMonthDay;
    tm next = start;
    ++next.tm_mday;
    int64_t nStart = 0;
    int64_t nNext = 0;
    if (!LocalMoment(start, nStart) || !LocalMoment(next, nNext) || nNext - nStart != kDaySeconds)
        return it->second;
    // The same offset at both ends, and midnight was no gap.
    const time_t tStart = static_cast<time_t>(nStart);
    const time_t tLast = static_cast<time_t>(nNext - 1);
    tm atStart {};
    tm atLast {};
    if (!localtime_r(&tStart, &atStart) || !localtime_r(&tLast, &atLast) || atStart.tm_gmtoff != atLast.tm_gmtoff
        || atStart.tm_hour != 0 || atStart.tm_min != 0 || atStart.tm_sec != 0)
        return it->second;
    it->second = {true, nStart};
    return it->second;
}

bool CUnusedSince::operator()(int64_t nLastUp)
{
    // Days away from the moment of the run, the answer needs no time zone:
    // the end lies nDays times 86,400 seconds after the last uptime, give
    // or take the difference of two UTC offsets (at most 26 hours, a day
    // left out included). So for a moment of the years 1900 to 3000, which
    // the C library converts, the zone is looked up near the moment only.
    constexpr int64_t kMargin = 3 * kDaySeconds;
    constexpr int64_t kFirstPlain = -2208988800; // 1900-01-01
    constexpr int64_t kEndPlain = 32503680000;   // 3000-01-01
    if (nLastUp >= kFirstPlain && nLastUp < kEndPlain) {
        const int64_t nPlainEnd = nLastUp + int64_t(m_nDays) * kDaySeconds;
        if (nPlainEnd + kMargin < m_nNow)
            return true;
        if (nPlainEnd - kMargin >= m_nNow)
            return false;
    }
    const time_t tLastUp = static_cast<time_t>(nLastUp);
    tm local {};
    if (!localtime_r(&tLastUp, &local))
        return false;
    local.tm_mday += m_nDays;
    // The end's calendar day, normalised without a time zone.
    tm day {};
    day.tm_year = local.tm_year;
    day.tm_mon = local.tm_mon;
    day.tm_mday = local.tm_mday;
    const time_t tDay = timegm(&day);
    if (tDay != static_cast<time_t>(-1)) {
        const DayStart& start = StartOf(static_cast<int64_t>(tDay) / kDaySeconds, day.tm_year, day.tm_mon, day.tm_mday);
        if (start.bPlain)
            return start.nStart + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec < m_nNow;
    }
    int64_t nEnd = 0;
    return LocalMoment(local, nEnd) && nEnd < m_nNow;
}
