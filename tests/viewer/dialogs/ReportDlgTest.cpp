// The report window: count line, the shared sort state, the viewer kept
// from input while it is open, its size, export and print.
#include "tests/viewer/support/TestTimeZone.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/support/WaitLimit.h"
#include "viewer/dialogs/ReportDlg.h"
#include "common/text/DateTimeText.h"
#include "viewer/core/reporting/ListExport.h"
#include "platform/AtomicFile.h"

#include <memory>

#include <QFontMetrics>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <regex>

namespace {

// A devices list report as the monitor makes it.
CReportDlg* DevicesReport(const std::vector<std::vector<std::string>>& arrRows, QWidget* pParent = nullptr)
{
    auto* pReport = new CReportDlg("Devices Monitor", "Zandrel - devices list", "", "", pParent);
    int nColumn = 0;
    for (const char* pszHeader : {"MAC Address", "IP Address", "Name", "Usage %", "Errors /s"})
        pReport->Results().InsertColumn(nColumn++, pszHeader);
    pReport->m_arrColumnWidths = {24, 24, 24, 14, 14};
    for (const auto& arrRow : arrRows) {
        const int nRow = pReport->Results().InsertItem(pReport->Results().GetItemCount(), arrRow[0]);
        for (size_t c = 1; c < arrRow.size(); ++c)
            pReport->Results().SetItemText(nRow, int(c), arrRow[c]);
    }
    return pReport;
}

std::vector<std::string> FirstColumn(CReportDlg& report)
{
    std::vector<std::string> arr;
    QAbstractItemModel* pModel = report.ResultsView().model();
    for (int r = 0; r < pModel->rowCount(); ++r)
        arr.push_back(pModel->index(r, 0).data().toString().toStdString());
    return arr;
}

TEST(ReportDlg, TheCountLineSaysHowManyResults)
{
    QPointer<CReportDlg> pEmpty = DevicesReport({});
    pEmpty->show();
    EXPECT_EQ(pEmpty->CountLine(), "There are currently no available results.");
    KeepShot(*pEmpty, "report-empty");
    pEmpty->close();

    QPointer<CReportDlg> pThree = DevicesReport({{"a"}, {"b"}, {"c"}});
    pThree->show();
    const QString strLine = pThree->CountLine();
    EXPECT_TRUE(strLine.startsWith("Report created at ")) << strLine.toStdString();
    EXPECT_TRUE(strLine.endsWith(" includes 3 results.")) << strLine.toStdString();
    pThree->close();
}

TEST(ReportDlg, TheFirstClickSortsDescendingAndTextsCompareByteWise)
{
    CReportDlg::s_bSortAscending = true; // as the viewer starts
    QPointer<CReportDlg> pReport = DevicesReport({{"9"}, {"10"}, {"2"}, {"B"}, {"a"}});
    pReport->show();
    pReport->SortByColumn(0);
    EXPECT_EQ(FirstColumn(*pReport), (std::vector<std::string> {"a", "B", "9", "2", "10"}));
    EXPECT_EQ(pReport->ResultsView().horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    pReport->SortByColumn(0);
    EXPECT_EQ(FirstColumn(*pReport), (std::vector<std::string> {"10", "2", "9", "B", "a"}));
    pReport->SortByColumn(1); // any column inverts the order: descending
    pReport->SortByColumn(0); // ascending
    EXPECT_EQ(FirstColumn(*pReport), (std::vector<std::string> {"10", "2", "9", "B", "a"}));
    EXPECT_EQ(CReportDlg::s_nSortColumn, 0);
    EXPECT_TRUE(CReportDlg::s_bSortAscending);

    // The state is shared: the next report's first click goes on from it.
    QPointer<CReportDlg> pNext = DevicesReport({{"9"}, {"10"}});
    pNext->SortByColumn(0);
    EXPECT_EQ(FirstColumn(*pNext), (std::vector<std::string> {"9", "10"}));
    pNext->close();
    pReport->close();
}

TEST(ReportDlg, TheViewerTakesNoInputWhileItIsOpenAndItDeletesItself)
{
    QMainWindow main;
    auto* pButton = new QPushButton("Summary", &main);
    main.setCentralWidget(pButton);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, kWaitLimitMs));
    QSignalSpy clicks(pButton, &QPushButton::clicked);
    // A click as the window system delivers it, which modality filters.
    auto ClickSummary = [&] {
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, pButton->mapTo(&main, pButton->rect().center()));
    };

    QPointer<CReportDlg> pReport = DevicesReport({{"0050C2AABBCC", "10.77.1.1", "sw1", "12", "0"}}, &main);
    pReport->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pReport, kWaitLimitMs));
    EXPECT_EQ(QApplication::activeModalWidget(), pReport.data());
    ClickSummary();
    EXPECT_EQ(clicks.count(), 0);

    // Never smaller than when first shown.
    const QSize first = pReport->size();
    pReport->resize(first / 2);
    EXPECT_EQ(pReport->size(), first);
    // Percent widths of the usable width, the wide columns giving the
    // narrow ones what their headers need.
    const int nUsable = first.width() - 47 - pReport->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QTableView& view = pReport->ResultsView();
    EXPECT_LE(view.columnWidth(0), nUsable * 24 / 100);
    EXPECT_GE(view.columnWidth(0), nUsable * 24 / 100 - 10);
    EXPECT_GE(view.columnWidth(4), view.horizontalHeader()->fontMetrics().horizontalAdvance("Errors /s"));
    int nTotal = 0;
    for (int c = 0; c < 5; ++c)
        nTotal += view.columnWidth(c);
    EXPECT_LE(nTotal, nUsable);
    EXPECT_GE(nTotal, nUsable - 5);
    KeepShot(*pReport, "report-devices");

    pReport->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pReport.isNull(); }, kWaitLimitMs));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ClickSummary();
    EXPECT_EQ(clicks.count(), 1);
}

// A nodes report as the built-in reports make it, at the size the window
// opens: the long Location takes the room the other columns leave, so every
// cell shows whole; the percent widths stand where everything fits.
TEST(ReportDlg, ColumnsTakeTheRoomOthersLeaveToShowTheirValues)
{
    QPointer<CReportDlg> pReport =
        new CReportDlg("Built-in Report Information", "Zandrel - report for Direct Nodes", "", "");
    int nColumn = 0;
    for (const char* pszHeader : {"Mac", "Ip", "Name", "Location"})
        pReport->Results().InsertColumn(nColumn++, pszHeader);
    pReport->m_arrColumnWidths = {24, 24, 24, 28};
    pReport->Results().AppendRows(
        {{"0016E30A00FF", "192.168.100.254", "pc1", "edge-7 (10.0.0.7) - GigabitEthernet1/0/24"},
         {"0016E30A0100", "10.0.0.7", "", "core (10.0.0.1) - Fa0/1"}});
    pReport->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pReport, kWaitLimitMs));
    const QTableView& view = pReport->ResultsView();
    const QFontMetrics metrics = view.fontMetrics();
    const int nMargins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    int nTotal = 0;
    for (int c = 0; c < 4; ++c) {
        nTotal += view.columnWidth(c);
        for (int r = 0; r < 2; ++r) {
            const QString strCell = view.model()->index(r, c).data().toString();
            EXPECT_GE(view.columnWidth(c), metrics.horizontalAdvance(strCell) + nMargins) << strCell.toStdString();
        }
    }
    const int nUsable = pReport->width() - 47 - pReport->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_LE(nTotal, nUsable); // no scrolling for it
    KeepShot(*pReport, "report-nodes-location");
    pReport->close();
}

// A report of nodes on switches with long names opens wide enough for
// every header and value (it opened at 640 x 480 with "Location" cut to
// "GigabitEthern…"), and inside the screen's free area; a report wider
// than the screen opens as wide as the screen allows, no wider.
TEST(ReportDlg, OpensWideEnoughForItsColumnsInsideTheScreen)
{
    const auto NodesReport = [](const std::string& strLocation) {
        QPointer<CReportDlg> pReport =
            new CReportDlg("Built-in Report Information", "Zandrel - report for Direct Nodes", "", "");
        int nColumn = 0;
        for (const char* pszHeader : {"Mac", "Ip", "Name", "Location"})
            pReport->Results().InsertColumn(nColumn++, pszHeader);
        pReport->m_arrColumnWidths = {24, 24, 24, 28};
        pReport->Results().AppendRows({{"0016E30A00FF", "192.168.100.254", "pc1.corp.example", strLocation},
                                       {"0016E30A0100", "10.0.0.7", "", "core (10.0.0.1) - Fa0/1"}});
        return pReport;
    };
    QPointer<CReportDlg> pReport = NodesReport("lab-sw7.corp.example (10.77.2.1) - GigabitEthernet1/0/24");
    pReport->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pReport, kWaitLimitMs));
    const QRect rcFree = pReport->screen()->availableGeometry();
    EXPECT_TRUE(rcFree.contains(pReport->frameGeometry())) << rcFree.width() << " " << pReport->width();
    const QTableView& view = pReport->ResultsView();
    const QFontMetrics metrics = view.fontMetrics();
    const int nMargins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 2; ++r) {
            const QString strCell = view.model()->index(r, c).data().toString();
            EXPECT_GE(view.columnWidth(c), metrics.horizontalAdvance(strCell) + nMargins) << strCell.toStdString();
        }
    }
    KeepShot(*pReport, "report-nodes-long-location");
    pReport->close();

    QPointer<CReportDlg> pWide = NodesReport(std::string(300, 'x'));
    pWide->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pWide, kWaitLimitMs));
    EXPECT_TRUE(rcFree.contains(pWide->frameGeometry()));
    EXPECT_GT(pWide->width(), rcFree.width() * 3 / 4);
    pWide->close();
}

// A user's report saved with the editor's widths of 100 pixels, at the
// size the window opens: every header and the values of the first rows
// show whole, a column the user made wider than it needs keeps its width,
// and a long value further down takes all the room the list leaves empty,
// without the list scrolling.
TEST(ReportDlg, UserWidthsNeverCutAHeaderOrATypicalValue)
{
    QPointer<CReportDlg> pReport = new CReportDlg("User Report Information", "Zandrel - report for mine", "", "");
    const std::vector<std::string> arrHeaders = {"Devices - Mac", "Ports - Description", "Devices - Last Seen",
                                                 "Nodes - Ip"};
    for (int c = 0; c < int(arrHeaders.size()); ++c)
        pReport->Results().InsertColumn(c, arrHeaders[size_t(c)]);
    pReport->m_arrColumnPixels = {100, 100, 100, 120};
    std::vector<std::vector<std::string>> arrRows;
    for (int r = 0; r < 30; ++r)
        arrRows.push_back({"00D0BC7A00" + std::to_string(10 + r), "Gi0/" + std::to_string(r), "2026-12-16 14:22:05",
                           "10.0.0." + std::to_string(r)});
    arrRows[2][1] = "Uplink to core";
    arrRows[25][1] = "Port to the second floor's printer room, behind the stairs, left";
    pReport->Results().AppendRows(arrRows);
    pReport->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pReport, kWaitLimitMs));

    const QTableView& view = pReport->ResultsView();
    const QFontMetrics metrics = view.fontMetrics();
    const QFontMetrics headerMetrics = view.horizontalHeader()->fontMetrics();
    const int nMargins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const int nHeaderMargins = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &view);
    int nTotal = 0;
    for (int c = 0; c < int(arrHeaders.size()); ++c) {
        SCOPED_TRACE(arrHeaders[size_t(c)]);
        nTotal += view.columnWidth(c);
        EXPECT_GE(view.columnWidth(c),
                  headerMetrics.horizontalAdvance(QString::fromStdString(arrHeaders[size_t(c)])) + nHeaderMargins);
        for (int r = 0; r < 20; ++r)
            EXPECT_GE(view.columnWidth(c),
                      metrics.horizontalAdvance(view.model()->index(r, c).data().toString()) + nMargins)
                << r;
    }
    EXPECT_EQ(view.columnWidth(3), 120);
    const int nUsable = pReport->width() - 47 - pReport->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(nTotal, nUsable);
    KeepShot(*pReport, "report-user-widths");
    pReport->close();
}

TEST(ReportDlg, ExportWritesTheListAsShown)
{
    CReportDlg::s_bSortAscending = false;
    QPointer<CReportDlg> pReport = DevicesReport({{"0050C2AABBCD", "10.77.1.2", "=HYPERLINK(\"x\")", "-5", "1"},
                                                  {"0050C2AABBCC", "10.77.1.1", "a,\"b\"", "12", "0"}});
    pReport->show();
    pReport->SortByColumn(0); // ascending
    QTemporaryDir dir;
    const struct {
        const char* pszName;
        const char* pszFilter;
        const char* pszBytes;
    } kCases[] = {
        {"r.csv", "CSV (Comma delimited) (*.csv)",
         "\"MAC Address\",\"IP Address\",\"Name\",\"Usage %\",\"Errors /s\"\r\n"
         "\"0050C2AABBCC\",\"10.77.1.1\",\"a,\"\"b\"\"\",\"12\",\"0\"\r\n"
         "\"0050C2AABBCD\",\"10.77.1.2\",\"'=HYPERLINK(\"\"x\"\")\",\"-5\",\"1\"\r\n"},
        {"r.txt", "Text (Tab delimited) (*.txt)",
         "MAC Address\tIP Address\tName\tUsage %\tErrors /s\r\n0050C2AABBCC\t10.77.1.1\ta,\"b\"\t12\t0\r\n"
         "0050C2AABBCD\t10.77.1.2\t'=HYPERLINK(\"x\")\t-5\t1\r\n"},
        {"Report.CSV", "", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const QString strPath = dir.path() + "/" + c.pszName;
        ASSERT_EQ(pReport->ExportTo(strPath, c.pszFilter), 0);
        std::string strBytes;
        ASSERT_EQ(zfile::ReadWhole(strPath.toStdString(), strBytes), 0);
        if (c.pszBytes) {
            EXPECT_EQ(strBytes, c.pszBytes);
        } else {
            EXPECT_EQ(strBytes.substr(0, strBytes.find("\r\n")),
                      "\"MAC Address\",\"IP Address\",\"Name\",\"Usage %\",\"Errors /s\"");
        }
    }
    const std::string strPage = pReport->PrintPage();
    EXPECT_NE(strPage.find("a,&quot;b&quot;"), std::string::npos);
    pReport->close();
}

// A report's rows reach the window as views with their dates as seconds:
// the window shows, sorts (by the dates' texts), exports and prints them
// as it does the same rows given as texts, and still takes a change.
TEST(ReportDlg, HeldReportRowsShowSortAndExportAsTexts)
{
    CTestTimeZone tz("UTC");
    CReportDlg::s_bSortAscending = true; // as the viewer starts
    // What the cells point into, kept by the rows alone once made.
    auto pRecords = std::make_shared<const std::string>("core (10.0.0.1)7port 7999999999a,\"b\"1000000000");
    const std::string_view strRecords = *pRecords;
    CReportRows held(4);
    held.Keep(pRecords);
    held.ShowAsDates(3, "never up");
    const std::string_view strTitle = strRecords.substr(0, 15);
    held.AddRow({strTitle, strRecords.substr(15, 1), strRecords.substr(16, 6), strRecords.substr(22, 9)});
    held.AddRow({strTitle, "8", strRecords.substr(31, 5), strRecords.substr(36, 10)});
    held.AddRow({strTitle, "=9", held.AddText({"port ", "9"}), ""});
    pRecords.reset();
    const std::vector<std::vector<std::string>> arrTexts {
        {"core (10.0.0.1)", "7", "port 7", "2001-09-09 01:46:39"},
        {"core (10.0.0.1)", "8", "a,\"b\"", "2001-09-09 01:46:40"},
        {"core (10.0.0.1)", "=9", "port 9", "never up"},
    };
    ASSERT_EQ(FormatDateTimeText(999999999), arrTexts[0][3]);

    const auto makeReport = [](const auto& rows) {
        auto* pReport = new CReportDlg("Built-in Report Information", "Zandrel - report for Unused Ports", "", "");
        int nColumn = 0;
        for (const char* pszHeader : {"Device", "Port", "Description", "Last Uptime"})
            pReport->Results().InsertColumn(nColumn++, pszHeader);
        pReport->m_arrColumnWidths = {25, 25, 25, 25};
        pReport->Results().AppendRows(rows);
        pReport->show();
        return QPointer<CReportDlg>(pReport);
    };
    QPointer<CReportDlg> pHeld = makeReport(std::move(held));
    QPointer<CReportDlg> pOwned = makeReport(arrTexts);
    const auto shown = [](CReportDlg& report) {
        std::vector<std::vector<std::string>> arrShown;
        const QAbstractItemModel* pModel = report.ResultsView().model();
        for (int r = 0; r < pModel->rowCount(); ++r) {
            arrShown.emplace_back();
            for (int c = 0; c < pModel->columnCount(); ++c)
                arrShown.back().push_back(pModel->index(r, c).data().toString().toStdString());
        }
        return arrShown;
    };
    EXPECT_EQ(shown(*pHeld), arrTexts);

    QTemporaryDir dir;
    const auto exported = [&dir](CReportDlg& report, const char* pszName) {
        const QString strPath = dir.path() + "/" + pszName;
        EXPECT_EQ(report.ExportTo(strPath, ""), 0);
        std::string strBytes;
        EXPECT_EQ(zfile::ReadWhole(strPath.toStdString(), strBytes), 0);
        return strBytes;
    };
    // Descending by the dates' texts, then ascending: the seconds' own
    // order ("1000000000" before "999999999") is the wrong one.
    for (int nClick = 0; nClick < 2; ++nClick) {
        SCOPED_TRACE(nClick);
        pHeld->SortByColumn(3);
        CReportDlg::s_bSortAscending = !CReportDlg::s_bSortAscending; // the same order for the other
        pOwned->SortByColumn(3);
        EXPECT_EQ(shown(*pHeld), shown(*pOwned));
        EXPECT_EQ(shown(*pHeld)[0][2], nClick == 0 ? "port 9" : "port 7");
        for (const char* pszName : {"r.csv", "r.txt"})
            EXPECT_EQ(exported(*pHeld, pszName), exported(*pOwned, pszName));
        // Each page says when its report was made: the two reports were
        // made apart, maybe a second apart on a busy machine.
        const auto page = [](const CReportDlg& report) {
            static const std::regex moment("Report created at [0-9: -]+ includes");
            return std::regex_replace(report.PrintPage(), moment, "Report created at (moment) includes");
        };
        EXPECT_NE(page(*pHeld).find("Report created at (moment) includes 3 results."), std::string::npos);
        EXPECT_EQ(page(*pHeld), page(*pOwned));
    }

    pHeld->Results().SetItemText(0, 2, "changed");
    EXPECT_EQ(pHeld->Results().GetItemText(0, 2), "changed");
    EXPECT_EQ(pHeld->Results().GetItemText(1, 3), arrTexts[1][3]);
    pHeld->close();
    pOwned->close();
}

} // namespace
