// The ARP scanner in the lab: hosts on the bridge are found by the
// node-network and local-subnet sweeps, the ARP cache gives its permanent and
// stale entries and not its failed one, a /23 sweep sends exactly one request
// per address, and the settings gate every step.
#include "service/scan/forwarding/ScanArpThread.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "common/text/IpToNumber.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/worker/ZandrelFrm.h"
#include "tests/support/LabSession.h"
#include "tests/support/RunCommand.h"

namespace {

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

std::string Dotted(uint32_t n)
{
    return std::to_string(n >> 24) + "." + std::to_string((n >> 16) & 0xFF) + "." + std::to_string((n >> 8) & 0xFF)
        + "." + std::to_string(n & 0xFF);
}

std::map<std::string, std::string> ReadVariables(const std::string& strText)
{
    std::map<std::string, std::string> map;
    std::istringstream lines(strText);
    std::string strLine;
    while (std::getline(lines, strLine)) {
        const size_t nEq = strLine.find('=');
        if (nEq != std::string::npos)
            map[strLine.substr(0, nEq)] = strLine.substr(nEq + 1);
    }
    return map;
}

class ScanArpLab : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_pLab = CLabSession::Start("none", g_strWhyNot); }
    static void TearDownTestSuite() { g_pLab.reset(); }

    // The lab's hosts come up for each test and go with it.
    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_pLab = g_pLab.get();
        m_strScript = std::string(ZANDREL_SOURCE_DIR) + "/tests/lab/arp_hosts.sh";
        int nStatus = 0;
        const std::string strOut = ztest::RunCommand("bash '" + m_strScript + "' up " + m_pLab->Id(), &nStatus);
        ASSERT_EQ(nStatus, 0) << strOut;
        m_mapVars = ReadVariables(strOut);
        char szDir[] = "/tmp/zarp-XXXXXX";
        ASSERT_NE(mkdtemp(szDir), nullptr);
        m_strCaptureDir = szDir;
        CRunState::Reset();
    }
    void TearDown() override
    {
        if (m_pLab)
            ztest::RunCommand("bash '" + m_strScript + "' down " + m_pLab->Id());
        if (!m_strCaptureDir.empty())
            ztest::RunCommand("rm -rf '" + m_strCaptureDir + "'");
    }

    // One pass of a fresh scanner with the settings given; the nodes found
    // as MAC -> address.
    std::map<std::string, std::string> Pass(const CZandrelDoc& doc)
    {
        CZandrelFrm frm;
        CScanArpThread scanner;
        scanner.m_ctx.m_pHost = &frm;
        scanner.m_nArpWindow = 128; // the lab's silent addresses, quickly
        scanner.ScanOnce(doc);
        std::map<std::string, std::string> mapNodes;
        for (auto [strKey, pNode] : *frm.m_pmapNodes)
            mapNodes[std::string(strKey)] = pNode->m_strNodeIp;
        return mapNodes;
    }

    std::string Var(const std::string& strName) { return m_mapVars[strName]; }

    CLabSession* m_pLab = nullptr;
    std::string m_strScript, m_strCaptureDir;
    std::map<std::string, std::string> m_mapVars;
};

TEST_F(ScanArpLab, NodeNetworkSweepAndCacheFindTheHostsAndAskEachAddressOnce)
{
    CZandrelDoc doc;
    doc.m_bScanIp = 1;
    doc.m_bNodesFromLocalNetworks = 1;
    doc.m_bNodesFromArpTable = 1;
    doc.m_arrNodeNetworks = {"10.77.4.0/255.255.254.0"};

    int nStatus = 0;
    const std::string strCapture =
        ztest::RunCommand("bash '" + m_strScript + "' capture " + m_pLab->Id() + " " + m_strCaptureDir, &nStatus);
    ASSERT_EQ(nStatus, 0) << strCapture;
    const auto mapNodes = Pass(doc);
    // The recording stops once it holds the 510 requests of the sweep.
    const std::string strAsked = ztest::RunCommand("bash '" + m_strScript + "' asked " + m_strCaptureDir + " 510");

    // Hosts in both halves of the /23, with their hardware addresses.
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h1")) ? mapNodes.at(Var("ARP_MAC_h1")) : "", Var("ARP_HOST_h1"));
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h2")) ? mapNodes.at(Var("ARP_MAC_h2")) : "", Var("ARP_HOST_h2"));
    // The cache's permanent and stale entries; not the failed one.
    EXPECT_EQ(mapNodes.count(Var("ARP_PERMANENT_MAC")) ? mapNodes.at(Var("ARP_PERMANENT_MAC")) : "",
              Var("ARP_PERMANENT"));
    EXPECT_EQ(mapNodes.count(Var("ARP_STALE_MAC")) ? mapNodes.at(Var("ARP_STALE_MAC")) : "", Var("ARP_STALE"));
    for (const auto& [strMac, strIp] : mapNodes)
        EXPECT_NE(strIp, Var("ARP_FAILED")) << strMac;
    // The local subnet was not swept: the host there is not known.
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h3")), 0u);

    // Exactly one request for every address of 10.77.4.1 to 10.77.5.254.
    std::map<std::string, int> mapAsked;
    std::istringstream lines(strAsked);
    std::string strLine;
    while (std::getline(lines, strLine))
        ++mapAsked[strLine];
    std::map<std::string, int> mapExpected;
    for (uint32_t n = IpToNumber("10.77.4.1"); n <= IpToNumber("10.77.5.254"); ++n)
        mapExpected[Dotted(n)] = 1;
    EXPECT_EQ(mapAsked.size(), 510u);
    EXPECT_TRUE(mapAsked == mapExpected) << "asked " << mapAsked.size() << " addresses";
}

TEST_F(ScanArpLab, SettingsGateTheCacheAndTheSweeps)
{
    // The gateway option reads the cache and sweeps the local subnets even
    // with the IP scanner off.
    CZandrelDoc doc;
    doc.m_bDevicesFromGateway = 1;
    auto mapNodes = Pass(doc);
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h3")) ? mapNodes.at(Var("ARP_MAC_h3")) : "", Var("ARP_HOST_h3"));
    EXPECT_EQ(mapNodes.count(Var("ARP_PERMANENT_MAC")), 1u);
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h1")), 0u); // outside the swept /24

    // Local networks off and no gateway option: nothing at all, not even
    // the node networks.
    doc = CZandrelDoc();
    doc.m_bScanIp = 1;
    doc.m_bNodesFromArpTable = 1;
    doc.m_bNodesFromLocalSubnets = 1;
    doc.m_arrNodeNetworks = {"10.77.4.0/255.255.254.0"};
    EXPECT_TRUE(Pass(doc).empty());

    // The cache alone when only it is asked for.
    doc = CZandrelDoc();
    doc.m_bScanIp = 1;
    doc.m_bNodesFromLocalNetworks = 1;
    doc.m_bNodesFromArpTable = 1;
    mapNodes = Pass(doc);
    EXPECT_EQ(mapNodes.count(Var("ARP_PERMANENT_MAC")), 1u);
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h3")), 0u);
}

} // namespace
