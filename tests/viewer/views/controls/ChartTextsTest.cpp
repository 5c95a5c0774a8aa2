// The texts of the drawing controls: the value formats a chart takes and
// what they give, the tooltip's lines of a detail text, and where the
// tooltip goes.
#include "viewer/views/controls/BarChartGeometry.h"
#include "viewer/views/controls/HoverTip.h"
#include "viewer/views/controls/ValueFormat.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ValueFormat, OnlyOneFloatingConversion)
{
    struct Case {
        const char* pszFormat;
        bool bValid;
    };
    const Case cases[] = {
        {"%.1f Mb/s", true}, {"%.2f %%", true},  {"%.f /s", true},   {"", true},       {"n/a", true},
        {"%+08.3e", true},   {"%g", true},       {"%s", false},      {"%n", false},    {"%d", false},
        {"%.1f %f", false},  {"%*f", false},     {"%lf", false},     {"100%", false},  {"%.1f%", false},
        {"%1$f", false},     {"%.1f %s", false}, {"%%%.0f%%", true}, {"%-5.2F", true}, {"%.3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValueFormat(c.pszFormat), c.bValid) << c.pszFormat;

    EXPECT_EQ(FormatValue("%.2f %%", 12.5), "12.50 %");
    EXPECT_EQ(FormatValue("%.f /s", 7.3), "7 /s");
    EXPECT_EQ(FormatValue("%.1f Mb/s", 0), "0.0 Mb/s");
    // A positive value the decimals would show as 0 shows its first two
    // significant digits; one they show keeps the format.
    const struct {
        const char* pszFormat;
        double dValue;
        const char* pszText;
    } arrSmall[] = {
        {"%.1f Mb/s", 0.02, "0.020 Mb/s"},
        {"%.1f Mb/s", 0.022, "0.022 Mb/s"},
        {"%.1f Mb/s", 0.0024, "0.0024 Mb/s"},
        {"%.1f Mb/s", 0.06, "0.1 Mb/s"},
        {"%.1f Mb/s", 7.3, "7.3 Mb/s"},
        {"%.2f %%", 0.002, "0.0020 %"},
        {"%.2f %%", 0.01, "0.01 %"},
        {"%8.1f", 0.03, "   0.030"},
        {"%.f /s", 0.4, "0.40 /s"},
        {"%.f /s", 3, "3 /s"},
        {"%.1e", 0.0001, "1.0e-04"},
        {"%f", 1e-7, "0.00000010"},
        {"%.1f", -0.02, "-0.0"},
        {"%.1f", 1e-300, "0.000000000000"},
    };
    for (const auto& c : arrSmall)
        EXPECT_EQ(FormatValue(c.pszFormat, c.dValue), c.pszText) << c.pszFormat << " " << c.dValue;
    EXPECT_EQ(FormatValue("%s", 1), "");
    EXPECT_EQ(FormatValue("", 1), "");
}

TEST(HoverTip, LinesOfADetailText)
{
    struct Case {
        const char* pszDetail;
        QStringList arrLines;
    };
    const Case cases[] = {
        {"Port=aa/1&Name=eth0&Speed=100 Mb", {"Port: aa/1", "Name: eth0", "Speed: 100 Mb"}},
        {"Network View", {"Network View"}},
        {"a=1&&b=2", {"a: 1", "", "b: 2"}},
        {"a=1&", {"a: 1"}},
        {"Uplink=x=y", {"Uplink: x=y"}},
        {"Alias=R&D", {"Alias: R", "D"}}, // a value holding "&" runs on into a line of its own
        {"a=<b>1</b>", {"a: <b>1</b>"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoverTipLines(c.pszDetail), c.arrLines) << c.pszDetail;
}

TEST(HoverTip, BelowThePointerOrAboveNearTheBottom)
{
    const QFont font = HoverTipFont();
    const QFontMetrics metrics(font);
    const QStringList arrLines {"Port: aa/1", "Name: a longer line"};
    const int w = metrics.horizontalAdvance(arrLines[1]) + 6;
    const int h = 2 * metrics.height();
    const QRect rcBounds(0, 0, 400, 300);

    EXPECT_EQ(HoverTipRect(arrLines, font, {10, 20}, rcBounds), QRect(10, 45, w, h));
    // Reaching the bottom: ending 5 pixels below the pointer.
    const int y = 300 - 25 - h;
    EXPECT_EQ(HoverTipRect(arrLines, font, {10, y}, rcBounds).top(), y - h + 5);
    EXPECT_EQ(HoverTipRect(arrLines, font, {10, y - 1}, rcBounds).top(), y + 24);
    // Reaching the right edge: ending one pixel left of it.
    EXPECT_EQ(HoverTipRect(arrLines, font, {400 - w, 20}, rcBounds).left(), 400 - w - 1);
    EXPECT_EQ(HoverTipRect(arrLines, font, {400 - w - 1, 20}, rcBounds).left(), 400 - w - 1);
}

TEST(BarChartGeometry, ScaleHeightAndColours)
{
    EXPECT_EQ(ChartScale(7.3, 10), 9); // 8.03 rounded up
    EXPECT_DOUBLE_EQ(ChartScale(0.5, 10), 0.55);
    EXPECT_EQ(ChartScale(10, 10), 11);
    EXPECT_EQ(ChartScale(0, 10), 0);
    EXPECT_EQ(ChartScale(-3, 10), 0);

    EXPECT_EQ(BarHeight(240, 7.3, 90), 20);
    EXPECT_EQ(BarHeight(240, 5, 90), 14);
    EXPECT_EQ(BarHeight(240, 7.3, 9), 195);
    // Every value 0: the scale is 0, and 0 / 0 gives no height.
    EXPECT_EQ(BarHeight(240, 0, 0), 0);
    EXPECT_EQ(BarHeight(240, std::numeric_limits<double>::quiet_NaN(), 9), 0);
    EXPECT_EQ(BarHeight(240, 1e300, 1), 240);
    EXPECT_EQ(BarHeight(240, 1e300, 1e-300), 0); // no finite height
    EXPECT_EQ(BarHeight(240, -4, 9), 0);

    EXPECT_EQ(BarShadeColour(QColor(70, 110, 150), 5), QColor(75, 115, 155));
    EXPECT_EQ(BarFrontColour(QColor(70, 110, 150)), QColor(120, 150, 190));
    // A channel that would reach 255 keeps its value; the others go on.
    EXPECT_EQ(BarShadeColour(QColor(250, 100, 249), 5), QColor(250, 105, 254));
    EXPECT_EQ(BarFrontColour(QColor(210, 215, 100)), QColor(210, 215, 140));
}

} // namespace
