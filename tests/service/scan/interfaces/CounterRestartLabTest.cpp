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
    bool bDisc = true; // the agent answers ifCounterDiscontinuityTime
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
                    << ", \"in\": " << p.nIn << ", \"out\": " << p.nOut;
                if (p.bDisc)
                    out << ", \"disc\": " << p.nDisc;
                out << "}";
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

    void Poll(int64_t nUpTime, int nWait = 4)
    {
        SetState(nUpTime);
        WaitSeconds(nWait);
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
    // wrap; port 2 at 1 Gbit/s, its counters high in their range. (The
    // uptimes the test writes run apart from the clock, so that the rates
    // are taken over the clock's seconds.)
    std::vector<PortState> m_arrPorts = {
        {1, 100000000, 1000000, 4294967295ULL - 99999, 0},
        {2, 1000000000, 3800000000ULL, 3800000000ULL, 0},
    };
};

TEST_F(CounterRestartLab, RestartsGiveNoRateAndNoAlert)
{
    Poll(1040000);
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 2u);
    EXPECT_EQ(Port(2).m_strPortSpeed, "1000000000");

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
    // 2's within what 1 Gbit/s could carry. The rates stay as they were.
    m_arrPorts[0].nIn += 3000000000ULL;
    m_arrPorts[1].nIn += 400000000;
    m_arrPorts[1].nOut += 300000000;
    Poll(1000032);
    EXPECT_EQ(Rates(), arrLight);
    ExpectQuietRates("restart, counters re-based forward");

    // The next poll starts afresh.
    const int64_t nRestart = ReadDecimal(Port(2).m_strPortLastSeen);
    m_arrPorts[0].nIn += 10000;
    m_arrPorts[1].nIn += 2000000;
    Poll(1010032);
    EXPECT_EQ(Port(2).m_strRcvRate, Utilisation(2000000, 1e9, ReadDecimal(Port(2).m_strPortLastSeen) - nRestart));
    ExpectQuietRates("after the restart");
    const std::vector<std::string> arrAfter = Rates();

    // Restarted again, every counter cleared. Read as wraps, port 2's would
    // have grown by 92 and 194 million octets, within what 1 Gbit/s carries
    // in four seconds.
    for (PortState& p : m_arrPorts)
        p.nIn = p.nOut = 0;
    Poll(900000);
    EXPECT_EQ(Rates(), arrAfter);
    ExpectQuietRates("restart, counters cleared");

    m_arrPorts[0].nIn += 10000;
    m_arrPorts[1].nIn += 1000000;
    Poll(910000);
    ExpectQuietRates("after the second restart");
    const std::vector<std::string> arrAgain = Rates();

    // Port 2's counters started again without a restart of the switch: its
    // discontinuity time tells.
    m_arrPorts[1].nDisc = 910050;
    m_arrPorts[1].nIn += 400000000;
    Poll(920000);
    EXPECT_EQ(Port(2).m_strRcvRate, arrAgain[2]);
    ExpectQuietRates("discontinuity");
}

// Counters cleared on 1 Gbit/s ports of a switch without a discontinuity
// time, its uptime running on, at a 10 s pass: whatever the counter stood
// at, no alert and no rate or maximum above the ports' true 10 %. A true
// 32-bit wrap on 100 Mbit/s still reads right.
TEST_F(CounterRestartLab, ClearedCountersGiveNoFalseRate)
{
    constexpr uint64_t kSpan = 4294967296ULL;
    constexpr uint64_t kTenPercent = 125000000; // octets in 10 s at 10 % of 1 Gbit/s
    const uint64_t arrCleared[] = {1000000, 2000000000, 3000000000ULL, 4294000000ULL};
    m_arrPorts.clear();
    for (int i = 0; i < 4; ++i) {
        const uint64_t n = (arrCleared[i] + kSpan - kTenPercent) % kSpan;
        m_arrPorts.push_back({i + 1, 1000000000, n, n, 0, false});
    }
    m_arrPorts.push_back({5, 100000000, kSpan - 500000, 1000, 0, false});

    int64_t nUpTime = 5000000;
    Poll(nUpTime, 1);
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 5u);
    for (int i = 0; i < 4; ++i)
        m_arrPorts[i].nIn = m_arrPorts[i].nOut = arrCleared[i];
    m_arrPorts[4].nIn = (m_arrPorts[4].nIn + 12500000) % kSpan; // 10 % of 100 Mbit/s, across the wrap
    Poll(nUpTime += 1000, 10);
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(Port(i).m_strRcvRate, "10.000") << i;

    for (int i = 0; i < 4; ++i)
        m_arrPorts[i].nIn = m_arrPorts[i].nOut = 500;
    Poll(nUpTime += 1000, 10);
    EXPECT_EQ(ThresholdAlerts(), std::vector<std::string>());
    for (int i = 1; i <= 4; ++i) {
        const CDbItem& port = Port(i);
        for (const std::string& strRate :
             {port.m_strRcvRate.str(), port.m_strXmtRate.str(), port.m_strMaxRcvRate.str(), port.m_strMaxXmtRate.str()})
            EXPECT_LE(ReadNumber(strRate), 10) << "port " << i << ": " << strRate;
    }

    for (int i = 0; i < 4; ++i)
        m_arrPorts[i].nIn = m_arrPorts[i].nOut = 500 + kTenPercent;
    Poll(nUpTime += 1000, 10);
    EXPECT_EQ(ThresholdAlerts(), std::vector<std::string>());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Port(i).m_strRcvRate, "10.000") << i;
}

} // namespace
