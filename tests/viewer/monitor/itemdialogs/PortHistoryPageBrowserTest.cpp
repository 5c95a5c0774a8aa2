// The port history page as headless Chromium makes it: three snapshots of
// which the middle one lacks the port give a chart with an svg, two points
// and no console error; a port description holding markup stays text.
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/viewer/support/HeadlessChromium.h"
#include "viewer/monitor/itemdialogs/PortHistoryPage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PortHistoryPageBrowser, TheChartIsDrawnWithoutScriptErrors)
{
    std::string strWhy;
    if (!CanRunChromium(strWhy))
        GTEST_SKIP() << strWhy;

    CDbItem port;
    port.m_strPortDevice = "0016E3000100";
    port.m_strPortIfIndex = "3";
    port.m_strPortDescr = "<img src=x onerror=alert(1)>";
    port.m_strPortSpeed = "1000000000";
    port.m_bPortUp = 1;
    PortHistory history;
    for (int i = 0; i < 3; ++i) {
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        if (i != 1) {
            auto pSample = std::make_unique<CPortStatItem>();
            pSample->m_strTime = FormatDecimal(1797242400 - 300 * i);
            pSample->m_strXmtRate = i == 0 ? "7.25" : "1";
            pSnapshot->SetAt("0016E3000100/3", std::move(pSample));
        }
        history.AddTail(std::move(pSnapshot));
    }
    const std::string strPage =
        BuildPortHistoryPage("Xmt% - Max%", &port, "core';x='", "10.0.0.1", CZandrelDoc(), &history);
    EXPECT_NE(strPage.find("[{x: 0, y: 7.25},{x: 1, y: 1}]"), std::string::npos);

    QTemporaryDir dir;
    ASSERT_TRUE(WriteBrowserPage(dir, strPage));
    const ChromiumRun run = RunChromium(dir, {"--dump-dom"});
    EXPECT_TRUE(run.bFinished);
    EXPECT_EQ(run.nExitCode, 0);
    EXPECT_TRUE(run.strOut.contains("<svg")) << run.strOut.toStdString();
    EXPECT_EQ(run.strOut.count("class=\"area\""), 1);
    EXPECT_FALSE(run.strOut.contains("<img"));
    EXPECT_TRUE(run.strOut.contains("&lt;img src=x onerror=alert(1)&gt;"));
    for (const QString& strLine : ConsoleLines(run))
        ADD_FAILURE() << strLine.toStdString();
}

} // namespace
