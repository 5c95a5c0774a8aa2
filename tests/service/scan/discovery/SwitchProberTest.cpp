// The prober and its listener against agents on loopback: a real snmpd, and a
// small agent of the test's own that answers from another address.
#include <gtest/gtest.h>

#include <algorithm>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "LoopbackAgent.h"
#include "service/scan/discovery/ProbeDatagrams.h"
#include "service/scan/discovery/SwitchProber.h"

namespace {

using namespace std::chrono_literals;
using Responders = std::vector<std::string>;

const std::string kLongCommunity(200, 'L');

class SwitchProberSnmpd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pSnmpd = new CLoopbackSnmpd;
        ASSERT_TRUE(s_pSnmpd->Start({"127.0.0.2", "127.0.0.3"},
                                    {"rocommunity public 127.0.0.0/8", "rocommunity " + kLongCommunity + " 127.0.0.0/8",
                                     "sysName loopback-agent"}))
            << "snmpd did not start; see " << s_pSnmpd->m_strDir;
    }
    static void TearDownTestSuite()
    {
        delete s_pSnmpd;
        s_pSnmpd = nullptr;
    }

    Responders Probe(std::vector<ProbeTarget> arrTargets)
    {
        CSwitchProber prober;
        prober.m_nAgentPort = static_cast<uint16_t>(s_pSnmpd->m_nPort);
        return prober.Probe(arrTargets, false, 500ms);
    }

    static CLoopbackSnmpd* s_pSnmpd;
};

CLoopbackSnmpd* SwitchProberSnmpd::s_pSnmpd = nullptr;

TEST_F(SwitchProberSnmpd, CommunitiesAndVersions)
{
    struct {
        const char* pszName;
        std::vector<ProbeTarget> arrTargets;
        Responders arrExpected;
    } const cases[] = {
        {"public, silent address left out",
         {{"127.0.0.2", "public"}, {"127.0.0.9", "public"}, {"127.0.0.3", "public"}},
         {"127.0.0.2", "127.0.0.3"}},
        {"long community in the long form", {{"127.0.0.2", kLongCommunity}}, {"127.0.0.2"}},
        {"community the agent does not know", {{"127.0.0.2", "private"}}, {}},
        {"SNMPv3 probe", {{"127.0.0.3", "SNMP/V3"}}, {"127.0.0.3"}},
        {"community that cannot fit a probe", {{"127.0.0.2", std::string(2000, 'x')}}, {}},
    };
    // One agent answers for both addresses, in whatever order it reads the
    // probes: compare the responders, not their order.
    for (const auto& c : cases) {
        Responders arrGot = Probe(c.arrTargets);
        std::sort(arrGot.begin(), arrGot.end());
        EXPECT_EQ(arrGot, c.arrExpected) << c.pszName;
    }
}

// An agent of the test: it reads probes on one address and answers each from
// another (as an agent with several interfaces may), and meanwhile sends
// datagrams that are no answers from a third.
class CTwoAddressAgent {
public:
    CTwoAddressAgent(const char* pszListen, const char* pszAnswerFrom, const char* pszStranger)
    {
        m_nPort = FreeUdpPort(pszListen);
        m_fdListen = Bound(pszListen, m_nPort);
        m_fdAnswer = Bound(pszAnswerFrom, m_nPort);
        m_fdStranger = Bound(pszStranger, m_nPort);
        m_thread = std::thread([this] { Run(); });
    }
    ~CTwoAddressAgent()
    {
        m_bRun = false;
        m_thread.join();
        ::close(m_fdListen);
        ::close(m_fdAnswer);
        ::close(m_fdStranger);
    }
    int m_nPort = 0;

private:
    static int Bound(const char* pszAddress, int nPort)
    {
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(nPort));
        ::inet_pton(AF_INET, pszAddress, &a.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << pszAddress;
        return fd;
    }

    void Run()
    {
        uint8_t buf[2048];
        while (m_bRun) {
            pollfd pfd {m_fdListen, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            sockaddr_in from {};
            socklen_t n = sizeof from;
            ssize_t len = ::recvfrom(m_fdListen, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &n);
            if (len < 28)
                continue;
            auto send = [&](int fd, const uint8_t* p, size_t l) {
                ::sendto(fd, p, l, 0, reinterpret_cast<sockaddr*>(&from), n);
            };
            // Before the answer: an answer-shaped datagram with a request id
            // that was never sent, a whole buffer of junk, and the answer to
            // the probe from an address that was not probed.
            std::vector<uint8_t> answer(buf, buf + len);
            answer[answer.size() - 28] = 0xA2;
            std::vector<uint8_t> forged = answer;
            forged[answer.size() - 24] ^= 0x40;
            send(m_fdStranger, forged.data(), forged.size());
            std::vector<uint8_t> junk(kProbeBufferSize, 0x30);
            send(m_fdStranger, junk.data(), junk.size());
            // Twice: the second adds nothing.
            send(m_fdAnswer, answer.data(), answer.size());
            send(m_fdAnswer, answer.data(), answer.size());
        }
    }

    int m_fdListen = -1, m_fdAnswer = -1, m_fdStranger = -1;
    std::atomic<bool> m_bRun {true};
    std::thread m_thread;
};

TEST(SwitchProber, AnswerFromAnotherAddressCreditsTheProbedOne)
{
    CTwoAddressAgent agent("127.0.0.5", "127.0.0.6", "127.0.0.7");
    CSwitchProber prober;
    prober.m_nAgentPort = static_cast<uint16_t>(agent.m_nPort);
    EXPECT_EQ(prober.Probe({{"127.0.0.5", "public"}}, false, 300ms), Responders {"127.0.0.5"});
}

// Ids run out within a batch: the next batch starts over with a fresh
// listener, and answers of both batches count.
TEST_F(SwitchProberSnmpd, ManyTargetsInSeveralBatches)
{
    std::vector<ProbeTarget> arrTargets;
    for (int i = 0; i < 31767; ++i)
        arrTargets.push_back({"127.0.0.9", "public"});
    arrTargets.push_back({"127.0.0.2", "public"});
    CSwitchProber prober;
    prober.m_nAgentPort = static_cast<uint16_t>(s_pSnmpd->m_nPort);
    prober.m_probeGap = 0ms;
    EXPECT_EQ(prober.Probe(arrTargets, false, 500ms), Responders {"127.0.0.2"});
}

} // namespace
