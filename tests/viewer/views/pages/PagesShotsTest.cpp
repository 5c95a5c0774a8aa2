// The views' detail pages opened as a person would from the map, over a
// hub that read a fixture server folder: the device page, a node page with
// its four graphs, and the device ports report. Screenshots of the screen
// land in viewer-shots/ (pages_shots_test.sh takes them on Xvfb).
#include "common/records/PortStatItem.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/views/pages/DetailPages.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/support/WaitLimit.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PagesShots : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        FixtureServer fixture;
        fixture.BuildSmallNetwork();
        // Twelve five-minute samples of the active device's port 1.
        fixture.m_portHistory.RemoveAll();
        for (int i = 0; i < 12; ++i) {
            auto pSample = std::make_unique<CPortStatItem>();
            pSample->m_strTime = std::to_string(1797242400 - 300 * i);
            pSample->m_strSpeed = "100000000";
            pSample->m_strRcvRate = std::to_string(20 + (i * 37) % 50);
            pSample->m_strXmtRate = std::to_string(10 + (i * 11) % 30);
            pSample->m_strBcastRate = std::to_string(i % 4);
            pSample->m_strErrRate = i == 5 ? "2" : "0";
            auto pSnapshot = std::make_unique<CMapStringToOb>();
            pSnapshot->SetAt(std::string(FixtureServer::kSmallActive) + "/1", std::move(pSample));
            fixture.m_portHistory.AddTail(std::move(pSnapshot));
        }
        fixture.WriteTo(m_folder.path().toStdString());
        m_hub.SetServer(FixtureServer::OfflineTarget(m_folder.path().toStdString()));
        m_hub.LoadDatabase();
        ASSERT_TRUE(m_hub.LoadPortsHistory());
    }

    // Shows the page the call opens, waits for its charts, keeps the shot.
    void ShotOfPage(const std::function<void(CViewDetailPages&)>& fnOpen, const QString& strShot)
    {
        CViewDetailPages pages(m_hub);
        bool bShown = false;
        pages.m_fnShowPage = [&](const QString& strTitle, const std::string& strPage, const std::string& strAddress) {
            CInformationDlg dlg(strTitle, strPage, strAddress, strAddress);
            QSignalSpy loaded(&dlg.View(), &QWebEngineView::loadFinished);
            dlg.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
            ASSERT_TRUE(loaded.wait(kWaitLimitMs));
            EXPECT_TRUE(loaded.front().front().toBool());
            QTest::qWait(800); // the charts draw after the load
            KeepScreenShot(dlg, strShot + "-" + QGuiApplication::platformName());
            bShown = true;
        };
        fnOpen(pages);
        EXPECT_TRUE(bShown);
    }

    QTemporaryDir m_folder;
    CDataHub m_hub;
};

TEST_F(PagesShots, DevicePage)
{
    ShotOfPage(
        [](CViewDetailPages& pages) {
            pages.ShowDeviceDetails("Device details", FixtureServer::kSmallDown, "10.0.0.2", "edge");
        },
        "pages-device");
}

TEST_F(PagesShots, NodePageWithFourGraphs)
{
    ShotOfPage([](CViewDetailPages& pages) { EXPECT_TRUE(pages.ShowNodeDetails(30, "Mac=N-DIRECT")); },
               "pages-node-four-graphs");
}

TEST_F(PagesShots, PortsReport)
{
    CViewDetailPages pages(m_hub);
    std::unique_ptr<CReportDlg> pReport(
        pages.ShowDevicePorts("Device ports", FixtureServer::kSmallActive, "10.0.0.1", "core"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pReport.get(), kWaitLimitMs));
    QTest::qWait(100);
    EXPECT_GE(pReport->Results().GetItemCount(), 3);
    KeepScreenShot(*pReport, "pages-ports-report-" + QGuiApplication::platformName());
}

} // namespace
