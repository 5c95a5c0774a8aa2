// The information window offscreen: the page and its scripts in a private
// folder that goes when the window closes, the graphs drawn, a PDF
// printout, the export of the page's text, and the caption's title as text.
#include "common/text/DecimalText.h"
#include "tests/viewer/dialogs/FourGraphPage.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/widgets/HistoryGraph.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/utils/PageBuilder.h"
#include "tests/support/WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a script in the page and waits for its result.
QVariant RunScript(QWebEngineView& view, const QString& strScript)
{
    // runJavaScript returns at once and hands its result to the callback later, so the event loop
    // has to run until bDone is set. On a timeout the test records a failure and goes on with an
    // invalid QVariant, which reads as 0 or an empty string.
    QVariant result;
    bool bDone = false;
    view.page()->runJavaScript(strScript, [&](const QVariant& value) {
        result = value;
        bDone = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return bDone; }, kWaitLimitMs));
    return result;
}

// Call this right after show(), before events are processed: the spy counts only signals sent
// after it is made, so a load that had already finished would end in a timeout. False means either
// no signal in time or a load that reported failure.
bool WaitLoaded(CInformationDlg& dlg)
{
    QSignalSpy loaded(&dlg.View(), &QWebEngineView::loadFinished);
    if (!loaded.wait(kWaitLimitMs))
        return false;
    return loaded.front().front().toBool();
}

// A node page with the four graphs of three samples.
std::string GraphPage(const std::string& strName)
{
    // The list runs from the newest sample to the oldest, 300 seconds apart, with receive rates
    // 10, 20 and 30. The middle sample has an empty broadcast rate, so the graphs are also built
    // with a value missing.
    CObList<CMapStringToOb> history;
    for (int i = 0; i < 3; ++i) {
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = FormatDecimal(1797242400 - 300 * i);
        pSample->m_strSpeed = "100000000";
        pSample->m_strRcvRate = FormatDecimal(10 * (i + 1));
        pSample->m_strXmtRate = "5";
        pSample->m_strErrRate = "1";
        pSample->m_strBcastRate = i == 1 ? "" : "2.5";
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        pSnapshot->SetAt("0050C2000001/3", std::move(pSample));
        history.AddTail(std::move(pSnapshot));
    }
    return FourGraphPage(history, strName, "Node details", "Name");
}

TEST(InformationDlg, ShowsThePageFromAPrivateFolderRemovedOnClose)
{
    auto pDlg = std::make_unique<CInformationDlg>("Node Information", GraphPage("pc-7 <b>&"), "10.0.1.7", "");
    const QString strFolder = pDlg->PageFolder();
    ASSERT_FALSE(strFolder.isEmpty());
    // Qt keeps owner, user, group and other permissions in one hex digit each, so the mask 0x7777
    // covers them all. The expected value is 0x7700: a single right for group or others fails the
    // test.
    EXPECT_EQ(QFileInfo(strFolder).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                  | QFile::ExeUser);
    // size() is 0 for a missing file too, so this checks both that the file exists and that it has
    // content.
    for (const char* pszFile : {"Information.htm", "d3.v3.min.js", "rickshaw.js"})
        EXPECT_TRUE(QFileInfo(strFolder + "/" + pszFile).size() > 0) << pszFile;
    pDlg->show();
    ASSERT_TRUE(WaitLoaded(*pDlg));

    // The scripts ran: four charts, and the name is text, not markup.
    EXPECT_EQ(RunScript(pDlg->View(), "document.querySelectorAll('div[id$=Chart] > svg path.area').length").toInt(), 4);
    EXPECT_EQ(RunScript(pDlg->View(), "document.querySelector('h1').textContent").toString(),
              "Zandrel - report for pc-7 <b>&");
    EXPECT_EQ(RunScript(pDlg->View(), "document.querySelectorAll('h1 b').length").toInt(), 0);

    // A printout of the page, rendered for a person to look at.
    const QString strShots = QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots";
    QDir().mkpath(strShots);
    const QString strPdf = strShots + "/information-page.pdf";
    // A PDF left by an earlier run must not pass for this one. Printing is asynchronous, so the
    // spy is in place before printToPdf; the signal's second argument tells whether it succeeded.
    QFile::remove(strPdf);
    QSignalSpy printed(pDlg->View().page(), &QWebEnginePage::pdfPrintingFinished);
    pDlg->View().printToPdf(strPdf);
    ASSERT_TRUE(printed.wait(kWaitLimitMs));
    ASSERT_TRUE(printed.front().at(1).toBool());
    QProcess render;
    // Renders page 1 only, at 60 dpi. pdftoppm adds the page number to the output name it is
    // given, hence information-page-1.png below.
    render.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", strPdf, strShots + "/information-page"});
    ASSERT_TRUE(render.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(strShots + "/information-page-1.png"));

    // The window object outlives accept(), so PageFolder() can still be asked and must now be
    // empty; the path to look for on disk is the copy taken before.
    pDlg->accept();
    EXPECT_FALSE(QFileInfo::exists(strFolder));
    EXPECT_TRUE(pDlg->PageFolder().isEmpty());
}

TEST(InformationDlg, ExportWritesThePageTextWithTheChosenSeparator)
{
    // [sep] marks a cell boundary in the page's text. The tab export turns sw1[sep]up into sw1, a
    // tab and up; the CSV export turns it into "sw1","up". Each heading or div ends up on a line
    // of its own.
    const std::string strPage =
        BuildDetailPageHead("Zandrel - scan status") + "<div>Device[sep]Status</div><div>sw1[sep]up</div>\r\n</body>";
    CInformationDlg dlg("Scan Status", strPage, "", "");
    dlg.show();
    ASSERT_TRUE(WaitLoaded(dlg));

    QTemporaryDir out;
    struct Case {
        const char* pszFile;
        const char* pszFilter;
        const char* pszExpected;
    };
    const Case kCases[] = {
        {"status.txt", "Text (Tab delimited) (*.txt)", "Zandrel - scan status\r\nDevice\tStatus\r\nsw1\tup"},
        {"status.csv", "CSV (Comma delimited) (*.csv)",
         "\"Zandrel - scan status\"\r\n\"Device\",\"Status\"\r\n\"sw1\",\"up\""},
        // Without a chosen filter the extension decides.
        {"status2.TXT", "", "Zandrel - scan status\r\nDevice\tStatus\r\nsw1\tup"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszFile);
        // -1 means the callback has not come yet, and 0 is success. It starts afresh for each
        // case, or the wait would end at once on the previous result.
        int nResult = -1;
        dlg.ExportTo(out.filePath(c.pszFile), c.pszFilter, [&](int n) { nResult = n; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return nResult != -1; }, kWaitLimitMs));
        EXPECT_EQ(nResult, 0);
        QFile file(out.filePath(c.pszFile));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // trimmed() drops white space at both ends, so the comparison says nothing about a final
        // line end.
        EXPECT_EQ(file.readAll().trimmed().toStdString(), c.pszExpected);
    }
}

// Quotes inside a cell are doubled, so a"b becomes "a""b". A value starting with = or @ gets an
// apostrophe in front, which keeps a spreadsheet from taking it as a formula, while +1, -1 and
// sw-1 stay as they are.
TEST(InformationDlg, ExportQuotesEveryCellAndKeepsDeviceValuesInert)
{
    // The rows come from the page builder here, so its own table markup has to yield the cell
    // boundaries that the export splits on.
    std::string strPage = BuildDetailPageHead("Zandrel - report for sw");
    AppendTableStart(strPage, PageTable::Narrow);
    const std::pair<const char*, const char*> kRows[] = {
        {"Switch", "=HYPERLINK(\"x\")"},
        {"Name", "a,b"},
        {"Location", "a\"b"},
        {"Offset", "+1"},
        {"Delta", "-1"},
        {"Contact", "@x"},
        {"Model", "sw-1"},
    };
    for (const auto& [pszKey, pszValue] : kRows)
        AppendTableRow(strPage, pszKey, pszValue, RowAlign::Key);
    AppendTableEnd(strPage);
    AppendPageEnd(strPage);
    CInformationDlg dlg("Device Information", strPage, "", "");
    dlg.show();
    ASSERT_TRUE(WaitLoaded(dlg));

    QTemporaryDir out;
    const QString strPath = out.filePath("device.csv");
    int nResult = -1;
    dlg.ExportTo(strPath, "CSV (Comma delimited) (*.csv)", [&](int n) { nResult = n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nResult != -1; }, kWaitLimitMs));
    ASSERT_EQ(nResult, 0);
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed().toStdString(),
              "\"Zandrel - report for sw\"\r\n"
              "\"Switch\",\"'=HYPERLINK(\"\"x\"\")\"\r\n"
              "\"Name\",\"a,b\"\r\n"
              "\"Location\",\"a\"\"b\"\r\n"
              "\"Offset\",\"+1\"\r\n"
              "\"Delta\",\"-1\"\r\n"
              "\"Contact\",\"'@x\"\r\n"
              "\"Model\",\"sw-1\"");
}

// Titles may name a device or node: text, never markup.
TEST(InformationDlg, TheTitleShowsAsText)
{
    for (const QString strTitle : {"<b>x</b>", "<img src=\"qrc:/nothing.png\" width=\"400\">"}) {
        SCOPED_TRACE(strTitle.toStdString());
        // The window is neither shown nor loaded: the title label exists once the constructor
        // returns.
        CInformationDlg dlg(strTitle, "<p>page</p>", "", "");
        QLabel* pTitle = FindLabel(dlg, strTitle);
        ASSERT_NE(pTitle, nullptr);
        // A QLabel left at its default AutoText format would render such titles as rich text.
        EXPECT_EQ(pTitle->textFormat(), Qt::PlainText);
        EXPECT_EQ(ShownText(*pTitle), strTitle);
    }
}

} // namespace
