// The unused-port test against mktime per moment, in zones with changes of
// offset at 02:00 (Europe/Berlin), at midnight (America/Santiago) and by
// half an hour (Australia/Lord_Howe): moments whose end falls on, before
// and after each change of 2023, with the run's moment around the change;
// and moments days either side of the boundary in zones of extreme offsets.
#include "viewer/core/reporting/UnusedSince.h"
#include "tests/viewer/support/TestTimeZone.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int64_t kDaySeconds = 86400;

// The moment nDays local days after nLastUp, as one mktime call gives it.
bool MktimeEnd(int64_t nLastUp, int nDays, int64_t& nEnd)
{
    const time_t t = static_cast<time_t>(nLastUp);
    tm local {};
    if (!localtime_r(&t, &local))
        return false;
    local.tm_mday += nDays;
    local.tm_isdst = -1;
    errno = 0;
    const time_t tEnd = mktime(&local);
    if (tEnd == static_cast<time_t>(-1) && errno != 0)
        return false;
    nEnd = static_cast<int64_t>(tEnd);
    return true;
}

long Offset(int64_t n)
{
    const time_t t = static_cast<time_t>(n);
    tm local {};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// The moments of 2023 at which the zone's offset changes.
std::vector<int64_t> ChangesOf2023()
{
    std::vector<int64_t> arr;
    for (int64_t n = 1672531200; n < 1704067200; n += 3600) {
        if (Offset(n) == Offset(n + 3600))
            continue;
        int64_t nLow = n;
        int64_t nHigh = n + 3600;
        while (nHigh - nLow > 1) {
            const int64_t nMid = (nLow + nHigh) / 2;
            (Offset(nMid) == Offset(nLow) ? nLow : nHigh) = nMid;
        }
        arr.push_back(nHigh);
    }
    return arr;
}

class UnusedSince : public ::testing::TestWithParam<const char*> {
protected:
    CTestTimeZone m_tz {GetParam()};
};

TEST_P(UnusedSince, AnswersAsMktimePerMoment)
{
    const std::vector<int64_t> arrChanges = ChangesOf2023();
    ASSERT_EQ(arrChanges.size(), 2u) << GetParam();
    int nChecked = 0;
    for (const int64_t nChange : arrChanges) {
        for (const int nDays : {0, 1, 30}) {
            for (const int64_t nNowOffset : {-5400, -3600, -1800, -1, 0, 1, 1800, 3600, 5400, 43200}) {
                const int64_t nNow = nChange + nNowOffset;
                CUnusedSince unused(nDays, nNow);
                // Ends from two days before the change to two after, every
                // 7 minutes 13 seconds.
                for (int64_t nLastUp = nChange - nDays * kDaySeconds - 2 * kDaySeconds;
                     nLastUp < nChange - nDays * kDaySeconds + 2 * kDaySeconds; nLastUp += 433) {
                    int64_t nEnd = 0;
                    const bool bExpected = MktimeEnd(nLastUp, nDays, nEnd) && nEnd < nNow;
                    ASSERT_EQ(unused(nLastUp), bExpected)
                        << GetParam() << " last up " << nLastUp << " days " << nDays << " now " << nNow;
                    ++nChecked;
                }
            }
        }
    }
    EXPECT_GT(nChecked, 10000);
}

// Days away from the run's moment the answer is worked out without the
// zone: moments up to five days either side of the boundary, in the zones
// of the widest offsets (+14 and -11 hours) and one with summer time.
TEST(UnusedSinceFar, AnswersAsMktimeAroundTheBoundary)
{
    int nChecked = 0;
    for (const char* pszZone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/Berlin"}) {
        CTestTimeZone tz(pszZone);
        for (const int nDays : {0, 1, 30, 365}) {
            // Berlin's changes of 2023, and a moment of 2027.
            for (const int64_t nNow : {int64_t(1679792400), int64_t(1698541200), int64_t(1800000000)}) {
                CUnusedSince unused(nDays, nNow);
                const int64_t nBoundary = nNow - nDays * kDaySeconds;
                for (int64_t nLastUp = nBoundary - 5 * kDaySeconds; nLastUp < nBoundary + 5 * kDaySeconds;
                     nLastUp += 1801) {
                    int64_t nEnd = 0;
                    const bool bExpected = MktimeEnd(nLastUp, nDays, nEnd) && nEnd < nNow;
                    ASSERT_EQ(unused(nLastUp), bExpected)
                        << pszZone << " last up " << nLastUp << " days " << nDays << " now " << nNow;
                    ++nChecked;
                }
            }
        }
    }
    EXPECT_GT(nChecked, 10000);
}

INSTANTIATE_TEST_SUITE_P(Zones, UnusedSince,
                         ::testing::Values("Europe/Berlin", "America/Santiago", "Australia/Lord_Howe"));

} // namespace
