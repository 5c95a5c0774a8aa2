#include "common/text/DateTimeText.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace {

struct DateTimeFormats {
    locale_t loc = nullptr; // the process's locale for LC_TIME
    std::string strDate;
    std::string strTime;
    std::string strDateTime; // strDate, " ", strTime: made once, not for every text
};

const DateTimeFormats& Formats()
{
    static const DateTimeFormats formats = [] {
        DateTimeFormats f;
        tzset();
        f.loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
        // The name newlocale resolved: the first of these that is set.
        const char* pszName = nullptr;
        for (const char* pszVar : {"LC_ALL", "LC_TIME", "LANG"}) {
            pszName = std::getenv(pszVar);
            if (pszName != nullptr && *pszName != '\0')
                break;
            pszName = nullptr;
        }
        const bool bPlain = pszName == nullptr || std::strcmp(pszName, "C") == 0 || std::strcmp(pszName, "POSIX") == 0
            || std::strncmp(pszName, "C.", 2) == 0;
        if (bPlain || f.loc == nullptr) {
            // An unknown locale name falls back to the plain formats too.
            f.strDate = "%Y-%m-%d";
            f.strTime = "%H:%M:%S";
        } else {
            f.strDate = nl_langinfo_l(D_FMT, f.loc);
            f.strTime = nl_langinfo_l(T_FMT, f.loc);
        }
        f.strDateTime = f.strDate + " " + f.strTime;
        return f;
    }();
    return formats;
}

} // namespace

namespace {

// The text of a local time, as FormatDateTimeText (or, bDateOnly, as
// FormatDateText) writes it.
std::string FormatLocalTime(const struct tm& local, bool bDateOnly)
{
    if (local.tm_year + 1900 < 100 || local.tm_year + 1900 > 9999)
        return {};
    const DateTimeFormats& f = Formats();
    const std::string& strFormat =
        !bDateOnly && (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0) ? f.strDateTime : f.strDate;
    char buf[256];
    // Without a locale object the plain formats use no locale-dependent field.
    const size_t n = f.loc != nullptr ? strftime_l(buf, sizeof buf, strFormat.c_str(), &local, f.loc)
                                      : std::strftime(buf, sizeof buf, strFormat.c_str(), &local);
    return std::string(buf, n);
}

std::string FormatLocal(int64_t nSeconds, bool bDateOnly)
{
    const time_t t = static_cast<time_t>(nSeconds);
    struct tm local { };
    if (localtime_r(&t, &local) == nullptr)
        return {};
    return FormatLocalTime(local, bDateOnly);
}

bool SameZoneName(const char* pszA, const char* pszB)
{
    return pszA == pszB || (pszA != nullptr && pszB != nullptr && std::strcmp(pszA, pszB) == 0);
}

} // namespace

std::string FormatDateTimeText(int64_t nSeconds)
{
    return FormatLocal(nSeconds, false);
}

std::string FormatDateText(int64_t nSeconds)
{
    return FormatLocal(nSeconds, true);
}

std::string CDateTimeTexts::Format(int64_t nSeconds)
{
    // Moments at the ends of the range go the plain way: their minute's
    // last second may lie past it.
    constexpr int64_t kEdge = 120;
    if (nSeconds < std::numeric_limits<int64_t>::min() + kEdge
        || nSeconds > std::numeric_limits<int64_t>::max() - kEdge)
        return FormatDateTimeText(nSeconds);
    const int64_t nMinute = nSeconds / 60 - (nSeconds % 60 < 0 ? 1 : 0);
    if (nMinute != m_nMinute) {
        // The minute's seconds share its first second's local time but for
        // the seconds when the first is on a local minute and the last, 59
        // seconds on, is in that minute with the same offset, daylight
        // saving flag and zone name: a zone changes at most once a minute.
        m_nMinute = nMinute;
        const time_t tFirst = static_cast<time_t>(nMinute * 60);
        const time_t tLast = tFirst + 59;
        struct tm last { };
        m_bWholeMinute = localtime_r(&tFirst, &m_start) != nullptr && localtime_r(&tLast, &last) != nullptr
            && m_start.tm_sec == 0 && last.tm_sec == 59 && last.tm_min == m_start.tm_min
            && last.tm_hour == m_start.tm_hour && last.tm_gmtoff == m_start.tm_gmtoff
            && last.tm_isdst == m_start.tm_isdst && SameZoneName(last.tm_zone, m_start.tm_zone);
    }
    if (!m_bWholeMinute)
        return FormatDateTimeText(nSeconds);
    struct tm local = m_start;
    local.tm_sec = static_cast<int>(nSeconds - nMinute * 60);
    return FormatLocalTime(local, false);
}
