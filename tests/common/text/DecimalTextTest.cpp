// Numbers read as the C library's atof reads them, also beyond the range
// of a double.
#include "common/text/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DecimalText, ReadNumberTakesOutOfRangeTextsAsAtofDoes)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* psz;
        double d;
        bool bNegative;
    } kCases[] = {
        {"1e999", kInf, false},
        {"-1e999", -kInf, true},
        {"+1E999", kInf, false},
        {"  1e999 p/s", kInf, false},
        {"123456789e301", kInf, false},
        {"1e-999", 0, false},
        {"-1e-999", 0, true},
        {"1e308", 1e308, false},
        {"1e-310", 1e-310, false}, // the tiny values a double still holds
        {"-5", -5, true},
        {"abc", 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.psz);
        const double d = ReadNumber(c.psz);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(std::signbit(d), c.bNegative);
    }
}

} // namespace
