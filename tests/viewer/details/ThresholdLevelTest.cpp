// The levels of the bars: the default thresholds and level lists shorter
// than five entries.
#include "viewer/details/ThresholdLevel.h"

#include <gtest/gtest.h>

namespace {

TEST(ThresholdLevel, DefaultThresholdsAndShortLists)
{
    const std::vector<double> defaults = ReadThresholds({"0", "20", "40", "60", "80"});
    const struct {
        double v;
        int nLevel;
    } cases[] = {{0, LEVEL_NONE},      {0.5, LEVEL_LOW}, {19.99, LEVEL_LOW}, {20, LEVEL_MODERATE},
                 {40, LEVEL_ELEVATED}, {60, LEVEL_HIGH}, {80, LEVEL_SEVERE}, {250, LEVEL_SEVERE}};
    for (const auto& c : cases)
        EXPECT_EQ(ThresholdLevel(c.v, defaults), c.nLevel) << c.v;
    // Three entries: "High" and "Severe" are never reached.
    const std::vector<double> three = ReadThresholds({"1", "5", "10"});
    EXPECT_EQ(ThresholdLevel(1, three), LEVEL_NONE);
    EXPECT_EQ(ThresholdLevel(2, three), LEVEL_LOW);
    EXPECT_EQ(ThresholdLevel(5, three), LEVEL_MODERATE);
    EXPECT_EQ(ThresholdLevel(1e9, three), LEVEL_ELEVATED);
    EXPECT_EQ(ThresholdLevel(1e9, ReadThresholds({})), LEVEL_NONE);
}

} // namespace
