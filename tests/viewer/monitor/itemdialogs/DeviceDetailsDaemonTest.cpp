// Labels: daemon
// The device details dialog's rescan against the real service, started by
// the test in a network namespace of its own (no route out, so the device
// never answers): Rescan Now lists the device once and follows the scan to
// its end, which takes the request out; a second Rescan at once waits for
// the service to drop the finished entry and scans anew; Stop and Close
// take the request out; with the service gone a Stop shows 20044.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/config/ViewerSettingsFile.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/DeviceDetailsDlg.h"
#include "tests/support/WaitLimit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* kMac = "0016E3000999";

class DeviceDetailsDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        FixtureServer fixture;
        CDbItem& device = *fixture.m_database.m_mapDevices.SetAt(kMac, std::make_unique<CDbItem>());
        device.m_strMac = kMac;
        device.m_strIpList = "10.77.9.9";
        device.m_strCommunity = "public";
        device.m_bActive = 1;
        device.m_bSwitch = 1;
        device.m_strFirstSeen = device.m_strLastSeen = std::to_string(std::time(nullptr)); // not purged as old
        fixture.m_settings.m_nSnmpTimeout = 200;
        fixture.m_settings.m_nSnmpRetries = 0;
        if (!(m_pDaemon = CTestDaemon::ForTest(&fixture)))
            return;
        m_target = m_pDaemon->Target();
        m_hub.SetServer(m_target);
        m_pDlg = std::make_unique<CDeviceDetailsDlg>(m_hub, nullptr, kMac, "10.77.9.9", "far");
        m_pDlg->m_fnMessage = [this](QMessageBox::Icon, const QString& strText) {
            m_arrMessages.push_back(strText.toStdString());
        };
        m_pDlg->m_fnLoadDatabase = [this] { ++m_nLoads; };
    }

    std::vector<std::string> Requests() const
    {
        CZandrelDoc doc;
        std::recursive_mutex cs;
        EXPECT_TRUE(ViewerOpenSettings(doc, cs, m_target));
        return doc.m_arrScanNowRequests;
    }

    // Ticks with the file read at each one until the scan ends (or the
    // bound passes); the bar's wrap is only a pace.
    bool RunToEnd(std::chrono::seconds bound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (m_pDlg->m_timer.isActive() && std::chrono::steady_clock::now() < end) {
            m_pDlg->m_pProgress->setValue(99);
            m_pDlg->OnTimer();
            std::this_thread::sleep_for(200ms);
        }
        return !m_pDlg->m_timer.isActive();
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    ViewerSettingsTarget m_target;
    CDataHub m_hub;
    std::unique_ptr<CDeviceDetailsDlg> m_pDlg;
    std::vector<std::string> m_arrMessages;
    int m_nLoads = 0;
};

TEST_F(DeviceDetailsDaemon, ARescanEndsWithoutAnswerAndASecondOneScansAnew)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    m_pDlg->OnRescanNow();
    ASSERT_TRUE(m_arrMessages.empty()) << m_arrMessages.front();
    EXPECT_EQ(m_pDlg->m_flow.m_state, CScanRequestFlow::State::Scanning);
    EXPECT_EQ(m_pDlg->Status().toStdString(), "Scanning device...");
    EXPECT_FALSE(m_pDlg->m_pRescanNow->isEnabled());
    EXPECT_FALSE(m_pDlg->m_pRefresh->isEnabled());
    EXPECT_TRUE(m_pDlg->m_pStopScan->isEnabled());
    EXPECT_EQ(Requests(), std::vector<std::string> {kMac});

    ASSERT_TRUE(RunToEnd(kWaitLimit)) << m_pDaemon->Log();
    EXPECT_EQ(m_pDlg->Status().toStdString(), "No response from device, scanning stopped.");
    EXPECT_EQ(m_nLoads, 1);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_pDlg->m_pRescanNow->isEnabled());

    // At once again: the finished entry is still in the file until the
    // service's next save, so the dialog waits for it to go, then asks.
    m_pDlg->OnRescanNow();
    if (m_pDlg->m_flow.m_state == CScanRequestFlow::State::Clearing)
        EXPECT_TRUE(Requests().empty()); // unless the service saved in between
    else
        EXPECT_EQ(m_pDlg->m_flow.m_state, CScanRequestFlow::State::Scanning);
    ASSERT_TRUE(RunToEnd(kWaitLimit)) << m_pDaemon->Log();
    EXPECT_EQ(m_pDlg->Status().toStdString(), "No response from device, scanning stopped.");
    EXPECT_EQ(m_nLoads, 2);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_arrMessages.empty()) << m_arrMessages.front();
}

TEST_F(DeviceDetailsDaemon, StopAndCloseTakeTheRequestOutAndAFailedSaveShows20044)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    m_pDlg->OnRescanNow();
    m_pDlg->OnStopScan();
    EXPECT_EQ(m_pDlg->Status().toStdString(), "Scanning stopped.");
    EXPECT_FALSE(m_pDlg->m_timer.isActive());
    EXPECT_TRUE(Requests().empty());
    // Listed twice by hand: a Rescan leaves one entry, Close takes it out.
    ASSERT_TRUE(m_hub.ChangeSettings([](CZandrelDoc& doc) { doc.m_arrScanNowRequests = {kMac, "X", kMac}; }));
    m_pDlg->OnRescanNow();
    EXPECT_EQ(Requests(), (std::vector<std::string> {"X", kMac}));
    m_pDlg->reject();
    EXPECT_EQ(Requests(), std::vector<std::string> {"X"});
    EXPECT_TRUE(m_arrMessages.empty()) << m_arrMessages.front();

    // The service gone while a scan is out: Stop cannot hand the change over.
    m_pDlg->OnRescanNow();
    ASSERT_NE(m_pDlg->m_flow.m_state, CScanRequestFlow::State::Idle);
    m_pDaemon.reset();
    m_pDlg->OnStopScan();
    EXPECT_EQ(m_arrMessages, std::vector<std::string> {LoadString(IDS_SETTINGS_SAVE_FAILED)});
    EXPECT_TRUE(m_pDlg->m_pRescanNow->isEnabled());
}

} // namespace
