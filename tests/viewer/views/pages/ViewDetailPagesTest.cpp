// The calls the views' commands make to show a page or a report, over a
// hub that read a fixture server folder: which window each opens with what
// title and address, that the wait cursor ends with the build, and that
// the pages read the history of the view's last refresh without reloading
// it.
#include "common/records/PortStatItem.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/views/pages/DetailPages.h"
#include "tests/viewer/support/FixtureServer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ShownPage {
    QString strTitle;
    std::string strPage, strAddress;
};

// A small network with one history snapshot in which every port has a
// sample: port "/1" of the active device with receive rate 77.
class ViewDetailPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_fixture.BuildSmallNetwork();
        WriteHistory("77");
        m_hub.SetServer(FixtureServer::OfflineTarget(Folder()));
        m_hub.LoadDatabase();
        ASSERT_TRUE(m_hub.LoadPortsHistory()); // the view's refresh
        m_pages.m_fnShowPage = [this](const QString& strTitle, const std::string& strPage,
                                      const std::string& strAddress) {
            m_arrShown.push_back({strTitle, strPage, strAddress});
            // The cursor of the build is gone while the window shows.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        };
    }

    std::string Folder() const { return m_folder.path().toStdString(); }

    void WriteHistory(const char* pszRcv)
    {
        m_fixture.m_portHistory.RemoveAll();
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = "1700000000";
        pSample->m_strSpeed = "100000000";
        pSample->m_strRcvRate = pszRcv;
        pSample->m_strXmtRate = "1";
        pSnapshot->SetAt(std::string(FixtureServer::kSmallActive) + "/1", std::move(pSample));
        m_fixture.m_portHistory.AddTail(std::move(pSnapshot));
        m_fixture.WriteTo(Folder());
    }

    QTemporaryDir m_folder;
    FixtureServer m_fixture;
    CDataHub m_hub;
    CViewDetailPages m_pages {m_hub};
    std::vector<ShownPage> m_arrShown;
};

TEST_F(ViewDetailPages, PortPageReadsTheLastRefreshsHistory)
{
    const std::string strKey = std::string(FixtureServer::kSmallActive) + "/1";
    WriteHistory("33"); // on disk, not yet loaded by the view
    m_pages.ShowPortDetails(strKey, HM_USAGE);
    ASSERT_EQ(m_arrShown.size(), 1u);
    EXPECT_EQ(m_arrShown[0].strTitle, "Port details");
    EXPECT_EQ(m_arrShown[0].strAddress, "");
    EXPECT_NE(m_arrShown[0].strPage.find("<br><b>Port usage history</b><br>\r\n"), std::string::npos);
    EXPECT_NE(m_arrShown[0].strPage.find("{x: 0, y: 77}"), std::string::npos) << m_arrShown[0].strPage;

    m_pages.m_bHistoryPorts = false;
    m_pages.ShowPortDetails(strKey, HM_USAGE, true);
    ASSERT_EQ(m_arrShown.size(), 2u);
    EXPECT_EQ(m_arrShown[1].strPage.find("<script"), std::string::npos);
    EXPECT_NE(m_arrShown[1].strPage.find(".errors_graph .detail .item"), std::string::npos);

    m_pages.ShowPortDetails("00:00:00:00:00:09/1", HM_USAGE);
    ASSERT_EQ(m_arrShown.size(), 3u);
    EXPECT_EQ(m_arrShown[2].strPage, "\r\n</body>");
}

TEST_F(ViewDetailPages, NodePageOpensOnlyForAnEndpointTheHubHolds)
{
    EXPECT_FALSE(m_pages.ShowNodeDetails(10, "Mac=N-DIRECT"));
    EXPECT_FALSE(m_pages.ShowNodeDetails(30, "Mac=N-GONE&Ip=10.0.1.1"));
    EXPECT_TRUE(m_arrShown.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(m_pages.ShowNodeDetails(30, "Mac=N-DIRECT&Ip=10.0.1.1"));
    ASSERT_EQ(m_arrShown.size(), 1u);
    EXPECT_EQ(m_arrShown[0].strTitle, "Node Information");
    EXPECT_EQ(m_arrShown[0].strAddress, "10.0.0.1");
    EXPECT_NE(m_arrShown[0].strPage.find("getElementById(\"errorsChart\")"), std::string::npos);
    EXPECT_NE(m_arrShown[0].strPage.find("{x: 0, y: 77}"), std::string::npos);

    m_pages.m_bHistoryNodes = false;
    ASSERT_TRUE(m_pages.ShowNodeDetails(30, "Mac=N-DIRECT"));
    EXPECT_EQ(m_arrShown.back().strPage.find("<script"), std::string::npos);
}

TEST_F(ViewDetailPages, DevicePageAndReports)
{
    m_pages.ShowDeviceDetails("Device details", FixtureServer::kSmallDown, "10.0.0.22", "edge");
    ASSERT_EQ(m_arrShown.size(), 1u);
    EXPECT_EQ(m_arrShown[0].strTitle, "Device details");
    EXPECT_EQ(m_arrShown[0].strAddress, "10.0.0.22");
    EXPECT_NE(m_arrShown[0].strPage.find("More Ip addresses"), std::string::npos);

    std::unique_ptr<CReportDlg> pPorts(
        m_pages.ShowDevicePorts("Device ports", FixtureServer::kSmallActive, "10.0.0.1", "core"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(pPorts->isVisible());
    EXPECT_GE(pPorts->Results().GetItemCount(), 3);
    std::unique_ptr<CReportDlg> pLinks(
        m_pages.ShowDeviceConnectivity("Device connectivity", FixtureServer::kSmallActive, "10.0.0.1", "core"));
    EXPECT_TRUE(pLinks->isVisible());
    EXPECT_GE(pLinks->Results().GetItemCount(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
