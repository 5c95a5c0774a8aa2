// The views home page in the whole viewer, reached as a new user reaches
// it: the main bar's "Views" button pressed (through its accessibility, as
// a screen reader or a UI test does) on the fixture server; the page shows
// the hub's totals and its "View network" link opens the network view.
// A screenshot goes to viewer-shots/ (taken on Xvfb by
// views_home_shots_test.sh).
#include "tests/viewer/support/AccessibleProbe.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/ViewerStart.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/MainFrame.h"
#include "viewer/ZandrelApp.h"
#include "viewer/views/ViewsSummaryWnd.h"
#include "viewer/views/network/NetworkViewWnd.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ViewsHomeFrame, TheViewsButtonShowsTheTotalsAndTheLinkOpensTheNetworkView)
{
    CViewerFolders folders;
    ASSERT_TRUE(folders.IsValid());
    FixtureServer local;
    local.BuildSmallNetwork();
    local.WriteTo(folders.Path("state").toStdString());

    CZandrelApp app;
    ASSERT_TRUE(StartViewer(app, folders.AppOptions()));
    CMainFrame& frame = *app.Frame();

    QAccessibleInterface* pViews =
        FindAccessible(QAccessible::queryAccessibleInterface(&frame), "Views", QAccessible::Button);
    ASSERT_NE(pViews, nullptr);
    pViews->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    auto* pHome = dynamic_cast<CViewsSummaryWnd*>(frame.m_wndView.m_pViewsSummary.get());
    ASSERT_NE(pHome, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pHome->isHidden(); }, kWaitLimitMs));
    const HubCounters counters = app.Hub().Counters();
    EXPECT_GT(counters.nTotalDevices, 0u);
    EXPECT_EQ(pHome->m_wndInformation.DevicesText(), QString::number(counters.nTotalDevices));
    EXPECT_EQ(pHome->m_wndInformation.NodesText(), QString::number(counters.nTotalNodes));
    EXPECT_EQ(pHome->m_wndDetails.AvailableText(), "2");
    QTest::qWait(100);
    KeepShot(frame, "views-home-" + QGuiApplication::platformName());

    QTest::mouseClick(&pHome->m_wndDetails.m_ctlViewNetwork, Qt::LeftButton);
    EXPECT_TRUE(pHome->isHidden());
    EXPECT_NE(dynamic_cast<CNetworkViewWnd*>(frame.m_wndView.VisiblePage()), nullptr);
}

} // namespace
