// Labels: lab daemon
// The device details dialog's Rescan Now against ZandrelSrv in the lab,
// both in the lab's service namespace: lab-switch is scanned to "Scanning
// finished successfully." and its MAC leaves the service's scan-now list; a
// second Rescan at once scans anew; a device at a dead address ends in "No
// response from device, scanning stopped.".
#include "tests/viewer/support/LabServer.h"
#include "viewer/monitor/itemdialogs/DeviceDetailsDlg.h"
#include "tests/support/WaitLimit.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace {

std::unique_ptr<CLabServer> g_pServer;
std::string g_strWhyNot;

constexpr const char* kDeadMac = "0016E3000999";

class DeviceDetailsLab : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_pServer = CLabServer::Start(g_strWhyNot, [](FixtureServer& fixture) {
            CDbItem& device = *fixture.m_database.m_mapDevices.SetAt(kDeadMac, std::make_unique<CDbItem>());
            device.m_strMac = kDeadMac;
            device.m_strIpList = CLabServer::kDeadIp;
            device.m_strCommunity = "public";
            device.m_bActive = 1;
            device.m_bSwitch = 1;
            device.m_strFirstSeen = device.m_strLastSeen = std::to_string(std::time(nullptr));
        });
    }
    static void TearDownTestSuite() { g_pServer.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pServer, g_strWhyNot);
        m_hub.SetServer(g_pServer->Target());
    }

    std::unique_ptr<CDeviceDetailsDlg> Open(const std::string& strMac, const std::string& strAddress)
    {
        auto pDlg = std::make_unique<CDeviceDetailsDlg>(m_hub, nullptr, strMac, strAddress, "");
        pDlg->m_fnMessage = [this](QMessageBox::Icon, const QString& strText) {
            m_arrMessages.push_back(strText.toStdString());
        };
        return pDlg;
    }

    // Rescan Now, then the file read at every tick (the bar's wrap is only
    // a pace) until the scan ends; its last status line.
    std::string Rescan(CDeviceDetailsDlg& dlg)
    {
        dlg.OnRescanNow();
        EXPECT_TRUE(m_arrMessages.empty()) << m_arrMessages.front();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                dlg.m_pProgress->setValue(99);
                dlg.OnTimer();
                return !dlg.m_timer.isActive();
            },
            kWaitLimitMs));
        return dlg.Status().toStdString();
    }

    std::vector<std::string> Requests() const { return g_pServer->Settings().m_arrScanNowRequests; }

    CDataHub m_hub;
    std::vector<std::string> m_arrMessages;
};

TEST_F(DeviceDetailsLab, LabSwitchIsScannedAgainAndAgain)
{
    auto pDlg = Open(CLabServer::kSwitchMac, CLabServer::kSwitchIp);
    EXPECT_EQ(Rescan(*pDlg), "Scanning finished successfully.");
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(pDlg->m_pRescanNow->isEnabled());
    EXPECT_EQ(pDlg->m_nTab, CDeviceDetailsDlg::kTabPorts);
    // lab-switch's ports are in the hub now.
    EXPECT_FALSE(pDlg->m_arrRows.empty());

    // At once again: a new scan, not the old outcome (the dialog waits for
    // the finished entry to leave the file first).
    EXPECT_EQ(Rescan(*pDlg), "Scanning finished successfully.");
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_arrMessages.empty()) << m_arrMessages.front();
}

TEST_F(DeviceDetailsLab, ADeadDeviceEndsWithoutAResponse)
{
    auto pDlg = Open(kDeadMac, CLabServer::kDeadIp);
    EXPECT_EQ(Rescan(*pDlg), "No response from device, scanning stopped.");
    EXPECT_TRUE(Requests().empty());
}

} // namespace
