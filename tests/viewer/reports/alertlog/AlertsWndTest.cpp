// The real-time alerts page offscreen, on the small fixture network with
// alerts of its own: what each page lists and in which order, the count
// and the toolbar, two alerts of one second reaching their own alerts,
// the sorts, and the archives the page writes and reads. The fixture's
// server has no service, so every save of its settings fails.
#include "tests/viewer/support/FixtureServer.h"
#include "common/records/ArchiveClasses.h"
#include "viewer/core/hub/AlertArchive.h"
#include "viewer/core/hub/AlertRows.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/reports/alertlog/AlertsWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/widgets/ListActions.h"
#include "tests/support/WaitLimit.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Before any date is formatted: the formats are taken once per process.
const bool s_bZone = [] {
    ::setenv("TZ", "UTC", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_TIME");
    ::tzset();
    // The value is only a vehicle: initialising s_bZone runs the lambda during static
    // initialisation, before main starts a test. LC_ALL and LC_TIME are cleared because either
    // would take precedence over LANG for dates. With the zone at UTC, second 1700000200 reads
    // 2023-11-14 22:16:40, the text the tests compare with.
    return true;
}();

// Puts one alert into the fixture under strKey, which is the second, a dot and an index that tells
// alerts of one second apart. The port holds the text "$current" on purpose: a description that
// filled in its values twice over would turn it into the current state, and the text comparisons
// below would fail.
void AddAlert(FixtureServer& server, const std::string& strKey, const char* pszKind, const char* pszType,
              const char* pszIp, const char* pszName, const char* pszCurrent = "down", int nSeverity = 0)
{
    auto p = std::make_unique<CAlertItem>();
    p->m_strKind = pszKind;
    p->m_strType = pszType;
    p->m_strMac = "00AA00000001";
    p->m_strIp = pszIp;
    p->m_strName = pszName;
    p->m_strPort = "Gi1/0/2 $current";
    p->m_strBefore = "up";
    p->m_strCurrent = pszCurrent;
    p->m_nSeverity = nSeverity;
    // The map takes the item over, so p is empty from here on.
    server.m_alerts.SetAt(strKey, std::move(p));
}

// Each test gets its own folder, hub and window. The window's questions, messages, errors, help
// pages and file dialogs are replaced by functions that answer from members and record what was
// asked, so no test waits for a user.
class AlertsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        FixtureServer server;
        server.BuildSmallNetwork(); // 1700000100.0 State, .1 Threshold, .2 Test Alert, .3 removed
        // t.0 and t.1: one second, two alerts.
        AddAlert(server, "1700000200.0", "State", "Device State", "10.0.0.9", "<b>x</b>");
        AddAlert(server, "1700000200.1", "State", "Port State", "10.0.0.10", "sw-10", "up");
        AddAlert(server, "1700000150.0", "State", "Node Location", "10.0.0.1", "");
        AddAlert(server, "1700000300.0", "Threshold", "Receive Threshold", "10.0.0.2", "sw-2", "87.5%", 0);
        // The alerts have to be in the folder before the hub reads it below; one added to the
        // server after this line would not reach the page.
        server.WriteTo(Folder());
        ViewerSettingsTarget target = FixtureServer::OfflineTarget(Folder());
        m_hub.SetServer(target);
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        ASSERT_TRUE(m_hub.LoadAlertsLog({1, std::chrono::milliseconds(1)}));

        // The answer is read from m_bYes at the time of the question, so a test can say No, then
        // set the member and say Yes to the same command. m_fnReplaceFile works the same way with
        // m_bReplace.
        m_wnd.m_fnConfirm = [this](unsigned nText, QMessageBox::Icon) {
            m_arrAsked.push_back(nText);
            return m_bYes;
        };
        m_wnd.m_fnMessage = [this](unsigned nText, QMessageBox::Icon) { m_arrTold.push_back(nText); };
        m_wnd.m_fnError = [this](const QString& strText) { m_arrErrors.push_back(strText); };
        // Title and text are joined by a bar, so that one string comparison covers both.
        m_wnd.m_fnShowPage = [this](const QString& strTitle, const std::string& strHtml) {
            m_arrPages.push_back(strTitle.toStdString() + "|" + strHtml);
        };
        // The save and the open dialog give the same member. A test sets m_strChosen before it
        // calls the command that would open the dialog.
        m_wnd.m_fnSaveFileName = [this] { return m_strChosen; };
        m_wnd.m_fnOpenFileName = [this] { return m_strChosen; };
        m_wnd.m_fnReplaceFile = [this](const QString& strPath) {
            m_arrReplaceAsked.push_back(strPath);
            return m_bReplace;
        };
        m_wnd.resize(1100, 640);
    }

    std::string Folder() const { return m_dir.path().toStdString(); }

    // Shows the page in the given mode and returns once its fill has put nRows in the header. The
    // window is hidden first, so that the show is a new one even if the page was already visible.
    void ShowMode(unsigned nMode, int nRows)
    {
        m_wnd.hide();
        // The header may still hold the number of an earlier fill. Going from 4 rows to 4 rows,
        // the wait below would end at once on the old text; with -1 written first it can end only
        // on a new count.
        m_wnd.m_wndHeader.SetCount(-1); // until the show's fill writes it
        m_wnd.SetPageMode(nMode);
        m_wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        // The Qt macro returns from the function around it when the time is up. Inside a lambda
        // that leaves just the lambda, so the gtest assertion on the next line still runs and
        // reports the wrong row count.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(m_wnd.m_wndHeader.CountText(), QString::number(nRows), kWaitLimitMs); }();
        ASSERT_EQ(m_wnd.m_ctlList.List().GetItemCount(), nRows);
    }

    // The keys of the rows as shown.
    std::vector<std::string> ShownKeys() const
    {
        // Goes by the view's model and not by the list, so the keys come in the order on screen,
        // after sorting.
        std::vector<std::string> arrKeys;
        for (int r = 0; r < m_wnd.m_ctlList.model()->rowCount(); ++r)
            arrKeys.push_back(m_wnd.RowKey(r));
        return arrKeys;
    }

    // Gives the row in the sorted view, 0 at the top, or -1 if the key is not shown. To read a
    // cell of that row from the list, pass the result through SourceRow first.
    int ShownRowOf(const std::string& strKey) const
    {
        const std::vector<std::string> arrKeys = ShownKeys();
        const auto it = std::find(arrKeys.begin(), arrKeys.end(), strKey);
        return it == arrKeys.end() ? -1 : int(it - arrKeys.begin());
    }

    void Select(const std::string& strKey)
    {
        const int nRow = ShownRowOf(strKey);
        ASSERT_GE(nRow, 0) << strKey;
        m_wnd.m_ctlList.clearSelection();
        m_wnd.m_ctlList.selectRow(nRow);
        // Selecting a row from code sends no click, so the handler that a user's click would reach
        // is called directly.
        m_wnd.OnListClick(nRow);
    }

    // Plain text as the document holds it: a name such as "<b>x</b>" comes back with its tags only
    // if it was inserted as text, since parsed markup would leave just the x.
    QString Details() const { return m_wnd.m_wndDetails.m_ctlText.toPlainText(); }

    // Opens the archive as the header's link does and waits until it has
    // been read.
    void ViewArchive(const std::string& strPath)
    {
        m_strChosen = QString::fromStdString(strPath);
        m_wnd.OnViewArchivedAlerts();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_wnd.IsReadingArchive(), kWaitLimitMs); }();
    }

    // Members are destroyed in reverse order: the window first, then the hub it was built on, then
    // the folder both work with. Keep this order when adding members.
    QTemporaryDir m_dir;
    CDataHub m_hub;
    CAlertsWnd m_wnd {m_hub};
    bool m_bYes = true;
    bool m_bReplace = false;
    QString m_strChosen;
    std::vector<unsigned> m_arrAsked, m_arrTold;
    std::vector<QString> m_arrErrors, m_arrReplaceAsked;
    std::vector<std::string> m_arrPages;
};

TEST_F(AlertsPage, EachPageListsItsKindNewestFirstWithItsCount)
{
    // Three of the four rows come from SetUp and one, 1700000100.0, from the small network. The
    // threshold alerts are in the hub too but belong to the other mode.
    ShowMode(ID_STATE_ALERTS, 4);
    // Neither the test alert nor the removed one; newest first.
    EXPECT_EQ(ShownKeys(), (std::vector<std::string> {"1700000200.1", "1700000200.0", "1700000150.0", "1700000100.0"}));
    // The mode is a menu command's id, and the title is that command's text in the main menu.
    EXPECT_EQ(m_wnd.m_wndHeader.Title().toStdString(), MenuText(IDR_MAINFRAME, ID_STATE_ALERTS));
    EXPECT_TRUE(m_wnd.m_wndToolbar.isVisible());
    // The key column stays in the list while hidden, because removing rows reads the keys from it.
    EXPECT_TRUE(m_wnd.m_ctlList.isColumnHidden(kAlertKeyColumn));
    // The row as the page shows it; a port holding "$current" stays as it is.
    const CListModel& list = m_wnd.m_ctlList.List();
    // ItemText takes the list's own row numbers and the view has its own order, so shown row 0 is
    // translated first. Here that is alert 1700000200.1, the newer index of the latest second.
    const int nRow = m_wnd.m_ctlList.SourceRow(0);
    EXPECT_EQ(list.ItemText(nRow, kAlertDateColumn), "2023-11-14 22:16:40");
    EXPECT_EQ(list.ItemText(nRow, kAlertIpColumn), "10.0.0.10");
    EXPECT_EQ(list.ItemText(nRow, kAlertTextColumn), "Port State Up (Port Gi1/0/2 $current state changed to up.)");

    ShowMode(ID_THRESHOLD_ALERTS, 2);
    EXPECT_EQ(ShownKeys(), (std::vector<std::string> {"1700000300.0", "1700000100.1"}));
    EXPECT_EQ(m_wnd.m_wndHeader.Title().toStdString(), MenuText(IDR_MAINFRAME, ID_THRESHOLD_ALERTS));
}

TEST_F(AlertsPage, AnEmptyPageSaysSoAndHidesItsToolbar)
{
    // A hub that was given no server, with a window of its own, since the fixture's hub already
    // holds alerts.
    CDataHub empty;
    CAlertsWnd wnd(empty);
    wnd.resize(1100, 640);
    wnd.SetPageMode(ID_STATE_ALERTS);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd, kWaitLimitMs));
    // Lets the event loop run for a moment, so that work the show may have queued is done before
    // the checks.
    QTest::qWait(20);
    EXPECT_EQ(wnd.m_ctlList.List().GetItemCount(), 0);
    EXPECT_EQ(wnd.m_wndHeader.CountText(), "0");
    EXPECT_FALSE(wnd.m_wndToolbar.isVisible());
    EXPECT_EQ(wnd.m_ctlList.m_strEmptyText.toStdString(), LoadString(IDS_ALERTS_EMPTY));
    // Nothing selected: the help text, no actions.
    EXPECT_EQ(wnd.m_wndDetails.m_ctlText.toPlainText().toStdString(), LoadString(IDS_ALERTS_DETAILS_INTRO));
    EXPECT_FALSE(wnd.m_wndDetails.IsActionsVisible());
}

TEST_F(AlertsPage, TwoAlertsOfOneSecondReachTheirOwnAlerts)
{
    ShowMode(ID_STATE_ALERTS, 4);
    const CListModel& list = m_wnd.m_ctlList.List();
    // Both rows read the same in column 0, so a lookup by that text could land on either one. The
    // hidden keys are what tells them apart.
    EXPECT_EQ(list.ItemText(m_wnd.m_ctlList.SourceRow(ShownRowOf("1700000200.0")), 0),
              list.ItemText(m_wnd.m_ctlList.SourceRow(ShownRowOf("1700000200.1")), 0));

    // Details: each its own name; a name that looks like markup is text.
    Select("1700000200.0");
    EXPECT_TRUE(m_wnd.m_wndDetails.IsActionsVisible());
    EXPECT_TRUE(m_wnd.m_wndDetails.m_wndActions.IsRemoveVisible());
    EXPECT_EQ(Details(),
              "Device State Down \n\nOccurred on: 2023-11-14 22:16:40\n\nSource mac: 00AA00000001\n\n"
              "Source ip: 10.0.0.9\n\nSource name: <b>x</b>\n\nDescription: Device state changed to down.");
    // The title and the labels bold, the values regular.
    QTextCursor cursor(m_wnd.m_wndDetails.m_ctlText.document());
    const auto WeightAt = [&](const QString& strText) {
        // charFormat describes the character before the cursor, hence the + 1: a text found at 0
        // puts the cursor at 1 and gives the weight of its first letter. At 0 + 0 there would be
        // no letter before it.
        cursor.setPosition(Details().indexOf(strText) + 1);
        return cursor.charFormat().fontWeight();
    };
    EXPECT_EQ(WeightAt("Device State Down"), QFont::Bold);
    EXPECT_EQ(WeightAt("Source name:"), QFont::Bold);
    EXPECT_EQ(WeightAt("<b>x</b>"), QFont::Normal);
    // Adds one page to m_arrPages for the selected alert. It is called for the first two
    // selections and not for the third, which is why two pages are expected, one for each alert's
    // own type.
    m_wnd.OnLearnMore();
    Select("1700000200.1");
    EXPECT_TRUE(Details().contains("Source name: sw-10"));
    m_wnd.OnLearnMore();
    // Without a name: no name line.
    Select("1700000150.0");
    EXPECT_TRUE(Details().contains("Source ip: 10.0.0.1\n\nDescription:"));
    EXPECT_EQ(m_arrPages,
              (std::vector<std::string> {"Alert Information|" + LoadString(IDS_HELP_DEVICE_STATE),
                                         "Alert Information|" + LoadString(IDS_HELP_PORT_STATE)}));

    // Remove hands over the selected rows' own keys.
    Select("1700000200.1");
    // Select without a clear adds this row to the one already selected, and Rows extends it over
    // all columns. The call therefore has two rows to hand over.
    m_wnd.m_ctlList.selectionModel()->select(m_wnd.m_ctlList.model()->index(ShownRowOf("1700000100.0"), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::vector<std::string> arrHanded;
    // The function receives the keys of the selected rows and returns those that are to leave the
    // list. Two go in and one comes back, so 1700000100.0 stays although it was selected, and the
    // count falls from 4 to 3.
    EXPECT_TRUE(RemoveSelectedRows(m_wnd.m_ctlList, kAlertKeyColumn, [&](const std::vector<std::string>& arrKeys) {
        arrHanded = arrKeys;
        return std::optional(std::vector<std::string> {"1700000200.1"});
    }));
    // Compared as sets, because the order in which the keys are handed over is not part of the
    // check.
    EXPECT_EQ(std::set<std::string>(arrHanded.begin(), arrHanded.end()),
              (std::set<std::string> {"1700000200.1", "1700000100.0"}));
    EXPECT_EQ(ShownKeys(), (std::vector<std::string> {"1700000200.0", "1700000150.0", "1700000100.0"}));
    EXPECT_EQ(m_wnd.m_wndHeader.CountText(), "3");
}

TEST_F(AlertsPage, DateSortsOldestFirstAfterAFillThenIpSortsByNumber)
{
    ShowMode(ID_STATE_ALERTS, 4);
    // The fill left the list sorted by date, newest first, so a click on that same column turns
    // the order round. The two alerts of one second change places as well: .0 now comes before .1.
    m_wnd.OnHeaderClick(kAlertDateColumn);
    EXPECT_EQ(ShownKeys(), (std::vector<std::string> {"1700000100.0", "1700000150.0", "1700000200.0", "1700000200.1"}));
    m_wnd.OnHeaderClick(kAlertIpColumn);
    EXPECT_FALSE(CAlertsWnd::s_bSortAscending);
    EXPECT_LT(ShownRowOf("1700000200.1"), ShownRowOf("1700000200.0")); // 10.0.0.10 before 10.0.0.9
    EXPECT_LT(ShownRowOf("1700000200.0"), ShownRowOf("1700000150.0"));
    // Every fill starts again from Date, newest first.
    ShowMode(ID_STATE_ALERTS, 4);
    // Column and direction are static members, so they outlast a window and carry over from one
    // test to the next. The reset by the fill is what lets the other tests rely on the newest row
    // being first.
    EXPECT_EQ(CAlertsWnd::s_nSortColumn, kAlertDateColumn);
    EXPECT_FALSE(CAlertsWnd::s_bSortAscending);
    EXPECT_EQ(ShownRowOf("1700000200.1"), 0);
}

TEST_F(AlertsPage, FailedSavesTellTheUserAndKeepEveryRow)
{
    ShowMode(ID_STATE_ALERTS, 4);
    m_wnd.m_ctlList.selectAll();
    // With No the question is asked and nothing else happens: no save is tried, so no failure is
    // told.
    m_bYes = false;
    m_wnd.OnRemoveAlerts();
    EXPECT_EQ(m_arrAsked, std::vector<unsigned> {IDS_REMOVE_ALERTS_CONFIRM});
    EXPECT_TRUE(m_arrTold.empty());
    m_bYes = true;
    m_wnd.OnRemoveAlerts();
    EXPECT_EQ(m_arrTold, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    // Both sides are checked, the rows on the page and the hub's own count of state alerts. After
    // a refused save neither may have dropped anything, or the page would show less than the
    // settings still hold.
    EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 4);
    EXPECT_EQ(m_hub.CopyAlerts()->m_nState, 4);

    // Clearing has its own question for the state page. Its save fails as well, so the same
    // message is recorded a second time.
    m_wnd.OnClearAlerts();
    EXPECT_EQ(m_arrAsked.back(), unsigned(IDS_CLEAR_STATE_ALERTS_CONFIRM));
    EXPECT_EQ(m_arrTold, (std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED, IDS_SETTINGS_SAVE_FAILED}));
    EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 4);
}

TEST_F(AlertsPage, TheReportListsTheRowsAsShown)
{
    ShowMode(ID_THRESHOLD_ALERTS, 2);
    // MakeReport gives a plain pointer, and the caller owns the dialog.
    std::unique_ptr<CReportDlg> pReport(m_wnd.MakeReport());
    // Date, address, name and text are reported and the list's hidden key column is left out. The
    // widths add up to 100: 24 + 24 + 24 + 28.
    ASSERT_EQ(pReport->Results().GetColumnCount(), 4);
    EXPECT_EQ(pReport->Results().GetHeaderText(3), "Alert");
    EXPECT_EQ(pReport->m_arrColumnWidths, (std::vector<int> {24, 24, 24, 28}));
    ASSERT_EQ(pReport->Results().GetItemCount(), 2);
    // Row 0 is the newest alert, 1700000300.0. Its severity 0 reads Normal, "up" is its state
    // before and "87.5%" its current value, and the port again keeps its "$current".
    EXPECT_EQ(pReport->Results().ItemText(0, 3),
              "Normal Receive Threshold (Normal Receive Threshold changed from up to "
              "87.5% on Gi1/0/2 $current.)");
}

TEST_F(AlertsPage, ArchivesAreWrittenWholeUnderTheNameAskedFor)
{
    ShowMode(ID_STATE_ALERTS, 4);
    // Taken from the hub's whole map, not from the four rows on the page. An archive written from
    // the state page must therefore hold the threshold alerts too.
    const std::set<std::string> hubKeys = [&] {
        std::set<std::string> keys;
        for (const auto& [strKey, pAlert] : m_hub.CopyAlerts()->m_map)
            keys.emplace(strKey);
        return keys;
    }();
    // An archive that cannot be read gives an empty set. The hub's set is not empty, so a bad file
    // cannot pass the comparison.
    const auto ArchiveKeys = [](const std::string& strPath) {
        std::set<std::string> keys;
        if (auto alerts = ReadAlertArchive(strPath)) {
            for (const auto& [strKey, pAlert] : *alerts)
                keys.emplace(strKey);
        }
        return keys;
    };

    // No: nothing is asked of the file dialog.
    m_bYes = false;
    m_strChosen = QString::fromStdString(Folder() + "/alerts");
    m_wnd.OnArchiveAlerts();
    EXPECT_FALSE(fs::exists(Folder() + "/alerts.log"));

    m_bYes = true;
    m_wnd.OnArchiveAlerts();
    EXPECT_EQ(ArchiveKeys(Folder() + "/alerts.log"), hubKeys);
    // A name typed without an ending gets ".log", so "alerts" becomes "alerts.log". One that
    // already has it is used as it is, or this would end up as "a.log.log".
    m_strChosen = QString::fromStdString(Folder() + "/a.log");
    m_wnd.OnArchiveAlerts();
    EXPECT_EQ(ArchiveKeys(Folder() + "/a.log"), hubKeys);
    EXPECT_FALSE(fs::exists(Folder() + "/a.log.log"));
    EXPECT_TRUE(m_arrReplaceAsked.empty());

    // An existing name is asked about first; No leaves it as it was.
    std::ofstream(Folder() + "/mine.log") << "mine";
    m_strChosen = QString::fromStdString(Folder() + "/mine");
    m_wnd.OnArchiveAlerts();
    // The question names the completed path, not the "mine" that was typed: the ending has to be
    // added before looking whether the file exists.
    EXPECT_EQ(m_arrReplaceAsked, std::vector<QString> {QString::fromStdString(Folder() + "/mine.log")});
    // Four bytes is the length of "mine", so the old content is still there after No.
    EXPECT_EQ(fs::file_size(Folder() + "/mine.log"), 4u);
    m_bReplace = true;
    m_wnd.OnArchiveAlerts();
    EXPECT_EQ(ArchiveKeys(Folder() + "/mine.log"), hubKeys);

    // A folder that cannot be written: the reason is told, no file is left.
    std::ofstream(Folder() + "/plain") << "x";
    // "plain" is an ordinary file used as if it were a folder, so creating anything below it fails
    // with "Not a directory". Unlike a folder without write permission, this also fails for root.
    m_strChosen = QString::fromStdString(Folder() + "/plain/alerts");
    m_wnd.OnArchiveAlerts();
    ASSERT_EQ(m_arrErrors.size(), 1u);
    EXPECT_TRUE(m_arrErrors[0].contains("Not a directory")) << m_arrErrors[0].toStdString();
    EXPECT_FALSE(fs::exists(Folder() + "/plain/alerts.log"));
    EXPECT_FALSE(fs::exists(Folder() + "/plain/alerts.log.tmp"));
    // The failure arrives through m_fnError with the system's reason, not through m_fnMessage with
    // a fixed text.
    EXPECT_TRUE(m_arrTold.empty());
}

TEST_F(AlertsPage, DamagedArchivesAreToldAndTheListStays)
{
    ShowMode(ID_STATE_ALERTS, 4);
    // An empty string means the archive was written; the same check is used wherever a test
    // prepares one.
    ASSERT_EQ(WriteAlertArchive(Folder() + "/good.log", m_hub.CopyAlerts()->m_map), "");
    const auto nSize = fs::file_size(Folder() + "/good.log");
    fs::copy_file(Folder() + "/good.log", Folder() + "/cut.log");
    // Seven bytes are missing at the end, so the file starts as a good archive and stops too
    // early. The next copy is one of the server's own files, which is no alert archive at all.
    fs::resize_file(Folder() + "/cut.log", nSize - 7);
    fs::copy_file(Folder() + "/Zandrel.db", Folder() + "/x.log");
    for (const char* pszName : {"/cut.log", "/x.log", "/missing.log"}) {
        SCOPED_TRACE(pszName);
        // Emptied for each file, so that each one has to bring exactly one message of its own.
        m_arrTold.clear();
        ViewArchive(Folder() + pszName);
        EXPECT_EQ(m_arrTold, std::vector<unsigned> {IDS_ALERTS_ARCHIVE_INVALID});
        EXPECT_FALSE(m_wnd.m_bArchiveShown);
        EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 4);
    }
}

TEST_F(AlertsPage, AnArchiveTakesTheListsPlaceWithoutRemoveUntilTheNextShow)
{
    // An archive with an alert the hub does not hold.
    CObMap<CAlertItem> archive;
    // The second key is also in the hub, where it stands for a different alert. That lets the test
    // see which of the two an action reaches.
    for (const char* pszKey : {"1600000000.0", "1700000200.1"}) {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = "State";
        p->m_strType = "Node Location";
        archive.SetAt(pszKey, std::move(p));
    }
    ASSERT_EQ(WriteAlertArchive(Folder() + "/old.log", archive), "");
    ShowMode(ID_STATE_ALERTS, 4);
    // Moves the sort away from its default before the archive comes in. The archive's keys are
    // then compared as a set, so this test does not depend on their order.
    m_wnd.OnHeaderClick(kAlertIpColumn);
    ViewArchive(Folder() + "/old.log");
    EXPECT_TRUE(m_wnd.m_bArchiveShown);
    EXPECT_EQ(m_wnd.m_wndHeader.CountText(), "2");
    const std::vector<std::string> arrShown = ShownKeys();
    EXPECT_EQ(std::set<std::string>(arrShown.begin(), arrShown.end()),
              (std::set<std::string> {"1600000000.0", "1700000200.1"}));

    Select("1600000000.0");
    EXPECT_TRUE(m_wnd.m_wndDetails.IsActionsVisible());
    // The other actions stay, but Remove works on the hub's alerts and an archive's rows are not
    // those.
    EXPECT_FALSE(m_wnd.m_wndDetails.m_wndActions.IsRemoveVisible());
    m_wnd.OnLearnMore(); // not a current alert: nothing
    EXPECT_TRUE(m_arrPages.empty());
    Select("1700000200.1");
    m_wnd.OnLearnMore(); // the current alert of that key
    EXPECT_EQ(m_arrPages.size(), 1u);

    // The next show lists the hub's alerts again.
    ShowMode(ID_STATE_ALERTS, 4);
    EXPECT_FALSE(m_wnd.m_bArchiveShown);
}

TEST_F(AlertsPage, ArchivesAreReadWhileThePageAnswersAndAFifoIsRefusedAtOnce)
{
    ShowMode(ID_STATE_ALERTS, 4);
    // A FIFO without a writer: refused without one. Should its open wait,
    // a writer comes after the wait limit and lets it go, and the test
    // fails.
    const std::string strFifo = Folder() + "/pipe.log";
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    std::atomic<bool> bCalled = false, bReleased = false;
    // Up to the join below there must be no ASSERT: leaving the test while this thread can still
    // be joined would end the whole program.
    std::thread release([&] {
        const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
        while (!bCalled && std::chrono::steady_clock::now() < tEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Opens the write end only if the page's call has not come back in time. With O_NONBLOCK
        // that open fails when nobody has the FIFO open for reading, so this thread cannot hang
        // itself, and a descriptor means that a reader was being held up.
        if (const int fd = bCalled ? -1 : ::open(strFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
            bReleased = true;
            ::close(fd);
        }
    });
    m_strChosen = QString::fromStdString(strFifo);
    m_wnd.OnViewArchivedAlerts();
    bCalled = true;
    release.join();
    EXPECT_FALSE(bReleased) << "the call waited for the FIFO's writer";
    QTRY_VERIFY_WITH_TIMEOUT(!m_wnd.IsReadingArchive(), kWaitLimitMs);
    EXPECT_EQ(m_arrTold, std::vector<unsigned> {IDS_ALERTS_ARCHIVE_INVALID});
    EXPECT_FALSE(m_wnd.m_bArchiveShown);
    EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 4);

    // A good archive: the call returns before it is read, with the hub's
    // list still there; the page's event loop brings it in.
    ASSERT_EQ(WriteAlertArchive(Folder() + "/good.log", m_hub.CopyAlerts()->m_map), "");
    m_strChosen = QString::fromStdString(Folder() + "/good.log");
    m_wnd.OnViewArchivedAlerts();
    // Sure to hold however quickly the file is read: the result is brought in by the event loop,
    // and that does not run between the call and this line.
    EXPECT_TRUE(m_wnd.IsReadingArchive());
    EXPECT_FALSE(m_wnd.m_bArchiveShown);
    QTRY_VERIFY_WITH_TIMEOUT(m_wnd.m_bArchiveShown, kWaitLimitMs);
    // The archive holds the hub's whole map, and the page shows the four state alerts in it.
    EXPECT_EQ(m_wnd.m_wndHeader.CountText(), "4");

    // An archive still being read when the page goes never replaces the
    // hub's alerts of the next show.
    m_wnd.OnViewArchivedAlerts();
    // Hiding the page gives up the read that was just started. The wait afterwards leaves a late
    // result time to arrive and do damage, if it could.
    ShowMode(ID_STATE_ALERTS, 4);
    EXPECT_FALSE(m_wnd.IsReadingArchive());
    QTest::qWait(50);
    EXPECT_FALSE(m_wnd.m_bArchiveShown);
}

} // namespace
