// The IP scanner against a chain of lab routers: routers gathered from the
// devices, the configured list and the local gateways, next hops followed
// only from seed routers and only inside the discovery scope, route records
// with their stale marks, router marks on devices, the nodes of the routers'
// ARP tables and of a node file; a router whose ARP table has no end brings
// no more than its bound of nodes. When passes are due needs no agents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/records/DbItem.h"
#include "common/records/RouteItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/forwarding/ScanIpThread.h"
#include "tests/support/LabSession.h"

namespace {

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

class ScanIpLab : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_pLab = CLabSession::Start("rtr-a,rtr-b,rtr-c,rtr-d,fdb-vlan,endless-arp", g_strWhyNot);
    }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_dir = std::filesystem::temp_directory_path() / ("zandrel-ip-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        m_frm.m_strProgramFolder = m_dir;
        m_frm.m_fnNow = [this] { return m_now; };
        m_doc.SetFirstRunValues();
        m_doc.m_nSnmpTimeout = 200;
        m_doc.m_nSnmpRetries = 0;
        m_doc.m_bNodesFromGateway = 0;
        m_doc.m_bSnmpPublic = 1;
        m_doc.m_bSnmpCommunities = 0;
        m_doc.m_bSnmpV3 = 0;
        // Inside the lab's subnet, but excluded.
        m_doc.m_bDevicesExcludeList = 1;
        m_doc.m_arrExcludedNetworks = {"10.77.12.99/255.255.255.255"};
        ApplyDoc();
        m_pSnmp = std::make_unique<CSnmpRequester>([this] { return m_frm.GetDoc(); }, m_dir);
        m_scanner.m_ctx.m_pHost = &m_frm;
        m_scanner.m_ctx.m_pSnmp = m_pSnmp.get();
    }

    void TearDown() override
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

    void ApplyDoc() { m_frm.SetDoc(std::make_shared<const CZandrelDoc>(m_doc)); }

    CDbItem* AddDevice(const std::string& strMac, const std::string& strIpList, const std::string& strCommunity)
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = strMac;
        p->m_strIpList = strIpList;
        p->m_strCommunity = strCommunity;
        p->m_bActive = 1;
        return m_frm.AddDevice(strMac, std::move(p));
    }

    std::set<std::string> RouterKeys() const
    {
        std::set<std::string> setKeys;
        for (const auto& [strKey, strState] : m_scanner.m_mapRouters) {
            EXPECT_EQ(strState, "Checked") << strKey;
            setKeys.insert(strKey);
        }
        return setKeys;
    }

    const CRouteItem* Route(const std::string& strKey) const { return m_frm.m_pmapRoutes->Lookup(strKey); }
    const CDbItem* Node(const std::string& strMac) const { return m_frm.m_pmapNodes->Lookup(strMac); }

    std::filesystem::path m_dir;
    int64_t m_now = 1700000000;
    CZandrelDoc m_doc;
    CZandrelFrm m_frm;
    std::unique_ptr<CSnmpRequester> m_pSnmp;
    CScanIpThread m_scanner;
};

// Router A (10.77.12.1 and .11) routes to B (.2) by default, to its own
// second address, to C (.4) by its classless table, to an excluded hop
// (.99), to a hop outside the lab (198.51.100.1), and has a local, a
// loopback route and an ARP table. B and C route back into the chain; D
// (.6), configured as stand-alone, routes to .7, where nothing answers.
TEST_F(ScanIpLab, RouterChainRoutesAndArpTables)
{
    m_doc.m_bNodesFromRouters = 1;
    m_doc.m_arrRouters = {"10.77.12.1/SEED ROOT", "10.77.12.6/STAND ALONE", "not-a-router"};
    m_doc.m_bNodesFromFiles = 1;
    const std::filesystem::path nodes = m_dir / "nodes.txt";
    std::ofstream(nodes) << "00-16-E3-07-00-90\tlocalhost\n0016e3070091 10.77.12.91\n0016E3070092 $(reboot)\n";
    m_doc.m_arrNodeFiles = {(m_dir / "missing.txt").string(), nodes.string()};
    ApplyDoc();
    CDbItem* pRouterA = AddDevice("0016E30C0001", "10.77.12.1;10.77.12.11;", "public");
    CDbItem* pRouterB = AddDevice("0016E30C0002", "10.77.12.2", "wrongcomm"); // "public" is tried next
    CDbItem* pSwitch = AddDevice("0016E30100FF", "10.77.2.40", "public");     // ipForwarding 2
    CDbItem* pFar = AddDevice("0016E30C0003", "198.51.100.1", "public");      // no answer
    pFar->m_bRouter = 1;

    m_scanner.RunOnce();

    EXPECT_EQ(RouterKeys(),
              (std::set<std::string> {"10.77.12.1/SEED ROOT", "10.77.12.1/STAND ALONE", "10.77.12.11/STAND ALONE",
                                      "10.77.12.2/SEED ROOT", "10.77.12.4/SEED ROOT", "10.77.12.6/STAND ALONE"}));

    const struct {
        const char* pszKey;
        const char* pszNextHop;
        const char* pszIfIndex;
        const char* pszType;
        const char* pszMask;
    } routes[] = {
        {"10.77.12.1/0.0.0.0", "10.77.12.2", "1", "4", "0.0.0.0"},
        {"10.77.12.1/10.77.70.0", "10.77.12.11", "2", "4", "255.255.255.0"},
        {"10.77.12.1/10.77.99.0", "10.77.12.99", "1", "4", "255.255.255.0"},
        {"10.77.12.1/198.51.100.0", "198.51.100.1", "1", "4", "255.255.255.0"},
        {"10.77.12.1/10.77.72.0", "10.77.12.4", "2", "4", "255.255.255.0"}, // classless table
        {"10.77.12.11/0.0.0.0", "10.77.12.2", "1", "4", "0.0.0.0"},
        {"10.77.12.2/10.77.73.0", "10.77.12.1", "1", "4", "255.255.255.0"},
        {"10.77.12.4/10.77.74.0", "10.77.12.2", "1", "4", "255.255.255.0"},
        {"10.77.12.6/10.77.76.0", "10.77.12.7", "1", "4", "255.255.255.0"},
    };
    for (const auto& r : routes) {
        const CRouteItem* pRoute = Route(r.pszKey);
        ASSERT_NE(pRoute, nullptr) << r.pszKey;
        EXPECT_EQ(pRoute->m_strNextHop, r.pszNextHop) << r.pszKey;
        EXPECT_EQ(pRoute->m_strIfIndex, r.pszIfIndex) << r.pszKey;
        EXPECT_EQ(pRoute->m_strType, r.pszType) << r.pszKey;
        EXPECT_EQ(pRoute->m_strMask, r.pszMask) << r.pszKey;
        EXPECT_EQ(pRoute->m_bStale, 0) << r.pszKey;
    }
    EXPECT_EQ(Route("10.77.12.1/10.77.12.0"), nullptr); // next hop 0.0.0.0
    EXPECT_EQ(Route("10.77.12.1/127.0.0.0"), nullptr);  // next hop 127.0.0.1
    EXPECT_EQ(m_frm.m_pmapRoutes->GetCount(), 13u);

    EXPECT_EQ(pRouterA->m_bRouter, 1);
    EXPECT_EQ(pRouterB->m_bRouter, 1);
    EXPECT_EQ(pSwitch->m_bRouter, 0);
    EXPECT_EQ(pFar->m_bRouter, 0);

    const struct {
        const char* pszMac;
        const char* pszIp;
    } nodes_[] = {
        {"0016E3070050", "10.77.12.50"}, {"414243444546", "10.77.12.51"}, // printable bytes "ABCDEF": still hexadecimal
        {"0016E3070060", "10.77.73.60"}, {"0016E3070070", "10.77.74.70"},
        {"0016E3070080", "10.77.76.80"}, {"0016E3070090", "127.0.0.1"}, // node file, by name
        {"0016E3070091", "10.77.12.91"},
    };
    for (const auto& n : nodes_) {
        const CDbItem* pNode = Node(n.pszMac);
        ASSERT_NE(pNode, nullptr) << n.pszMac;
        EXPECT_EQ(pNode->m_strNodeIp, n.pszIp) << n.pszMac;
        EXPECT_EQ(pNode->m_strNodeDevice, "") << n.pszMac;
    }
    EXPECT_EQ(m_frm.m_pmapNodes->GetCount(), std::size(nodes_)); // the incomplete entry and the bad line are dropped

    const ScannerStatus status = m_frm.m_scanStatus.Get(ScanGroup::Ip);
    EXPECT_EQ(status[0], "Waiting");
    EXPECT_EQ(status[2], "1700000000");
    EXPECT_EQ(m_scanner.m_strLastRun, "1700000000");

    // Next pass with the community "later", under which A no longer has its
    // route to 198.51.100.0; the routers that do not answer it keep their
    // routes, marked stale.
    m_doc.m_bSnmpPublic = 0;
    m_doc.m_bSnmpCommunities = 1;
    m_doc.m_arrSnmpCommunities = {"later;READ ONLY"};
    m_doc.m_bNodesFromFiles = 0;
    ApplyDoc();
    {
        std::lock_guard lock(m_frm.m_csDatabase);
        pRouterA->m_strCommunity = "later";
    }
    m_now += 601;
    m_scanner.RunOnce();
    EXPECT_EQ(m_scanner.m_strLastRun, "1700000601");
    EXPECT_EQ(Route("10.77.12.1/198.51.100.0")->m_bStale, 1);
    EXPECT_EQ(Route("10.77.12.1/0.0.0.0")->m_bStale, 0);
    EXPECT_EQ(Route("10.77.12.1/10.77.72.0")->m_bStale, 0);
    EXPECT_EQ(Route("10.77.12.2/10.77.73.0")->m_bStale, 1);
    EXPECT_EQ(Route("10.77.12.11/0.0.0.0")->m_bStale, 1);
}

// The local default gateway is a seed router; its next hops are followed
// (D's hop .7 is now read, though nothing answers there).
TEST_F(ScanIpLab, LocalGatewayIsASeedRouter)
{
    ASSERT_EQ(std::system("ip route add default via 10.77.12.6"), 0);
    m_doc.m_bNodesFromGateway = 1;
    m_doc.m_bNodesFromRouters = 0;
    ApplyDoc();
    m_scanner.RunPass();
    EXPECT_EQ(RouterKeys(), (std::set<std::string> {"10.77.12.6/SEED ROOT", "10.77.12.7/SEED ROOT"}));
    ASSERT_NE(Node("0016E3070080"), nullptr);
    EXPECT_EQ(Node("0016E3070080")->m_strNodeIp, "10.77.76.80");
}

// endless-arp: a router whose ARP table has no end (row n: the address n on
// interface 1 with the MAC 06 followed by n in five bytes), each walk
// bringing addresses never given before; it is configured twice (as a seed
// root and stand-alone). With a bound of 300 nodes the first pass adds 300,
// each with its row's address, and the later passes add none, each walk
// stopping at its first row; the full router is said once.
TEST_F(ScanIpLab, EndlessArpTableBringsAtMostTheRoutersBound)
{
    const std::string strRouter = g_pLab->Var("LAB_ENDLESS_ARP");
    m_doc.m_bNodesFromRouters = 1;
    m_doc.m_arrRouters = {strRouter + "/SEED ROOT", strRouter + "/STAND ALONE"};
    ApplyDoc();
    m_scanner.m_nMaxRouterNodes = 300;
    std::string strLog;
    for (int nPass = 0; nPass < 3; ++nPass) {
        testing::internal::CaptureStdout();
        m_scanner.RunPass();
        strLog += testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_frm.m_pmapNodes->GetCount(), 300u) << "pass " << nPass;
    }
    std::set<uint64_t> setRows;
    for (const auto& [strKey, pNode] : *m_frm.m_pmapNodes) {
        if (!pNode->m_strNodeMac.starts_with("06"))
            continue;
        const uint64_t n = std::stoull(pNode->m_strNodeMac.substr(2), nullptr, 16);
        setRows.insert(n);
        EXPECT_EQ(pNode->m_strNodeIp,
                  std::to_string(n >> 24) + "." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255)
                      + "." + std::to_string(n & 255))
            << pNode->m_strNodeMac;
    }
    ASSERT_EQ(setRows.size(), 300u);
    EXPECT_EQ(*setRows.rbegin() - *setRows.begin(), 299u); // one run of rows: none skipped
    // The walks: one per pass (the router is read once a pass), the first of
    // the bound's rows and one more, each later one of its first row.
    std::vector<uint64_t> arrStarts;
    std::ifstream in(g_pLab->Var("LAB_DIR") + "/endless-arp.log");
    for (std::string strLine; std::getline(in, strLine);)
        if (strLine.starts_with("walk from "))
            arrStarts.push_back(std::stoull(strLine.substr(10)));
    ASSERT_EQ(arrStarts.size(), 3u);
    EXPECT_EQ(arrStarts[0], *setRows.begin());
    EXPECT_LE(arrStarts[1] - arrStarts[0], 302u);
    EXPECT_LE(arrStarts[2] - arrStarts[1], 2u);
    const std::string strLine = "The ARP table of the router at " + strRouter
        + " brought 300 nodes, its bound; no more nodes are added from it";
    size_t nLines = 0;
    for (size_t pos = strLog.find(strLine); pos != std::string::npos; pos = strLog.find(strLine, pos + 1))
        ++nLines;
    EXPECT_EQ(nLines, 1u) << strLog;
}

// --- When passes run -----------------------------------------------------------

TEST(ScanIpThread, PassesFollowTheNodeScanPeriod)
{
    CZandrelFrm frm;
    int64_t now = 1700000000;
    frm.m_fnNow = [&now] { return now; };
    CZandrelDoc doc;
    doc.SetFirstRunValues();
    doc.m_bNodesFromGateway = doc.m_bNodesFromRouters = doc.m_bNodesFromFiles = 0;
    doc.m_nNodesScanMinutes = 10;
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
    CScanIpThread scanner;
    scanner.m_ctx.m_pHost = &frm;

    const struct {
        int64_t nAt;
        const char* pszLastRun;
    } steps[] = {
        {0, "1700000000"}, {599, "1700000000"}, {600, "1700000600"}, {1100, "1700000600"}, {1200, "1700001200"}};
    for (const auto& s : steps) {
        now = 1700000000 + s.nAt;
        scanner.RunOnce();
        EXPECT_EQ(scanner.m_strLastRun, s.pszLastRun) << s.nAt;
        EXPECT_EQ(frm.m_scanStatus.Get(ScanGroup::Ip)[0], "Waiting") << s.nAt;
    }
    // The state stays "Waiting" since the end of the last pass.
    EXPECT_EQ(frm.m_scanStatus.Get(ScanGroup::Ip)[1], "1700001200");

    // With the period 0 only the first pass after the start runs.
    doc.m_nNodesScanMinutes = 0;
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
    now += 100000;
    scanner.RunOnce();
    EXPECT_EQ(scanner.m_strLastRun, "1700001200");

    doc.m_bScanIp = 0;
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
    scanner.RunOnce();
    EXPECT_EQ(frm.m_scanStatus.Get(ScanGroup::Ip)[0], "Stopped");
}

} // namespace
