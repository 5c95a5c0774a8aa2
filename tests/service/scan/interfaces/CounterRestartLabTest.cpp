// The interface poller against the lab's "restart" switch, whose uptime and
// counters the test sets before each poll: a switch restarted while it is
// polled (uptime going back, counters re-based forward or cleared, a changed
// counter discontinuity time) raises no threshold alert and shows no rate of
// that poll; a true 32-bit wrap still reads right.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "service/scan/interfaces/ScanPortsSwitch.h"
#include "tests/support/LabSession.h"
#include "tests/support/TestWorker.h"

namespace {

const std::string kDevice = "02005E005388";

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

struct PortState {
    int nIndex;
    uint64_t nSpeed;
    uint64_t nIn;
    uint64_t nOut;
    uint64_t nDisc;
};

class CounterRestartLab : public ::testing::Test, protected ztest::CTestWorker {
protected:
    static void SetUpTestSuite() { g_pLab = CLabSession::Start("restart", g_strWhyNot); }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_doc.m_nReceiveThreshold = m_doc.m_nTransmitThreshold = 40;
        m_doc.m_nErrorsThreshold = m_doc.m_nBroadcastsThreshold = -1;
        ApplyDoc();
        AddDevice(kDevice, g_pLab->Var("LAB_RESTART"));
    }

    // What the switch answers from now on.
    void SetState(int64_t nUpTime)
    {
        const std::string strPath = g_pLab->Var("LAB_RESTART_STATE");
        {
            std::ofstream out(strPath + ".new");
            out << "{\"uptime\": " << nUpTime << ", \"ports\": [";
            for (size_t i = 0; i < m_arrPorts.size(); ++i) {
                const PortState& p = m_arrPorts[i];
                out << (i ? ", " : "") << "{\"index\": " << p.nIndex << ", \"speed\": " << p.nSpeed
                    << ", \"in\": " << p.nIn << ", \"out\": " << p.nOut << ", \"disc\": " << p.nDisc << "}";
            }
            out << "]}\n";
        }
        std::filesystem::rename(strPath + ".new", strPath);
    }

    // Sleeps until nSeconds whole seconds later, 200 ms into that second, so
    // that a poll's reads and its clock fall into one second.
    static void WaitSeconds(int nSeconds)
    {
        using namespace std::chrono;
        const auto whole = floor<seconds>(system_clock::now());
        std::this_thread::sleep_until(whole + seconds(nSeconds) + milliseconds(200));
    }

    void Poll(int64_t nUpTime)
    {
        SetState(nUpTime);
        WaitSeconds(4);
        CScanPortsSwitch worker;
        worker.m_strSysObjectId = "1.3.6.1.4.1.8072.3.2.10";
        worker.m_strAddress = g_pLab->Var("LAB_RESTART");
        worker.m_strDevice = kDevice;
        worker.m_strCommunity = "public";
        worker.m_ctx.m_pHost = &m_frm;
        worker.m_ctx.m_pSnmp = m_pSnmp.get();
        worker.Run();
    }

    CDbItem& Port(int nIfIndex)
    {
        CDbItem* p = m_frm.m_pmapPorts->Lookup(kDevice + "/" + std::to_string(nIfIndex));
        EXPECT_NE(p, nullptr) << nIfIndex;
        static CDbItem none;
        return p ? *p : none;
    }

    std::vector<std::string> ThresholdAlerts()
    {
        std::lock_guard lock(m_frm.m_csAlerts);
        std::vector<std::string> arr;
        for (const auto& [strKey, pAlert] : *m_frm.m_pmapAlerts)
            if (pAlert->m_strKind == "Threshold")
                arr.push_back(pAlert->m_strSource + " " + pAlert->m_strType + " " + pAlert->m_strBefore + " > "
                              + pAlert->m_strCurrent);
        return arr;
    }

    // The rates of both ports: receive and transmit of port 1, then of port 2.
    std::vector<std::string> Rates()
    {
        return {Port(1).m_strRcvRate, Port(1).m_strXmtRate, Port(2).m_strRcvRate, Port(2).m_strXmtRate};
    }

    // The utilisation of nOctets in the seconds between port 2's last two
    // polls, as the port's rate text gives it.
    std::string Utilisation(double dOctets, double dSpeed, int64_t nSeconds)
    {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%.3f", dOctets * 8 / static_cast<double>(nSeconds) / dSpeed * 100);
        return sz;
    }

    // Each rate a number from 0 to 40 (the thresholds).
    void ExpectQuietRates(const char* pszWhen)
    {
        for (const std::string& strRate : Rates()) {
            EXPECT_GE(ReadNumber(strRate), 0) << pszWhen;
            EXPECT_LE(ReadNumber(strRate), 40) << pszWhen << ": " << strRate;
        }
        EXPECT_EQ(ThresholdAlerts(), std::vector<std::string>()) << pszWhen;
    }

    // Port 1 at 100 Mbit/s, its transmit counter just short of the 32-bit
    // wrap; port 2 at 10 Gbit/s.
    std::vector<PortState> m_arrPorts = {
        {1, 100000000, 1000000, 4294967295ULL - 99999, 0},
        {2, 10000000000ULL, 1000000, 1000000, 0},
    };
};

TEST_F(CounterRestartLab, RestartsGiveNoRateAndNoAlert)
{
    Poll(1040000);
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 2u);
    EXPECT_EQ(Port(2).m_strPortSpeed, "10000000000");

    // Light traffic; port 1's transmit counter wraps: 100,000 octets up to
    // 2^32 and 200,000 after it.
    const int64_t nBefore = ReadDecimal(Port(1).m_strPortLastSeen);
    m_arrPorts[0].nIn += 10000;
    m_arrPorts[0].nOut = 200000;
    m_arrPorts[1].nIn += 1000000;
    m_arrPorts[1].nOut += 1000000;
    Poll(1048000);
    const int64_t nSeconds = ReadDecimal(Port(1).m_strPortLastSeen) - nBefore;
    ASSERT_GT(nSeconds, 0);
    EXPECT_EQ(Port(1).m_strXmtRate, Utilisation(300000, 1e8, nSeconds));
    ExpectQuietRates("light traffic");
    const std::vector<std::string> arrLight = Rates();

    // Restarted: the uptime went back (still longer than a poll's interval)
    // and the counters came back higher, port 1's far beyond its speed, port
    // 2's within what 10 Gbit/s could carry. The rates stay as they were.
    m_arrPorts[0].nIn += 3000000000ULL;
    m_arrPorts[1].nIn += 3000000000ULL;
    m_arrPorts[1].nOut += 2000000000ULL;
    Poll(1000032);
    EXPECT_EQ(Rates(), arrLight);
    ExpectQuietRates("restart, counters re-based forward");

    // The next poll starts afresh.
    const int64_t nRestart = ReadDecimal(Port(2).m_strPortLastSeen);
    m_arrPorts[0].nIn += 10000;
    m_arrPorts[1].nIn += 2000000;
    Poll(1000432);
    EXPECT_EQ(Port(2).m_strRcvRate, Utilisation(2000000, 1e10, ReadDecimal(Port(2).m_strPortLastSeen) - nRestart));
    ExpectQuietRates("after the restart");
    const std::vector<std::string> arrAfter = Rates();

    // Restarted again, every counter cleared. Read as wraps, port 2's would
    // have grown by 1.3 and 2.3 billion octets, within what 10 Gbit/s
    // carries in four seconds.
    for (PortState& p : m_arrPorts)
        p.nIn = p.nOut = 0;
    Poll(900000);
    EXPECT_EQ(Rates(), arrAfter);
    ExpectQuietRates("restart, counters cleared");

    m_arrPorts[0].nIn += 10000;
    m_arrPorts[1].nIn += 1000000;
    Poll(900400);
    ExpectQuietRates("after the second restart");
    const std::vector<std::string> arrAgain = Rates();

    // Port 2's counters started again without a restart of the switch: its
    // discontinuity time tells.
    m_arrPorts[1].nDisc = 900450;
    m_arrPorts[1].nIn += 3000000000ULL;
    Poll(900800);
    EXPECT_EQ(Port(2).m_strRcvRate, arrAgain[2]);
    ExpectQuietRates("discontinuity");
}

} // namespace
