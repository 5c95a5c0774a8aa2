// Labels: unit
// Detail texts: the pairs as written, one key read back, the tooltip lines,
// and the speed and date values.
#include "viewer/views/controls/MapDetailText.h"

#include "common/text/DateTimeText.h"

#include <gtest/gtest.h>

TEST(MapDetailText, SpeedText)
{
    const struct {
        const char* pszSpeed;
        const char* pszText;
    } kCases[] = {
        {"", "unknown"},     {"0", "0 Bps"},          {"999", "999 Bps"},     {"1000", "1 Kb"},
        {"1544000", "1 Mb"}, {"100000000", "100 Mb"}, {"2500000000", "2 Gb"}, {"10000000000", "10 Gb"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(MapSpeedText(c.pszSpeed), c.pszText) << c.pszSpeed;
    // The service's note that the rate cannot be measured follows the unit.
    EXPECT_EQ(MapSpeedText("10000000000 (32-bit counters: rate not measurable at this interval)"),
              "10 Gb (32-bit counters: rate not measurable at this interval)");
}

TEST(MapDetailText, PairsReadBackAndSplitIntoLines)
{
    // An end node without address, name and users: Mac and Last seen only.
    std::string strDetail;
    AppendDetailPair(strDetail, "Mac", "001122334455");
    AppendDetailPairIfSet(strDetail, "Ip", "");
    AppendDetailPairIfSet(strDetail, "Name", "");
    AppendDetailPair(strDetail, "Last seen", "x");
    EXPECT_EQ(strDetail, "Mac=001122334455&Last seen=x");
    EXPECT_EQ(DetailValue(strDetail, "Mac"), "001122334455");
    EXPECT_EQ(DetailValue(strDetail, "Ip"), "");

    // A value with "&" is cut short for readers and shows as two lines; one
    // with "=" is read whole.
    const std::string strPort = "Port=AA/1&Alias=sales&admin&Speed=a=b";
    EXPECT_EQ(DetailValue(strPort, "Alias"), "sales");
    EXPECT_EQ(DetailValue(strPort, "Speed"), "a=b");
    const std::vector<std::string> kLines = {"Port: AA/1", "Alias: sales", "admin", "Speed: a=b"};
    EXPECT_EQ(DetailTipLines(strPort), kLines);
    // Empty pieces between two "&" are empty lines; a final "&" adds none.
    EXPECT_EQ(DetailTipLines("a=1&&b=2&"), (std::vector<std::string> {"a: 1", "", "b: 2"}));
    EXPECT_EQ(DetailTipLines("Network View"), (std::vector<std::string> {"Network View"}));
    EXPECT_TRUE(DetailTipLines("").empty());
}

TEST(MapDetailText, DateOfSecondsText)
{
    EXPECT_EQ(DetailDateTime("1700000000"), FormatDateTimeText(1700000000));
    EXPECT_EQ(DetailDateTime(""), FormatDateTimeText(0));
    EXPECT_EQ(DetailDateTime("never"), FormatDateTimeText(0));
}
