// The availability pass against a slow agent on loopback: a real snmpd
// behind a relay of the test's own that holds each answer for a second.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "LoopbackAgent.h"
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

} // namespace
