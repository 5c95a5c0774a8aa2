#include "common/text/DateTimeText.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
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

std::string FormatLocal(int64_t nSeconds, bool bDateOnly)
{
    const time_t t = static_cast<time_t>(nSeconds);
    struct tm local { };
    if (localtime_r(&t, &local) == nullptr || local.tm_year + 1900 < 100 || local.tm_year + 1900 > 9999)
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

} // namespace

std::string FormatDateTimeText(int64_t nSeconds)
{
    return FormatLocal(nSeconds, false);
}

std::string FormatDateText(int64_t nSeconds)
{
    return FormatLocal(nSeconds, true);
}
