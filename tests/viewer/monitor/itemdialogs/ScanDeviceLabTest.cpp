// Labels: lab daemon
// The scan-device dialog against ZandrelSrv in the lab, both in the lab's
// service namespace: lab-switch passes every check and names its MAC, and
// its address leaves the service's request list; a Start at once after that
// end shows no outcome while the finished entry is still in "Zandrel.dsm",
// then the new one; a dead address fails the SNMP check.
#include "tests/viewer/support/LabServer.h"
#include "viewer/core/scan/DeviceScanRequest.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/ScanDeviceDlg.h"
#include "tests/support/WaitLimit.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::unique_ptr<CLabServer> g_pServer;
std::string g_strWhyNot;

class ScanDeviceLab : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_pServer = CLabServer::Start(g_strWhyNot); }
    static void TearDownTestSuite() { g_pServer.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pServer, g_strWhyNot);
        m_hub.SetServer(g_pServer->Target());
        m_pDlg = std::make_unique<CScanDeviceDlg>(m_hub);
        m_pDlg->m_fnMessage = [this](QMessageBox::Icon, unsigned nId) { m_arrMessages.push_back(nId); };
        m_pDlg->show();
    }

    void TearDown() override
    {
        if (m_pDlg)
            m_pDlg->reject();
    }

    void Start(const char* pszAddress)
    {
        m_pDlg->m_pAddress->setText(pszAddress);
        m_pDlg->OnStart();
        ASSERT_TRUE(m_arrMessages.empty()) << m_arrMessages.front();
    }

    // Runs the dialog's timer until the check ends (back to idle).
    bool WaitForEnd()
    {
        return QTest::qWaitFor([this] { return m_pDlg->m_state == CScanDeviceDlg::State::Idle; }, kWaitLimitMs);
    }

    std::vector<std::string> Requests() const { return g_pServer->Settings().m_arrScanDeviceRequests; }

    static std::string Outcome(unsigned nId, const std::string& strMac = {})
    {
        CScanDeviceItem item;
        item.m_bDone = 1;
        item.m_nStep = int(nId - IDS_SCAN_NO_SNMP);
        item.m_strMac = strMac;
        return DeviceScanOutcome(item);
    }

    std::string Summary() const { return m_pDlg->Summary().toStdString(); }

    bool ShowsAnOutcome() const
    {
        const std::string strSummary = Summary();
        for (unsigned nId = IDS_SCAN_NO_SNMP; nId <= IDS_SCAN_ACTIVE; ++nId) {
            const std::string strText = LoadString(nId);
            if (strSummary.find(strText.substr(0, strText.find('$'))) != std::string::npos)
                return true;
        }
        return false;
    }

    void ExpectAllPassed()
    {
        for (int nRow = 0; nRow < kScanSteps; ++nRow)
            EXPECT_EQ(m_pDlg->RowImage(nRow), SCAN_STEP_PASSED) << "row " << nRow;
    }

    CDataHub m_hub;
    std::unique_ptr<CScanDeviceDlg> m_pDlg;
    std::vector<unsigned> m_arrMessages;
};

TEST_F(ScanDeviceLab, LabSwitchPassesEveryCheckAndAStartAtOnceWaitsForTheOldEntryToGo)
{
    Start(CLabServer::kSwitchIp);
    EXPECT_EQ(Requests(), std::vector<std::string> {CLabServer::kSwitchIp});
    ASSERT_TRUE(WaitForEnd()) << Summary() << "\n" << g_pServer->Daemon().Log();
    EXPECT_EQ(Summary(), Outcome(IDS_SCAN_ACTIVE, CLabServer::kSwitchMac));
    EXPECT_NE(Summary().find(CLabServer::kSwitchMac), std::string::npos);
    ExpectAllPassed();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_arrMessages.empty());

    // At once again: the finished entry stays in the file until the
    // service's next save after the withdrawal; until then no outcome, and
    // the address is not requested.
    Start(CLabServer::kSwitchIp);
    bool bSeenGone = false;
    bool bOutcomeEarly = false;
    bool bRequestedEarly = false;
    const bool bEnded = QTest::qWaitFor(
        [&] {
            CScanDeviceItem item;
            const DeviceScanLook look = FindDeviceScan(g_pServer->State(), CLabServer::kSwitchIp, item);
            if (!bSeenGone) {
                bOutcomeEarly = bOutcomeEarly || ShowsAnOutcome();
                if (m_pDlg->m_state == CScanDeviceDlg::State::Clearing)
                    bRequestedEarly = bRequestedEarly || !Requests().empty();
                bSeenGone = look == DeviceScanLook::Absent;
            }
            return m_pDlg->m_state == CScanDeviceDlg::State::Idle;
        },
        kWaitLimitMs);
    ASSERT_TRUE(bEnded) << Summary() << "\n" << g_pServer->Daemon().Log();
    EXPECT_TRUE(bSeenGone);
    EXPECT_FALSE(bOutcomeEarly);
    EXPECT_FALSE(bRequestedEarly);
    EXPECT_EQ(Summary(), Outcome(IDS_SCAN_ACTIVE, CLabServer::kSwitchMac));
    ExpectAllPassed();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(ScanDeviceLab, ADeadAddressFailsTheSnmpCheck)
{
    Start(CLabServer::kDeadIp);
    ASSERT_TRUE(WaitForEnd()) << Summary() << "\n" << g_pServer->Daemon().Log();
    EXPECT_EQ(Summary(), Outcome(IDS_SCAN_NO_SNMP));
    for (int nRow = 0; nRow < kScanSteps; ++nRow)
        EXPECT_EQ(m_pDlg->RowImage(nRow), SCAN_STEP_FAILED) << "row " << nRow;
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_arrMessages.empty());
}

} // namespace
