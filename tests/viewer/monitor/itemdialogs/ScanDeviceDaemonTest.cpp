// Labels: daemon
// The scan-device dialog's requests against the real service, started by
// the test in a network namespace of its own: an address is listed once,
// Stop and Close take out its first entry, malformed addresses are refused
// before anything is saved, and without the service Start fails with its
// message and leaves the buttons as they were.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/config/ViewerSettingsFile.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/ScanDeviceDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class ScanDeviceDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        FixtureServer fixture;
        if (!(m_pDaemon = CTestDaemon::ForTest(&fixture)))
            return;
        m_target = m_pDaemon->Target();
        m_hub.SetServer(m_target);
        m_pDlg = std::make_unique<CScanDeviceDlg>(m_hub);
        m_pDlg->m_fnMessage = [this](QMessageBox::Icon, unsigned nId) { m_arrMessages.push_back(nId); };
    }

    // The request list as the service's settings hold it now.
    std::vector<std::string> Requests() const
    {
        CZandrelDoc doc;
        std::recursive_mutex cs;
        EXPECT_TRUE(ViewerOpenSettings(doc, cs, m_target));
        return doc.m_arrScanDeviceRequests;
    }

    std::string SettingsBytes() const
    {
        std::ifstream in(m_pDaemon->State() + "/Zandrel.ini", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    void Type(const char* pszAddress) { m_pDlg->m_pAddress->setText(pszAddress); }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    ViewerSettingsTarget m_target;
    CDataHub m_hub;
    std::unique_ptr<CScanDeviceDlg> m_pDlg;
    std::vector<unsigned> m_arrMessages;
};

TEST_F(ScanDeviceDaemon, AnAddressIsListedOnceAndStopAndCloseTakeOutItsFirstEntry)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    Type("10.0.0.7");
    ASSERT_TRUE(m_pDlg->m_pStart->isEnabled());
    m_pDlg->OnStart();
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(m_pDlg->m_state, CScanDeviceDlg::State::Scanning);
    EXPECT_FALSE(m_pDlg->m_pStart->isEnabled());
    EXPECT_TRUE(m_pDlg->m_pStop->isEnabled());
    EXPECT_EQ(Requests(), std::vector<std::string> {"10.0.0.7"});
    EXPECT_EQ(RequestDeviceScan(m_hub, "10.0.0.7"), CDataHub::SettingsChange::Saved) << m_pDaemon->Log();
    EXPECT_EQ(Requests(), std::vector<std::string> {"10.0.0.7"}); // not twice

    m_pDlg->OnStop();
    EXPECT_EQ(m_pDlg->m_state, CScanDeviceDlg::State::Idle);
    EXPECT_TRUE(m_pDlg->m_pStart->isEnabled());
    EXPECT_FALSE(m_pDlg->m_pStop->isEnabled());
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(m_pDlg->Summary().toStdString(), LoadString(IDS_SCAN_STOPPED));

    // Listed twice by hand: Stop takes out the first, Close the next.
    ASSERT_TRUE(m_hub.ChangeSettings([](CZandrelDoc& doc) {
        doc.m_arrScanDeviceRequests = {"10.0.0.7", "10.0.0.8", "10.0.0.7"};
    }));
    m_pDlg->OnStop();
    EXPECT_EQ(Requests(), (std::vector<std::string> {"10.0.0.8", "10.0.0.7"}));
    m_pDlg->reject();
    EXPECT_EQ(Requests(), std::vector<std::string> {"10.0.0.8"});
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(ScanDeviceDaemon, MalformedAddressesAreRefusedBeforeAnySave)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    const std::string strBefore = SettingsBytes();
    for (const char* pszAddress : {"10.0.0", "1.2.3.4.5", "10.0.0.256", " 10.0.0.1x"}) {
        SCOPED_TRACE(pszAddress);
        m_arrMessages.clear();
        Type(pszAddress);
        m_pDlg->OnStart();
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SCAN_BAD_ADDRESS});
        EXPECT_EQ(m_pDlg->m_state, CScanDeviceDlg::State::Idle);
        EXPECT_TRUE(m_pDlg->m_pStart->isEnabled());
        EXPECT_FALSE(m_pDlg->m_timer.isActive());
    }
    EXPECT_EQ(SettingsBytes(), strBefore);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ScanDeviceDaemon, WithoutTheServiceStartFailsAndTheButtonsStay)
{
    // The service's folder is there; the service is not.
    Type("10.0.0.7");
    m_pDlg->OnStart();
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SCAN_DEVICE_FAILED});
    EXPECT_EQ(m_pDlg->m_state, CScanDeviceDlg::State::Idle);
    EXPECT_TRUE(m_pDlg->m_pStart->isEnabled());
    EXPECT_FALSE(m_pDlg->m_pStop->isEnabled());
    EXPECT_FALSE(m_pDlg->m_timer.isActive());
}

} // namespace
