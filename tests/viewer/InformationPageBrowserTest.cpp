// A four-graph page as headless Chromium makes it, beside the pinned chart
// scripts of the build: every chart drawn, no script error, and a device
// name that holds a script element shown as text.
#include "common/DecimalText.h"
#include "tests/viewer/FourGraphPage.h"
#include "viewer/HistoryGraph.h"
#include "viewer/PageBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

int Count(const QString& str, const QString& strWhat)
{
    return str.count(strWhat);
}

TEST(InformationPageBrowser, FourGraphsDrawnAndTheNameStaysText)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root (for a network namespace)";
    ASSERT_TRUE(QFileInfo::exists("/usr/bin/chromium")) << "scripts/install-deps.sh --tests installs chromium";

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
    const QString strScripts = QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer/resources/scripts/";
    for (const char* pszScript : {"d3.v3.min.js", "rickshaw.js"})
        ASSERT_TRUE(QFile::copy(strScripts + pszScript, dir.filePath(pszScript))) << pszScript;
    {
        QFile page(dir.filePath("Information.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        const std::string strFile = PageFileText(strPage);
        page.write(strFile.data(), qint64(strFile.size()));
    }

    auto Run = [&](const QStringList& arrExtra) {
        QProcess chromium;
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", dir.path());
        env.insert("TZ", "UTC");
        chromium.setProcessEnvironment(env);
        chromium.start("unshare", QStringList {"--net", "--", "/usr/bin/chromium", "--headless", "--no-sandbox",
                                               "--disable-gpu", "--disable-background-networking",
                                               "--disable-component-update", "--disable-sync", "--no-first-run",
                                               "--enable-logging=stderr", "--v=0",
                                               "--user-data-dir=" + dir.filePath("profile")} +
                                       arrExtra + QStringList {"file://" + dir.filePath("Information.htm")});
        EXPECT_TRUE(chromium.waitForFinished(90000));
        EXPECT_EQ(chromium.exitCode(), 0);
        return std::make_pair(QString::fromUtf8(chromium.readAllStandardOutput()),
                              QString::fromUtf8(chromium.readAllStandardError()));
    };
    const auto [strDom, strLog] = Run({"--dump-dom"});

    // Four charts, each with its area drawn, and four y axes.
    EXPECT_EQ(Count(strDom, "class=\"area\""), 4) << strDom.toStdString();
    EXPECT_EQ(Count(strDom, "class=\"y_ticks"), 4);
    // No script error in the console log.
    for (const QString& strLine : strLog.split('\n')) {
        if (strLine.contains("CONSOLE"))
            ADD_FAILURE() << strLine.toStdString();
    }
    // The name is the heading's and the cell's text; the page's only script
    // elements are the two includes and the graph script.
    EXPECT_TRUE(strDom.contains("<h1>Zandrel - report for &lt;script&gt;alert(1)&lt;/script&gt;</h1>"));
    EXPECT_TRUE(strDom.contains(">&lt;script&gt;alert(1)&lt;/script&gt;</td>"));
    EXPECT_EQ(Count(strDom, "<script"), 3);

    // A screenshot for a person to look at.
    const QString strShot = QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots/information-browser.png";
    Run({"--screenshot=" + strShot, "--window-size=700,1400"});
    EXPECT_TRUE(QFileInfo(strShot).size() > 0);
}

} // namespace
