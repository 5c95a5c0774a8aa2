// Where discovery sends its probes: communities go only to addresses in the
// configured scope and inside the community's own address filter. An agent
// of the test counts what arrives on loopback, which lies in no scope of its
// own (the test's namespace has only the loopback interface).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "LoopbackAgent.h"
#include "common/records/RouteItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/discovery/ProbeDatagrams.h"
#include "service/scan/discovery/ScanSwitchesThread.h"

namespace {

const char* const kAgent = "127.0.8.1";

// Counts the SNMPv1 probes that reach it, by community; answers none.
class CCountingAgent {
public:
    CCountingAgent()
    {
        m_nPort = FreeUdpPort(kAgent);
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(m_nPort));
        ::inet_pton(AF_INET, kAgent, &a.sin_addr);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        m_thread = std::thread([this] {
            uint8_t buf[2048];
            while (m_bRun) {
                pollfd pfd {m_fd, POLLIN, 0};
                if (::poll(&pfd, 1, 50) <= 0)
                    continue;
                ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
                // The community of a short-form probe: bytes 7 .. 7 + buf[6].
                if (n > 7 && buf[5] == 0x04 && 7 + buf[6] <= n) {
                    std::lock_guard lock(m_cs);
                    m_arrCommunities.emplace_back(reinterpret_cast<char*>(buf + 7), buf[6]);
                }
            }
        });
    }
    ~CCountingAgent()
    {
        m_bRun = false;
        m_thread.join();
        ::close(m_fd);
    }
    std::vector<std::string> Communities()
    {
        std::lock_guard lock(m_cs);
        return m_arrCommunities;
    }
    int m_nPort = 0;

private:
    int m_fd = -1;
    std::atomic<bool> m_bRun {true};
    std::thread m_thread;
    std::mutex m_cs;
    std::vector<std::string> m_arrCommunities;
};

struct ScopeCase {
    const char* pszName;
    std::vector<std::string> arrRouters;
    std::vector<std::string> arrDiscoveryNetworks;
    std::vector<std::string> arrReceived;
};

TEST(DiscoveryScope, CredentialsStayInScope)
{
    const ScopeCase cases[] = {
        {"a next hop learnt from a route only", {}, {}, {}},
        {"a configured router", {std::string(kAgent) + "/STAND ALONE"}, {}, {"lan", "public"}},
        {"inside a discovery network", {}, {"127.0.8.0/255.255.255.0"}, {"lan", "public"}},
    };
    for (const auto& c : cases) {
        CCountingAgent agent;
        CZandrelFrm frm;
        CZandrelDoc doc;
        doc.m_nSnmpTimeout = 20;
        doc.m_bSnmpPublic = 1;
        doc.m_bSnmpCommunities = 1;
        // "lan" may go anywhere in 127.0.0.0/8, "wan" only to 10.0.0.0/8.
        doc.m_arrSnmpCommunities = {"lan;READ ONLY|127.0.0.0/255.0.0.0;", "wan;READ ONLY|10.0.0.0/255.0.0.0;"};
        doc.m_bDevicesFromRouters = 1;
        doc.m_arrRouters = c.arrRouters;
        doc.m_arrDiscoveryNetworks = c.arrDiscoveryNetworks;
        frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
        auto pRoute = std::make_unique<CRouteItem>();
        pRoute->m_strNextHop = kAgent;
        frm.m_pmapRoutes->SetAt("127.0.9.1/10.20.0.0", std::move(pRoute));

        CScanSwitchesThread discovery;
        discovery.m_ctx.m_pHost = &frm;
        discovery.m_prober.m_nAgentPort = static_cast<uint16_t>(agent.m_nPort);
        discovery.RunPass();
        std::vector<std::string> arrReceived = agent.Communities();
        std::sort(arrReceived.begin(), arrReceived.end());
        EXPECT_EQ(arrReceived, c.arrReceived) << c.pszName;
    }
}

} // namespace
