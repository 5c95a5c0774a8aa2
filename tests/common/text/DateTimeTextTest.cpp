// Date and time texts made a minute at a time give, second for second, the
// texts of the one-moment conversion: across changes of daylight saving
// time, in zones whose offsets are not whole hours or not whole minutes,
// at local midnight, before 1970 and at the ends of the range.
#include "common/text/DateTimeText.h"

#include "tests/viewer/support/TestTimeZone.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Every second from nFirst to nLast, forwards, then backwards and in
// jumps, each through one formatter that keeps its minute between calls.
void ExpectSameTexts(int64_t nFirst, int64_t nLast)
{
    CDateTimeTexts texts;
    std::vector<int64_t> arrOrder;
    for (int64_t n = nFirst; n <= nLast; ++n)
        arrOrder.push_back(n);
    for (int64_t n = nLast; n >= nFirst; --n)
        arrOrder.push_back(n);
    for (int64_t n = nFirst; n <= nLast; n += 37)
        arrOrder.push_back(n);
    for (int64_t n : arrOrder)
        ASSERT_EQ(texts.Format(n), FormatDateTimeText(n)) << n;
}

} // namespace

TEST(DateTimeTexts, MinuteAtATimeGivesTheTextsOfEachMoment)
{
    const struct {
        const char* pszZone;
        int64_t nMoment; // a change of the zone's offset, or a moment of note
    } kCases[] = {
        {"UTC", 1700086400},                 // a plain minute run
        {"UTC", 1700006400},                 // 2023-11-15 00:00:00, midnight: the date alone
        {"Europe/Berlin", 1679792400},       // 2023-03-26 01:00 UTC, into daylight saving time
        {"Europe/Berlin", 1698541200},       // 2023-10-29 01:00 UTC, out of it
        {"Australia/Lord_Howe", 1680361200}, // 2023-04-01 15:00 UTC, half an hour back
        {"America/St_Johns", 1699158600},    // 2023-11-05 04:30 UTC, from -2:30 to -3:30
        {"Africa/Monrovia", 63593070},       // 1972-01-07 00:44:30 UTC, off a whole minute
        {"Africa/Monrovia", 1000000},        // 1970 at -0:44:30: no local minute starts on one
        {"America/New_York", -86400 * 365},  // before 1970
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszZone);
        const CTestTimeZone zone(c.pszZone);
        ExpectSameTexts(c.nMoment - 150, c.nMoment + 150);
    }
}

TEST(DateTimeTexts, EndsOfTheRangeAndYearsOutsideIt)
{
    const CTestTimeZone zone("Europe/Berlin");
    CDateTimeTexts texts;
    for (int64_t n : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max() - 60,
                      std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 61,
                      int64_t {253402300800}, int64_t {-62135596800} - 86400 * 366}) {
        EXPECT_EQ(texts.Format(n), "") << n; // past 9999, before the year 100
        EXPECT_EQ(FormatDateTimeText(n), "") << n;
    }
    EXPECT_FALSE(texts.Format(1700086400).empty());
}
