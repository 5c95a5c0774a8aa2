// The DHCP scanner against real DHCP servers that the tests start: every
// lease of every page becomes a node with its MAC and address, the account
// is used only when user, domain and password are all set and is refused
// by the server when wrong, servers are read in list order past one that
// does not answer, https needs a trusted certificate, and in the lab the
// account never goes out over plain HTTP to another computer.
#include "service/scan/forwarding/ScanDhcpThread.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/worker/ZandrelFrm.h"
#include "tests/support/LabSession.h"
#include "tests/support/RunCommand.h"

namespace {

using ztest::RunCommand;

// A port of the loopback address that nothing listens on right now.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t nLength = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &nLength);
    close(fd);
    return ntohs(address.sin_port);
}

// A DHCP server with its control agent, started by the lab's script in the
// namespace given ("" for this one).
class CKeaServer {
public:
    bool Start(const std::string& strNamespace, const std::string& strAddress, int nPort, const std::string& strOptions,
               std::string& strOut)
    {
        char szDir[] = "/tmp/zkea-XXXXXX";
        if (mkdtemp(szDir) == nullptr)
            return false;
        m_strDir = szDir;
        m_strPrefix = strNamespace.empty() ? "" : "ip netns exec '" + strNamespace + "' ";
        int nStatus = 0;
        strOut = RunCommand(m_strPrefix + "bash '" + Script() + "' start '" + m_strDir + "/kea' " + strAddress + " "
                                + std::to_string(nPort) + " " + strOptions,
                            &nStatus);
        m_bStarted = nStatus == 0;
        return m_bStarted;
    }
    ~CKeaServer()
    {
        if (m_bStarted)
            RunCommand(m_strPrefix + "bash '" + Script() + "' stop '" + m_strDir + "/kea'");
        if (!m_strDir.empty())
            RunCommand("rm -rf '" + m_strDir + "'");
    }
    std::string CaFile() const { return m_strDir + "/kea/ca.pem"; }

private:
    static std::string Script() { return std::string(ZANDREL_SOURCE_DIR) + "/tests/lab/kea/kea_server.sh"; }
    std::string m_strDir, m_strPrefix;
    bool m_bStarted = false;
};

// One pass of a fresh scanner; the nodes found as MAC -> address.
std::map<std::string, std::string> Pass(const CZandrelDoc& doc)
{
    CRunState::Reset();
    CZandrelFrm frm;
    CScanDhcpThread scanner;
    scanner.m_ctx.m_pHost = &frm;
    scanner.ScanOnce(doc);
    std::map<std::string, std::string> mapNodes;
    for (auto [strKey, pNode] : *frm.m_pmapNodes)
        mapNodes[std::string(strKey)] = pNode->m_strNodeIp;
    return mapNodes;
}

CZandrelDoc DhcpSettings(std::vector<std::string> arrServers)
{
    CZandrelDoc doc;
    doc.m_bNodesFromDhcp = 1;
    doc.m_strDhcpUser = "zandrel";
    doc.m_strDhcpDomain = "LAB";
    doc.m_strDhcpPassword = "s3cret";
    doc.m_arrDhcpServers = std::move(arrServers);
    return doc;
}

std::string IpOf(const std::map<std::string, std::string>& mapNodes, const std::string& strMac)
{
    auto found = mapNodes.find(strMac);
    return found == mapNodes.end() ? std::string("(none)") : found->second;
}

TEST(ScanDhcpAccount, UsedOnlyWithUserDomainAndPassword)
{
    const struct {
        const char *pszUser, *pszDomain, *pszPassword;
        bool bUsed;
    } cases[] = {
        {"zandrel", "LAB", "s3cret", true},
        {"zandrel", "LAB", "", false},
        {"zandrel", "", "s3cret", false},
        {"", "LAB", "s3cret", false},
    };
    for (const auto& c : cases) {
        CZandrelDoc doc;
        doc.m_strDhcpUser = c.pszUser;
        doc.m_strDhcpDomain = c.pszDomain;
        doc.m_strDhcpPassword = c.pszPassword;
        const auto account = CScanDhcpThread::AccountOf(doc);
        EXPECT_EQ(account.has_value(), c.bUsed) << c.pszUser << "/" << c.pszDomain << "/" << c.pszPassword;
        if (account) {
            EXPECT_EQ(account->strUser, "zandrel");
            EXPECT_EQ(account->strPassword, "s3cret");
        }
    }
}

// A server on this computer's loopback address, requiring the account.
class ScanDhcpLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the DHCP server's lock and pid files need root";
        m_nPort = FreePort();
        std::string strOut;
        ASSERT_TRUE(m_server.Start("", "127.0.0.1", m_nPort, "--leases 2500 --user zandrel --password s3cret", strOut))
            << strOut;
    }
    std::string Entry() const { return "127.0.0.1:" + std::to_string(m_nPort); }

    CKeaServer m_server;
    int m_nPort = 0;
};

TEST_F(ScanDhcpLoopback, EveryLeaseOfEveryPageBecomesANode)
{
    const auto mapNodes = Pass(DhcpSettings({Entry()}));
    // 2500 generated leases over three pages, one more in a second subnet;
    // the declined lease has no hardware address and is dropped.
    EXPECT_EQ(mapNodes.size(), 2501u);
    EXPECT_EQ(IpOf(mapNodes, "0050C2AABBCC"), "10.77.128.3");
    EXPECT_EQ(IpOf(mapNodes, "024B00000001"), "10.77.64.1");
    EXPECT_EQ(IpOf(mapNodes, "024B000003E8"), "10.77.67.232"); // last of the first page
    EXPECT_EQ(IpOf(mapNodes, "024B000003E9"), "10.77.67.233"); // first of the second
    EXPECT_EQ(IpOf(mapNodes, "024B000009C4"), "10.77.73.196"); // last generated
}

TEST_F(ScanDhcpLoopback, WithoutTheAccountOrTheSettingNothingIsRead)
{
    auto doc = DhcpSettings({Entry()});
    doc.m_strDhcpDomain.clear(); // the account is not used: the server refuses
    EXPECT_TRUE(Pass(doc).empty());
    doc = DhcpSettings({Entry()});
    doc.m_strDhcpPassword = "wrong";
    EXPECT_TRUE(Pass(doc).empty());
    doc = DhcpSettings({Entry()});
    doc.m_bNodesFromDhcp = 0;
    EXPECT_TRUE(Pass(doc).empty());
}

TEST_F(ScanDhcpLoopback, ServersAreReadInOrderPastOneThatDoesNotAnswer)
{
    // The first has nobody listening; the second is named, and its name
    // resolves to the loopback address, so the account goes with it.
    const auto mapNodes = Pass(DhcpSettings(
        {"127.0.0.1:" + std::to_string(FreePort()), "not a server", "localhost:" + std::to_string(m_nPort)}));
    EXPECT_EQ(mapNodes.size(), 2501u);
}

// With a bound of 1,000 nodes the server's 2,501 leases bring 1,000: the
// pass stops at the first lease that finds no place, and the next pass adds
// none; the full server is said once.
TEST_F(ScanDhcpLoopback, AServerBringsAtMostItsBoundOfNodes)
{
    CRunState::Reset();
    CZandrelFrm frm;
    CScanDhcpThread scanner;
    scanner.m_ctx.m_pHost = &frm;
    scanner.m_nMaxServerNodes = 1000;
    const CZandrelDoc doc = DhcpSettings({Entry()});
    testing::internal::CaptureStdout();
    for (int nPass = 0; nPass < 2; ++nPass) {
        scanner.ScanOnce(doc);
        EXPECT_EQ(frm.m_pmapNodes->GetCount(), 1000u) << "pass " << nPass;
    }
    const std::string strLog = testing::internal::GetCapturedStdout();
    const std::string strLine =
        "The DHCP server " + Entry() + " brought 1000 nodes, its bound; no more nodes are added from it";
    EXPECT_NE(strLog.find(strLine), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find(strLine), strLog.rfind(strLine)) << strLog;
}

TEST(ScanDhcpTls, HttpsNeedsATrustedCertificate)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the DHCP server's lock and pid files need root";
    CKeaServer server;
    const int nPort = FreePort();
    std::string strOut;
    ASSERT_TRUE(server.Start("", "127.0.0.1", nPort, "--tls --user zandrel --password s3cret", strOut)) << strOut;
    const auto doc = DhcpSettings({"https://127.0.0.1:" + std::to_string(nPort)});

    unsetenv("SSL_CERT_FILE");
    EXPECT_TRUE(Pass(doc).empty());

    setenv("SSL_CERT_FILE", server.CaFile().c_str(), 1);
    const auto mapNodes = Pass(doc);
    unsetenv("SSL_CERT_FILE");
    EXPECT_EQ(mapNodes.size(), 4u);
    EXPECT_EQ(IpOf(mapNodes, "0050C2AABBCC"), "10.77.128.3");
}

TEST(ScanDhcpStop, StopCutsAServerThatNeverAnswersShort)
{
    // A listening socket that never accepts: the connection is made, the
    // command goes out, and no answer ever comes.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    socklen_t nLength = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &nLength);
    const auto doc = DhcpSettings({"127.0.0.1:" + std::to_string(ntohs(address.sin_port))});

    CRunState::Reset();
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        CRunState::Stop();
    });
    const auto start = std::chrono::steady_clock::now();
    CZandrelFrm frm;
    CScanDhcpThread scanner;
    scanner.m_ctx.m_pHost = &frm;
    // A request's own bound far off: only the stop can end it within it.
    scanner.m_requestBound = std::chrono::minutes(30);
    scanner.ScanOnce(doc);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    stopper.join();
    CRunState::Reset();
    close(fd);
    EXPECT_LT(elapsed, std::chrono::minutes(10));
    EXPECT_EQ(frm.m_pmapNodes->GetCount(), 0u);
}

// In the lab the servers are other computers on the lab's network.
TEST(ScanDhcpLab, LeasesOfTheLabServersBecomeNodesAndTheAccountStaysOffPlainHttp)
{
    std::string strWhyNot;
    auto pLab = CLabSession::Start("none", strWhyNot);
    ZANDREL_REQUIRE_LAB(pLab, strWhyNot);
    const std::string strLan = pLab->Id() + "-lan";
    for (const char* pszAddress : {"10.77.3.10", "10.77.3.11", "10.77.3.12"})
        RunCommand("ip -n '" + strLan + "' addr add " + std::string(pszAddress) + "/16 dev br0");

    CKeaServer plainWithAccount, tlsWithAccount, plainOpen;
    std::string strOut;
    ASSERT_TRUE(plainWithAccount.Start(strLan, "10.77.3.10", 8000, "--user zandrel --password s3cret", strOut))
        << strOut;
    ASSERT_TRUE(
        tlsWithAccount.Start(strLan, "10.77.3.11", 8443, "--tls --leases 5 --user zandrel --password s3cret", strOut))
        << strOut;
    ASSERT_TRUE(plainOpen.Start(strLan, "10.77.3.12", 8000, "--leases 7", strOut)) << strOut;

    // Plain HTTP to another computer: the account is withheld, so the
    // server that requires it gives nothing.
    EXPECT_TRUE(Pass(DhcpSettings({"10.77.3.10"})).empty());

    // The same account over https reaches the server; a server that needs
    // no account answers over plain HTTP.
    setenv("SSL_CERT_FILE", tlsWithAccount.CaFile().c_str(), 1);
    auto mapNodes = Pass(DhcpSettings({"https://10.77.3.11:8443"}));
    unsetenv("SSL_CERT_FILE");
    EXPECT_EQ(mapNodes.size(), 6u);
    EXPECT_EQ(IpOf(mapNodes, "024B00000005"), "10.77.64.5");

    mapNodes = Pass(DhcpSettings({"10.77.3.12"}));
    EXPECT_EQ(mapNodes.size(), 8u);
    EXPECT_EQ(IpOf(mapNodes, "0050C2AABBCC"), "10.77.128.3");
}

} // namespace
