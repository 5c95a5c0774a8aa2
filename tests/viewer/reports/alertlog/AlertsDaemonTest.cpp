// Labels: daemon
// The alerts page against the real service, started by the test in its
// own network namespace on a fixture folder: three selected alerts go in
// one hand-off of the settings and the service's next alert log save marks
// them removed; a clear marks every alert of its kind, and leaves an
// archive's rows on screen; with the service stopped the user is told and
// no row goes.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/HandOffCounter.h"
#include "tests/viewer/support/TestDaemon.h"
#include "common/datafiles/DataFiles.h"
#include "common/records/ArchiveClasses.h"
#include "viewer/core/hub/AlertArchive.h"
#include "viewer/core/hub/AlertRows.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/reports/alertlog/AlertsWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs the hub and the alerts page against a service started anew for each test. If StartedForTest
// gives no daemon, SetUp ends early and the tests return at their first line, since hub and page
// are then not prepared.
class AlertsDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        FixtureServer fixture;
        fixture.BuildSmallNetwork(); // 1700000100.0 State, .1 Threshold, .2 Test Alert, .3 removed
        // With the small network's own alerts, these eight make 9 State alerts and the two below
        // make 3 Threshold alerts, the row counts the tests wait for.
        for (int n = 0; n < 8; ++n)
            AddAlert(fixture, "1700000200." + std::to_string(n), "State", "Port State");
        for (int n = 0; n < 2; ++n)
            AddAlert(fixture, "1700000300." + std::to_string(n), "Threshold", "Errors Threshold");
        // The fixture's alerts are kept, and the service raises none of its
        // own meanwhile.
        fixture.m_settings.m_nAlertsKeepDays = 0;
        fixture.m_settings.m_bAlertsScan = 0;
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;
        m_hub.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        ASSERT_TRUE(m_hub.LoadAlertsLog({1, 1ms}));
        m_wnd.m_fnConfirm = [](unsigned, QMessageBox::Icon) { return true; };
        // Messages are noted by text number instead of shown, so an empty m_arrTold means that the
        // page reported no failure.
        m_wnd.m_fnMessage = [this](unsigned nText, QMessageBox::Icon) { m_arrTold.push_back(nText); };
        m_wnd.resize(1100, 640);
    }

    static void AddAlert(FixtureServer& fixture, const std::string& strKey, const char* pszKind, const char* pszType)
    {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = pszKind;
        p->m_strType = pszType;
        p->m_strMac = FixtureServer::kSmallActive;
        p->m_strIp = "10.0.0.1";
        p->m_strCurrent = "down";
        p->m_nSeverity = 2;
        fixture.m_alerts.SetAt(strKey, std::move(p));
    }

    void ShowMode(unsigned nMode, int nRows)
    {
        m_wnd.hide();
        // No expected row count equals -1, so the wait below cannot be satisfied by a number left
        // from the page's previous mode.
        m_wnd.m_wndHeader.SetCount(-1);
        m_wnd.SetPageMode(nMode);
        m_wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        [&] { QTRY_COMPARE_WITH_TIMEOUT(m_wnd.m_wndHeader.CountText(), QString::number(nRows), kWaitLimitMs); }();
    }

    // The service's alert log after its next save: each key's removal mark.
    std::map<std::string, std::string> SavedMarks(fs::file_time_type tBefore)
    {
        const fs::path log = fs::path(m_pDaemon->State()) / ALERTS_FILE_NAME;
        std::error_code ec;
        // tBefore has to be read before the change is handed off. Taken later, it could already be
        // the time of the awaited save, and the wait would run out.
        EXPECT_TRUE(WaitUntil([&] { return fs::last_write_time(log, ec) != tBefore; })) << "the service did not save";
        // The file's time can change while it is still being written, so the dump waits a little
        // for the rest.
        std::this_thread::sleep_for(300ms);
        QProcess dump;
        dump.start(QString::fromUtf8(ZANDREL_BINARY_DIR) + "/tools/zandrel-dump",
                   {QString::fromStdString(log.string())});
        EXPECT_TRUE(dump.waitForFinished(kWaitLimitMs));
        const std::string strDump = dump.readAllStandardOutput().toStdString();
        std::map<std::string, std::string> marks;
        // Reads the dump entry by entry: after [" comes the key up to the next quote, then the
        // first "m_bRemoved = " behind it, 13 characters long, then the mark. An entry
        // ["1700000100.0" followed by m_bRemoved = 0 gives "0" under that key.
        for (size_t nAt = 0; (nAt = strDump.find("[\"", nAt)) != std::string::npos; ++nAt) {
            const size_t nEnd = strDump.find('"', nAt + 2);
            // If no closing quote was found, nEnd is npos and this search also finds nothing, so
            // the check below ends the loop before either is used.
            const size_t nFlag = strDump.find("m_bRemoved = ", nEnd);
            if (nEnd == std::string::npos || nFlag == std::string::npos)
                break;
            marks[strDump.substr(nAt + 2, nEnd - nAt - 2)] = strDump.substr(nFlag + 13, 1);
        }
        return marks;
    }

    fs::file_time_type LogTime() const
    {
        std::error_code ec;
        // With an error code, a missing file yields the lowest time instead of an exception, so
        // the first save still counts as a change.
        return fs::last_write_time(fs::path(m_pDaemon->State()) / ALERTS_FILE_NAME, ec);
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    // Declared after the hub it refers to, so it is built later and destroyed earlier; the daemon
    // outlives both.
    CAlertsWnd m_wnd {m_hub};
    std::vector<unsigned> m_arrTold;
};

TEST_F(AlertsDaemon, ThreeSelectedAlertsGoInOneHandOffAndTheServiceMarksThem)
{
    if (!m_pDaemon)
        return;
    ShowMode(ID_STATE_ALERTS, 9);
    std::vector<std::string> arrSelected;
    // The rows are not adjacent, and Select without Clear adds each to those before it. Keys are
    // noted now because row numbers shift once rows are removed.
    for (int nRow : {2, 5, 7}) {
        m_wnd.m_ctlList.selectionModel()->select(m_wnd.m_ctlList.model()->index(nRow, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        arrSelected.push_back(m_wnd.RowKey(nRow));
    }
    // Watching starts before the removal, so the hand-off cannot slip past the counter.
    CHandOffCounter handOffs(m_pDaemon->Target().strHandOffFolder);
    ASSERT_TRUE(handOffs.IsWatching());
    const auto tBefore = LogTime();
    m_wnd.OnRemoveAlerts();
    EXPECT_TRUE(m_arrTold.empty());
    EXPECT_EQ(handOffs.Count(), 1);
    // The rows go at once, 9 less 3, without waiting for the service to save.
    EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 6);
    EXPECT_EQ(m_wnd.m_wndHeader.CountText(), "6");
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(std::count(arrSelected.begin(), arrSelected.end(), m_wnd.RowKey(r)), 0);

    const std::map<std::string, std::string> marks = SavedMarks(tBefore);
    for (const std::string& strKey : arrSelected)
        EXPECT_EQ(marks.count(strKey) ? marks.at(strKey) : "?", "1") << strKey;
    // The oldest State alert stands in the last row, 8, as the newest come first. It was not
    // selected and must stay unmarked.
    EXPECT_EQ(marks.count("1700000100.0") ? marks.at("1700000100.0") : "?", "0");
}

TEST_F(AlertsDaemon, AClearMarksItsKindAndLeavesAnArchiveOnScreenThenAStoppedServiceKeepsRows)
{
    if (!m_pDaemon)
        return;
    ShowMode(ID_THRESHOLD_ALERTS, 3);
    const std::string strArchive = m_pDaemon->Root() + "/threshold.log";
    // The archive is written from the alerts the hub holds now, so in this mode it shows the same
    // three Threshold rows.
    ASSERT_EQ(WriteAlertArchive(strArchive, m_hub.CopyAlerts()->m_map), "");
    m_wnd.m_fnOpenFileName = [&] { return QString::fromStdString(strArchive); };
    m_wnd.OnViewArchivedAlerts();
    // The archive is read off the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_wnd.IsReadingArchive(); }, kWaitLimitMs));
    ASSERT_TRUE(m_wnd.m_bArchiveShown);

    const auto tBefore = LogTime();
    m_wnd.OnClearAlerts();
    EXPECT_TRUE(m_arrTold.empty());
    // The clear acts on the hub's live alerts although an archive is on screen, and the State
    // alerts keep their count of 9.
    EXPECT_EQ(m_hub.CopyAlerts()->m_nThreshold, 0);
    EXPECT_EQ(m_hub.CopyAlerts()->m_nState, 9);
    EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 3); // the archive's rows stay
    const std::map<std::string, std::string> marks = SavedMarks(tBefore);
    for (const char* pszKey : {"1700000100.1", "1700000300.0", "1700000300.1"})
        EXPECT_EQ(marks.count(pszKey) ? marks.at(pszKey) : "?", "1") << pszKey;
    EXPECT_EQ(marks.count("1700000200.0") ? marks.at("1700000200.0") : "?", "0");

    // The service stopped: 20044, and every row stays.
    ASSERT_TRUE(m_pDaemon->Stop());
    // The hub still holds the alerts it loaded, so the list fills without the service.
    ShowMode(ID_STATE_ALERTS, 9);
    m_wnd.m_ctlList.selectAll();
    m_wnd.OnRemoveAlerts();
    EXPECT_EQ(m_arrTold, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 9);
    m_wnd.OnClearAlerts();
    // Each failed attempt tells the user once, so the second adds one more entry.
    EXPECT_EQ(m_arrTold, (std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED, IDS_SETTINGS_SAVE_FAILED}));
    EXPECT_EQ(m_wnd.m_ctlList.List().GetItemCount(), 9);
    // The hub's own count is unchanged as well: a failed hand-off must not drop alerts locally.
    EXPECT_EQ(m_hub.CopyAlerts()->m_nState, 9);
}

} // namespace
