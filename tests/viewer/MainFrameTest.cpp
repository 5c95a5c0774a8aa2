// The main frame: the Options popup by service state with the servers in
// every state, greying by the user's rights, Connect Server and Update Now
// (both read off the GUI thread, once however often chosen), the splash
// (Escape closes it early, the start-up load once over two showings), Close without
// a tray ending the viewer, File > Exit and the tray menu's Shutdown joining the reload threads, the
// dialogs of Scan device and of the bar's devices icon, and a page from the Tools menu
// headed as from the page bar.
#include "tests/viewer/support/AreaPages.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/MenuProbe.h"
#include "tests/viewer/support/OptionsPopupCheck.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/utils/LookKit.h"
#include "viewer/MainFrame.h"
#include "viewer/details/MonitorImages.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/core/hub/AlertRows.h"
#include "viewer/core/hub/GaugeMath.h"
#include "viewer/dialogs/SplashDlg.h"
#include "viewer/ZandrelApp.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/DeviceDetailsDlg.h"
#include "viewer/monitor/itemdialogs/InactiveDevicesDlg.h"
#include "viewer/monitor/itemdialogs/ManageDeviceDlg.h"
#include "viewer/monitor/itemdialogs/ScanDeviceDlg.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/widgets/LinkListCtrl.h"
#include "platform/ControlProtocol.h"
#include "platform/accounts/ControlServer.h"
#include "platform/Paths.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folders.IsValid()); }

    CZandrelApp& Start(CZandrelApp::Options options, bool bAutoRun = true)
    {
        m_pApp = std::make_unique<CZandrelApp>();
        EXPECT_TRUE(m_pApp->Construct(options));
        QStringList arrArguments {"Zandrel"};
        if (bAutoRun)
            arrArguments << "/autoRun";
        EXPECT_TRUE(m_pApp->InitInstance(arrArguments));
        m_pApp->Frame()->m_fnMessage = [this](QMessageBox::Icon, unsigned nText, QMessageBox::StandardButtons) {
            m_arrMessages.push_back(nText);
            return QMessageBox::Yes;
        };
        return *m_pApp;
    }

    // The frame over the small network, once it has shown and loaded
    // (m_bLoaded).
    CZandrelApp& StartOnSmallNetwork()
    {
        FixtureServer local;
        local.BuildSmallNetwork();
        local.WriteTo(m_folders.Path("state").toStdString());
        CZandrelApp& app = Start(m_folders.AppOptions(), false);
        QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
        m_bLoaded = loaded.count() == 1 || loaded.wait(kWaitLimitMs);
        return app;
    }

    CViewerFolders m_folders;
    bool m_bLoaded = false;
    std::unique_ptr<CZandrelApp> m_pApp;
    std::vector<unsigned> m_arrMessages;
};

TEST_F(MainFrame, OptionsOffersStartOrStopByStateAndTheServersAlways)
{
    FixtureServer other;
    other.BuildSmallNetwork();
    ASSERT_TRUE(QDir().mkpath(m_folders.Path("other")));
    other.WriteTo(m_folders.Path("other").toStdString());
    m_folders.WriteServers(m_folders.Path("other"));

    // The direct way with no socket: a program that exists is a service
    // installed but stopped (0); none is no service at all (-1).
    struct Case {
        const char* pszProgram;
        int nState;
        const char* pszStartStop;
    };
    for (const Case& c : {Case {"/bin/true", 0, "Start Server"}, Case {"/nonexistent/ZandrelSrv", -1, nullptr}}) {
        SCOPED_TRACE(c.nState);
        m_arrMessages.clear();
        CZandrelApp::Options options = m_folders.AppOptions();
        options.serviceTarget.strControlSocket = m_folders.Path("no-socket").toStdString();
        options.serviceTarget.strProgram = c.pszProgram;
        CZandrelApp& app = Start(options);
        ASSERT_EQ(app.IsServerRunning(), c.nState);
        CMainFrame& frame = *app.Frame();

        CheckOptionsPopup(frame, c.pszStartStop, m_arrMessages);
        EXPECT_FALSE(frame.IsServiceBusy());
        EXPECT_EQ(app.m_strServerName, "Other");
        EXPECT_EQ(app.DocumentTitle(), "Other");
        EXPECT_EQ(app.Hub().Counters().nTotalDevices, 3u);
        EXPECT_EQ(frame.TrayTip().toStdString(), frame.TrayIcon() ? "Zandrel - Other" : "Zandrel - Other");
        EXPECT_FALSE(frame.m_wndView.m_wndSummary.isHidden());
        m_pApp.reset();
    }
}

TEST_F(MainFrame, ConnectingToAnEmptyFolderSaysSoAndKeepsTheDataShown)
{
    FixtureServer local;
    local.BuildSmallNetwork();
    local.WriteTo(m_folders.Path("state").toStdString());
    ASSERT_TRUE(QDir().mkpath(m_folders.Path("empty")));
    m_folders.WriteServers(m_folders.Path("empty"));
    CZandrelApp& app = Start(m_folders.AppOptions(), false);
    QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    EXPECT_EQ(app.Hub().Counters().nTotalDevices, 3u);

    // The read runs off the GUI thread under the wait cursor; a second
    // choice meanwhile is ignored.
    QSignalSpy connected(app.Frame(), &CMainFrame::connected);
    app.Frame()->ConnectToServer("Other");
    EXPECT_EQ(connected.count(), 0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    app.Frame()->ConnectToServer("Local");
    EXPECT_EQ(app.m_strServerName, "Other");
    ASSERT_TRUE(connected.wait(kWaitLimitMs));
    QTest::qWait(100);
    ASSERT_EQ(connected.count(), 1);
    EXPECT_FALSE(connected.at(0).at(0).toBool());
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_CONNECT_FAILED});
    EXPECT_EQ(app.Hub().Counters().nTotalDevices, 3u);
    EXPECT_EQ(app.DocumentTitle(), "Local");
    // The server whose data stay shown stays chosen.
    EXPECT_EQ(app.m_strServerName, "Local");
    EXPECT_EQ(app.Hub().ServerPath(), m_folders.Path("state").toStdString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainFrame, UpdateNowReadsTheServerOffTheGuiThreadOnceAndRefreshesBothIcons)
{
    FixtureServer local;
    local.BuildSmallNetwork();
    local.WriteTo(m_folders.Path("state").toStdString());
    m_folders.WriteServers(m_folders.Path("other"));
    // The service's program: there (stopped, 0) until the test takes it away.
    const QString strProgram = m_folders.Path("ZandrelSrv");
    ASSERT_TRUE(QFile::copy("/bin/true", strProgram));
    CZandrelApp::Options options = m_folders.AppOptions();
    options.serviceTarget.strProgram = strProgram.toStdString();
    CZandrelApp& app = Start(options);
    CMainFrame& frame = *app.Frame();
    QSignalSpy shown(&frame, &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(shown.count() == 1 || shown.wait(kWaitLimitMs));
    ASSERT_EQ(frame.m_wndReBar.DevicesState(), 0); // down devices not ignored
    ASSERT_EQ(frame.m_wndReBar.ServiceState(), 0);

    // What Update Now must show: the service running, the down devices
    // ignored, a setting changed on the server.
    zctl::CControlServer service;
    ASSERT_TRUE(QDir().mkpath(m_folders.Path("run")));
    ASSERT_EQ(service.Start(zpath::ControlSocketPath(), [](uint32_t) { return uint32_t(zctl::kAccepted); }), 0);
    ASSERT_TRUE(app.SetIgnoredDevices({FixtureServer::kSmallDown, FixtureServer::kSmallUnmanaged}));
    local.m_settings.m_strHtmlFolder = "/srv/changed";
    local.WriteTo(m_folders.Path("state").toStdString());

    // The settings file is held elsewhere (a slow server folder): the GUI
    // thread must come back at once, not when the hold ends.
    std::mutex csHeld;
    std::condition_variable cvHeld;
    bool bHeld = false;
    bool bGuiBack = false;
    bool bHeldToTheEnd = false;
    std::thread holder([&] {
        std::lock_guard fileLock(app.Hub().SettingsFileLock());
        std::unique_lock lock(csHeld);
        bHeld = true;
        cvHeld.notify_all();
        bHeldToTheEnd = !cvHeld.wait_for(lock, kWaitLimit, [&] { return bGuiBack; });
    });
    {
        std::unique_lock lock(csHeld);
        cvHeld.wait(lock, [&] { return bHeld; });
    }
    QSignalSpy reloaded(&frame.m_wndView, &CZandrelView::dataReloaded);
    QSignalSpy loading(&app, &CZandrelApp::loadingChanged);
    app.Router().Route(ID_UPDATE_NOW);
    app.Router().Route(ID_UPDATE_NOW); // clicked twice
    {
        std::lock_guard lock(csHeld);
        bGuiBack = true;
    }
    cvHeld.notify_all();
    holder.join();
    EXPECT_FALSE(bHeldToTheEnd);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    ASSERT_TRUE(reloaded.wait(kWaitLimitMs));
    QTest::qWait(100);
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(loading.count(), 2); // one load: started, ended
    EXPECT_EQ(app.SettingsDoc()->m_strHtmlFolder, "/srv/changed");
    EXPECT_EQ(app.Hub().Counters().nTotalDevices, 3u);
    EXPECT_EQ(frame.m_wndReBar.DevicesState(), 1); // the inactive ones all ignored
    EXPECT_EQ(frame.m_wndReBar.ServiceState(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainFrame, GuardedItemsAreGreyedForAUserWithoutTheirTokens)
{
    FixtureServer local;
    local.m_settings.m_arrAccessUsers = {"Everyone/All users;Devices Monitor;State Alerts;"};
    local.WriteTo(m_folders.Path("state").toStdString());
    CZandrelApp& app = Start(m_folders.AppOptions());
    auto pTools = app.Frame()->BuildPopup(ID_MENU_TOOLS);
    std::map<std::string, bool> enabled;
    for (const char* psz : {"Summary", "Scan device", "Run a Scan Now", "Devices Monitor", "Nodes Monitor",
                            "Network View", "Performance View", "Add a new Report", "Built-in Reports",
                            "User-define Reports", "State Alerts", "Threshold Alerts"}) {
        QAction* pAction = FindMenuAction(*pTools, psz);
        ASSERT_NE(pAction, nullptr) << psz;
        enabled[psz] = pAction->isEnabled();
    }
    EXPECT_TRUE(enabled["Summary"]);
    EXPECT_TRUE(enabled["Scan device"]);
    EXPECT_TRUE(enabled["Devices Monitor"]);
    EXPECT_TRUE(enabled["State Alerts"]);
    for (const char* psz : {"Run a Scan Now", "Nodes Monitor", "Network View", "Performance View", "Add a new Report",
                            "Built-in Reports", "User-define Reports", "Threshold Alerts"})
        EXPECT_FALSE(enabled[psz]) << psz;
    // Greying is a convenience: the command itself is refused.
    EXPECT_EQ(app.Router().Route(ID_NETWORK_VIEW), CCommandRouter::Result::Refused);
}

TEST_F(MainFrame, APageOpenedFromTheToolsMenuIsHeadedAsFromThePageBar)
{
    CZandrelApp& app = Start(m_folders.AppOptions());
    CZandrelView& view = app.Frame()->m_wndView;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Frame(), kWaitLimitMs));
    // The header band with its title, icon and back button.
    const auto header = [&view] { return view.grab(QRect(0, 0, view.width(), 81)).toImage(); };
    struct Case {
        const char* pszItem;  // in the Tools menu
        unsigned nCommand;    // the same page's tab
        unsigned nSummary;    // the page bar's button of its summary page
        const char* pszTitle; // its header
        int nIcon;
    };
    const Case kCases[] = {
        {"Devices Monitor", ID_DEVICES_MONITOR, ID_MONITOR, "Real-time Monitor", 1},
        {"Nodes Monitor", ID_NODES_MONITOR, ID_MONITOR, "Real-time Monitor", 1},
        {"Network View", ID_NETWORK_VIEW, ID_VIEWS, "Real-time Views", 2},
        {"Performance View", ID_PERFORMANCE_VIEW, ID_VIEWS, "Real-time Views", 2},
        {"Built-in Reports", ID_BUILTIN_REPORTS, ID_REPORTS, "Real-time Reports", 3},
        {"User-define Reports", ID_USER_DEFINE_REPORTS, ID_REPORTS, "Real-time Reports", 3},
        {"State Alerts", ID_STATE_ALERTS, ID_ALERTS, "Real-time Alerts", 4},
        {"Threshold Alerts", ID_THRESHOLD_ALERTS, ID_ALERTS, "Real-time Alerts", 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszItem);
        // Through the page bar: the summary page, then its tab.
        ASSERT_EQ(app.Router().Route(c.nSummary), CCommandRouter::Result::Done);
        ASSERT_EQ(app.Router().Route(c.nCommand), CCommandRouter::Result::Done);
        const QImage fromPageBar = header();

        // From the Summary page through the Tools menu.
        ASSERT_EQ(app.Router().Route(ID_SUMMARY), CCommandRouter::Result::Done);
        auto pTools = app.Frame()->BuildPopup(ID_MENU_TOOLS);
        QAction* pAction = FindMenuAction(*pTools, c.pszItem);
        ASSERT_NE(pAction, nullptr);
        pAction->trigger();
        EXPECT_TRUE(view.m_bSubPage);
        EXPECT_EQ(MenuText(IDR_MAIN_TITLEBAR, view.m_nTitleCommand), c.pszTitle);
        EXPECT_EQ(view.m_nPageIcon, c.nIcon);
        EXPECT_TRUE(header() == fromPageBar);
    }
}

TEST_F(MainFrame, ScanDeviceAndTheDevicesIconOpenTheirDialogs)
{
    FixtureServer local;
    local.BuildSmallNetwork();
    local.WriteTo(m_folders.Path("state").toStdString());
    CZandrelApp& app = Start(m_folders.AppOptions(), false);
    CMainFrame& frame = *app.Frame();
    QSignalSpy loaded(&frame, &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    ASSERT_EQ(app.Hub().Counters().nTotalDevices, 3u);

    EXPECT_TRUE(WhileModal([&] { EXPECT_EQ(app.Router().Route(ID_SCAN_DEVICE), CCommandRouter::Result::Done); },
                           [](QWidget& dlg) { EXPECT_NE(dynamic_cast<CScanDeviceDlg*>(&dlg), nullptr); }));

    // The icon's click: the dialog over the bar lists the two inactive
    // devices; Check all and OK ignore both, and the icon turns calm.
    frame.m_wndReBar.UpdateDevicesIcon();
    ASSERT_EQ(frame.m_wndReBar.DevicesState(), 0);
    EXPECT_TRUE(WhileModal([&] { frame.m_wndReBar.OnDevices(); },
                           [&](QWidget& w) {
                               auto* pDlg = dynamic_cast<CInactiveDevicesDlg*>(&w);
                               ASSERT_NE(pDlg, nullptr);
                               EXPECT_EQ(pDlg->parentWidget(), &frame.m_wndReBar);
                               EXPECT_EQ(pDlg->RowCount(), 2);
                               pDlg->OnCheckAll();
                               pDlg->accept();
                           }));
    std::vector<std::string> arrIgnored = app.Hub().IgnoredDevices();
    std::sort(arrIgnored.begin(), arrIgnored.end());
    EXPECT_EQ(arrIgnored, (std::vector<std::string> {FixtureServer::kSmallDown, FixtureServer::kSmallUnmanaged}));
    EXPECT_EQ(frame.m_wndReBar.DevicesState(), 1);

    // A row click leaves for the devices monitor with that device, and
    // keeps the ignore list.
    EXPECT_TRUE(WhileModal([&] { frame.m_wndReBar.OnDevices(); },
                           [&](QWidget& w) {
                               auto* pDlg = dynamic_cast<CInactiveDevicesDlg*>(&w);
                               ASSERT_NE(pDlg, nullptr);
                               pDlg->OnUncheckAll();
                               for (int nRow = 0; nRow < pDlg->RowCount(); ++nRow)
                                   if (pDlg->RowText(nRow, 0) == FixtureServer::kSmallDown)
                                       pDlg->OnClickDevice(nRow);
                               EXPECT_FALSE(pDlg->isVisible());
                           }));
    EXPECT_FALSE(MonitorPageOf(frame.m_wndView).isHidden());
    EXPECT_EQ(MonitorPageOf(frame.m_wndView).m_nPageMode, unsigned(ID_DEVICES_MONITOR));
    EXPECT_EQ(MonitorPageOf(frame.m_wndView).m_strSelectText, FixtureServer::kSmallDown);

    // The devices panel's first two links open their dialogs on a selected
    // row.
    CCustomDrawListCtrl& list = MonitorPageOf(frame.m_wndView).m_wndDevicesList;
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.model()->rowCount() > 0; }, kWaitLimitMs));
    list.selectRow(0);
    CDeviceActionsPanel& actions = MonitorPageOf(frame.m_wndView).m_wndDevicesSearch.m_wndActions;
    // "View History Ports" of the viewer's settings decides the graphs.
    for (const int32_t bHistory : {1, 0}) {
        app.ViewerSettings().Edit().m_bViewHistoryPorts = bHistory;
        EXPECT_TRUE(WhileModal([&] { actions.OnDeviceDetails(); },
                               [&](QWidget& w) {
                                   auto* pDlg = dynamic_cast<CDeviceDetailsDlg*>(&w);
                                   ASSERT_NE(pDlg, nullptr);
                                   EXPECT_EQ(pDlg->m_bViewHistoryPorts, bHistory != 0);
                                   pDlg->reject();
                               }));
    }
    EXPECT_TRUE(WhileModal([&] { actions.OnManageDevice(); },
                           [&](QWidget& w) {
                               EXPECT_NE(dynamic_cast<CManageDeviceDlg*>(&w), nullptr);
                               static_cast<QDialog&>(w).reject();
                           }));
    EXPECT_EQ(app.Hub().IgnoredDevices().size(), 2u);
}

TEST_F(MainFrame, RunAScanNowRefreshesTheServiceIconOnceTheServiceRuns)
{
    CZandrelApp& app = Start(m_folders.AppOptions());
    CMainFrame& frame = *app.Frame();
    QSignalSpy shown(&frame, &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(shown.count() == 1 || shown.wait(kWaitLimitMs));
    ASSERT_EQ(frame.m_wndReBar.ServiceState(), 0);

    // The service came up meanwhile; the bar's minute has not passed.
    zctl::CControlServer service;
    ASSERT_TRUE(QDir().mkpath(m_folders.Path("run")));
    ASSERT_EQ(service.Start(zpath::ControlSocketPath(), [](uint32_t) { return uint32_t(zctl::kAccepted); }), 0);
    frame.m_wndView.m_fnMessage = [](QMessageBox::Icon, unsigned, QMessageBox::StandardButtons) {
        return QMessageBox::Yes;
    };
    QSignalSpy finished(&frame.m_wndView, &CZandrelView::scanFinished);
    app.Router().Route(ID_RUN_SCAN_NOW);
    ASSERT_TRUE(finished.wait(kWaitLimitMs));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(frame.m_wndReBar.ServiceState(), 1);
}

TEST_F(MainFrame, EscapeClosesTheSplashEarlyAndTheLoadStillRunsOnce)
{
    // Before its timer: Escape closes it at once and the load starts
    // without it.
    int nLoads = 0;
    std::function<void()> fnPending;
    CSplashDlg::LoadFn fnLoad = [&](std::function<void()> fnDone) {
        ++nLoads;
        fnPending = std::move(fnDone);
    };
    {
        CSplashDlg splash(fnLoad);
        splash.m_nDelayMs = 300;
        QSignalSpy finished(&splash, &QDialog::finished);
        splash.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash, kWaitLimitMs));
        KeepShot(splash, "splash");
        QTest::keyClick(&splash, Qt::Key_Escape);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(nLoads, 1);
        EXPECT_FALSE(fnPending); // nothing to close when it ends
        QTest::qWait(400);
        EXPECT_EQ(nLoads, 1); // the timer does not run it again
    }

    // While the load runs, Escape waits for it.
    nLoads = 0;
    CSplashDlg splash(fnLoad);
    splash.m_nDelayMs = 50;
    QSignalSpy finished(&splash, &QDialog::finished);
    splash.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nLoads == 1; }, kWaitLimitMs));
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(finished.count(), 0);
    fnPending();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(nLoads, 1);
}

// Every interface below pRoot, depth first.
void CollectAccessible(QAccessibleInterface* pRoot, std::vector<QAccessibleInterface*>& arrFound, int nDepth = 0)
{
    if (!pRoot || nDepth > 40)
        return;
    arrFound.push_back(pRoot);
    for (int i = 0; i < pRoot->childCount(); ++i)
        CollectAccessible(pRoot->child(i), arrFound, nDepth + 1);
}

QAccessibleInterface* FindAccessible(QWidget& root, const QString& strName, QAccessible::Role role)
{
    std::vector<QAccessibleInterface*> arrFound;
    CollectAccessible(QAccessible::queryAccessibleInterface(&root), arrFound);
    for (QAccessibleInterface* pFound : arrFound) {
        if (pFound->text(QAccessible::Name) == strName && pFound->role() == role)
            return pFound;
    }
    return nullptr;
}

// The viewer started on a Zandrel.db cut at half: the Summary page says the
// file is damaged, the gauges show no value and the devices icon is not the
// all-active one (with no device loaded it was): it never passes for an
// empty, healthy network. Once the file reads whole again, the line goes.
TEST_F(MainFrame, ADamagedDatabaseIsSaidOnTheSummaryPage)
{
    FixtureServer local;
    local.Generate(40, 8, 200);
    const std::string strState = m_folders.Path("state").toStdString();
    local.WriteTo(strState);
    QFile file(QString::fromStdString(strState + "/Zandrel.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(whole.left(whole.size() / 2));
    file.close();

    CZandrelApp& app = Start(m_folders.AppOptions(), false);
    QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    CMainFrame& frame = *app.Frame();
    CSummaryWnd& summary = frame.m_wndView.m_wndSummary;
    ASSERT_FALSE(summary.isHidden());
    EXPECT_EQ(summary.Panel().FilesText().toStdString(),
              "The data file Zandrel.db is damaged: the devices, ports and nodes shown may be incomplete or out of "
              "date.");
    EXPECT_FALSE(summary.HasAvailability());
    frame.m_wndReBar.UpdateDevicesIcon();
    EXPECT_EQ(frame.m_wndReBar.DevicesState(), 0);
    KeepShot(frame, "summary-damaged-database");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(whole);
    file.close();
    ASSERT_TRUE(app.Hub().LoadDatabase({1, std::chrono::milliseconds(1)}).bLoaded);
    summary.Panel().OnTimer();
    EXPECT_EQ(summary.Panel().FilesText().toStdString(), "");
}

// What a screen reader and an outside test see of the main window: every
// menu title, page button, state icon and favourite, and the gauges' values;
// a press does what a click does.
TEST_F(MainFrame, TheMainBarAndSummaryAreThereForScreenReaders)
{
    CZandrelApp& app = StartOnSmallNetwork();
    ASSERT_TRUE(m_bLoaded);
    CMainFrame& frame = *app.Frame();
    frame.m_wndReBar.UpdateServiceIcon();
    frame.m_wndReBar.UpdateDevicesIcon();

    for (const char* psz : {"File", "Options", "Tools", "Help"})
        EXPECT_NE(FindAccessible(frame, psz, QAccessible::MenuItem), nullptr) << psz;
    for (const char* psz : {"Monitor", "Views", "Reports", "Alerts", "Service", "Devices", "Monitor Scanner",
                            "Views Scanner", "Reports Scanner", "Alerts Scanner", "Zandrel Definitions"})
        EXPECT_NE(FindAccessible(frame, psz, QAccessible::Button), nullptr) << psz;
    QAccessibleInterface* pGauge = FindAccessible(frame, "Network Availability", QAccessible::Indicator);
    ASSERT_NE(pGauge, nullptr);
    EXPECT_EQ(pGauge->text(QAccessible::Value).toStdString(), GaugeText(frame.m_wndView.m_wndSummary.Availability()));
    EXPECT_NE(FindAccessible(frame, "Network Usage", QAccessible::Indicator), nullptr);

    // Pressing "Monitor" shows the monitor summary, as a click does.
    QAccessibleInterface* pMonitor = FindAccessible(frame, "Monitor", QAccessible::Button);
    ASSERT_NE(pMonitor, nullptr);
    ASSERT_NE(pMonitor->actionInterface(), nullptr);
    EXPECT_TRUE(pMonitor->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(pMonitor->state().disabled);
    EXPECT_FALSE(pMonitor->rect().isEmpty());
    pMonitor->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(frame.m_wndView.m_pMonitorSummary->isHidden());
    EXPECT_TRUE(frame.m_wndView.m_wndSummary.isHidden());

    // A button greyed reports it, and offers no press.
    CFlatToolBarCtrl& bar = frame.m_wndReBar.MainBar();
    for (int i = 0; i < bar.ButtonCount(); ++i) {
        if (bar.ButtonAt(i).strText == "Views") {
            CFlatToolBarCtrl::Button button = bar.ButtonAt(i);
            button.bEnabled = false;
            bar.SetButton(i, button);
        }
    }
    QAccessibleInterface* pViews = FindAccessible(frame, "Views", QAccessible::Button);
    ASSERT_NE(pViews, nullptr);
    EXPECT_TRUE(pViews->state().disabled);
    EXPECT_TRUE(pViews->actionInterface()->actionNames().isEmpty());
}

// Where rc of the widget shows on the screen: cut by the widget, its
// parents and its window; empty when none of it shows.
QRect ShownOnScreenOf(QWidget& widget, const QRect& rc)
{
    QWidget& window = *widget.window();
    QRect rcShown(widget.mapTo(&window, rc.topLeft()), rc.size());
    for (QWidget* pWidget = &widget; pWidget != &window; pWidget = pWidget->parentWidget())
        rcShown &= QRect(pWidget->mapTo(&window, QPoint()), pWidget->size());
    rcShown &= window.rect();
    return rcShown.isEmpty() ? QRect() : rcShown.translated(window.mapToGlobal(QPoint()));
}

// Every button of the toolbars and every header and cell of the link lists
// below root tells the place where it is drawn; returns how many it saw.
int ExpectItemsWhereDrawn(QWidget& root)
{
    int nSeen = 0;
    std::vector<QAccessibleInterface*> arrFound;
    CollectAccessible(QAccessible::queryAccessibleInterface(&root), arrFound);
    for (QAccessibleInterface* pFound : arrFound) {
        if (auto* pBar = qobject_cast<CFlatToolBarCtrl*>(pFound->object())) {
            for (int i = 0, n = 0; i < pBar->ButtonCount(); ++i) {
                if (!pBar->IsPressable(i))
                    continue;
                QAccessibleInterface* pButton = pFound->child(n++);
                if (!pButton) {
                    ADD_FAILURE() << "no child for " << pBar->ButtonAt(i).strText.toStdString();
                    continue;
                }
                EXPECT_EQ(pButton->rect(), ShownOnScreenOf(*pBar, pBar->ButtonRect(i)))
                    << pButton->text(QAccessible::Name).toStdString();
                ++nSeen;
            }
        } else if (auto* pList = qobject_cast<CLinkListCtrl*>(pFound->object())) {
            QHeaderView& header = *pList->horizontalHeader();
            for (int c = 0; c < pList->model()->columnCount(); ++c) {
                const QRect rcSection(header.sectionViewportPosition(c), 0, header.sectionSize(c), header.height());
                EXPECT_EQ(pFound->child(c + 1)->rect(), ShownOnScreenOf(*header.viewport(), rcSection)) << c;
                for (int r = 0; r < pList->model()->rowCount(); ++r) {
                    const QRect rcCell = pList->visualRect(pList->model()->index(r, c));
                    EXPECT_EQ(pFound->tableInterface()->cellAt(r, c)->rect(),
                              ShownOnScreenOf(*pList->viewport(), rcCell))
                        << r << "/" << c;
                    ++nSeen;
                }
            }
        }
    }
    return nSeen;
}

// Screen readers and UI tests find each button of the page bars and every
// toolbar, and each cell of a link list, where it is drawn inside the
// window, though a page bar reaches past the window's right edge.
TEST_F(MainFrame, AccessibleItemsAreWhereTheyAreDrawnInTheWindow)
{
    CZandrelApp& app = StartOnSmallNetwork();
    ASSERT_TRUE(m_bLoaded);
    CMainFrame& frame = *app.Frame();
    frame.resize(1024, 768);
    const QRect rcWindow(frame.mapToGlobal(QPoint()), frame.size());

    // The tab bar of the monitor summary, then the back bar of a sub-page.
    for (const unsigned nPage : {unsigned(ID_MONITOR), unsigned(ID_DEVICES_MONITOR)}) {
        SCOPED_TRACE(nPage);
        app.Router().Route(nPage);
        EXPECT_GE(ExpectItemsWhereDrawn(frame), 10);
    }
    app.Router().Route(ID_MONITOR);
    QAccessibleInterface* pDevices = FindAccessible(frame, "Devices Monitor", QAccessible::Button);
    ASSERT_NE(pDevices, nullptr);
    EXPECT_TRUE(rcWindow.contains(pDevices->rect().center()));
    EXPECT_EQ(pDevices->rect().left(), frame.m_wndView.m_wndMonitorTabs.mapToGlobal(QPoint()).x());

    // A link list: the inactive devices of the bar's devices icon.
    frame.m_wndReBar.UpdateDevicesIcon();
    EXPECT_TRUE(WhileModal([&] { frame.m_wndReBar.OnDevices(); },
                           [&](QWidget& dlg) { EXPECT_GE(ExpectItemsWhereDrawn(dlg), 2); }));
}

// What a screen reader walks: the cells of the pages not shown say they
// are hidden, and nothing complains while it walks; a screen reader's
// toggle of a settings area's button shows that area, as a click does.
TEST_F(MainFrame, TheAccessibleTreeHidesHiddenPagesAndTogglesSettingsAreas)
{
    CZandrelApp& app = StartOnSmallNetwork();
    ASSERT_TRUE(m_bLoaded);
    CMainFrame& frame = *app.Frame();

    static QStringList s_arrLog;
    s_arrLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& strText) { s_arrLog << strText; });
    // The pages with lists fill them when shown; then Settings stays.
    app.Router().Route(ID_DEVICES_MONITOR);
    const QAbstractItemModel& devices = *MonitorPageOf(frame.m_wndView).m_wndDevicesList.model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return devices.rowCount() > 0; }, kWaitLimitMs));
    for (const unsigned nPage : {ID_BUILTIN_REPORTS, ID_STATE_ALERTS, ID_SETTINGS})
        app.Router().Route(nPage);
    std::vector<QAccessibleInterface*> arrFound;
    CollectAccessible(QAccessible::queryAccessibleInterface(&frame), arrFound);
    int nHiddenCells = 0;
    for (QAccessibleInterface* pFound : arrFound) {
        QAccessibleTableCellInterface* pCell = pFound->tableCellInterface();
        // The pages' lists (a closed combo box's drop-down list is Qt's own).
        auto* pTable = pCell && pCell->table() ? qobject_cast<QTableView*>(pCell->table()->object()) : nullptr;
        if (!pTable || pTable->isVisible())
            continue;
        ++nHiddenCells;
        EXPECT_TRUE(pFound->state().invisible) << pFound->text(QAccessible::Name).toStdString();
    }
    qInstallMessageHandler(previous);
    EXPECT_GT(nHiddenCells, 0);
    EXPECT_EQ(s_arrLog.filter("Invalid index"), QStringList());

    auto& settings = dynamic_cast<CSettingsWnd&>(*frame.m_wndView.m_pSettings);
    ASSERT_EQ(settings.ShownPanel(), settings.m_arrPanels[0]);
    QAccessibleInterface* pSnmp = QAccessible::queryAccessibleInterface(settings.m_arrAreaButtons[2]);
    ASSERT_NE(pSnmp->actionInterface(), nullptr);
    ASSERT_TRUE(pSnmp->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    pSnmp->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(settings.ShownPanel(), settings.m_arrPanels[2]);
    EXPECT_TRUE(settings.m_arrAreaButtons[2]->isChecked());
    // A click still switches.
    QTest::mouseClick(settings.m_arrAreaButtons[3], Qt::LeftButton);
    EXPECT_EQ(settings.ShownPanel(), settings.m_arrPanels[3]);
}

// The keyboard reaches the buttons: Tab into a toolbar and along it, the
// arrows move, Enter presses, and a focus frame shows where it is.
TEST_F(MainFrame, TabAndEnterReachAndPressTheToolbarButtons)
{
    QWidget window; // first: its children go before it
    CFlatToolBarCtrl bar(CFlatToolBarCtrl::Style::TextBelow);
    bar.AddButtons({{0, -2, {}, false, true, false, false},
                    {101, -2, "First", true, true, false, false},
                    {0, -2, {}, false, true, false, false},
                    {102, -2, "Second", false, true, false, false},
                    {103, -2, "Third", true, true, false, false}});
    std::vector<unsigned> arrSent;
    QObject::connect(&bar, &CFlatToolBarCtrl::commandSent, [&](unsigned n) { arrSent.push_back(n); });
    QLineEdit before;
    QLineEdit after;
    before.setParent(&window);
    bar.setParent(&window);
    after.setParent(&window);
    bar.setGeometry(0, 30, 300, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
    const QImage unfocused = bar.grab().toImage();

    before.setFocus();
    QTest::keyClick(&before, Qt::Key_Tab);
    ASSERT_TRUE(bar.hasFocus());
    EXPECT_EQ(bar.FocusButton(), 1);
    EXPECT_NE(bar.grab().toImage(), unfocused); // the focus frame
    QTest::keyClick(&bar, Qt::Key_Return);
    QTest::keyClick(&bar, Qt::Key_Tab); // the greyed one is passed over
    EXPECT_EQ(bar.FocusButton(), 4);
    QTest::keyClick(&bar, Qt::Key_Space);
    QTest::keyClick(&bar, Qt::Key_Left);
    EXPECT_EQ(bar.FocusButton(), 1);
    QTest::keyClick(&bar, Qt::Key_Right);
    QTest::keyClick(&bar, Qt::Key_Tab); // past the last: on to the next control
    EXPECT_TRUE(after.hasFocus());
    EXPECT_EQ(arrSent, (std::vector<unsigned> {101, 103}));
    EXPECT_EQ(bar.grab().toImage(), unfocused); // no frame without the focus
}

TEST_F(MainFrame, TheSplashComesUpCentredOverTheCentredFrame)
{
    CZandrelApp::Options options = m_folders.AppOptions();
    options.splashDelay = std::chrono::milliseconds(2000);
    CZandrelApp& app = Start(options, false);
    CMainFrame& frame = *app.Frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Splash() && frame.Splash()->isVisible(); }, kWaitLimitMs));
    CSplashDlg& splash = *frame.Splash();
    const QPoint ptCentre = frame.screen()->availableGeometry().center();
    EXPECT_EQ(splash.size(), look::DialogUnitsToPixels(look::DialogFont(), QRect(0, 0, 250, 100)).size());
    EXPECT_LE((splash.frameGeometry().center() - ptCentre).manhattanLength(), 1);
    // Behind the splash the frame is already in its place.
    EXPECT_LE((frame.frameGeometry().center() - ptCentre).manhattanLength(), 1);
    EXPECT_FALSE(splash.IsLoadStarted());
}

TEST_F(MainFrame, OpensOverMostOfItsScreenAndComesBackWhereItWasLeft)
{
    // No place kept: the larger of the minimum and four fifths of the
    // screen, no larger than the screen, centred.
    const auto StartShown = [this] {
        CMainFrame* pShown = Start(m_folders.AppOptions(), false).Frame();
        QSignalSpy loaded(pShown, &CMainFrame::shownAndLoaded);
        EXPECT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
        return pShown;
    };
    CMainFrame* pFrame = StartShown();
    const QRect rcScreen = pFrame->screen()->availableGeometry();
    const QSize opening(std::min(rcScreen.width(), std::max(768, rcScreen.width() * 4 / 5)),
                        std::min(rcScreen.height(), std::max(576, rcScreen.height() * 4 / 5)));
    EXPECT_EQ(pFrame->size(), opening);
    EXPECT_LE((pFrame->frameGeometry().center() - rcScreen.center()).manhattanLength(), 1);

    // Closed (which ends the viewer without a tray), as main runs it.
    const auto Close = [](CMainFrame* pClosed) {
        QTimer::singleShot(0, pClosed, [pClosed] { pClosed->close(); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
    };

    // Moved and resized, then closed: it comes back there at the next
    // start.
    const QRect rcLeft(rcScreen.x() + 8, rcScreen.y() + 6, rcScreen.width() - 16, rcScreen.height() - 12);
    pFrame->setGeometry(rcLeft);
    Close(pFrame);
    {
        const QSettings conf(m_folders.SettingsFile(), QSettings::IniFormat);
        EXPECT_EQ(conf.value("Window/Left").toInt(), rcLeft.x());
        EXPECT_EQ(conf.value("Window/Width").toInt(), rcLeft.width());
        EXPECT_EQ(conf.value("Window/Maximized").toInt(), 0);
    }
    m_pApp.reset();
    pFrame = StartShown();
    EXPECT_EQ(pFrame->geometry(), rcLeft); // the splash did not centre it
    EXPECT_FALSE(pFrame->isMaximized());

    // Maximised: it comes back maximised over its kept normal place.
    pFrame->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pFrame->isMaximized(); }, kWaitLimitMs));
    Close(pFrame);
    m_pApp.reset();
    pFrame = StartShown();
    EXPECT_TRUE(pFrame->isMaximized());
    EXPECT_EQ(pFrame->normalGeometry(), rcLeft);
    m_pApp.reset();

    // A place on a screen no longer there is not taken: the opening place.
    {
        QSettings conf(m_folders.SettingsFile(), QSettings::IniFormat);
        conf.setValue("Window/Left", rcScreen.right() + 400);
        conf.setValue("Window/Maximized", 0);
    }
    pFrame = StartShown();
    EXPECT_EQ(pFrame->size(), opening);
    EXPECT_LE((pFrame->frameGeometry().center() - rcScreen.center()).manhattanLength(), 1);
    EXPECT_FALSE(pFrame->isMaximized());
}

TEST_F(MainFrame, TwoShowingsReadTheIdentityOnceAndStartEachReloadThreadOnce)
{
    CZandrelApp& app = Start(m_folders.AppOptions(), false);
    CMainFrame& frame = *app.Frame();
    QSignalSpy loaded(&frame, &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    EXPECT_FALSE(frame.m_wndReBar.isHidden());
    EXPECT_FALSE(frame.m_wndView.m_wndSummary.isHidden());
    EXPECT_GE(frame.minimumWidth(), 8 * frame.logicalDpiX());
    EXPECT_GE(frame.minimumHeight(), 6 * frame.logicalDpiX());

    frame.hide();
    frame.Reveal();
    ASSERT_TRUE(loaded.wait(kWaitLimitMs));
    EXPECT_EQ(app.IdentityReads(), 1);
    EXPECT_EQ(app.ReloadThreadStarts(), 1);
    EXPECT_TRUE(app.AreReloadThreadsRunning());
}

TEST_F(MainFrame, ShutdownJoinsTheReloadThreadsAndEndsWithZero)
{
    CZandrelApp& app = Start(m_folders.AppOptions(), false);
    QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    ASSERT_TRUE(app.AreReloadThreadsRunning());
    QTimer::singleShot(0, [&] { app.Frame()->OnTrayShutdown(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(app.AreReloadThreadsRunning());
    EXPECT_FALSE(app.Frame()->isVisible());
}

// Without a tray (none offscreen), closing the frame ends the viewer as
// File > Exit does: a hidden or minimised frame could not be brought back
// where no task bar runs either.
TEST_F(MainFrame, CloseWithoutATrayEndsTheViewer)
{
    CZandrelApp& app = Start(m_folders.AppOptions(), false);
    CMainFrame& frame = *app.Frame();
    QSignalSpy loaded(&frame, &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    ASSERT_EQ(frame.TrayIcon(), nullptr);
    ASSERT_TRUE(app.AreReloadThreadsRunning());
    QTimer::singleShot(0, [&] { frame.close(); });
    QTimer giveUp; // not ended: the test fails
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(120000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(app.AreReloadThreadsRunning());
    EXPECT_FALSE(frame.isVisible());
}

// File > Exit ends the viewer as main runs it, here with no tray and no
// window manager to bring a minimised or hidden frame back: the File menu
// dropped down through its accessible action, E&xit's mnemonic typed.
TEST_F(MainFrame, FileExitEndsTheViewerWithoutATray)
{
    CZandrelApp& app = Start(m_folders.AppOptions(), false);
    CMainFrame& frame = *app.Frame();
    QSignalSpy loaded(&frame, &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    QAccessibleInterface* pFile = FindAccessible(frame, "File", QAccessible::MenuItem);
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pFile->actionInterface(), nullptr);
    ASSERT_FALSE(pFile->actionInterface()->actionNames().isEmpty());

    QElapsedTimer typed;
    QTimer popupWatch;
    QObject::connect(&popupWatch, &QTimer::timeout, [&] {
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            popupWatch.stop();
            typed.start();
            QTest::keyClick(pMenu, Qt::Key_X);
        }
    });
    popupWatch.start(20);
    // The menu runs its own event loop: the press starts from the main one.
    QTimer::singleShot(0, [&] { pFile->actionInterface()->doAction(pFile->actionInterface()->actionNames()[0]); });
    QTimer giveUp; // not ended: the test fails
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(kWaitLimitMs);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ASSERT_TRUE(typed.isValid()) << "the File menu did not drop down";
    std::printf("the frame ended %lld ms after the key\n", static_cast<long long>(typed.elapsed()));
    EXPECT_FALSE(app.AreReloadThreadsRunning());
    EXPECT_FALSE(frame.isVisible());
}

// The gauges follow the hub when a reload brings new data, not a minute
// later on their own timer: a switch found down shows at once.
TEST_F(MainFrame, TheAvailabilityGaugeFollowsTheReloadThatBringsASwitchDown)
{
    const auto WriteSwitches = [this](const char* pszSecond, int32_t bSecondActive) {
        FixtureServer server;
        for (const auto& [pszMac, pszAvailability, bActive] :
             {std::tuple {"00:00:00:00:00:01", "100.000", 1},
              std::tuple {"00:00:00:00:00:02", pszSecond, bSecondActive}}) {
            auto pDevice = std::make_unique<CDbItem>();
            pDevice->m_strMac = pszMac;
            pDevice->m_strAvailability = pszAvailability;
            pDevice->m_bActive = bActive;
            server.m_database.m_mapDevices.SetAt(pszMac, std::move(pDevice));
        }
        server.WriteTo(m_folders.Path("state").toStdString());
    };
    WriteSwitches("100.000", 1);
    CZandrelApp::Options options = m_folders.AppOptions();
    options.reloadPeriod = std::chrono::milliseconds(200);
    CZandrelApp& app = Start(options, false);
    QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    QAccessibleInterface* pGauge = FindAccessible(*app.Frame(), "Network Availability", QAccessible::Indicator);
    ASSERT_NE(pGauge, nullptr);
    const auto Value = [pGauge] { return pGauge->text(QAccessible::Value).toStdString(); };
    EXPECT_EQ(Value(), "100.000 %");

    // The second switch has been down for 400 of the 900 s since it was
    // first seen: the service gives it (900 - 400) * 100 / 900 = 55.556 %,
    // and the gauge the mean of the two, (100 + 55.556) / 2 = 77.778 %.
    WriteSwitches("55.556", 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Value() == "77.778 %"; }, kWaitLimitMs)) << Value();
}

// The devices monitor opened before the first scan fills itself when a
// reload brings switches, and follows the next reload that brings one down,
// keeping the user's selected row and scroll place.
TEST_F(MainFrame, TheShownDevicesMonitorFollowsEachReload)
{
    constexpr int kSwitches = 80;
    const auto Mac = [](int n) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "0016E30000%02X", n);
        return std::string(sz);
    };
    const auto WriteSwitches = [&](int nCount, int nDown) {
        FixtureServer server;
        for (int n = 0; n < nCount; ++n) {
            auto pDevice = std::make_unique<CDbItem>();
            pDevice->m_strMac = Mac(n);
            pDevice->m_strIpList = "10.0.0." + std::to_string(n + 1);
            pDevice->m_strAvailability = "100.000";
            pDevice->m_bActive = n == nDown ? 0 : 1;
            server.m_database.m_mapDevices.SetAt(Mac(n), std::move(pDevice));
        }
        server.WriteTo(m_folders.Path("state").toStdString());
    };
    WriteSwitches(0, -1);
    CZandrelApp::Options options = m_folders.AppOptions();
    options.reloadPeriod = std::chrono::milliseconds(200);
    CZandrelApp& app = Start(options, false);
    QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    app.Router().Route(ID_DEVICES_MONITOR);
    CMonitorWnd& monitor = MonitorPageOf(app.Frame()->m_wndView);
    CCustomDrawListCtrl& list = monitor.m_wndDevicesList;
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isVisible(); }, kWaitLimitMs));
    QTest::qWait(100); // the page's own fill, of no devices
    EXPECT_EQ(list.model()->rowCount(), 0);

    WriteSwitches(kSwitches, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.model()->rowCount() == kSwitches; }, kWaitLimitMs))
        << list.model()->rowCount();
    const auto ShownRowOf = [&](const std::string& strMac) {
        for (int r = 0; r < list.model()->rowCount(); ++r)
            if (list.List().ItemText(list.SourceRow(r), 0) == strMac)
                return r;
        return -1;
    };
    // A switch down in the list, selected, scrolled to the list's middle.
    const std::string strPicked = Mac(kSwitches / 2);
    const int nPicked = ShownRowOf(strPicked);
    ASSERT_GE(nPicked, 0);
    list.selectRow(nPicked);
    ASSERT_GT(list.verticalScrollBar()->maximum(), 2) << "the list does not scroll";
    const int nTop = list.verticalScrollBar()->maximum() / 2;
    list.verticalScrollBar()->setValue(nTop);
    EXPECT_EQ(list.List().GetItemImage(list.SourceRow(nPicked), 0), 0); // active

    WriteSwitches(kSwitches, kSwitches / 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int r = ShownRowOf(strPicked);
            return r >= 0 && list.List().GetItemImage(list.SourceRow(r), 0) == 2; // inactive
        },
        kWaitLimitMs));
    const int nNow = ShownRowOf(strPicked);
    EXPECT_TRUE(list.IsRowSelected(nNow));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.verticalScrollBar()->value(), nTop);
}

TEST_F(MainFrame, RefreshDevicesMonitorReadsTheFilesAndShowsThePreferredAddress)
{
    // The switch with one address when the viewer starts; no reload of its
    // own for the length of the test.
    FixtureServer server;
    server.BuildSmallNetwork();
    server.WriteTo(m_folders.Path("state").toStdString());
    CZandrelApp::Options options = m_folders.AppOptions();
    options.reloadPeriod = std::chrono::hours(1);
    CZandrelApp& app = Start(options, false);
    QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    app.Router().Route(ID_DEVICES_MONITOR);
    CMonitorWnd& monitor = MonitorPageOf(app.Frame()->m_wndView);
    CListModel& rows = monitor.m_wndDevicesList.List();
    const auto RowOf = [&](const std::string& strMac) {
        for (int r = 0; r < rows.GetItemCount(); ++r)
            if (rows.GetItemText(r, 0) == strMac)
                return r;
        return -1;
    };
    const std::string strMac = FixtureServer::kSmallActive;
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(strMac) >= 0; }, kWaitLimitMs));
    EXPECT_EQ(rows.GetItemText(RowOf(strMac), 1), "10.0.0.1");
    EXPECT_EQ(rows.GetItemImage(RowOf(strMac), 1), -1);

    // Meanwhile the switch got a second address, and another viewer made
    // it the preferred one: the refresh link shows both at once.
    server.m_database.m_mapDevices.Lookup(strMac)->m_strIpList = "10.0.0.1;10.0.0.9;";
    server.m_settings.m_arrPreferredAddresses = {strMac + "/10.0.0.9"};
    server.WriteTo(m_folders.Path("state").toStdString());
    CLinkLabel* pRefresh = nullptr;
    for (CLinkLabel* pLink : monitor.m_wndDevicesToolbar.findChildren<CLinkLabel*>())
        if (pLink->text() == "Refresh devices monitor")
            pRefresh = pLink;
    ASSERT_NE(pRefresh, nullptr);
    QTest::mouseClick(pRefresh, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return RowOf(strMac) >= 0 && rows.GetItemText(RowOf(strMac), 1) == "10.0.0.9"; },
                                kWaitLimitMs));
    ASSERT_GE(RowOf(strMac), 0);
    EXPECT_EQ(rows.GetItemImage(RowOf(strMac), 1), kMoreAddressesImage);
}

} // namespace

// Each alerts list opened before there are alerts fills itself when the hub
// takes the alert log, and follows the next hand-over that brings one more
// alert and changes another, keeping the user's sort, selected rows, the
// row at the top of the view and the details of the alert clicked.
TEST_F(MainFrame, TheShownAlertsListFollowsEachAlertsHandOver)
{
    constexpr int kAlerts = 80;
    const auto Key = [](int n) { return "1700000200." + std::to_string(n); };
    const auto Mac = [](int n) {
        char sz[24];
        std::snprintf(sz, sizeof sz, "00:16:E3:00:00:%02X", n);
        return std::string(sz);
    };
    struct Case {
        unsigned nPage;
        const char* pszKind;
    };
    for (const Case& c : {Case {ID_STATE_ALERTS, "State"}, Case {ID_THRESHOLD_ALERTS, "Threshold"}}) {
        SCOPED_TRACE(c.pszKind);
        // nCount alerts of the page's kind and one of the other kind; with
        // bMore one more whose MAC sorts first, and the picked alert from a
        // new address.
        const auto WriteAlerts = [&](int nCount, bool bMore) {
            FixtureServer server;
            const auto Add = [&](const std::string& strKey, const std::string& strMac, const char* pszKind,
                                 const std::string& strIp) {
                auto pAlert = std::make_unique<CAlertItem>();
                pAlert->m_strKind = pszKind;
                pAlert->m_strSource = strMac;
                pAlert->m_strMac = strMac;
                pAlert->m_strIp = strIp;
                pAlert->m_strType = "Device State";
                pAlert->m_strBefore = "up";
                pAlert->m_strCurrent = "down";
                server.m_alerts.SetAt(strKey, std::move(pAlert));
            };
            for (int n = 0; n < nCount; ++n)
                Add(Key(n), Mac(n), c.pszKind, bMore && n == kAlerts / 2 ? "10.9.9.9" : "10.0.0.1");
            if (nCount > 0)
                Add("1700000300.0", Mac(0), c.nPage == ID_STATE_ALERTS ? "Threshold" : "State", "10.0.0.1");
            if (bMore)
                Add("1700000100.0", "00:00:00:00:00:00", c.pszKind, "10.0.0.1"); // the oldest
            server.WriteTo(m_folders.Path("state").toStdString());
        };
        WriteAlerts(0, false);
        CZandrelApp::Options options = m_folders.AppOptions();
        options.reloadPeriod = std::chrono::milliseconds(200);
        CZandrelApp& app = Start(options, false);
        QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
        ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
        app.Router().Route(c.nPage);
        CAlertsWnd& page = AlertsPageOf(app.Frame()->m_wndView);
        CCustomDrawListCtrl& list = page.m_ctlList;
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.isVisible(); }, kWaitLimitMs));
        QTest::qWait(100); // the page's own fill, of no alerts
        EXPECT_EQ(list.model()->rowCount(), 0);

        WriteAlerts(kAlerts, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.model()->rowCount() == kAlerts; }, kWaitLimitMs))
            << list.model()->rowCount();
        const auto ShownRowOf = [&](const std::string& strKey) {
            for (int r = 0; r < list.model()->rowCount(); ++r)
                if (page.RowKey(r) == strKey)
                    return r;
            return -1;
        };
        // The user sorts by MAC, clicks one alert in the middle, adds a
        // second with Ctrl and scrolls the list half way.
        page.OnHeaderClick(kAlertMacColumn);
        ASSERT_EQ(page.RowKey(0), Key(0));
        const std::string strPicked = Key(kAlerts / 2);
        const std::string strAlso = Key(kAlerts / 2 + 5);
        list.selectionModel()->setCurrentIndex(list.model()->index(ShownRowOf(strPicked), 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list.selectionModel()->select(list.model()->index(ShownRowOf(strAlso), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        page.OnListClick(ShownRowOf(strPicked));
        EXPECT_TRUE(page.m_wndDetails.m_ctlText.toPlainText().contains("10.0.0.1"));
        ASSERT_GT(list.verticalScrollBar()->maximum(), 2) << "the list does not scroll";
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
        const std::string strTop = page.RowKey(list.rowAt(0));
        ASSERT_FALSE(strTop.empty());

        WriteAlerts(kAlerts, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.model()->rowCount() == kAlerts + 1; }, kWaitLimitMs))
            << list.model()->rowCount();
        EXPECT_EQ(page.RowKey(0), "1700000100.0"); // still by MAC, not newest first
        EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);
        EXPECT_TRUE(list.IsRowSelected(ShownRowOf(strPicked)));
        EXPECT_TRUE(list.IsRowSelected(ShownRowOf(strAlso)));
        EXPECT_EQ(list.currentIndex().row(), ShownRowOf(strPicked));
        EXPECT_EQ(page.RowKey(list.rowAt(0)), strTop); // the same rows in view
        EXPECT_TRUE(page.m_wndDetails.m_ctlText.toPlainText().contains("10.9.9.9"))
            << page.m_wndDetails.m_ctlText.toPlainText().toStdString();
        m_pApp.reset();
    }
}

namespace {

bool HoldsColour(const QImage& image, const QRect& rect, const QColor& colour)
{
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), image.height() - 1); ++y)
        for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), image.width() - 1); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// A switch with two addresses keeps its "more" tag in the devices monitor
// of the frame as it opens on a 1024 x 768 screen (Xvfb at that size): the
// tag's colour within the address cell, which lies inside the list.
TEST_F(MainFrame, TheDevicesMonitorKeepsItsMoreTagsAt1024By768)
{
    CZandrelApp& app = StartOnSmallNetwork();
    ASSERT_TRUE(m_bLoaded);
    CMainFrame& frame = *app.Frame();
    app.Router().Route(ID_DEVICES_MONITOR);
    CMonitorWnd& monitor = MonitorPageOf(frame.m_wndView);
    CCustomDrawListCtrl& list = monitor.m_wndDevicesList;
    int nShown = -1;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int r = 0; r < list.model()->rowCount(); ++r)
                if (list.List().GetItemText(list.SourceRow(r), 0) == FixtureServer::kSmallDown)
                    nShown = r;
            return nShown >= 0;
        },
        kWaitLimitMs));
    QTest::qWait(100);
    const QRect rcCell = list.visualRect(list.model()->index(nShown, 1));
    const QImage image = GrabImage(*list.viewport());
    EXPECT_TRUE(list.viewport()->rect().contains(rcCell)) << rcCell.x() << "," << rcCell.width();
    EXPECT_TRUE(HoldsColour(image, rcCell, monitor_look::kMoreTag));
    KeepShot(frame, "monitor-devices-1024-" + QGuiApplication::platformName());
}

} // namespace
