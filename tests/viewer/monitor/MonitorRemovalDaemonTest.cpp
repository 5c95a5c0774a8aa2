// Labels: daemon
// Removing selected rows of the monitor against the real service, started
// by the test in its own network namespace on a fixture folder: three
// selected devices go in one hand-off of the settings, their rows go, and
// the service's next database save marks them removed; with the service
// stopped the removal tells the user and deletes no row.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/HandOffCounter.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include "common/records/ArchiveClasses.h"
#include "common/datafiles/DataFiles.h"
#include "tests/support/WaitLimit.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Drives removal from the monitor page through to a running service and checks both ends. SetUp
// starts the daemon on the small network, loads its settings and database into the hub, and swaps
// the panels' question and error callbacks for recorders. A test calls ShowMode to fill a list,
// selects rows and calls the panel's remove handler directly. It then compares the list, the hub
// and what the service saved. The recorded questions and errors are not cleared between steps, so
// a later check in a test also sees the earlier entries.
class MonitorRemovalDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        FixtureServer fixture;
        fixture.BuildSmallNetwork();
        // Without a daemon SetUp ends here, before Target() is called through the empty pointer.
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;
        m_hub.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        ASSERT_TRUE(m_hub.LoadDatabase({1, 1ms}).bLoaded);
        // The two panels have different types, and a braced list needs one element type, hence the
        // casts to the shared base.
        for (CMonitorActionsPanel* pPanel :
             {static_cast<CMonitorActionsPanel*>(&m_wnd.m_wndDevicesSearch.m_wndActions),
              static_cast<CMonitorActionsPanel*>(&m_wnd.m_wndNodesSearch.m_wndActions)}) {
            // m_bYes is read when the question comes, not when the callback is set, so a test can
            // change the answer between two removals.
            pPanel->m_fnConfirm = [this](unsigned nText) {
                m_arrAsked.push_back(nText);
                return m_bYes;
            };
            pPanel->m_fnError = [this](unsigned nText) { m_arrErrors.push_back(nText); };
        }
        m_wnd.resize(1100, 640);
    }

    CCustomDrawListCtrl& ShowMode(unsigned nMode, int nRows)
    {
        // The fill follows a show, so the page is hidden before its mode changes and the next
        // show() fills the right list.
        m_wnd.hide();
        m_wnd.m_nPageMode = nMode;
        m_wnd.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        CCustomDrawListCtrl& list = nMode == ID_DEVICES_MONITOR ? m_wnd.m_wndDevicesList : m_wnd.m_wndNodesList;
        // On a timeout the macro executes a plain return, which a function returning a reference
        // cannot contain. The lambda takes that return, so ShowMode still hands back the list
        // after a failed wait.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(list.List().GetItemCount(), nRows, kWaitLimitMs); }();
        return list;
    }

    std::string Dump(const std::string& strFile)
    {
        QProcess dump;
        dump.start(QString::fromUtf8(ZANDREL_BINARY_DIR) + "/tools/zandrel-dump",
                   {QString::fromStdString(m_pDaemon->State() + "/" + strFile)});
        EXPECT_TRUE(dump.waitForFinished(kWaitLimitMs));
        return dump.readAllStandardOutput().toStdString();
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    // Built on m_hub, so it stands after it: members are destroyed in reverse order, and the page
    // goes before its hub.
    CMonitorWnd m_wnd {m_hub};
    bool m_bYes = true;
    std::vector<unsigned> m_arrAsked;
    std::vector<unsigned> m_arrErrors;
};

TEST_F(MonitorRemovalDaemon, ThreeDevicesGoInOneSaveAndTheServiceMarksThemRemoved)
{
    CCustomDrawListCtrl& devices = ShowMode(ID_DEVICES_MONITOR, 3);
    devices.selectAll();

    // No: nothing asked of the service.
    m_bYes = false;
    m_wnd.m_wndDevicesSearch.m_wndActions.OnRemoveDevices();
    EXPECT_EQ(m_arrAsked, std::vector<unsigned> {IDS_REMOVE_DEVICES_CONFIRM});
    EXPECT_EQ(devices.List().GetItemCount(), 3);

    // Created after the refused removal and before the accepted one, so the count covers the
    // second alone.
    CHandOffCounter handOffs(m_pDaemon->Target().strHandOffFolder);
    ASSERT_TRUE(handOffs.IsWatching());
    const fs::path database = fs::path(m_pDaemon->State()) / "Zandrel.db";
    std::error_code ec;
    // Read before the removal: taken later, it might already be the time of the awaited save, and
    // the wait would see no change.
    const auto tBefore = fs::last_write_time(database, ec);
    m_bYes = true;
    m_wnd.m_wndDevicesSearch.m_wndActions.OnRemoveDevices();
    EXPECT_TRUE(m_arrErrors.empty());
    EXPECT_EQ(handOffs.Count(), 1);
    EXPECT_EQ(devices.List().GetItemCount(), 0);
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "0");
    EXPECT_TRUE(m_hub.CopyDevices()->m_map.IsEmpty());

    // The service's next database save marks the three removed.
    ASSERT_TRUE(WaitUntil([&] { return fs::last_write_time(database, ec) != tBefore; })) << "the service did not save";
    // The write time can change while the file is still being written, so the dump waits a little
    // longer.
    std::this_thread::sleep_for(300ms);
    const std::string strDump = Dump("Zandrel.db");
    for (const char* pszMac :
         {FixtureServer::kSmallActive, FixtureServer::kSmallDown, FixtureServer::kSmallUnmanaged}) {
        const size_t nAt = strDump.find(std::string("[\"") + pszMac + "\"] CDbItem");
        ASSERT_NE(nAt, std::string::npos) << pszMac << "\n" << strDump;
        // Searching on from the item's key finds the first flag after it. The 14 characters
        // compared below are the 13 of "m_bRemoved = " and one digit.
        const size_t nFlag = strDump.find("m_bRemoved = ", nAt);
        ASSERT_NE(nFlag, std::string::npos);
        EXPECT_EQ(strDump.substr(nFlag, 14), "m_bRemoved = 1") << pszMac;
    }
}

TEST_F(MonitorRemovalDaemon, NodesGoAndWithTheServiceStoppedNoRowGoes)
{
    CCustomDrawListCtrl& nodes = ShowMode(ID_NODES_MONITOR, 3);
    nodes.selectRow(0);
    // Read before the removal, while the row still exists. SourceRow turns the shown row into the
    // list's own row, which differs once the view is sorted.
    const std::string strFirst = nodes.List().ItemText(nodes.SourceRow(0), 0);
    m_wnd.m_wndNodesSearch.m_wndActions.OnRemoveNodes();
    EXPECT_EQ(m_arrAsked, std::vector<unsigned> {IDS_REMOVE_NODES_CONFIRM});
    EXPECT_TRUE(m_arrErrors.empty());
    EXPECT_EQ(nodes.List().GetItemCount(), 2);
    EXPECT_EQ(m_hub.CopyNodes()->m_map.Lookup(strFirst), nullptr);

    // The service stopped: 20044, every row stays, the hub unchanged.
    ASSERT_TRUE(m_pDaemon->Stop());
    // Kept for the comparison after the failed removal: equal pointers mean that the hub still
    // hands out the same object, not just one with the same content.
    const auto pNodes = m_hub.CopyNodes();
    nodes.selectAll();
    m_wnd.m_wndNodesSearch.m_wndActions.OnRemoveNodes();
    EXPECT_EQ(m_arrErrors, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_EQ(nodes.List().GetItemCount(), 2);
    EXPECT_EQ(m_hub.CopyNodes(), pNodes);

    ShowMode(ID_DEVICES_MONITOR, 3).selectAll();
    m_wnd.m_wndDevicesSearch.m_wndActions.OnRemoveDevices();
    // The second failure is added to the first. The extra parentheses keep the macro from
    // splitting its argument at the comma inside the braces.
    EXPECT_EQ(m_arrErrors, (std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED, IDS_SETTINGS_SAVE_FAILED}));
    EXPECT_EQ(m_wnd.m_wndDevicesList.List().GetItemCount(), 3);
    EXPECT_EQ(m_hub.CopyDevices()->m_map.GetCount(), 3u);

    // What the user was told failed never takes effect: no hand-off waits,
    // and the service started again keeps every device.
    EXPECT_FALSE(fs::exists(m_pDaemon->Target().strHandOffFolder + "/" + SETTINGS_FILE_NAME));
    ASSERT_TRUE(m_pDaemon->Start());
    EXPECT_TRUE(m_pDaemon->ServiceSettings([](const CZandrelDoc&) { return true; }).m_arrRemovedDevices.empty());
    // Settings and database are loaded afresh, so the checks below see what the restarted service
    // holds and not what the hub remembered.
    ASSERT_TRUE(ReloadHubSettings(m_hub));
    EXPECT_TRUE(m_hub.CopySettings()->m_arrRemovedDevices.empty());
    ASSERT_TRUE(m_hub.LoadDatabase({1, 1ms}).bLoaded);
    EXPECT_EQ(m_hub.CopyDevices()->m_map.GetCount(), 3u);
}

} // namespace
