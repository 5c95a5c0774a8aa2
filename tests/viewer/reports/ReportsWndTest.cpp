// The Real-time Reports page offscreen, with the viewer's settings under a
// private XDG_CONFIG_HOME holding "Alpha ports" (described) and "beta" (not):
// the rows of both modes, the count and title, the details and actions, and
// the hand-off of a double-clicked row to its report window.
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/TestTimeZone.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/ZandrelApp.h"
#include "viewer/core/reporting/ReportVocabulary.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/reports/ReportNetworkHealthDlg.h"
#include "viewer/reports/ReportProperty.h"
#include "viewer/reports/ReportPropertiesDlg.h"
#include "viewer/reports/ReportsWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Before any date is formatted: the formats are taken once per process.
const bool s_bPlainLocale = [] {
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_TIME");
    // The value matters less than the initialisation: setting up a namespace-scope constant runs
    // these calls before main, so before the first test. LC_ALL and LC_TIME are cleared because
    // either would override LANG.
    return true;
}();

// Each test gets its own folders, application and page, over a hub holding one device and one
// port. SetUp builds the page but leaves it hidden, so a test calls Show with a mode before it
// reads rows or details. A finished report arrives through the page's m_fnReportShown hook and is
// kept in m_pReport.
class ReportsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.IsValid());
        // Set before Construct, so that the application already runs with the private folder when
        // it comes to its settings.
        qputenv("XDG_CONFIG_HOME", m_folders.Path("config").toUtf8());
        ASSERT_TRUE(m_app.Construct(m_folders.AppOptions()));
        // "beta" is stored first while the rows are expected with "Alpha ports" first, so the
        // tests also see that the list does not follow the stored order. The second number of a
        // column is its width in pixels: the 120 here comes back in the double-click test.
        ASSERT_TRUE(m_app.ViewerSettings().SaveReports(
            {{"beta", "", {{1, 90, REPORT_SOURCE_DEVICES, 10088, REPORT_CONDITION_NONE, "*"}}},
             {"Alpha ports",
              "Ports of the alpha switch.",
              {{1, 120, REPORT_SOURCE_PORTS, 10114, REPORT_CONDITION_NONE, "*"}}}}));

        CObMap<CDbItem> devices, ports;
        auto pDevice = std::make_unique<CDbItem>();
        pDevice->m_strMac = "SW";
        pDevice->m_strName = "alpha";
        pDevice->m_strIpList = "10.0.0.1";
        devices.SetAt("SW", std::move(pDevice));
        auto pPort = std::make_unique<CDbItem>();
        // The port points at its device by that device's key, and its own key joins the two parts:
        // "SW" and "7" make "SW/7". The port gets no name, so its interface cell is expected to
        // read "7".
        pPort->m_strPortDevice = "SW";
        pPort->m_strPortIfIndex = "7";
        pPort->m_strRcvRate = "55.5";
        ports.SetAt("SW/7", std::move(pPort));
        CZandrelDoc settings;
        m_app.Hub().AdoptDatabase(MakeHubDevices(std::move(devices), settings), MakeHubPorts(std::move(ports)),
                                  MakeHubNodes({}));
        m_page = std::make_unique<CReportsWnd>(m_app);
        m_page->resize(900, 600);
        // The report window opens some time after the request, so the hook is how a test learns of
        // it.
        m_page->m_fnReportShown = [this](CReportDlg& report) { m_pReport = &report; };
    }
    void TearDown() override
    {
        // The pointer is null when no report was shown or its window is already gone. A window
        // still open is closed here, while the page and the application exist.
        if (m_pReport)
            m_pReport->close();
    }

    // Hides the page first so that show() is a real appearance even when the page was already
    // visible; the rows are filled on appearance. Calling it again with the same mode therefore
    // refreshes the list after the stored reports change.
    void Show(unsigned nMode)
    {
        m_page->hide();
        m_page->m_nPageMode = nMode;
        m_page->show();
        QTest::qWait(5); // the rows come just after the page appears
    }

    // Reads the names from the top row down, so comparing the result checks the order and the
    // number of rows as well as the names.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> arr;
        for (int nRow = 0; nRow < m_page->m_ctlList.List().GetItemCount(); ++nRow)
            arr.push_back(m_page->RowName(nRow));
        return arr;
    }

    // The page has a separate panel for each mode. The choice follows m_nPageMode, which Show
    // writes, so this gives the visible panel once Show has run.
    CReportDetailsPanel& Details()
    {
        return m_page->m_nPageMode == ID_USER_DEFINE_REPORTS ? m_page->m_wndUserDetails : m_page->m_wndBuiltinDetails;
    }
    std::string DetailsText() { return Details().m_pText->toPlainText().toStdString(); }

    // Whether the text at nPosition of the details is bold.
    bool BoldAt(int nPosition)
    {
        QTextCursor cursor(Details().m_pText->document());
        // charFormat() describes the character before the cursor, hence the one added: for
        // position 0 the cursor stands at 1 and reports on the first letter.
        cursor.setPosition(nPosition + 1);
        return cursor.charFormat().font().bold();
    }

    void DoubleClickRow(int nRow)
    {
        QWidget* pViewport = m_page->m_ctlList.viewport();
        // visualRect gives viewport coordinates, which is why the clicks go to the viewport and
        // not to the list itself.
        const QPoint point = m_page->m_ctlList.visualRect(m_page->m_ctlList.model()->index(nRow, 0)).center();
        // A double-click is a press and release, then the second press.
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(pViewport, Qt::LeftButton, {}, point);
    }

    bool WaitForReport()
    {
        // qWaitFor keeps the event loop turning, so the report can finish and its window open
        // meanwhile. It returns at once if an earlier report is still held, so that one must be
        // gone before a second is awaited.
        return QTest::qWaitFor([this] { return m_pReport != nullptr; }, kWaitLimitMs);
    }

    // Runs the first user-defined report; true once its window shows.
    bool RunFirstUserReport()
    {
        Show(ID_USER_DEFINE_REPORTS);
        // Row 0 is the first report as listed, not as stored. The tests that use this helper save
        // a single report beforehand, so there the two agree.
        m_page->m_ctlList.selectRow(0);
        m_page->OnViewReport();
        return WaitForReport();
    }
    void CloseReport()
    {
        m_pReport->close();
        // Closing does not clear the pointer at once; the window is deleted later, from the event
        // loop. Without this wait the next WaitForReport could be satisfied by the old window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_pReport.isNull(); }, kWaitLimitMs));
    }

    // Members are destroyed in reverse order: the page goes before the application it refers to,
    // and the folders go last.
    CViewerFolders m_folders;
    CZandrelApp m_app;
    std::unique_ptr<CReportsWnd> m_page;
    // Does not own the window. Qt sets it to null when the window is destroyed, so it tells both
    // that a report is shown and that it has gone.
    QPointer<CReportDlg> m_pReport;
};

TEST_F(ReportsPage, BuiltinModeListsTheFourReports)
{
    Show(ID_BUILTIN_REPORTS);
    EXPECT_EQ(Names(), std::vector<std::string>({"Direct Nodes", "Indirect Nodes", "Network Health", "Unused Ports"}));
    EXPECT_EQ(m_page->m_pCount->text(), "4");
    EXPECT_EQ(m_page->m_pTitle->text(), "Built-in Reports");
    // Ties a row to its report and not just to its name. Other tests rely on these positions: row
    // 2 is Network Health and row 3 is Unused Ports.
    EXPECT_EQ(m_page->RowReport(2), int(REPORT_NETWORK_HEALTH));
    EXPECT_FALSE(m_page->m_wndBuiltinDetails.isHidden());
    EXPECT_TRUE(m_page->m_wndUserDetails.isHidden());
}

TEST_F(ReportsPage, UserModeListsTheStoredReportsAndAnEmptyStoreSaysSo)
{
    Show(ID_USER_DEFINE_REPORTS);
    EXPECT_EQ(Names(), std::vector<std::string>({"Alpha ports", "beta"}));
    EXPECT_EQ(m_page->m_pCount->text(), "2");
    EXPECT_EQ(m_page->m_pTitle->text(), "User-define Reports");
    ASSERT_TRUE(m_app.ViewerSettings().SaveReports({}));
    // Same mode as before, yet the page is hidden and shown again, so the rows are filled anew
    // from the emptied store.
    Show(ID_USER_DEFINE_REPORTS);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(m_page->m_pCount->text(), "0");
    EXPECT_EQ(m_page->m_ctlList.m_strEmptyText.toStdString(), LoadString(IDS_NO_REPORTS));
}

TEST_F(ReportsPage, DetailsFollowTheSelection)
{
    Show(ID_USER_DEFINE_REPORTS);
    EXPECT_EQ(DetailsText(), LoadString(IDS_REPORTS_HELP));
    EXPECT_TRUE(Details().m_pActions->isHidden());

    m_page->m_ctlList.selectRow(0);
    EXPECT_EQ(DetailsText(), "Alpha ports\n\nDescription: Ports of the alpha switch.");
    EXPECT_TRUE(BoldAt(0));                                          // the name
    EXPECT_TRUE(BoldAt(int(std::string("Alpha ports\n\n").size()))); // "Description: "
    // Positions count each line break as one character: "Alpha ports" is 11 and the two breaks
    // make 13, where "Description: " starts. Its 13 characters lead to 26, the "P" of "Ports",
    // which is plain.
    EXPECT_FALSE(BoldAt(int(std::string("Alpha ports\n\nDescription: ").size())));
    EXPECT_FALSE(Details().m_pActions->isHidden());
    EXPECT_EQ(PixelAt(Details(), QPoint(5, 20)), look::kSelectedBox);

    // Down moves to "beta", described by its name alone; Down on the last
    // row keeps it.
    m_page->m_ctlList.setFocus();
    // Arrow keys move from the current index, so it is put on row 0 explicitly: the first Down
    // then reaches row 1.
    m_page->m_ctlList.setCurrentIndex(m_page->m_ctlList.model()->index(0, 0));
    QTest::keyClick(&m_page->m_ctlList, Qt::Key_Down);
    EXPECT_EQ(DetailsText(), "beta");
    QTest::keyClick(&m_page->m_ctlList, Qt::Key_Down);
    EXPECT_EQ(DetailsText(), "beta");

    // clearSelection() leaves the current index on "beta", so this shows that the details depend
    // on the selection and not on the current row.
    m_page->m_ctlList.clearSelection();
    EXPECT_EQ(DetailsText(), LoadString(IDS_REPORTS_HELP));
    EXPECT_TRUE(Details().m_pActions->isHidden());
}

TEST_F(ReportsPage, BuiltinDetailsAlwaysShowTheDescriptionLine)
{
    Show(ID_BUILTIN_REPORTS);
    m_page->m_ctlList.selectRow(2);
    // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
    // check; the wording of the description is left open.
    EXPECT_EQ(DetailsText().rfind("Network Health\n\nDescription: ", 0), 0u);
    // Built-in reports cannot be edited from the page: their panel has no Edit button at all.
    EXPECT_TRUE(m_page->m_wndBuiltinDetails.m_pEdit == nullptr);
}

TEST_F(ReportsPage, DoubleClickOnABuiltinRowAsksItsOptionsThenRunsIt)
{
    Show(ID_BUILTIN_REPORTS);
    m_page->m_ctlList.selectRow(2);
    bool bHealth = false;
    // The double-click opens a modal dialog, so the second callback has to answer it. A dialog of
    // another type leaves bHealth false and OK unpressed.
    EXPECT_TRUE(WhileModal([&] { DoubleClickRow(2); },
                           [&](QWidget& dlg) {
                               auto* pHealth = dynamic_cast<CReportNetworkHealthDlg*>(&dlg);
                               bHealth = pHealth != nullptr;
                               if (pHealth)
                                   pHealth->OkButton().click();
                           }));
    EXPECT_TRUE(bHealth);
    ASSERT_TRUE(WaitForReport());
    EXPECT_EQ(m_pReport->Results().GetItemCount(), 1);
    EXPECT_EQ(m_pReport->Results().GetItemText(0, 0), "alpha (10.0.0.1)");
    // A built-in report's widths are shares that add up to 100: twice 24 and four times 13. A
    // user-defined report fills m_arrColumnPixels instead.
    EXPECT_EQ(m_pReport->m_arrColumnWidths, std::vector<int>({24, 24, 13, 13, 13, 13}));
    // The line begins with the moment of creation, which differs from run to run, so its end alone
    // is compared.
    EXPECT_EQ(m_pReport->CountLine().endsWith(" includes 1 results."), true);
}

TEST_F(ReportsPage, AReportsNameShowsAsTextInItsWindowsHeading)
{
    // A label left to detect its format would take both names for rich text: the first would lose
    // its tags, the second would become an image.
    for (const std::string strName : {"<b>x</b>", "<img src=\"qrc:/nothing.png\" width=\"400\">"}) {
        SCOPED_TRACE(strName);
        ASSERT_TRUE(m_app.ViewerSettings().SaveReports(
            {{strName, "", {{1, 90, REPORT_SOURCE_DEVICES, 10088, REPORT_CONDITION_NONE, "*"}}}}));
        ASSERT_TRUE(RunFirstUserReport());
        const QString strHeading = QString::fromStdString("Zandrel - report for " + strName);
        QLabel* pHeading = FindLabel(*m_pReport, strHeading);
        ASSERT_NE(pHeading, nullptr);
        EXPECT_EQ(pHeading->textFormat(), Qt::PlainText);
        EXPECT_EQ(ShownText(*pHeading).toStdString(), strHeading.toStdString()); // the name's own letters
        CloseReport();
    }
}

TEST_F(ReportsPage, TheCountLineWritesItsMomentAsTheCellsDo)
{
    // Declared before the report is made, so the cell and the count line are both written in this
    // zone. A time left in UTC would read 12:15:18 and fail.
    const CTestTimeZone zone("Europe/Berlin");
    // 1797336918 is 2026-12-15 12:15:18 UTC, 13:15:18 in Berlin (CET,
    // UTC + 1); the "C" locale writes "%Y-%m-%d %H:%M:%S".
    const std::string strMoment = "2026-12-15 13:15:18";
    CObMap<CDbItem> devices;
    auto pDevice = std::make_unique<CDbItem>();
    pDevice->m_strMac = "SW";
    pDevice->m_strLastSeen = "1797336918";
    devices.SetAt("SW", std::move(pDevice));
    CZandrelDoc settings;
    // Replaces the database from SetUp, leaving one device with a last-seen time, so the report
    // has a single row.
    m_app.Hub().AdoptDatabase(MakeHubDevices(std::move(devices), settings), MakeHubPorts({}), MakeHubNodes({}));
    ASSERT_TRUE(m_app.ViewerSettings().SaveReports(
        {{"seen", "", {{1, 90, REPORT_SOURCE_DEVICES, REPORT_FIELD_DEVICE_LAST_SEEN, REPORT_CONDITION_NONE, "*"}}}}));
    ASSERT_TRUE(RunFirstUserReport());
    EXPECT_EQ(m_pReport->Results().GetItemText(0, 0), strMoment);
    // The moment is passed in, so the line can be compared whole and does not depend on when the
    // test runs.
    EXPECT_EQ(m_pReport->CountLine(1797336918).toStdString(),
              "Report created at " + strMoment + " includes 1 results.");
}

TEST_F(ReportsPage, CancelledOptionsRunNothing)
{
    Show(ID_BUILTIN_REPORTS);
    m_page->m_ctlList.selectRow(3);
    // The callback never presses OK, so the options are not accepted.
    EXPECT_TRUE(WhileModal([&] { m_page->OnViewReport(); }, [](QWidget&) {}));
    // Gives a report started by mistake time to appear; a check made straight away could miss it.
    QTest::qWait(20);
    EXPECT_FALSE(m_pReport);
    EXPECT_FALSE(m_page->IsRunning());
}

TEST_F(ReportsPage, DoubleClickOnAUserRowRunsItAtOnce)
{
    Show(ID_USER_DEFINE_REPORTS);
    m_page->m_ctlList.selectRow(0);
    // No WhileModal here: a user-defined report already holds its columns, so no options dialog is
    // expected.
    DoubleClickRow(0);
    ASSERT_TRUE(WaitForReport());
    EXPECT_EQ(m_pReport->Results().GetHeaderText(0), "Ports - Interface");
    EXPECT_EQ(m_pReport->m_arrColumnPixels, std::vector<int>({120}));
    EXPECT_GE(m_pReport->ResultsView().columnWidth(0), 120); // wider where its header needs it
    EXPECT_TRUE(m_pReport->m_arrColumnWidths.empty());
    EXPECT_EQ(m_pReport->Results().GetItemText(0, 0), "7");
}

TEST_F(ReportsPage, RemoveAsksAndTakesTheRows)
{
    Show(ID_USER_DEFINE_REPORTS);
    std::vector<unsigned> arrAsked;
    // Takes the place of the message box, which would wait for a user: it notes which text was
    // asked and answers Yes.
    m_page->m_fnMessage = [&](QMessageBox::Icon, unsigned nText, QMessageBox::StandardButtons) {
        arrAsked.push_back(nText);
        return QMessageBox::Yes;
    };
    m_page->m_ctlList.selectRow(1);
    m_page->m_wndUserDetails.m_pRemove->click();
    EXPECT_EQ(arrAsked, std::vector<unsigned>({IDS_REMOVE_REPORTS_CONFIRM}));
    EXPECT_EQ(Names(), std::vector<std::string>({"Alpha ports"}));
    EXPECT_EQ(m_page->m_pCount->text(), "1");
    // The row must leave the stored settings too, not just the list on screen.
    ASSERT_EQ(m_app.ViewerSettings().Settings().m_arrReports.size(), 1u);
}

TEST_F(ReportsPage, AUserReportOverTheLargeDatabaseLeavesTheGuiResponsive)
{
    CDatabaseFile db;
    FillGeneratedDatabase(db, 5000, 30, 100000);
    CZandrelDoc settings;
    m_app.Hub().AdoptDatabase(MakeHubDevices(std::move(db.m_mapDevices), settings),
                              MakeHubPorts(std::move(db.m_mapPorts)), MakeHubNodes(std::move(db.m_mapNodes)));
    ASSERT_TRUE(
        m_app.ViewerSettings().SaveReports({{"large",
                                             "",
                                             {{1, 100, REPORT_SOURCE_DEVICES, 10091, REPORT_CONDITION_NONE, "*"},
                                              {1, 100, REPORT_SOURCE_PORTS, 10114, REPORT_CONDITION_NONE, "*"},
                                              {1, 100, REPORT_SOURCE_NODES, 10134, REPORT_CONDITION_NONE, "*"}}}}));
    Show(ID_USER_DEFINE_REPORTS);
    m_page->m_ctlList.selectRow(0);
    int nTicks = 0;
    QTimer timer;
    // The timer fires when the GUI thread returns to its event loop. A report computed on that
    // thread would hold the ticks back.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++nTicks; });
    timer.start(5);
    m_page->OnViewReport();
    // Still running right after the call, so OnViewReport returned without waiting for the result.
    EXPECT_TRUE(m_page->IsRunning());
    ASSERT_TRUE(WaitForReport());
    timer.stop();
    EXPECT_GE(nTicks, 2) << "the GUI thread's timer kept firing while the report ran";
    // 150000 is 5000 times 30, the first two sizes given to the generator.
    EXPECT_TRUE(m_pReport->CountLine().endsWith(" includes 150000 results.")) << m_pReport->CountLine().toStdString();
}

// Pictures for people: the built-in list, Network Health through its
// dialog into its window, the editor with its column page, a user report.
// Run on Xvfb by reports_shots_test.sh; offscreen they are grabs.
TEST_F(ReportsPage, ShotsForPeople)
{
    // The platform's name goes into each file name, so pictures taken on Xvfb and offscreen do not
    // overwrite each other.
    const QString strSuffix = "-" + QGuiApplication::platformName();
    Show(ID_BUILTIN_REPORTS);
    m_page->m_ctlList.selectRow(2);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get(), kWaitLimitMs));
    QTest::qWait(50);
    KeepShot(*m_page, "reports-builtin" + strSuffix);
    EXPECT_TRUE(WhileModal([&] { m_page->m_wndBuiltinDetails.m_pView->click(); },
                           [&](QWidget& dlg) {
                               EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
                               QTest::qWait(50);
                               KeepScreenShot(dlg, "reports-health-options" + strSuffix);
                               if (auto* pHealth = dynamic_cast<CReportNetworkHealthDlg*>(&dlg))
                                   pHealth->OkButton().click();
                           }));
    ASSERT_TRUE(WaitForReport());
    m_pReport->resize(700, 300);
    QTest::qWait(20);
    KeepScreenShot(*m_pReport, "reports-health-result" + strSuffix);
    // The window is deleted during the waits below, so the last WaitForReport waits for the user's
    // report and not for this one.
    m_pReport->close();

    Show(ID_USER_DEFINE_REPORTS);
    m_page->m_ctlList.selectRow(0);
    CReportPropertiesDlg editor(m_app, "Alpha ports", m_page.get());
    editor.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor, kWaitLimitMs));
    QTest::qWait(50);
    KeepScreenShot(editor, "reports-editor" + strSuffix);
    // Stands in for the editor's own way of running the column page, so the page can be shown in a
    // plain dialog, pictured and left without anyone to answer it.
    editor.m_fnRunColumnPage = [&](CReportProperty& page) {
        QDialog sheet(&editor);
        sheet.setWindowTitle("Add Report Property");
        auto* pLayout = new QVBoxLayout(&sheet);
        page.setParent(&sheet);
        pLayout->addWidget(&page);
        sheet.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWaitLimitMs));
        QTest::qWait(50);
        KeepScreenShot(sheet, "reports-editor-sheet" + strSuffix);
        // The page belongs to the caller, while the dialog is a local that deletes its children
        // when it ends. Detaching the page first keeps it alive for the editor.
        page.setParent(nullptr);
        return false;
    };
    editor.SelectRow(0);
    editor.m_pEdit->click();
    editor.reject();

    // Row 0 is still selected from before the editor opened, so this runs "Alpha ports".
    m_page->OnViewReport();
    ASSERT_TRUE(WaitForReport());
    QTest::qWait(20);
    KeepScreenShot(*m_pReport, "reports-user-result" + strSuffix);
}

} // namespace
