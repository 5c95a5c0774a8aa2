// A 10 Gbit/s port at half its speed (the lab's "lab-wide" switch, whose
// counters grow by the wall clock): over SNMPv3 its 64-bit counters read
// 50 % poll after poll and raise one threshold alert; over SNMPv1 only its
// 32-bit counters come, which wrap unseen between polls, so it gets no rate
// and its speed text says why.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "service/scan/interfaces/ScanPortsSwitch.h"
#include "service/snmp/SnmpRequester.h"
#include "tests/support/LabSession.h"
#include "tests/support/TestWorker.h"

namespace {

const std::string kDevice = "0016E3002000";

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

class WideCountersLab : public ::testing::Test, protected ztest::CTestWorker {
protected:
    static void SetUpTestSuite() { g_pLab = CLabSession::Start("lab-wide,wide-v3", g_strWhyNot); }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_doc.m_nReceiveThreshold = 40;
        m_doc.m_bSnmpV3 = 1;
        m_doc.m_nSnmpV3Model = 3;
        m_doc.m_nSnmpV3Level = 3;
        m_doc.m_nSnmpV3AuthProtocol = 3;
        m_doc.m_nSnmpV3PrivProtocol = 4;
        m_doc.m_strSnmpV3User = "zandrel";
        m_doc.m_strSnmpV3AuthPassword = "zandrel-auth";
        m_doc.m_strSnmpV3PrivPassword = "zandrel-priv";
        ApplyDoc();
    }

    void Poll(const std::string& strAddress, const std::string& strCommunity, int nSeconds = 2)
    {
        std::this_thread::sleep_for(std::chrono::seconds(nSeconds));
        CScanPortsSwitch worker;
        worker.m_strSysObjectId = "1.3.6.1.4.1.8072.3.2.10";
        worker.m_strAddress = strAddress;
        worker.m_strDevice = kDevice;
        worker.m_strCommunity = strCommunity;
        worker.m_ctx.m_pHost = &m_frm;
        worker.m_ctx.m_pSnmp = m_pSnmp.get();
        worker.Run();
    }

    CDbItem& Port()
    {
        CDbItem* p = m_frm.m_pmapPorts->Lookup(kDevice + "/1");
        EXPECT_NE(p, nullptr);
        static CDbItem none;
        return p ? *p : none;
    }

    std::vector<std::string> ThresholdAlerts()
    {
        std::lock_guard lock(m_frm.m_csAlerts);
        std::vector<std::string> arr;
        for (const auto& [strKey, pAlert] : *m_frm.m_pmapAlerts)
            if (pAlert->m_strKind == "Threshold")
                arr.push_back(pAlert->m_strType + " " + std::to_string(pAlert->m_nSeverity));
        return arr;
    }
};

TEST_F(WideCountersLab, SnmpV3ReadsHalfTheSpeedAndAlertsOnce)
{
    AddDevice(kDevice, g_pLab->Var("LAB_WIDE_V3"), kSnmpV3Community);
    Poll(g_pLab->Var("LAB_WIDE_V3"), kSnmpV3Community);
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 1u);
    EXPECT_EQ(Port().m_strPortSpeed, "10000000000");
    // Polls 4 s apart, in which 32-bit counters would wrap unseen.
    for (int i = 0; i < 10; ++i) {
        Poll(g_pLab->Var("LAB_WIDE_V3"), kSnmpV3Community, 4);
        EXPECT_NEAR(ReadNumber(Port().m_strRcvRate), 50, 2) << "poll " << i + 1 << ": " << Port().m_strRcvRate.View();
    }
    EXPECT_EQ(Port().m_strPortSpeed, "10000000000");
    EXPECT_EQ(ThresholdAlerts(), std::vector<std::string> {"Receive Threshold 3"});
}

TEST_F(WideCountersLab, SnmpV1GivesNoRateAndSaysWhy)
{
    const std::string strAddress = g_pLab->Var("LAB_AGENT_lab_wide");
    AddDevice(kDevice, strAddress);
    // 10 Gbit/s carries 2^32 octets in 3.4 s: polls 4 s apart.
    for (int i = 0; i < 3; ++i)
        Poll(strAddress, "public", 4);
    EXPECT_EQ(Port().m_strRcvRate, "0");
    EXPECT_EQ(Port().m_strMaxRcvRate, "0");
    EXPECT_EQ(Port().m_strPortSpeed, "10000000000" + std::string(kRateNotMeasurable));
    EXPECT_EQ(ThresholdAlerts(), std::vector<std::string>());
}

} // namespace
