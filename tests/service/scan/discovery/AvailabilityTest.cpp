// The availability pass: the rounds' waits for every setting the fields
// allow; against a slow agent on loopback (a real snmpd behind a relay of
// the test's own that holds each answer for a second); against a silent
// address of the test's own while the settings change.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "LoopbackAgent.h"
#include "common/records/AlertItem.h"
#include "common/text/DecimalText.h"
#include "service/scan/discovery/ScanSwitchesActivity.h"
#include "tests/support/TestWorker.h"

namespace {

using namespace std::chrono_literals;

sockaddr_in Address(const std::string& strAddress, int nPort)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(nPort));
    ::inet_pton(AF_INET, strAddress.c_str(), &a.sin_addr);
    return a;
}

// Listens on strAddress:m_nPort, hands each request to the agent at
// strAgent:nAgentPort and sends its answer back a second after it came,
// noting the time of the relay's clock when each request came and each
// answer went.
class CSlowRelay {
public:
    CSlowRelay(const std::string& strAddress, const std::string& strAgent, int nAgentPort,
               std::function<int64_t()> fnNow)
        : m_fnNow(std::move(fnNow))
    {
        m_nPort = FreeUdpPort(strAddress);
        m_fdFront = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        m_fdBack = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in front = Address(strAddress, m_nPort);
        ::bind(m_fdFront, reinterpret_cast<sockaddr*>(&front), sizeof front);
        m_agent = Address(strAgent, nAgentPort);
        m_thread = std::thread([this] { Run(); });
    }
    ~CSlowRelay()
    {
        m_bRun = false;
        m_thread.join();
        ::close(m_fdFront);
        ::close(m_fdBack);
    }

    int m_nPort = 0;
    std::atomic<int64_t> m_nRequestTime {-1}; // when the first request came
    std::atomic<int64_t> m_nAnswerTime {-1};  // when the first answer went

private:
    void Run()
    {
        unsigned char buffer[4096];
        while (m_bRun) {
            pollfd pfd {m_fdFront, POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0)
                continue;
            sockaddr_in from {};
            socklen_t nFrom = sizeof from;
            ssize_t n = ::recvfrom(m_fdFront, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &nFrom);
            if (n <= 0)
                continue;
            int64_t nExpected = -1;
            m_nRequestTime.compare_exchange_strong(nExpected, m_fnNow());
            ::sendto(m_fdBack, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&m_agent),
                     sizeof m_agent);
            pollfd back {m_fdBack, POLLIN, 0};
            if (::poll(&back, 1, 5000) <= 0)
                continue;
            ssize_t nAnswer = ::recv(m_fdBack, buffer, sizeof buffer, 0);
            if (nAnswer <= 0)
                continue;
            std::this_thread::sleep_for(1s);
            nExpected = -1;
            m_nAnswerTime.compare_exchange_strong(nExpected, m_fnNow());
            ::sendto(m_fdFront, buffer, static_cast<size_t>(nAnswer), 0, reinterpret_cast<sockaddr*>(&from), nFrom);
        }
    }

    std::function<int64_t()> m_fnNow;
    int m_fdFront = -1;
    int m_fdBack = -1;
    sockaddr_in m_agent {};
    std::atomic<bool> m_bRun {true};
    std::thread m_thread;
};

// A round waits the time-out times the round times 5 for answers (10 s here
// in round 1); a switch that answers within it is last seen when its answer
// came, not when the wait ended.
TEST(Availability, LastSeenIsWhenTheAnswerCame)
{
    CLoopbackSnmpd snmpd;
    ASSERT_TRUE(snmpd.Start({"127.0.0.2"}, {"rocommunity public 127.0.0.0/8"}))
        << "snmpd did not start; see " << snmpd.m_strDir;
    ztest::CTestWorker worker(2000, 0);
    CSlowRelay relay("127.0.0.9", "127.0.0.2", snmpd.m_nPort, [&worker] { return worker.m_frm.Now(); });
    CDbItem* pDevice = worker.AddDevice("0016E3009909", "127.0.0.9");
    pDevice->m_bActive = 0;
    const int64_t nDownSince = worker.m_frm.Now() - 100;
    pDevice->m_strFirstSeen = pDevice->m_strLastSeen = FormatDecimal(nDownSince);

    CScanSwitchesActivity activity;
    activity.m_ctx.m_pHost = &worker.m_frm;
    activity.m_prober.m_nAgentPort = static_cast<uint16_t>(relay.m_nPort);
    activity.RunPass();

    ASSERT_EQ(pDevice->m_bActive, 1);
    const int64_t nRequest = relay.m_nRequestTime.load();
    const int64_t nAnswer = relay.m_nAnswerTime.load();
    ASSERT_GE(nRequest, 0);
    ASSERT_GE(nAnswer, nRequest);
    const int64_t nSeen = ReadDecimal(pDevice->m_strLastSeen);
    // Seen no sooner than the answer went, and before the round's wait could
    // end: the probe went out no later than the relay took it.
    EXPECT_GE(nSeen, nAnswer);
    EXPECT_LT(nSeen, nRequest + 10);
    // Its time down runs to the answer too.
    EXPECT_EQ(pDevice->m_strDownTime, FormatDecimal(nSeen - nDownSince));
}

// The waits of a pass's rounds for every time-out and retries the settings
// fields allow (1000 to 10000 ms, 1 to 100), and for values beyond them:
// never more than the pass's budget in all, growing with the round, and at
// the first-run values as they always were.
TEST(Availability, RoundWaitsFitThePassBudget)
{
    using Activity = CScanSwitchesActivity;
    auto waits = [](int nTimeout, int nRetries) {
        std::vector<int64_t> arr;
        for (int r = 1; r <= Activity::RoundCount(nRetries); ++r)
            arr.push_back(Activity::RoundWait(nTimeout, nRetries, r).count());
        return arr;
    };
    EXPECT_EQ(waits(1000, 1), (std::vector<int64_t> {5000, 10000, 15000, 20000, 25000, 30000}));
    EXPECT_EQ(waits(2000, 0), (std::vector<int64_t> {10000, 20000, 30000, 40000, 50000}));

    // A switch that answered just before it went silent is reported at the
    // end of the next pass: two passes' waits and the 10 s between them,
    // under 10 minutes.
    const int64_t nBudget = Activity::kPassWaitBudget.count();
    EXPECT_LE(nBudget, 4 * 60 * 1000);
    const struct {
        int nTimeout;
        int nRetries;
        int nRounds;
    } kEdges[] = {{5000, 7, 12}, {10000, 100, 105}, {1000000, 1, 6}, {-5, 3, 8}, {10000, -7, 5}, {10000, 1 << 30, 105}};
    for (const auto& e : kEdges) {
        SCOPED_TRACE(std::to_string(e.nTimeout) + "/" + std::to_string(e.nRetries));
        const std::vector<int64_t> arr = waits(e.nTimeout, e.nRetries);
        EXPECT_EQ(static_cast<int>(arr.size()), e.nRounds);
        int64_t nSum = 0;
        for (int64_t n : arr)
            nSum += n;
        EXPECT_LE(nSum, nBudget);
        EXPECT_GE(arr.front(), 0);
    }
    // Scaled waits keep their growth: the fields' maxima end with the
    // longest round, about 4.5 s, after 43 ms in round 1.
    const std::vector<int64_t> arrMax = waits(10000, 100);
    EXPECT_EQ(arrMax.front(), 43);
    EXPECT_EQ(arrMax.back(), 4528);

    for (int nTimeout = 1000; nTimeout <= 10000; nTimeout += 250) {
        for (int nRetries = 1; nRetries <= 100; ++nRetries) {
            const std::vector<int64_t> arr = waits(nTimeout, nRetries);
            const int64_t nUnscaled = int64_t {nTimeout} * 5 * static_cast<int64_t>(arr.size() * (arr.size() + 1) / 2);
            int64_t nSum = 0;
            for (size_t i = 0; i < arr.size(); ++i) {
                nSum += arr[i];
                if (i > 0 && arr[i] < arr[i - 1])
                    FAIL() << nTimeout << "/" << nRetries << ": round " << i + 1 << " waits less than the one before";
                if (nUnscaled <= nBudget && arr[i] != int64_t {nTimeout} * 5 * static_cast<int64_t>(i + 1))
                    FAIL() << nTimeout << "/" << nRetries << ": a pass within the budget is scaled";
            }
            if (nSum > nBudget)
                FAIL() << nTimeout << "/" << nRetries << ": the waits add up to " << nSum << " ms";
        }
    }
}

// Counts the datagrams sent to strAddress:m_nPort and answers none: a
// switch that went silent.
class CSilentAddress {
public:
    explicit CSilentAddress(const std::string& strAddress)
    {
        m_nPort = FreeUdpPort(strAddress);
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Address(strAddress, m_nPort);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        m_thread = std::thread([this] {
            unsigned char buffer[2048];
            while (m_bRun) {
                pollfd pfd {m_fd, POLLIN, 0};
                if (::poll(&pfd, 1, 100) > 0 && ::recv(m_fd, buffer, sizeof buffer, 0) > 0)
                    ++m_nProbes;
            }
        });
    }
    ~CSilentAddress()
    {
        m_bRun = false;
        m_thread.join();
        ::close(m_fd);
    }

    int m_nPort = 0;
    std::atomic<int> m_nProbes {0};

private:
    int m_fd = -1;
    std::atomic<bool> m_bRun {true};
    std::thread m_thread;
};

// At the fields' maxima (10000 ms, 100 retries: 105 rounds) a silent switch
// is probed round after round; settings changed to the first-run values
// during the pass (6 rounds) end it at the next round, not after the 105.
TEST(Availability, SettingsReachTheNextRound)
{
    CSilentAddress silent("127.0.0.12");
    ztest::CTestWorker worker(10000, 100);
    worker.m_doc.m_bAlertsScan = worker.m_doc.m_bAlertDeviceDown = 1;
    worker.ApplyDoc();
    CDbItem* pDevice = worker.AddDevice("0016E3009912", "127.0.0.12");
    pDevice->m_bActive = 1;

    CScanSwitchesActivity activity;
    activity.m_ctx.m_pHost = &worker.m_frm;
    activity.m_prober.m_nAgentPort = static_cast<uint16_t>(silent.m_nPort);
    std::atomic<bool> bDone {false};
    std::thread pass([&] {
        activity.RunPass();
        bDone = true;
    });
    // Rounds 1 to 8 wait 43 ms to 345 ms at the maxima.
    while (silent.m_nProbes < 8 && !bDone)
        std::this_thread::sleep_for(5ms);
    worker.m_doc.m_nSnmpTimeout = 1000;
    worker.m_doc.m_nSnmpRetries = 1;
    worker.ApplyDoc();
    const int nAtChange = silent.m_nProbes;
    pass.join();

    EXPECT_GE(nAtChange, 8);
    // The round under way when the settings changed may have sent its probe
    // just after the count was read; no round after it.
    EXPECT_LE(silent.m_nProbes, nAtChange + 1);
    EXPECT_EQ(pDevice->m_bActive, 0);
    std::lock_guard lock(worker.m_frm.m_csAlerts);
    std::vector<std::string> arrAlerts;
    for (auto [strKey, pAlert] : *worker.m_frm.m_pmapAlerts)
        arrAlerts.push_back(pAlert->m_strType + " " + pAlert->m_strBefore + " > " + pAlert->m_strCurrent);
    EXPECT_EQ(arrAlerts, std::vector<std::string> {"Device State up > down"});
}

} // namespace
