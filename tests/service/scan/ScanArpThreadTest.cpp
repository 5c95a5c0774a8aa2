// The ARP scanner. Address generation: every sweep asks each address of its
// range once, a /23 included (the host number is added, not OR-ed into
// byte-swapped octets), local subnets wider than 256 addresses are cut to
// the 24-bit subnet of the interface. In the lab: hosts on the bridge are
// found by the node-network and local-subnet sweeps, the ARP cache gives its
// permanent and stale entries and not its failed one, a /23 sweep sends
// exactly one request per address, and the settings gate every step.
#include "service/scan/ScanArpThread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/IpToNumber.h"
#include "common/ZandrelDoc.h"
#include "service/RunState.h"
#include "service/ZandrelFrm.h"
#include "tests/lab/LabSession.h"

namespace {

std::string Dotted(uint32_t n)
{
    return std::to_string(n >> 24) + "." + std::to_string((n >> 16) & 0xFF) + "." + std::to_string((n >> 8) & 0xFF) +
           "." + std::to_string(n & 0xFF);
}

std::vector<std::string> Addresses(const CScanArpThread::SweepPlan& plan)
{
    std::vector<std::string> arr;
    for (uint32_t k = 0; k < plan.nRequests; ++k)
        arr.push_back(Dotted(plan.nStart + 1 + k));
    return arr;
}

TEST(ScanArpSweep, SlashTwentyThreeAsksEveryAddressOnce)
{
    const auto plan = CScanArpThread::PlanSweep("10.77.4.0", CScanArpThread::NodeNetworkCount("255.255.254.0"));
    const auto arr = Addresses(plan);
    ASSERT_EQ(arr.size(), 510u);
    std::map<std::string, int> mapAsked;
    for (const auto& strAddress : arr)
        ++mapAsked[strAddress];
    EXPECT_EQ(mapAsked.size(), 510u); // no address twice
    EXPECT_EQ(arr.front(), "10.77.4.1");
    EXPECT_EQ(arr[253], "10.77.4.254");
    EXPECT_EQ(arr[254], "10.77.4.255"); // inside a /23, .4.255 and .5.0 are hosts
    EXPECT_EQ(arr[255], "10.77.5.0");
    EXPECT_EQ(arr.back(), "10.77.5.254");
}

TEST(ScanArpSweep, NodeNetworkCounts)
{
    const struct {
        const char* pszMask;
        uint32_t nCount;
    } cases[] = {
        {"255.255.255.0", 255},   {"255.255.0.0", 65535}, {"255.255.255.252", 3},
        {"255.255.254.0", 511},   {"255.255.128.0", 32767}, {"255.255.255.255", 2},
        {"255.0.0.0", 16777215},  {"254.0.0.0", 33554431}, {"0.0.0.0", 0xFFFFFFFFu},
        {"255.0.255.0", 0} /* not contiguous */, {"", 0}, {"mask", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScanArpThread::NodeNetworkCount(c.pszMask), c.nCount) << c.pszMask;
}

TEST(ScanArpSweep, RangesAndTheirLimits)
{
    // A node network of a /16 sends 65534 requests, each address once.
    auto plan = CScanArpThread::PlanSweep("10.20.0.0", 65535);
    EXPECT_EQ(plan.nRequests, 65534u);
    EXPECT_EQ(Dotted(plan.nStart + 1), "10.20.0.1");
    EXPECT_EQ(Dotted(plan.nStart + 1 + 255), "10.20.1.0");
    EXPECT_EQ(Dotted(plan.nStart + plan.nRequests), "10.20.255.254");

    // A single address (count 2) asks the one after it.
    EXPECT_EQ(Addresses(CScanArpThread::PlanSweep("10.0.0.4", 2)), std::vector<std::string> {"10.0.0.5"});

    // Nothing for counts of 0 and 1, a start that does not parse, ranges
    // wider than a /8, and ranges that would run past the last address.
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", 0).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", 1).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.x", 255).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", CScanArpThread::kMaxSweepCount).nRequests, 16777214u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", CScanArpThread::kMaxSweepCount + 1).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("255.255.255.0", 511).nRequests, 0u);
}

TEST(ScanArpSweep, LocalSubnetRanges)
{
    const struct {
        const char* pszAddress;
        const char* pszMask;
        const char* pszStart;
        uint32_t nCount;
    } cases[] = {
        {"10.1.2.3", "255.255.0.0", "10.1.2.0", 255},       // wider than /24: the /24 of the address
        {"10.77.5.9", "255.255.254.0", "10.77.5.0", 255},
        {"192.168.5.9", "255.255.255.252", "192.168.5.8", 3}, // asks .9 and .10
        {"192.168.1.77", "255.255.255.0", "192.168.1.0", 255},
        {"192.168.1.77", "255.255.255.128", "192.168.1.0", 127},
        {"10.9.9.9", "255.255.255.255", "10.9.9.9", 0},
    };
    for (const auto& c : cases) {
        uint32_t nStart = 0, nCount = 0;
        CScanArpThread::LocalSubnetRange(IpToNumber(c.pszAddress), IpToNumber(c.pszMask), nStart, nCount);
        EXPECT_EQ(Dotted(nStart), c.pszStart) << c.pszAddress << "/" << c.pszMask;
        EXPECT_EQ(nCount, c.nCount) << c.pszAddress << "/" << c.pszMask;
    }
    uint32_t nStart = 0, nCount = 0;
    CScanArpThread::LocalSubnetRange(IpToNumber("192.168.5.9"), IpToNumber("255.255.255.252"), nStart, nCount);
    EXPECT_EQ(Addresses(CScanArpThread::PlanSweep(Dotted(nStart), nCount)),
              (std::vector<std::string> {"192.168.5.9", "192.168.5.10"}));
}

TEST(ScanArpSweep, MacTextIsTheFirstSixBytesInUpperCase)
{
    const uint8_t bytes[8] = {0x00, 0x50, 0xc2, 0xaa, 0xbb, 0xcc, 0x11, 0x22};
    EXPECT_EQ(CScanArpThread::MacText(bytes, 8), "0050C2AABBCC");
    EXPECT_EQ(CScanArpThread::MacText(bytes, 6), "0050C2AABBCC");
    EXPECT_EQ(CScanArpThread::MacText(bytes, 4), "0050C2AA"); // too short: ReportNode drops it
    EXPECT_EQ(CScanArpThread::MacText(bytes, 0), "");
}

// ---------------------------------------------------------------- the lab

std::string RunCommand(const std::string& strCommand, int* pnStatus = nullptr)
{
    std::string strOut;
    FILE* p = popen((strCommand + " 2>&1").c_str(), "r");
    if (p == nullptr)
        return strOut;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0)
        strOut.append(buffer, n);
    const int nStatus = pclose(p);
    if (pnStatus)
        *pnStatus = nStatus;
    return strOut;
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
    void SetUp() override
    {
        std::string strWhyNot;
        m_pLab = CLabSession::Start("none", strWhyNot);
        if (!m_pLab)
            GTEST_SKIP() << strWhyNot;
        m_strScript = std::string(ZANDREL_SOURCE_DIR) + "/tests/lab/arp_hosts.sh";
        int nStatus = 0;
        const std::string strOut = RunCommand("bash '" + m_strScript + "' up " + m_pLab->Id(), &nStatus);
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
            RunCommand("bash '" + m_strScript + "' down " + m_pLab->Id());
        if (!m_strCaptureDir.empty())
            RunCommand("rm -rf '" + m_strCaptureDir + "'");
    }

    // One pass of a fresh scanner with the settings given; the nodes found
    // as MAC -> address.
    std::map<std::string, std::string> Pass(const CZandrelDoc& doc)
    {
        CZandrelFrm frm;
        CScanArpThread scanner;
        scanner.m_pFrm = &frm;
        scanner.m_pmapNodes = frm.m_pmapNodes.get();
        scanner.m_pmapDevices = frm.m_pmapDevices.get();
        scanner.m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
        scanner.m_nArpWindow = 128; // the lab's silent addresses, quickly
        scanner.ScanOnce(doc);
        std::map<std::string, std::string> mapNodes;
        for (auto [strKey, pNode] : *frm.m_pmapNodes)
            mapNodes[std::string(strKey)] = pNode->m_strNodeIp;
        return mapNodes;
    }

    std::string Var(const std::string& strName) { return m_mapVars[strName]; }

    std::unique_ptr<CLabSession> m_pLab;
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
    const std::string strCapture = RunCommand("bash '" + m_strScript + "' capture " + m_pLab->Id() + " " + m_strCaptureDir, &nStatus);
    ASSERT_EQ(nStatus, 0) << strCapture;
    const auto mapNodes = Pass(doc);
    const std::string strAsked = RunCommand("bash '" + m_strScript + "' asked " + m_strCaptureDir);

    // Hosts in both halves of the /23, with their hardware addresses.
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h1")) ? mapNodes.at(Var("ARP_MAC_h1")) : "", Var("ARP_HOST_h1"));
    EXPECT_EQ(mapNodes.count(Var("ARP_MAC_h2")) ? mapNodes.at(Var("ARP_MAC_h2")) : "", Var("ARP_HOST_h2"));
    // The cache's permanent and stale entries; not the failed one.
    EXPECT_EQ(mapNodes.count(Var("ARP_PERMANENT_MAC")) ? mapNodes.at(Var("ARP_PERMANENT_MAC")) : "", Var("ARP_PERMANENT"));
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
