/*
 * Answers calendar questions by breaking a moment down into local time and, for midnights, letting
 * mktime put the changed fields together again.
 */
#include "service/alerts/email/ReportDays.h"

#include <ctime>

namespace {

struct tm LocalTm(int64_t t)
{
    const time_t tt = static_cast<time_t>(t);
    struct tm local { };
    localtime_r(&tt, &local);
    return local;
}

} // namespace

LocalDate LocalDateOf(int64_t t)
{
    const struct tm local = LocalTm(t);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int64_t LocalMidnight(int64_t t, int nDaysBefore)
{
    struct tm local = LocalTm(t);
    // The day may fall to zero or below, and mktime carries it into the month before: 3 March less
    // 7 is day -4, 24 February in a common year.
    local.tm_mday -= nDaysBefore;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Makes mktime find out whether summer time holds at that midnight; the flag of t could be
    // wrong across a clock change and shift the result by an hour.
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

bool IsLocalSunday(int64_t t)
{
    return LocalTm(t).tm_wday == 0;
}
