// The texts of the drawing controls: the value formats a chart takes and
// what they give, the tooltip's lines of a detail text, and where the
// tooltip goes.
#include "tests/viewer/views/controls/BarLabelCheck.h"
#include "viewer/utils/LookKit.h"
#include "viewer/views/controls/BarChartGeometry.h"
#include "viewer/views/controls/HoverTip.h"
#include "viewer/views/controls/ValueFormat.h"

#include <QFontMetrics>
#include <QFontMetricsF>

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

// A label's lines in the chart's label font at widths taken from its own
// texts: broken only at blanks wherever each word fits the width (a name
// is never split when the slot holds it); only a word wider than the
// whole width is broken, and then every character stays.
TEST(BarChartGeometry, LabelsBreakBetweenWordsOnly)
{
    const QFont font = look::LookFont("Tahoma", 13);
    const QFontMetricsF metrics(font);
    const auto Width = [&](const char* psz) { return int(std::ceil(metrics.horizontalAdvance(psz))); };
    const struct {
        const char* pszLabel;
        int nWidth;
        QStringList arrLines;
    } cases[] = {
        {"@SUM(4+4)\nGi1/0/24", Width("@SUM(4+4)"), {"@SUM(4+4)", "Gi1/0/24"}},
        {"port2 (uplink)", Width("port2 (uplink)"), {"port2 (uplink)"}},
        {"port2 (uplink)", Width("port2 (uplink)") - 1, {"port2", "(uplink)"}},
        {"edge 7 - Fa0/48", Width("edge 7 -"), {"edge 7 -", "Fa0/48"}},
        {"a  b", Width("a b"), {"a b"}},
        {"dist-b\nTen Gig 1/1/4", Width("Ten Gig"), {"dist-b", "Ten Gig", "1/1/4"}},
        // Too wide for any line: broken after its dots, dashes and slashes.
        {"core.example.net Gi1/4", Width("example.net"), {"core.", "example.net", "Gi1/4"}},
        {"edge-07-b", Width("edge-07"), {"edge-", "07-b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLabel);
        EXPECT_EQ(BarLabelLines(c.pszLabel, font, c.nWidth), c.arrLines);
    }

    // A name no slot holds, with a part between separators wider than the
    // width: broken, each piece inside the width, every character kept in
    // order.
    const QString strLong = "TenGigabitEthernet1/1/4";
    const int nNarrow = Width("TenGigabit");
    const QStringList arrLines = BarLabelLines("sw " + strLong, font, nNarrow);
    ASSERT_GE(arrLines.size(), 3);
    EXPECT_TRUE(arrLines[0].startsWith("sw ")) << arrLines[0].toStdString();
    EXPECT_EQ(arrLines.join("").mid(3), strLong);
    for (const QString& strLine : arrLines)
        EXPECT_LE(metrics.horizontalAdvance(strLine), nNarrow) << strLine.toStdString();
}

// A name of a single word between separators, wider than the label's
// width: broken between the words it is made of, never inside one; a word
// no line holds is shortened with an ellipsis. Each line is a run of the
// name's pieces that ends where the name may break, or a piece's start and
// "…".
TEST(BarChartGeometry, NamesBreakBetweenTheirWordsNeverInside)
{
    const QFont font = look::LookFont("Tahoma", 13);
    const QFontMetricsF metrics(font);
    const auto Width = [&](const char* psz) { return int(std::ceil(metrics.horizontalAdvance(psz))); };
    for (const char* pszName : {"TenGigabitEthernet1/1/1", "GigabitEthernet1/0/36", "port-channel12",
                                "ExtraordinarilyLongInterfaceName", "averyveryverylonginterfacename", "Vlan100"}) {
        for (const int nWidth : {Width("abitEth"), Width("Ethernet"), Width("TenGigabit"), Width("Gi1/0/3"), 30}) {
            SCOPED_TRACE(std::string(pszName) + " at " + std::to_string(nWidth));
            const QStringList arrLines = BarLabelLines(pszName, font, nWidth);
            for (const QString& strLine : arrLines)
                EXPECT_LE(metrics.horizontalAdvance(strLine), nWidth) << strLine.toStdString();
            EXPECT_EQ(bar_labels::LinesProblem(pszName, arrLines), "");
        }
    }
    // A slot "abitEth" wide, where the name was split as "TenGig" "abitEth"
    // "ernet1/" "1/1".
    const QStringList arrLines = BarLabelLines("TenGigabitEthernet1/1/1", font, Width("abitEth"));
    EXPECT_FALSE(arrLines.contains("abitEth"));
    EXPECT_EQ(arrLines.first(), "Ten");
    EXPECT_EQ(arrLines.last(), "1/1/1");
    // A slot that holds every word: each on its own line or joined.
    EXPECT_EQ(BarLabelLines("TenGigabitEthernet1/1/1", font, Width("Ethernet1/1/1")),
              QStringList({"TenGigabit", "Ethernet1/1/1"}));
}

// A value over its slot: whole on one line where it fits, else its number
// over its unit, never wider than the slot.
TEST(BarChartGeometry, ValuesStayInsideTheirSlot)
{
    const QFont font = look::LookFont("Tahoma", 11, true);
    const QFontMetricsF metrics(font);
    const auto Width = [&](const char* psz) { return int(std::ceil(metrics.horizontalAdvance(psz))); };
    const struct {
        const char* pszValue;
        int nWidth;
        QStringList arrLines;
    } cases[] = {
        {"40.0 Mb/s", 200, {"40.0 Mb/s"}},
        {"40.0 Mb/s", Width("40.0 Mb/s"), {"40.0 Mb/s"}},
        {"0.0070 Mb/s", Width("0.0070 Mb/s") - 1, {"0.0070", "Mb/s"}},
        {"13200.0 Mb/s", Width("13200.0"), {"13200.0", "Mb/s"}},
        {"99.50 %", Width("99.50"), {"99.50", "%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszValue);
        EXPECT_EQ(BarValueLines(c.pszValue, font, c.nWidth), c.arrLines);
    }
    // A number too wide loses decimals, rounded; one too wide even without
    // them keeps its first digits.
    EXPECT_EQ(BarValueLines("12000.96 Mb/s", font, Width("12001.0")), QStringList({"12001.0", "Mb/s"}));
    EXPECT_EQ(BarValueLines("12000.96 Mb/s", font, Width("12001")), QStringList({"12001", "Mb/s"}));
    EXPECT_EQ(BarValueLines("0.0070 Mb/s", font, Width("0.01 Mb/s") - 1).first(), "0.0070");
    // A small rate never rounds to 0.
    const QStringList arrSmall = BarValueLines("0.0040 Mb/s", font, Width("0.0"));
    ASSERT_FALSE(arrSmall.isEmpty());
    EXPECT_NE(arrSmall[0], "0.0");
    EXPECT_NE(arrSmall[0], "0");
    const QStringList arrLines = BarValueLines("13200.0 Mb/s", font, Width("132"));
    ASSERT_FALSE(arrLines.isEmpty());
    EXPECT_TRUE(arrLines[0].startsWith("1")) << arrLines[0].toStdString();
    for (const QString& strLine : arrLines)
        EXPECT_LE(metrics.horizontalAdvance(strLine), Width("132")) << strLine.toStdString();
}

} // namespace
