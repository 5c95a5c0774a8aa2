// The alerts pages in the whole viewer, reached as a new user reaches them:
// Tools > Real-time Alerts > State Alerts on the fixture server, a row
// selected, and Learn more opening the alert's help page; the bar's Alerts
// page with its counts, whose "View threshold alerts" leads to that list.
// Screenshots go to viewer-shots/ (taken on Xvfb by alerts_shots_test.sh).
#include "tests/viewer/support/AreaPages.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/MenuProbe.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/ViewerStart.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/MainFrame.h"
#include "viewer/ZandrelApp.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

TEST(AlertsFrame, StateAlertsFromTheToolsMenuWithARowAndItsHelpPage)
{
    CViewerFolders folders;
    ASSERT_TRUE(folders.IsValid());
    FixtureServer local;
    local.BuildSmallNetwork();
    const char* const types[] = {"Port State", "Device State", "Node Location", "Device Discover"};
    for (int n = 0; n < 4; ++n) {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = "State";
        p->m_strType = types[n];
        p->m_strMac = FixtureServer::kSmallActive;
        p->m_strIp = "10.0.0." + std::to_string(n + 1);
        p->m_strName = "core-switch";
        p->m_strPort = "GigabitEthernet1/0/" + std::to_string(n + 1);
        p->m_strBefore = n == 2 ? "Room 1" : "up";
        p->m_strCurrent = n == 2 ? "Room 2" : "down";
        local.m_alerts.SetAt("17000003" + std::to_string(n) + "0.0", std::move(p));
    }
    local.WriteTo(folders.Path("state").toStdString());

    CZandrelApp app;
    ASSERT_TRUE(StartViewer(app, folders.AppOptions()));
    CMainFrame& frame = *app.Frame();

    auto pTools = frame.BuildPopup(ID_MENU_TOOLS);
    QAction* pStateAlerts = FindMenuAction(*pTools, "State Alerts");
    ASSERT_NE(pStateAlerts, nullptr);
    pStateAlerts->trigger();
    CAlertsWnd& page = AlertsPageOf(frame.m_wndView);
    ASSERT_FALSE(page.isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.m_ctlList.model()->rowCount() == 5; }, kWaitLimitMs));
    EXPECT_EQ(page.m_nPageMode, unsigned(ID_STATE_ALERTS));
    EXPECT_EQ(page.RowKey(0), "1700000330.0"); // newest first

    page.m_ctlList.setFocus();
    page.m_ctlList.selectRow(0);
    page.OnListClick(0);
    EXPECT_TRUE(page.m_wndDetails.IsActionsVisible());
    const QString strPlatform = QGuiApplication::platformName();
    QTest::qWait(100);
    KeepShot(frame, "alerts-state-" + strPlatform);

    // Learn more: the help page of a Device Discover alert.
    EXPECT_TRUE(WhileModal([&] { page.OnLearnMore(); },
                           [&](QWidget& w) {
                               auto* pDlg = dynamic_cast<CInformationDlg*>(&w);
                               ASSERT_NE(pDlg, nullptr);
                               QSignalSpy pageLoaded(&pDlg->View(), &QWebEngineView::loadFinished);
                               pageLoaded.wait(20000); // for the picture only: never fails
                               QTest::qWait(300);
                               KeepShot(*pDlg, "alerts-help-" + strPlatform);
                               pDlg->reject();
                           }));

    // The summary page: the hub's counts, and its link to the list.
    ASSERT_EQ(app.Router().Route(ID_ALERTS), CCommandRouter::Result::Done);
    CAlertsSummaryWnd& summary = AlertsSummaryPageOf(frame.m_wndView);
    ASSERT_FALSE(summary.isHidden());
    EXPECT_EQ(summary.m_wndDetails.StateText(), "5");
    EXPECT_EQ(summary.m_wndDetails.ThresholdText(), "1");
    EXPECT_EQ(summary.m_wndInformation.TotalText(), "7"); // the test alert counts in the total
    QTest::qWait(100);
    KeepShot(frame, "alerts-summary-" + strPlatform);
    QTest::mouseClick(&summary.m_wndDetails.m_ctlViewThreshold, Qt::LeftButton);
    EXPECT_TRUE(summary.isHidden());
    EXPECT_FALSE(page.isHidden());
    EXPECT_EQ(page.m_nPageMode, unsigned(ID_THRESHOLD_ALERTS));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.m_ctlList.model()->rowCount() == 1; }, kWaitLimitMs));
    ASSERT_EQ(app.Router().Route(ID_ALERTS), CCommandRouter::Result::Done);
    QTest::mouseClick(&summary.m_wndDetails.m_ctlViewState, Qt::LeftButton);
    EXPECT_FALSE(page.isHidden());
    EXPECT_EQ(page.m_nPageMode, unsigned(ID_STATE_ALERTS));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.m_ctlList.model()->rowCount() == 5; }, kWaitLimitMs));
}

} // namespace
