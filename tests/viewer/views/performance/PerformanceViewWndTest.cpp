// The performance view page offscreen at 1024 x 768 over a busy network in
// a real hub: its layout, what a show starts from, the metric tabs and the
// values radios with the captions and status they give, the refresh timer,
// and bar clicks opening the port's page. The shots (the utilization chart
// with its values, the errors maximum) are taken on Xvfb by
// performance_view_shots_test.sh.
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/views/controls/BarLabelCheck.h"
#include "tests/viewer/views/performance/PerformanceTestNet.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/views/controls/ValueFormat.h"
#include "viewer/views/performance/PerformanceViewWnd.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace performance_test;

namespace {

struct PageFixture : view_test::PageFixture<CPerformanceViewWnd> {
    // The pages the bars opened: title and page text.
    std::vector<std::pair<QString, std::string>> arrShown;

    explicit PageFixture(const std::function<void(CViewerSettings&)>& fnSettings = {}, const Net& net = BusyNet())
    {
        net.Into(hub);
        if (fnSettings)
            fnSettings(pStore->Edit());
        MakePage();
        pPage->m_pages.m_fnShowPage = [this](const QString& strTitle, const std::string& strPage, const std::string&) {
            arrShown.emplace_back(strTitle, strPage);
        };
    }
    // The one chart shown, and how many are.
    CBarChartCtrl* Shown(int* pCount = nullptr)
    {
        int n = 0;
        CBarChartCtrl* pShown = nullptr;
        for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
            for (bool bMax : {false, true}) {
                if (pPage->MetricChart(nMetric, bMax).isVisible()) {
                    pShown = &pPage->MetricChart(nMetric, bMax);
                    ++n;
                }
            }
        }
        if (pCount)
            *pCount = n;
        return pShown;
    }
    QString Count() const { return pPage->m_wndStatus.m_stcCount.text(); }
};

} // namespace

TEST(PerformanceViewWnd, LayoutAndWhatAShowStartsFrom)
{
    PageFixture f;
    CPerformanceViewWnd& page = f.Page();
    page.show();
    EXPECT_TRUE(page.m_tmRefresh.isActive());
    EXPECT_EQ(page.m_tmRefresh.interval(), 1);
    EXPECT_EQ(page.m_nRebuilds, 0); // filled only at the tick
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.m_nRebuilds == 1; }, kWaitLimitMs));
    EXPECT_FALSE(page.m_tmRefresh.isActive()); // auto update 0: once per show

    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        EXPECT_EQ(page.MetricChart(nMetric, false).geometry(), QRect(220, 80, 774, 638));
        EXPECT_EQ(page.MetricChart(nMetric, true).geometry(), QRect(220, 80, 774, 638));
    }
    EXPECT_EQ(page.m_wndStatus.geometry(), QRect(220, 731, 774, 15));
    EXPECT_EQ(page.m_wndOptions.geometry(), QRect(30, 75, 160, 90));
    EXPECT_EQ(page.m_wndUpdate.geometry(), QRect(30, 30, 160, 44));
    EXPECT_EQ(page.m_wndValues.pos(), QPoint(512, 50));
    EXPECT_EQ(page.m_wndToolbar.geometry().topRight(), QPoint(1024 - 30 - 1, 21));
    EXPECT_EQ(page.m_wndUtilizationTab.pos(), QPoint(220, 14));
    EXPECT_EQ(page.m_wndErrorsTab.pos(), QPoint(580, 16));

    // Utilization, current values, all devices.
    int nShown = 0;
    EXPECT_EQ(f.Shown(&nShown), &page.m_wndUtilizationChart);
    EXPECT_EQ(nShown, 1);
    EXPECT_EQ(page.m_nMetric, 102);
    EXPECT_TRUE(page.m_wndValues.m_radCurrent.isChecked());
    EXPECT_EQ(page.m_wndTitle.text(), "Top 10 utilization ports");
    EXPECT_EQ(f.Count(), "10");
    EXPECT_EQ(page.m_wndStatus.m_stcHint.text(), "Move mouse over bars, click bar for details...");
    const CBarChartCtrl& chart = page.m_wndUtilizationChart;
    EXPECT_EQ(chart.ValueFormat(), "%.1f Mb/s");
    EXPECT_EQ(chart.m_crBar, QColor(70, 110, 150));
    EXPECT_EQ(chart.m_strEmptyText, "There are currently no utilization ports found.");
    ASSERT_EQ(chart.m_arrBars.size(), 10u);
    EXPECT_DOUBLE_EQ(chart.m_arrBars[0]->m_dValue, 800.0);
    EXPECT_EQ(chart.m_arrBars[0]->m_strLabel, "core.example.net\nGi1/1");

    // The four tabs are drawn always, the selected one raised with its lines.
    const QImage image = page.grab().toImage();
    EXPECT_EQ(image.pixel(260, 10), qRgb(230, 140, 45));
    EXPECT_EQ(image.pixel(620, 12), qRgb(193, 193, 193)); // errors: a low framed tab
    EXPECT_NE(image.pixel(620, 10), qRgb(255, 255, 255));

    // After a device and another tab, the next show starts over.
    page.m_strSelectedDevice = kEdge;
    page.OnMetricTab(105);
    page.m_wndValues.m_radMax.click();
    page.hide();
    EXPECT_FALSE(page.m_tmRefresh.isActive());
    EXPECT_TRUE(page.m_wndErrorsMaxChart.m_arrBars.empty());
    ASSERT_TRUE(f.ShowAndBuild());
    EXPECT_TRUE(page.m_strSelectedDevice.empty());
    EXPECT_EQ(f.Shown(), &page.m_wndUtilizationChart);
    EXPECT_TRUE(page.m_wndValues.m_radCurrent.isChecked());

    PageFixture five([](CViewerSettings& s) { s.m_nViewAutoUpdatePerformance = 5; });
    ASSERT_TRUE(five.ShowAndBuild());
    EXPECT_TRUE(five.Page().m_tmRefresh.isActive());
    EXPECT_EQ(five.Page().m_tmRefresh.interval(), 300000);
    five.Page().hide();
    EXPECT_FALSE(five.Page().m_tmRefresh.isActive());
}

TEST(PerformanceViewWnd, TabsAndValuesChooseTheChart)
{
    PageFixture f;
    CPerformanceViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    // Max Values on Usage, then the Broadcasts tab: current values again.
    QTest::mouseClick(&page.m_wndUsageTab, Qt::LeftButton);
    EXPECT_EQ(f.Shown(), &page.m_wndUsageChart);
    QTest::mouseClick(&page.m_wndValues.m_radMax, Qt::LeftButton);
    EXPECT_EQ(f.Shown(), &page.m_wndUsageMaxChart);
    EXPECT_EQ(page.m_wndTitle.text(), "Top 10 usage ports");
    QTest::mouseClick(&page.m_wndBroadcastsTab, Qt::LeftButton);
    int nShown = 0;
    EXPECT_EQ(f.Shown(&nShown), &page.m_wndBroadcastsChart);
    EXPECT_EQ(nShown, 1);
    EXPECT_TRUE(page.m_wndValues.m_radCurrent.isChecked());
    EXPECT_EQ(page.m_nMetric, 104);
    EXPECT_EQ(page.m_wndBroadcastsTab.pos(), QPoint(460, 14));
    EXPECT_EQ(page.m_wndUsageTab.pos(), QPoint(340, 16));
    EXPECT_TRUE(page.m_wndBroadcastsTab.isChecked()); // what screen readers hear
    EXPECT_FALSE(page.m_wndUsageTab.isChecked());
    EXPECT_EQ(page.m_wndBroadcastsChart.ValueFormat(), "%.f /s");
    EXPECT_EQ(f.Count(), "8");

    // Max Values on Errors: the errors maximum chart, its title and count.
    QTest::mouseClick(&page.m_wndErrorsTab, Qt::LeftButton);
    EXPECT_EQ(f.Count(), "1");
    QTest::mouseClick(&page.m_wndValues.m_radMax, Qt::LeftButton);
    EXPECT_EQ(f.Shown(&nShown), &page.m_wndErrorsMaxChart);
    EXPECT_EQ(nShown, 1);
    EXPECT_EQ(page.m_wndTitle.text(), "Top 10 errors ports");
    EXPECT_EQ(f.Count(), "2");
    EXPECT_EQ(page.m_wndErrorsMaxChart.m_crBar, QColor(250, 30, 50));
    EXPECT_EQ(page.m_wndErrorsMaxChart.m_strEmptyText, "There are currently no error ports found.");
    EXPECT_EQ(page.VisibleChart(), &page.m_wndErrorsMaxChart);
    QTest::mouseClick(&page.m_wndValues.m_radCurrent, Qt::LeftButton);
    EXPECT_EQ(f.Shown(), &page.m_wndErrorsChart);

    // Hover: another tab lights, the selected one does not.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&page.m_wndUsageTab, &enter);
    EXPECT_EQ(page.m_nHoverTab, 103);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&page.m_wndUsageTab, &leave);
    EXPECT_EQ(page.m_nHoverTab, 0);
    QApplication::sendEvent(&page.m_wndErrorsTab, &enter);
    EXPECT_EQ(page.m_nHoverTab, 0);

    // A selected device titles the page; its charts hold its ports only.
    page.m_strSelectedDevice = kEdge;
    page.RebuildCharts();
    page.UpdateCaptions();
    EXPECT_EQ(page.m_wndTitle.text(), "edge");
    EXPECT_EQ(page.m_wndErrorsChart.m_arrBars.size(), 1u);
    EXPECT_EQ(page.m_wndErrorsChart.m_arrBars[0]->m_strLabel, "Gi1/4");
}

TEST(PerformanceViewWnd, ABarClickOpensItsPortPage)
{
    PageFixture f;
    CPerformanceViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    CBarChartCtrl& chart = page.m_wndUtilizationChart;
    // Full height at once, then drawn: the faces are known.
    chart.m_nGrowSteps = 1;
    chart.grab();
    ASSERT_TRUE(chart.IsDrawn());
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.arrShown.empty());
    const QPoint ptBar = chart.FrontRegions().at(1).boundingRect().center();
    QTest::mouseClick(&chart, Qt::LeftButton, {}, ptBar);
    ASSERT_EQ(f.arrShown.size(), 1u);
    EXPECT_EQ(f.arrShown[0].first, "Port details");
    EXPECT_EQ(chart.m_pClicked->m_strKey.toStdString(), kCore + "/2");
    EXPECT_NE(f.arrShown[0].second.find("report for core.example.net/Gi1/2"), std::string::npos);
    EXPECT_NE(f.arrShown[0].second.find("Port utilization history"), std::string::npos);
}

// Ten-gigabit ports with long names and tiny rates, their values shown as
// a user switches them on, on the page at 1024 x 768 and at the smaller
// size it has in a window on a small screen: every label line is a run of
// whole words of its name (or a word's start and "…"), no line wider than
// its slot, and every value inside its own bar's slot, clear of its
// neighbours'.
TEST(PerformanceViewWnd, LongNamesAndTinyValuesStayInTheirSlots)
{
    Net net;
    net.Device(kCore, "lab-sw.corp.example");
    for (int i = 1; i <= 10; ++i) {
        // 0.07 % of 10 Mb/s: 0.007 Mb/s.
        CDbItem& port = net.Port(kCore, std::to_string(i), "0.07", "0");
        port.m_strPortSpeed = "10000000";
        port.m_strPortDescr = "TenGigabitEthernet1/1/" + std::to_string(i);
    }
    PageFixture f({}, net);
    CPerformanceViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    QTest::mouseClick(&page.m_wndStatus.m_ctlViewLegend, Qt::LeftButton);
    CBarChartCtrl& chart = page.m_wndUtilizationChart;
    ASSERT_TRUE(chart.m_bShowValues);
    ASSERT_EQ(chart.m_arrBars.size(), 10u);
    EXPECT_EQ(FormatValue(chart.ValueFormat(), chart.m_arrBars[0]->m_dValue), "0.0070 Mb/s");

    const QFontMetricsF labelMetrics(CBarChartCtrl::LabelFont());
    const QFontMetricsF valueMetrics(CBarChartCtrl::ValueFont());
    for (const QSize size : {QSize(1024, 768), QSize(800, 560)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        page.resize(size);
        chart.m_nGrowSteps = 1;
        chart.grab();
        ASSERT_EQ(chart.LabelTexts().size(), 10u);
        ASSERT_EQ(chart.ValueTexts().size(), 10u);
        const int W = chart.width() - chart.m_nRightMargin - chart.PlotLeft();
        for (size_t i = 0; i < 10; ++i) {
            const auto& label = chart.LabelTexts()[i];
            for (const QString& strLine : label.arrLines)
                EXPECT_LE(labelMetrics.horizontalAdvance(strLine), label.rcBox.width()) << strLine.toStdString();
            // The device's name, then the port's, each from a line of its
            // own: runs of whole words, or a word's start and "…".
            EXPECT_EQ(bar_labels::LinesProblem(chart.m_arrBars[i]->m_strLabel, label.arrLines), "") << i;

            // The value over its slot, moved right with the bar's top face.
            const auto& value = chart.ValueTexts()[i];
            const int xL = chart.PlotLeft() + W * int(i) / chart.m_nDivisions;
            const int xR = chart.PlotLeft() + W * int(i + 1) / chart.m_nDivisions;
            EXPECT_GE(value.rcBox.left(), xL + 10) << i;
            EXPECT_LE(value.rcBox.right(), xR + 10) << i;
            EXPECT_GE(value.rcBox.top(), 0) << i;
            for (const QString& strLine : value.arrLines)
                EXPECT_LE(valueMetrics.horizontalAdvance(strLine), value.rcBox.width()) << strLine.toStdString();
            EXPECT_EQ(value.arrLines.join(' ').split(' ')[0], "0.0070") << i;
            if (i > 0) {
                EXPECT_FALSE(value.rcBox.intersects(chart.ValueTexts()[i - 1].rcBox)) << i;
            }
        }
        KeepShot(page, QString("performance-long-names-%1").arg(size.width()));
    }
}

TEST(PerformanceViewShots, UtilizationWithValuesAndErrorsMaximum)
{
    PageFixture f;
    CPerformanceViewWnd& page = f.Page();
    page.setWindowTitle("Performance View");
    ASSERT_TRUE(f.ShowAndBuild());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    // The values as a user switches them on, with the strip's link.
    QTest::mouseClick(&page.m_wndStatus.m_ctlViewLegend, Qt::LeftButton);
    EXPECT_TRUE(page.m_wndUtilizationChart.m_bShowValues);
    QTest::qWait(800); // the bars have grown
    const QString strPlatform = QGuiApplication::platformName();
    KeepScreenShot(page, "performance-utilization-" + strPlatform);

    QTest::mouseClick(&page.m_wndErrorsTab, Qt::LeftButton);
    QTest::mouseClick(&page.m_wndValues.m_radMax, Qt::LeftButton);
    EXPECT_EQ(page.VisibleChart(), &page.m_wndErrorsMaxChart);
    QTest::qWait(800);
    KeepScreenShot(page, "performance-errors-max-" + strPlatform);
}
