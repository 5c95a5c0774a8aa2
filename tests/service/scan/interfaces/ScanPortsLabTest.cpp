// The interface poller and the ports scanner against the lab's "lab-ports"
// switch, whose counters grow at set rates by the wall clock: rates, the
// 10 Gbit/s speed, threshold and state alerts, a removed interface, a lossy
// walk, the bound on workers, and the history the pass saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/interfaces/ScanPortsSwitch.h"
#include "service/scan/interfaces/ScanPortsThread.h"
#include "tests/support/LabSession.h"
#include "tests/support/TestWorker.h"

namespace {

const std::string kDevice = "0016E3001000";
const std::string kAddress = "10.77.2.10";

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

class ScanPortsLab : public ::testing::Test, protected ztest::CTestWorker {
protected:
    static void SetUpTestSuite() { g_pLab = CLabSession::Start("lab-ports", g_strWhyNot); }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_doc.m_bAlertPortUp = m_doc.m_bAlertPortDown = 1;
        ApplyDoc();
        AddDevice(kDevice, kAddress);
    }

    void Poll(const std::string& strDevice = kDevice, const std::string& strCommunity = "public")
    {
        CScanPortsSwitch worker;
        worker.m_strSysObjectId = "1.3.6.1.4.1.8072.3.2.10";
        worker.m_strAddress = kAddress;
        worker.m_strDevice = strDevice;
        worker.m_strCommunity = strCommunity;
        worker.m_ctx.m_pHost = &m_frm;
        worker.m_ctx.m_pSnmp = m_pSnmp.get();
        worker.Run();
    }

    // Sleeps until nSeconds whole seconds later, 200 ms into that second, so
    // that a poll's reads and its clock fall into one second.
    static void WaitSeconds(int nSeconds)
    {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const auto whole = floor<seconds>(now);
        std::this_thread::sleep_until(whole + seconds(nSeconds) + milliseconds(200));
    }

    CDbItem* Port(int nIfIndex) { return m_frm.m_pmapPorts->Lookup(kDevice + "/" + std::to_string(nIfIndex)); }
    // The switch's uptime at the last read of port 1, in seconds.
    double UpTime() { return std::stod(std::string(Port(1)->m_strPrevUpTime.View())) / 100; }

    int CountAlerts(const std::string& strType, const std::string& strSource, int nSeverity = -1)
    {
        std::lock_guard lock(m_frm.m_csAlerts);
        int n = 0;
        for (const auto& [strKey, pAlert] : *m_frm.m_pmapAlerts)
            if (pAlert->m_strType == strType && pAlert->m_strSource == strSource
                && (nSeverity < 0 || pAlert->m_nSeverity == nSeverity))
                ++n;
        return n;
    }
};

// A rate is true to 3 % (and to the unit where it is whole).
bool RateNear(std::string_view strRate, double dTrue)
{
    const std::string str(strRate);
    const double dSlack = dTrue * 0.03 + (str.find('.') == std::string::npos ? 0.5 : 0);
    return !str.empty() && std::abs(std::stod(str) - dTrue) <= dSlack;
}

// The simulator steps its counters at the whole seconds of its clock, while
// a rate is taken over the switch's uptime between the two reads, which it
// counts in hundredths. So a true rate R reads as R x k / dUp, k being the
// whole seconds the counters stepped between reads dUp seconds apart: k is
// within a second of dUp, and far from dUp where a busy machine made one
// poll late in its second and the other early. The factor k / dUp, worked
// out from the receive rate of port 1 (10 %) and checked to come from such
// a k; 0 where none fits.
double SteppedShare(std::string_view strRcvRate, double dUp)
{
    if (strRcvRate.empty() || dUp <= 0)
        return 0;
    const double dSteps = std::stod(std::string(strRcvRate)) * dUp / 10.0;
    const double k = std::round(dSteps);
    if (k < 1 || std::abs(dSteps - k) > 0.03 * k || std::abs(k - dUp) >= 1)
        return 0;
    return k / dUp;
}

TEST_F(ScanPortsLab, RatesAndSpeedsAfterTwoPolls)
{
    WaitSeconds(1);
    Poll();
    // Four rows although the device reports six interfaces: the steps past
    // the end of the table hand on nothing (no port keyed by "100 Mbit ...").
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 4u);
    for (int i = 1; i <= 4; ++i)
        ASSERT_NE(Port(i), nullptr) << i;
    EXPECT_EQ(Port(1)->m_strRcvRate, "0");

    const double dFirstRead = UpTime();
    WaitSeconds(3);
    Poll();
    const CDbItem& p1 = *Port(1);
    // 1,250,000 octets a second on 100 Mbit/s: 10 % over the seconds stepped.
    const double dShare = SteppedShare(p1.m_strRcvRate.View(), UpTime() - dFirstRead);
    ASSERT_GT(dShare, 0) << p1.m_strRcvRate.View() << " over " << UpTime() - dFirstRead << " s";
    EXPECT_PRED2(RateNear, p1.m_strXmtRate.View(), 0.1 * dShare);
    EXPECT_PRED2(RateNear, p1.m_strErrRate.View(), 3.0 * dShare);
    EXPECT_PRED2(RateNear, p1.m_strBcastRate.View(), 100.0 * dShare);
    EXPECT_EQ(p1.m_strPortSpeed, "100000000");
    EXPECT_EQ(p1.m_strPortDescr, "100 Mbit port 1");
    EXPECT_EQ(p1.m_strPortType, "ethernet-csmacd");
    EXPECT_EQ(p1.m_strPortPhysAddress, "0016E3001001");
    EXPECT_EQ(p1.m_strMaxRcvRate, p1.m_strRcvRate);

    // 10 Gbit/s with only 32-bit counters (an SNMPv1 agent): they may wrap
    // unseen between any two polls, so no rate, and the speed text says so.
    const CDbItem& p2 = *Port(2);
    EXPECT_EQ(p2.m_strPortSpeed, "10000000000" + std::string(kRateNotMeasurable));
    EXPECT_EQ(p2.m_strRcvRate, "0");

    // Port 3 has no ifInErrors: its own row's value is missing, and port 4
    // still gets its own errors (the columns do not slip a row).
    EXPECT_EQ(Port(3)->m_strPrevInErrors, "");
    EXPECT_EQ(Port(3)->m_strErrRate, "0");
    EXPECT_PRED2(RateNear, Port(4)->m_strErrRate.View(), 7.0 * dShare);
    // Port 4 answers only the non-unicast counter.
    EXPECT_PRED2(RateNear, Port(4)->m_strBcastRate.View(), 50.0 * dShare);

    std::lock_guard lock(m_frm.m_csDatabase);
    EXPECT_EQ(Port(2)->m_strPortPhysAddress, "0016E3001002");
    EXPECT_TRUE(m_frm.m_pmapPortsByMac->Contains("0016E3001002"));
}

TEST_F(ScanPortsLab, ThresholdCrossedOnceAndBackToNormalOnce)
{
    const std::string strKey = kDevice + "/1";
    m_doc.m_nReceiveThreshold = 50;
    ApplyDoc();
    WaitSeconds(1);
    Poll();
    const double dFirstRead = UpTime();
    WaitSeconds(2);
    Poll();
    // 10 % over the seconds stepped: k / dUp lies above 1/2 and, with the
    // reads over a second apart, under 2, so the rate is above a threshold of
    // 5 and under one of 50 whatever the polls' timing.
    ASSERT_GT(SteppedShare(Port(1)->m_strRcvRate.View(), UpTime() - dFirstRead), 0);
    EXPECT_EQ(CountAlerts("Receive Threshold", strKey), 0);

    // 10 % is above a threshold of 5: one "Low" alert, however many polls.
    m_doc.m_nReceiveThreshold = 5;
    ApplyDoc();
    for (int i = 0; i < 2; ++i) {
        WaitSeconds(2);
        Poll();
    }
    EXPECT_EQ(CountAlerts("Receive Threshold", strKey, 1), 1);
    EXPECT_EQ(Port(1)->m_strRcvSeverity, "Low");

    // Back at or below the threshold: one alert of severity 0.
    m_doc.m_nReceiveThreshold = 50;
    ApplyDoc();
    for (int i = 0; i < 2; ++i) {
        WaitSeconds(2);
        Poll();
    }
    EXPECT_EQ(CountAlerts("Receive Threshold", strKey, 0), 1);
    EXPECT_EQ(CountAlerts("Receive Threshold", strKey), 2);
    EXPECT_EQ(Port(1)->m_strRcvSeverity, "");
    // The other ports stayed under every threshold.
    EXPECT_EQ(CountAlerts("Receive Threshold", kDevice + "/2"), 0);
}

TEST_F(ScanPortsLab, PortGoesDown)
{
    // Port 3 is up for ten seconds and down for the next ten, by the clock.
    // Each poll starts early in its half, so a slow one still reads there.
    auto phase = [] { return std::time(nullptr) % 20; };
    auto waitFor = [&phase](int nFrom, int nTo) {
        while (phase() < nFrom || phase() > nTo)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    const std::string strKey = kDevice + "/3";
    waitFor(1, 3);
    Poll();
    ASSERT_EQ(Port(3)->m_bPortUp, 1);
    waitFor(11, 13);
    Poll();
    EXPECT_EQ(Port(3)->m_bPortUp, 0);
    EXPECT_EQ(CountAlerts("Port State", strKey), 1);
    waitFor(1, 3);
    Poll();
    EXPECT_EQ(Port(3)->m_bPortUp, 1);
    EXPECT_EQ(CountAlerts("Port State", strKey), 2);
    EXPECT_EQ(CountAlerts("Port State", kDevice + "/1"), 0);
}

TEST_F(ScanPortsLab, InterfaceRemovedBetweenPassesAndBack)
{
    CScanPortsThread ports;
    ports.m_ctx.m_pHost = &m_frm;
    ports.m_ctx.m_pSnmp = m_pSnmp.get();

    ports.RunPass();
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 4u);
    // The switch's later view has lost interface 4.
    m_frm.m_pmapDevices->Lookup(kDevice)->m_strCommunity = "later";
    ports.RunPass();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Port(i)->m_bPortRemoved, 0) << i;
    EXPECT_EQ(Port(4)->m_bPortRemoved, 1);
    EXPECT_EQ(Port(4)->m_strPortDescr, "Port 4"); // it keeps its texts

    m_frm.m_pmapDevices->Lookup(kDevice)->m_strCommunity = "public";
    ports.RunPass();
    EXPECT_EQ(Port(4)->m_bPortRemoved, 0);

    // Each pass left a snapshot of every port at the head of the history and
    // saved it; the status group shows the finished pass.
    ASSERT_EQ(m_frm.m_plistPortHistory->GetCount(), 3u);
    EXPECT_EQ(m_frm.m_plistPortHistory->GetHead()->GetCount(), 4u);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() / "Zandrel.hps"));
    const ScannerStatus status = m_frm.m_scanStatus.Get(ScanGroup::Ports);
    EXPECT_EQ(status[0], "Waiting");
    EXPECT_FALSE(status[3].empty());

    // A device that is down is not polled and its ports show no rates; the
    // ports of other devices keep theirs.
    Port(1)->m_strRcvRate = Port(1)->m_strMaxRcvRate = "10.000";
    auto pOther = std::make_unique<CDbItem>();
    pOther->m_strPortDevice = "0000FFFF0001";
    pOther->m_strRcvRate = "20.000";
    CDbItem* pOtherPort = m_frm.m_pmapPorts->SetAt("0000FFFF0001/1", std::move(pOther));
    m_frm.m_pmapDevices->Lookup(kDevice)->m_bActive = 0;
    ports.RunPass();
    EXPECT_EQ(Port(1)->m_strRcvRate, "0");
    EXPECT_EQ(Port(1)->m_strMaxRcvRate, "0");
    EXPECT_EQ(pOtherPort->m_strRcvRate, "20.000");

    // Switched off: no pass at all.
    m_doc.m_bScanPorts = 0;
    ApplyDoc();
    ports.RunPass();
    EXPECT_EQ(m_frm.m_scanStatus.Get(ScanGroup::Ports)[0], "Stopped");
    EXPECT_EQ(m_frm.m_plistPortHistory->GetCount(), 4u);
}

TEST_F(ScanPortsLab, LossyWalkRemovesNoPortAndMakesNoBogusPort)
{
    WaitSeconds(1);
    Poll();
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 4u);

    m_doc.m_nSnmpTimeout = 150;
    m_doc.m_nSnmpRetries = 0;
    ApplyDoc();
    std::string out;
    ASSERT_EQ(CLabSession::Run("netem " + g_pLab->Id() + " 'loss 30%'", out), 0) << out;
    int nShortPolls = 0; // polls that did not reach every port
    for (int i = 0; i < 8; ++i) {
        WaitSeconds(1);
        const std::string strNow = std::to_string(std::time(nullptr));
        Poll();
        ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 4u);
        bool bAll = true;
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(Port(n)->m_bPortRemoved, 0) << n;
            bAll = bAll && Port(n)->m_strPortLastSeen == strNow;
        }
        nShortPolls += bAll ? 0 : 1;
    }
    CLabSession::Run("netem " + g_pLab->Id() + " off", out);
    EXPECT_GT(nShortPolls, 0);
}

// Counts the polls that run at once.
class CountingPortsThread : public CScanPortsThread {
public:
    std::atomic<int> m_nRunning {0};
    std::atomic<int> m_nMax {0};
    std::atomic<int> m_nPolls {0};

protected:
    void PollDevice(const PortPollTarget& target) override
    {
        int n = ++m_nRunning;
        int nSeen = m_nMax.load();
        while (n > nSeen && !m_nMax.compare_exchange_weak(nSeen, n)) { }
        CScanPortsThread::PollDevice(target);
        --m_nRunning;
        ++m_nPolls;
    }
};

TEST_F(ScanPortsLab, AtMostTheConfiguredWorkersPollAtOnce)
{
    for (int i = 1; i <= 7; ++i)
        AddDevice("0016E30020" + std::to_string(10 + i), kAddress);
    const struct {
        int bPerformance;
        int nThreads;
        int nMax;
    } cases[] = {{1, 2, 2}, {0, 8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nThreads);
        m_doc.m_bScanPerformance = c.bPerformance;
        m_doc.m_nPortScanThreads = c.nThreads;
        ApplyDoc();
        CountingPortsThread ports;
        ports.m_ctx.m_pHost = &m_frm;
        ports.m_ctx.m_pSnmp = m_pSnmp.get();
        ports.RunPass();
        EXPECT_EQ(ports.m_nPolls.load(), 8);
        EXPECT_EQ(ports.m_nMax.load(), c.nMax);
    }
    EXPECT_EQ(m_frm.m_pmapPorts->GetCount(), 32u);
}

} // namespace
