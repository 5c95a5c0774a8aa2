// The y axis of the history graphs, from a series' largest value.
#include "viewer/utils/AxisTicks.h"

#include <gtest/gtest.h>

namespace {

TEST(AxisTicks, NiceAxisFromTheLargestValue)
{
    struct Case {
        const char* pszMax;
        const char* pszAxisMax;
        const char* pszDecimals;
        const char* pszTicks;
    };
    const Case kCases[] = {
        {"0", "1", "1", "0,0.2,0.4,0.6,0.8,1"},
        {"0.35", "0.5", "1", "0,0.1,0.2,0.3,0.4,0.5"},
        {"1", "1.5", "1", "0,0.5,1,1.5"},
        {"7", "10", "0", "0,2,4,6,8,10"},
        {"7.5", "10", "0", "0,2,4,6,8,10"},
        {"12.345", "15", "0", "0,5,10,15"},
        {"42", "60", "0", "0,20,40,60"},
        {"93.2", "150", "0", "0,50,100,150"},
        {"250", "300", "0", "0,100,200,300"},
        {"1000", "1500", "0", "0,500,1000,1500"},
        {"0.004", "0.005", "3", "0,0.001,0.002,0.003,0.004,0.005"},
        // Texts that read as 0.
        {"", "1", "1", "0,0.2,0.4,0.6,0.8,1"},
        {"n/a", "1", "1", "0,0.2,0.4,0.6,0.8,1"},
        // A damaged history: values whose axis is not finite get the axis
        // of 0, never "nan" or "inf" texts in the page's script.
        {"inf", "1", "1", "0,0.2,0.4,0.6,0.8,1"},
        {"nan", "1", "1", "0,0.2,0.4,0.6,0.8,1"},
        {"-5", "1", "1", "0,0.2,0.4,0.6,0.8,1"},
        {"1e308", "1", "1", "0,0.2,0.4,0.6,0.8,1"},
        // Large and small values keep "%g"'s exponent form.
        {"2000000", "3e+06", "0", "0,1e+06,2e+06,3e+06"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszMax);
        std::string strAxisMax = "x", strDecimals = "x", strTicks = "stale";
        BuildAxisTicks(c.pszMax, strAxisMax, strDecimals, strTicks);
        EXPECT_EQ(strAxisMax, c.pszAxisMax);
        EXPECT_EQ(strDecimals, c.pszDecimals);
        EXPECT_EQ(strTicks, c.pszTicks);
    }
}

} // namespace
