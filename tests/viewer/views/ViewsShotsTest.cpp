// The views' parts used as a person would, in a window like the main
// window: a small network on the map with the status strip, the legend
// opened from its link and a tooltip after resting on a device; a chart of
// ten ports whose values the strip's link switches on. Screenshots of the
// screen land in viewer-shots/ (views_shots_test.sh takes them on Xvfb).
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/views/ViewStatusPanel.h"
#include "viewer/views/controls/BarChartCtrl.h"
#include "viewer/views/controls/HyperMapCtrl.h"
#include "viewer/views/controls/LinkColours.h"
#include "tests/support/WaitLimit.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr MapColour kLabelBack = MapRgb(236, 233, 216);

std::unique_ptr<CNetMapNode> SmallNetwork()
{
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, MapRgb(192, 192, 192), 0, NMT_ROOT, nullptr);
    const char* kSpeeds[] = {"10000000000", "1000000000", "100000000", "10000000"};
    for (int d = 0; d < 4; ++d) {
        const std::string strName = "switch-" + std::to_string(d + 1);
        const std::string strIp = "192.0.2." + std::to_string(10 + d);
        auto* pDevice = new CNetMapNode("Mac=00:1b:21:0a:0b:0" + std::to_string(d) + "&Ip=" + strIp + "&Name=" + strName
                                            + "&Last seen=15/12/2026 05:00:00",
                                        strName, strIp, kLabelBack, SpeedColour(kSpeeds[d]), 0,
                                        d == 0 ? NMT_ROUTER_SWITCH : NMT_DEVICE + (d == 3 ? 1 : 0), pRoot.get());
        for (int p = 0; p < 3; ++p)
            new CNetMapNode("Port=00:1b:21:0a:0b:0" + std::to_string(d) + "/" + std::to_string(p + 1),
                            "Gi0/" + std::to_string(p + 1), "", kLabelBack, SpeedColour(kSpeeds[(d + p) % 4]), 0,
                            NMT_PORT_STANDARD + (p == 2 ? 1 : 0), pDevice);
    }
    return pRoot;
}

TEST(ViewsShots, MapTooltipAndOpenLegend)
{
    QWidget window;
    window.setWindowTitle("Network View");
    window.resize(900, 640);
    CHyperMapCtrl map(&window);
    map.setGeometry(0, 0, 900, 600);
    CViewStatusPanel strip(&window);
    strip.setGeometry(0, 604, 900, 35);
    QObject::connect(&map, &CHyperMapCtrl::hintChanged, &strip.m_stcHint, &QLabel::setText);
    map.m_strHint = "Hold the left button and drag to move the map";
    map.CreateImageList();
    map.SetRoot(SmallNetwork());
    strip.m_stcCount.setText(QString::number(map.m_pRoot->CountSubtree()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
    QTest::qWait(50);

    // Open the legend from the strip, then rest on the first switch.
    QTest::mouseClick(&strip.m_ctlViewLegend, Qt::LeftButton);
    ASSERT_TRUE(strip.Legend().isVisible());
    QPoint ptDevice;
    for (const MapHitBox& box : map.HitBoxes())
        if (box.pNode == map.m_pRoot->Child(0))
            ptDevice = box.rcLabel.center();
    ASSERT_FALSE(ptDevice.isNull());
    QTest::mouseMove(&map, ptDevice);
    EXPECT_EQ(map.m_pHotNode, map.m_pRoot->Child(0));
    // The tooltip comes after a second, then is painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !map.IsTipPending(); }, kWaitLimitMs));
    KeepScreenShot(window, "views-map-tooltip-legend-" + QGuiApplication::platformName());
}

TEST(ViewsShots, ChartWithValues)
{
    QWidget window;
    window.setWindowTitle("Performance View");
    window.resize(620, 420);
    CBarChartCtrl chart(&window);
    chart.setGeometry(10, 10, 600, 360);
    chart.m_crBar = QColor(70, 110, 150);
    chart.SetValueFormat("%.1f Mb/s");
    const double kValues[] = {93.2, 71.5, 60.1, 44.7, 38.0, 21.3, 12.9, 7.4, 3.1, 0.0};
    for (int i = 0; i < 10; ++i) {
        const QString strPort = QString("Gi0/%1").arg(i + 1);
        chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(
            kValues[i], "Port=00:1b:21:0a:0b:00/" + QString::number(i + 1) + "&Name=" + strPort, strPort, strPort));
    }
    CViewStatusPanel strip(&window);
    strip.setGeometry(0, 380, 620, 35);
    strip.SetValueCharts({&chart});
    strip.m_stcHint.setText("Move mouse over bars, click bar for details...");
    strip.m_stcCount.setText("10");
    chart.m_nGrowSteps = 10;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
    // The bars grow in ten steps.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart.m_nGrowSteps == 1; }, kWaitLimitMs));
    QTest::mouseClick(&strip.m_ctlViewLegend, Qt::LeftButton);
    EXPECT_TRUE(chart.m_bShowValues);
    QTest::qWait(50);
    KeepScreenShot(window, "views-chart-values-" + QGuiApplication::platformName());
}

} // namespace
