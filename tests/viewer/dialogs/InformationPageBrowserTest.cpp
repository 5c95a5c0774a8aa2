// A four-graph page as headless Chromium makes it, beside the pinned chart
// scripts of the build: every chart drawn, no script error, and a device
// name that holds a script element shown as text.
#include "common/text/DecimalText.h"
#include "tests/viewer/dialogs/FourGraphPage.h"
#include "tests/viewer/support/HeadlessChromium.h"
#include "viewer/widgets/HistoryGraph.h"
#include "viewer/utils/PageBuilder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

int Count(const QString& str, const QString& strWhat)
{
    return str.count(strWhat);
}

TEST(InformationPageBrowser, FourGraphsDrawnAndTheNameStaysText)
{
    std::string strWhy;
    if (!CanRunChromium(strWhy))
        GTEST_SKIP() << strWhy;

    CObList<CMapStringToOb> history;
    for (int i = 0; i < 5; ++i) {
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = FormatDecimal(1797242400 - 300 * i);
        pSample->m_strSpeed = "1000000000";
        pSample->m_strRcvRate = FormatDecimal(3 * i);
        pSample->m_strXmtRate = "1.5";
        pSample->m_strErrRate = i == 2 ? "" : "0";
        pSample->m_strBcastRate = "12";
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        pSnapshot->SetAt("0050C2000001/3", std::move(pSample));
        history.AddTail(std::move(pSnapshot));
    }
    const std::string strSysName = "<script>alert(1)</script>";
    const std::string strPage = FourGraphPage(history, strSysName, "Device details", "System name");

    QTemporaryDir dir;
    ASSERT_TRUE(WriteBrowserPage(dir, strPage));
    const ChromiumRun run = RunChromium(dir, {"--dump-dom"});
    EXPECT_TRUE(run.bFinished);
    EXPECT_EQ(run.nExitCode, 0);
    const QString& strDom = run.strOut;

    // Four charts, each with its area drawn, and four y axes.
    EXPECT_EQ(Count(strDom, "class=\"area\""), 4) << strDom.toStdString();
    EXPECT_EQ(Count(strDom, "class=\"y_ticks"), 4);
    // No script error in the console log.
    for (const QString& strLine : ConsoleLines(run))
        ADD_FAILURE() << strLine.toStdString();
    // The name is the heading's and the cell's text; the page's only script
    // elements are the two includes and the graph script.
    EXPECT_TRUE(strDom.contains("<h1>Zandrel - report for &lt;script&gt;alert(1)&lt;/script&gt;</h1>"));
    EXPECT_TRUE(strDom.contains(">&lt;script&gt;alert(1)&lt;/script&gt;</td>"));
    EXPECT_EQ(Count(strDom, "<script"), 3);

    // A screenshot for a person to look at.
    const QString strShot = QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots/information-browser.png";
    RunChromium(dir, {"--screenshot=" + strShot, "--window-size=700,1400"});
    EXPECT_TRUE(QFileInfo(strShot).size() > 0);
}

} // namespace
