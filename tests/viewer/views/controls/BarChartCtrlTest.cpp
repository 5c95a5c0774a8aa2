// The bar chart at 500 x 300 (plot 395 x 240, floor at y 265, slots of 39
// or 40 pixels from x 70): scale, shaded faces, the value-0 strip, growth
// with an injected tick, the empty chart, eleven bars, clicks, the colour
// steps near 255 and the tooltip; the texts at the performance view's
// opening size, and each bar's label and value as a screen reader reads
// them.
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/viewer/views/controls/BarLabelCheck.h"
#include "viewer/utils/LookKit.h"
#include "viewer/views/controls/BarChartCtrl.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QAccessibleActionInterface>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBase = 265;
// The chart's size in the performance view of the viewer's window at the
// size it opens at, 768 x 576: (768 - 250) x (576 - 64 - 81 - 130).
constexpr QSize kOpeningChart {518, 301};
const QColor kBarBase {70, 110, 150};

class BarChart : public ::testing::Test {
protected:
    void Fill(const std::vector<double>& arrValues, const QColor& crBar = kBarBase)
    {
        chart.m_crBar = crBar;
        chart.SetValueFormat("%.1f");
        chart.m_strEmptyText = "No ports";
        int n = 0;
        for (double dValue : arrValues) {
            const QString strPort = QString("aa/%1").arg(++n);
            chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(
                dValue, "Port=" + strPort + "&Name=eth" + QString::number(n) + "&Speed=100 Mb", strPort, strPort));
        }
        chart.resize(500, 300);
        chart.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chart, kWaitLimitMs));
        shot = GrabImage(chart);
    }
    // A bar's height as the last paint drew it: its front face is one
    // pixel taller.
    int Height(size_t i) const { return chart.FrontRegions()[i].boundingRect().height() - 1; }
    QColor Pixel(int x, int y) const { return shot.pixelColor(x, y); }

    CBarChartCtrl chart;
    QImage shot;
};

TEST_F(BarChart, ScaleFacesAndTheValueZeroStrip)
{
    Fill({7.3, 5, 0});
    // S is 9: full heights 240 * 7.3 / 9 and 240 * 5 / 9, rounded up.
    ASSERT_EQ(chart.FrontRegions().size(), 3u);
    EXPECT_EQ(Height(0), 195);
    EXPECT_EQ(Height(1), 134);
    EXPECT_EQ(Height(2), 0);
    // Bar 0 two pixels clear of the axis, the others on their slots.
    EXPECT_EQ(chart.FrontRegions()[0].boundingRect(), QRect(QPoint(72, 69), QPoint(109, 264)));

    EXPECT_EQ(Pixel(90, 170), QColor(120, 150, 190)); // bar 0's front: C2
    EXPECT_EQ(Pixel(134, 125), QColor(75, 115, 155)); // bar 1's top: C1, 5 steps lighter
    EXPECT_EQ(Pixel(154, 200), QColor(75, 115, 155)); // bar 1's side
    EXPECT_EQ(Pixel(300, 15), QColor(193, 193, 193)); // the back wall's top edge

    // The value-0 bar is a 1-pixel strip on the floor that can be hit.
    EXPECT_EQ(chart.FrontRegions()[2].boundingRect(), QRect(149, 264, 40, 1));
    EXPECT_EQ(chart.HitTest(168, 264), chart.m_arrBars[2].get());
    EXPECT_EQ(chart.HitTest(168, 252), nullptr);
    // Front before top before side: bar 0's side lies under bar 1's front.
    EXPECT_EQ(chart.HitTest(112, 200), chart.m_arrBars[1].get());
    EXPECT_EQ(chart.HitTest(90, 65), chart.m_arrBars[0].get());
}

TEST_F(BarChart, GrowsInTenStepsWithTheTick)
{
    Fill({7.3, 5, 0});
    chart.m_nGrowSteps = 10; // as the owner does before it repaints
    shot = GrabImage(chart);
    // The first step is drawn at a tenth: the scale ten times too large.
    EXPECT_EQ(Height(0), 20);
    EXPECT_EQ(Height(1), 14);
    EXPECT_TRUE(chart.GrowTimer().isActive());
    EXPECT_EQ(chart.GrowTimer().interval(), 50);
    for (int i = 0; i < 9; ++i)
        chart.OnGrowTick();
    EXPECT_EQ(chart.m_nGrowSteps, 1);
    EXPECT_EQ(Height(0), 195);
    EXPECT_EQ(Height(1), 134);
    EXPECT_FALSE(chart.GrowTimer().isActive());
    chart.OnGrowTick();
    EXPECT_EQ(chart.m_nGrowSteps, 1);
}

TEST_F(BarChart, AllZerosSmallValuesAndElevenBars)
{
    Fill({0, 0, 0});
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Height(i), 0) << i;
    EXPECT_EQ(chart.HitTest(90, 264), chart.m_arrBars[0].get());

    // 0.5 gives S 0.55, not rounded up: 240 * 0.5 / 0.55 rounded up.
    chart.m_arrBars.clear();
    chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(0.5, "", "half", "k"));
    shot = GrabImage(chart);
    EXPECT_EQ(Height(0), 219);

    // A small rate in the performance view's format: the axis runs from
    // "0" to the scale 0.022, above the bar's value, not to a 0.
    chart.m_arrBars.clear();
    chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(0.02, "", "small", "k"));
    ASSERT_TRUE(chart.SetValueFormat("%.1f Mb/s"));
    shot = GrabImage(chart);
    EXPECT_GT(Height(0), 200);
    ASSERT_EQ(chart.ScaleTexts().size(), 2u);
    EXPECT_EQ(chart.ScaleTexts()[0].arrLines, QStringList {"0"});
    EXPECT_EQ(chart.ScaleTexts()[1].arrLines, QStringList {"0.022 Mb/s"});
    chart.SetValueFormat("%.1f");

    // Of eleven bars the first ten are drawn and hit; the eleventh has no
    // slot.
    chart.m_arrBars.clear();
    for (int i = 0; i < 11; ++i)
        chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(11 - i, "", QString::number(i), "k"));
    shot = GrabImage(chart);
    EXPECT_EQ(chart.FrontRegions().size(), 10u);
    EXPECT_EQ(chart.PaintedItemCount(), 10);
    EXPECT_EQ(chart.HitTest(460, 250), chart.m_arrBars[9].get());
    for (int x = 476; x < 500; ++x)
        EXPECT_EQ(chart.HitTest(x, 262), nullptr) << x;
}

TEST_F(BarChart, EmptyChartDrawsGridScaleAndBoldText)
{
    Fill({});
    EXPECT_FALSE(chart.IsDrawn());
    EXPECT_EQ(chart.HitTest(90, 264), nullptr);
    EXPECT_EQ(Pixel(300, 15), QColor(193, 193, 193));
    // Ink of the labels "0" at the floor and "0.0" at the top, right of
    // x 40 and left of 58, and of the empty text in the middle of the plot.
    const auto Ink = [this](const QRect& rc) {
        int n = 0;
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            for (int x = rc.left(); x <= rc.right(); ++x)
                n += shot.pixelColor(x, y).value() < 160;
        return n;
    };
    EXPECT_GT(Ink(QRect(40, kBase - 7, 18, 14)), 0);
    EXPECT_GT(Ink(QRect(30, 25 - 7, 28, 14)), 0);
    EXPECT_EQ(Ink(QRect(0, 100, 55, 100)), 0);
    const int nEmptyInk = Ink(QRect(200, 120, 150, 40));
    EXPECT_GT(nEmptyInk, 0);
    // Bold: the same text in the normal weight leaves less ink.
    QImage normal(500, 300, QImage::Format_RGB32);
    normal.fill(Qt::white);
    {
        QPainter painter(&normal);
        painter.setFont(look::LookFont("Tahoma", 13));
        painter.setPen(QColor(85, 85, 85));
        const int h = painter.fontMetrics().height();
        painter.drawText(QRect(70, 25, 395, 300 - h / 2 - 35 - 10 - 25), Qt::AlignCenter, "No ports");
    }
    int nNormalInk = 0;
    for (int y = 120; y < 160; ++y)
        for (int x = 200; x < 350; ++x)
            nNormalInk += normal.pixelColor(x, y).value() < 160;
    EXPECT_GT(nEmptyInk, nNormalInk);
}

TEST_F(BarChart, ClickOnABarSignalsOnceBesideNever)
{
    Fill({7.3, 5, 0});
    QSignalSpy spy(&chart, &CBarChartCtrl::barClicked);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(90, 170));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<CBarChartItem*>(), chart.m_arrBars[0].get());
    EXPECT_EQ(chart.m_pClicked, chart.m_arrBars[0].get());
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(300, 60));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(chart.m_pClicked, nullptr);

    // A screen reader sees the chart, its three bars by label, and presses
    // one like a click.
    QAccessibleInterface* pChart = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(pChart, nullptr);
    EXPECT_EQ(pChart->role(), QAccessible::Chart);
    ASSERT_EQ(pChart->childCount(), 3);
    QAccessibleInterface* pBar = pChart->child(1);
    EXPECT_EQ(pBar->text(QAccessible::Name), "aa/2");
    EXPECT_EQ(pBar->text(QAccessible::Description), "5.0\nPort: aa/2\nName: eth2\nSpeed: 100 Mb");
    EXPECT_EQ(pChart->indexOfChild(pBar), 1);
    pBar->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(chart.m_pClicked, chart.m_arrBars[1].get());

    chart.RemoveAllBars();
    EXPECT_EQ(chart.m_pClicked, nullptr);
    EXPECT_EQ(pChart->childCount(), 0);
    EXPECT_FALSE(pBar->isValid());
}

TEST_F(BarChart, AChannelNear255StopsChanging)
{
    Fill({3, 2, 1}, QColor(250, 100, 240));
    // Bar 1: red would reach 255 and keeps 250, blue 245; its front adds
    // nothing to red and blue either.
    EXPECT_EQ(Pixel(134, 160), QColor(250, 145, 245)); // bar 1's front
    EXPECT_EQ(chart.FrontRegions()[1].boundingRect().top(), kBase - Height(1) - 1);
    const int yTop1 = kBase - Height(1) - 1 - 5;
    EXPECT_EQ(Pixel(134, yTop1), QColor(250, 105, 245)); // bar 1's top
}

TEST_F(BarChart, TooltipAfterTheTickBelowOrAboveThePointer)
{
    Fill({7.3, 5, 0});
    QTest::mouseMove(&chart, QPoint(90, 170));
    EXPECT_EQ(chart.m_pHover, chart.m_arrBars[0].get());
    EXPECT_TRUE(chart.HoverTimer().isActive());
    EXPECT_EQ(chart.HoverTimer().interval(), 1000);
    chart.OnTimer();
    EXPECT_FALSE(chart.HoverTimer().isActive());

    // Three lines 25 pixels below the pointer: the frame, the yellow ground
    // beside the text, the frame under the third line.
    const int nLine = QFontMetrics(HoverTipFont()).height();
    shot = GrabImage(chart);
    EXPECT_EQ(Pixel(89, 194), QColor(Qt::black));
    EXPECT_EQ(Pixel(91, 196), QColor(255, 255, 204));
    EXPECT_EQ(Pixel(91, 195 + 3 * nLine - 1), QColor(255, 255, 204));
    EXPECT_EQ(Pixel(91, 195 + 3 * nLine), QColor(Qt::black));
    // The paint after that has no tooltip.
    shot = GrabImage(chart);
    EXPECT_EQ(Pixel(91, 196), QColor(120, 150, 190));
    chart.OnTimer();
    KeepShot(chart, "bar-chart-tooltip");

    // Near the bottom it ends 5 pixels below the pointer.
    QTest::mouseMove(&chart, QPoint(168, 264));
    EXPECT_EQ(chart.m_pHover, chart.m_arrBars[2].get());
    chart.OnTimer();
    shot = GrabImage(chart);
    const int nTop = 264 - 3 * nLine + 5;
    EXPECT_EQ(Pixel(169, nTop - 1), QColor(Qt::black));
    EXPECT_EQ(Pixel(169, nTop), QColor(255, 255, 204));

    // Off the bars: no bar, no timer.
    QTest::mouseMove(&chart, QPoint(300, 60));
    EXPECT_EQ(chart.m_pHover, nullptr);
    EXPECT_FALSE(chart.HoverTimer().isActive());
    chart.OnTimer();
    EXPECT_FALSE(chart.IsTipPending());
}

TEST_F(BarChart, ValuesAboveTheBarsInTheOwnersFormat)
{
    chart.m_bShowValues = true;
    Fill({7.3, 5, 0});
    EXPECT_FALSE(chart.SetValueFormat("%s"));
    EXPECT_EQ(chart.ValueFormat(), "%.1f");
    // "7.3" in bold 11 pixels, ending 10 pixels above bar 0's top.
    int nInk = 0;
    for (int y = kBase - 195 - 10 - 14; y < kBase - 195 - 10; ++y)
        for (int x = 85; x < 125; ++x)
            nInk += shot.pixelColor(x, y).value() < 160;
    EXPECT_GT(nInk, 0);
    KeepShot(chart, "bar-chart-values");
}

// The chart as the performance view places it in the viewer's window at
// the size it opens at (768 x 576 at 96 dpi): every scale text and every
// bar label inside the box the chart drew it in, as the chart's font
// measures it; a label broken into lines breaks between words, a word no
// line holds shortened with "…", never split.
TEST(BarChartTexts, ScaleAndLabelsWholeAtTheOpeningSize)
{
    const QStringList arrLabels = {"FastEthernet0/12",
                                   "GigabitEthernet1/0/24",
                                   "core-switch-01\nGi1/0/1",
                                   "Fa0/12",
                                   "port2 (uplink)",
                                   "distribution-b\nTenGigabitEthernet1/1/4",
                                   "Gi1/0/3",
                                   "Po1",
                                   "Vlan100",
                                   "edge-07\nFa0/48"};
    // The top of the scale is the largest value and a tenth, rounded up.
    const struct {
        std::vector<double> arrValues;
        const char* pszFormat;
        const char* pszTop;
        const char* pszFirstNumber;
    } cases[] = {
        {{60, 12, 5}, "%.1f Mb/s", "66.0 Mb/s", "60.0"},
        {{250, 170}, "%.1f Mb/s", "275.0 Mb/s", "250.0"},
        {{950, 900, 10}, "%.1f Mb/s", "1045.0 Mb/s", "950.0"},
        {{12000, 950, 60}, "%.1f Mb/s", "13200.0 Mb/s", "12000.0"},
        {{99.5, 7}, "%.2f %%", "110.00 %", "99.50"},
    };
    const QFontMetrics metrics(look::LookFont("Tahoma", 13));
    const QFontMetrics valueMetrics(look::LookFont("Tahoma", 11, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTop);
        CBarChartCtrl chart;
        chart.m_crBar = kBarBase;
        chart.m_bShowValues = true;
        ASSERT_TRUE(chart.SetValueFormat(c.pszFormat));
        for (int i = 0; i < 10; ++i)
            chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(
                c.arrValues[std::min(size_t(i), c.arrValues.size() - 1)], "", arrLabels[i], "k"));
        chart.resize(kOpeningChart);
        GrabImage(chart);

        ASSERT_EQ(chart.ScaleTexts().size(), 2u);
        const auto& top = chart.ScaleTexts()[1];
        EXPECT_EQ(top.arrLines, QStringList {c.pszTop});
        for (const auto& text : chart.ScaleTexts()) {
            ASSERT_EQ(text.arrLines.size(), 1);
            EXPECT_GE(text.rcBox.width(), metrics.horizontalAdvance(text.arrLines[0]))
                << text.arrLines[0].toStdString();
            EXPECT_GE(text.rcBox.left(), 0);
            EXPECT_LT(text.rcBox.right(), chart.PlotLeft() - 10); // left of the ticks
        }

        ASSERT_EQ(chart.LabelTexts().size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            const auto& label = chart.LabelTexts()[i];
            EXPECT_EQ(bar_labels::LinesProblem(arrLabels[int(i)], label.arrLines), "") << i;
            for (const QString& strLine : label.arrLines)
                EXPECT_LE(metrics.horizontalAdvance(strLine), label.rcBox.width()) << strLine.toStdString();
            EXPECT_LE(label.rcBox.bottom(), chart.height() - 1) << i;
            if (i > 0) {
                EXPECT_LT(chart.LabelTexts()[i - 1].rcBox.right(), label.rcBox.left()) << i;
            }
        }

        // A value above its bar keeps its number on one line, rounded to
        // fewer decimals where its slot is too narrow for them.
        ASSERT_EQ(chart.ValueTexts().size(), 10u);
        const auto& value = chart.ValueTexts()[0];
        ASSERT_FALSE(value.arrLines.isEmpty());
        const QString strNumber = value.arrLines[0].split(' ')[0];
        EXPECT_TRUE(QString(c.pszFirstNumber).startsWith(strNumber)) << strNumber.toStdString();
        EXPECT_DOUBLE_EQ(strNumber.toDouble(), QString(c.pszFirstNumber).toDouble()) << strNumber.toStdString();
        for (const QString& strLine : value.arrLines)
            EXPECT_LE(valueMetrics.horizontalAdvance(strLine), value.rcBox.width()) << strLine.toStdString();
        EXPECT_GE(value.rcBox.top(), 0);
        KeepShot(chart, "bar-chart-opening-size");
    }
}

// At the opening size: a name that its slot holds stays on one line, a
// label breaks between its words, every value shows whole (its number over
// its unit where the slot is narrower), and the first bar stands clear of
// the value axis, which shows black beside it.
TEST(BarChartTexts, NamesWholeValuesInTheirSlotsAndTheFirstBarOffTheAxis)
{
    CBarChartCtrl chart;
    chart.m_crBar = kBarBase;
    chart.m_bShowValues = true;
    ASSERT_TRUE(chart.SetValueFormat("%.1f Mb/s"));
    chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(40, "", "x", "k"));
    chart.resize(kOpeningChart);
    GrabImage(chart);
    const int nSlot = (kOpeningChart.width() - chart.m_nRightMargin - chart.PlotLeft()) / chart.m_nDivisions;

    // The longest start of a name that the slot holds with a pixel to
    // spare on either side.
    const QFontMetrics metrics(CBarChartCtrl::LabelFont());
    QString strName = "@SUMMIT(4+4)-core-switch";
    while (metrics.horizontalAdvance(strName) > nSlot - 2)
        strName.chop(1);
    ASSERT_GE(strName.size(), 3);
    const QStringList arrLabels = {strName, "sw-7\n" + strName, "port 2 (up)"};
    const std::vector<double> arrValues = {40, 12.5, 3};
    chart.m_arrBars.clear();
    for (int i = 0; i < int(arrLabels.size()); ++i)
        chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(arrValues[size_t(i)], "", arrLabels[i], "k"));
    const QImage shot = GrabImage(chart);

    ASSERT_EQ(chart.LabelTexts().size(), 3u);
    EXPECT_EQ(chart.LabelTexts()[0].arrLines, QStringList {strName});
    EXPECT_EQ(chart.LabelTexts()[1].arrLines, QStringList({"sw-7", strName}));
    for (const QString& strLine : chart.LabelTexts()[2].arrLines)
        EXPECT_TRUE(QStringList({"port", "2", "(up)", "port 2", "2 (up)", "port 2 (up)"}).contains(strLine))
            << strLine.toStdString();
    ASSERT_EQ(chart.ValueTexts().size(), 3u);
    const QFontMetrics valueMetrics(CBarChartCtrl::ValueFont());
    for (const auto& [value, strValue] :
         {std::pair {chart.ValueTexts()[0], "40.0 Mb/s"}, std::pair {chart.ValueTexts()[1], "12.5 Mb/s"},
          std::pair {chart.ValueTexts()[2], "3.0 Mb/s"}}) {
        // On one line where the slot holds it, else its number over its
        // unit; inside the box either way.
        EXPECT_EQ(value.arrLines.join(' '), strValue);
        for (const QString& strLine : value.arrLines)
            EXPECT_GE(value.rcBox.width(), valueMetrics.horizontalAdvance(strLine)) << strLine.toStdString();
        EXPECT_GE(value.rcBox.top(), 0);
    }

    // The axis is black two pixels wide at PlotLeft - 1 and PlotLeft, all
    // along the first bar's front; the bar starts right of it.
    const QRect rcFront = chart.FrontRegions()[0].boundingRect();
    EXPECT_GT(rcFront.left(), chart.PlotLeft());
    for (int y = rcFront.top() + 2; y < rcFront.bottom() - 2; y += 7)
        EXPECT_EQ(shot.pixelColor(chart.PlotLeft(), y), QColor(Qt::black)) << y;
    KeepShot(chart, "bar-chart-names-and-values");
}

// A screen reader finds each bar's label and value as the chart drew them:
// their lines and their boxes on the screen, the label first; without the
// values, the label alone.
TEST(BarChartTexts, EachBarTellsItsLabelAndValueAsDrawn)
{
    CBarChartCtrl chart;
    chart.m_crBar = kBarBase;
    chart.m_bShowValues = true;
    ASSERT_TRUE(chart.SetValueFormat("%.4f Mb/s"));
    const QStringList arrLabels = {"lab-sw.corp.example\nTenGigabitEthernet1/1/1", "Gi1/0/3", "port 2 (uplink)"};
    for (int i = 0; i < int(arrLabels.size()); ++i)
        chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(0.007 * (i + 1), "", arrLabels[i], "k"));
    chart.resize(kOpeningChart);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart, kWaitLimitMs));
    QAccessibleInterface* pChart = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(pChart, nullptr);
    // A part as a line of text: role, place on the screen, text.
    const auto told = [](QAccessible::Role role, const QRect& rc, const QString& strText) {
        return QString("%1 (%2,%3 %4x%5) %6")
            .arg(int(role))
            .arg(rc.x())
            .arg(rc.y())
            .arg(rc.width())
            .arg(rc.height())
            .arg(strText)
            .toStdString();
    };
    const auto drawn = [&](const CBarChartCtrl::DrawnText& text) {
        return told(QAccessible::StaticText, QRect(chart.mapToGlobal(text.rcBox.topLeft()), text.rcBox.size()),
                    text.arrLines.join('\n'));
    };
    for (const bool bValues : {true, false}) {
        SCOPED_TRACE(bValues ? "values" : "no values");
        chart.m_bShowValues = bValues;
        GrabImage(chart);
        ASSERT_EQ(pChart->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* pBar = pChart->child(i);
            std::vector<std::string> arrParts, arrDrawn;
            for (int n = 0; n < pBar->childCount(); ++n) {
                QAccessibleInterface* pPart = pBar->child(n);
                EXPECT_EQ(pPart->parent(), pBar);
                arrParts.push_back(told(pPart->role(), pPart->rect(), pPart->text(QAccessible::Name)));
            }
            arrDrawn.push_back(drawn(chart.LabelTexts().at(size_t(i))));
            if (bValues)
                arrDrawn.push_back(drawn(chart.ValueTexts().at(size_t(i))));
            EXPECT_EQ(arrParts, arrDrawn) << i;
        }
        // The long name is read in the lines it is drawn in.
        EXPECT_GT(chart.LabelTexts()[0].arrLines.size(), 2);
    }
}

// The grid's lines ran through the values over the bars ("7000.0"): where
// a value's text stands, no grid line shows, whatever the bars' heights
// put the values against.
TEST_F(BarChart, ValuesStandClearOfTheGrid)
{
    chart.m_bShowValues = true;
    std::vector<double> arrValues;
    for (int n = 1; n <= 10; ++n)
        arrValues.push_back(700.0 * n + 37.0 * (n % 3));
    Fill(arrValues);
    const QColor grid(193, 193, 193);
    const QFontMetrics metrics(CBarChartCtrl::ValueFont());
    ASSERT_EQ(chart.ValueTexts().size(), arrValues.size());
    int nTexts = 0;
    for (const auto& value : chart.ValueTexts()) {
        for (int n = 0; n < value.arrLines.size(); ++n) {
            // The line's text, centred in its row of the value's box.
            const int w = metrics.horizontalAdvance(value.arrLines[n]);
            const QRect rcText(value.rcBox.left() + (value.rcBox.width() - w) / 2,
                               value.rcBox.top() + n * metrics.height(), w, metrics.height());
            // A grid line is a run of its colour across or down; the text's
            // own smoothed edges may have that grey in a pixel here and
            // there.
            int nLines = 0;
            for (int y = rcText.top(); y <= rcText.bottom(); ++y)
                for (int x = rcText.left(); x <= rcText.right(); ++x) {
                    const auto grey = [&](int dx, int dy) { return Pixel(x + dx, y + dy) == grid; };
                    const bool bAcross = x + 2 <= rcText.right() && grey(0, 0) && grey(1, 0) && grey(2, 0);
                    const bool bDown = y + 2 <= rcText.bottom() && grey(0, 0) && grey(0, 1) && grey(0, 2);
                    nLines += bAcross || bDown ? 1 : 0;
                }
            EXPECT_EQ(nLines, 0) << value.arrLines[n].toStdString();
            ++nTexts;
        }
    }
    EXPECT_GE(nTexts, 10);
}

} // namespace
