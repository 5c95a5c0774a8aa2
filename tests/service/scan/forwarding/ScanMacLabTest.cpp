// The forwarding-table reader against the lab: a switch that keeps one bridge
// table per VLAN (read under "public@VLAN"), a switch with the vendor table,
// and the real recordings of tests/fixtures/snmprec, each of whose forwarding
// rows must end up on the port the rules choose or be left out for a stated
// reason; a switch whose forwarding table has no end stays within the scan's
// and the device's bounds. The manager's choice of devices and its bound on
// workers need no agents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/forwarding/ScanMacSwitch.h"
#include "service/scan/forwarding/ScanMacThread.h"
#include "tests/support/LabSession.h"

namespace {

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

const char* const kRecordingAgents = "3com_4200,awplus,jetstream,procurve-2510g,dlink-dgs3100,quanta-lb4m,hp-2530";

class ScanMacLab : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_pLab = CLabSession::Start(std::string("fdb-vlan,fdb-vendor,endless-fdb,endless-dot1d,") + kRecordingAgents,
                                    g_strWhyNot);
    }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_strDir = std::filesystem::temp_directory_path() / ("zandrel-fdb-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_strDir);
        m_doc.SetFirstRunValues();
        m_doc.m_nSnmpTimeout = 500;
        m_doc.m_nSnmpRetries = 1;
        m_pSnmp = std::make_unique<CSnmpRequester>([this] { return m_pFrm->GetDoc(); }, m_strDir);
        Reset();
    }

    void TearDown() override
    {
        if (!m_strDir.empty())
            std::filesystem::remove_all(m_strDir);
    }

    // A fresh database.
    void Reset()
    {
        m_pFrm = std::make_unique<CZandrelFrm>();
        m_pFrm->m_strProgramFolder = m_strDir;
        m_pFrm->SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
    }

    CDbItem* AddPort(const std::string& strDevice, const std::string& strIfIndex, const std::string& strCount = "",
                     const std::string& strSwitchMacs = "")
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = strDevice;
        p->m_strPortIfIndex = strIfIndex;
        p->m_strPortMacCount = strCount;
        p->m_strPortSwitchMacs = strSwitchMacs;
        return m_pFrm->AddPort(strDevice + "/" + strIfIndex, std::move(p));
    }

    // A scan with the service's bounds, or with those of the worker given.
    void Scan(const std::string& strDevice, const std::string& strAddress, const std::string& strSysObjectId,
              const std::string& strCommunity = "public", CScanMacSwitch worker = {})
    {
        worker.m_strSysObjectId = strSysObjectId;
        worker.m_strAddress = strAddress;
        worker.m_strDevice = strDevice;
        worker.m_strCommunity = strCommunity;
        worker.m_ctx.m_pHost = m_pFrm.get();
        worker.m_ctx.m_pSnmp = m_pSnmp.get();
        worker.Run();
    }

    size_t NodesOf(const std::string& strDevice)
    {
        size_t n = 0;
        for (const auto& [strKey, pNode] : *m_pFrm->m_pmapNodes)
            n += pNode->m_strNodeDevice == strDevice ? 1 : 0;
        return n;
    }

    CDbItem* Node(const std::string& strMac) { return m_pFrm->m_pmapNodes->Lookup(strMac); }
    CDbItem* Port(const std::string& strKey) { return m_pFrm->m_pmapPorts->Lookup(strKey); }

    std::string m_strDir;
    CZandrelDoc m_doc;
    std::unique_ptr<CZandrelFrm> m_pFrm;
    std::unique_ptr<CSnmpRequester> m_pSnmp;
};

struct Placement {
    const char* pszMac;
    const char* pszIfIndex;
    const char* pszCount;
};

// fdb-vlan: VLAN columns name VLANs 1 and 20 (20 twice, 0 once); the plain
// community holds the standard and the VLAN-aware tables with learnt, self,
// invalid, other and management entries and entries on port 0, and a
// learnt VLAN-aware row on port 7 whose index has arcs over 255
// ("1.4095.4095.4095.4095", whose hexadecimal digits would make twelve).
TEST_F(ScanMacLab, PerVlanTablesPlaceEveryLearntMac)
{
    const std::string kDevice = "0016E30100FF";
    for (int i = 1; i <= 5; ++i)
        AddPort(kDevice, std::to_string(10100 + i));
    AddPort(kDevice, "10106", "5", "0016E3999999"); // had MACs in an earlier pass
    AddPort(kDevice, "99", "7", "0016E3888888");    // not a bridge port: left alone
    // Two of the MACs are port addresses of another device.
    for (const char* pszMac : {"0016E3010003", "0016E3140002"}) {
        CDbItem* pOther = AddPort("0016E3AAAA00", pszMac);
        pOther->m_strPortPhysAddress = pszMac;
        m_pFrm->m_pmapPortsByMac->Insert(pszMac);
    }

    Scan(kDevice, "10.77.2.40", "1.3.6.1.4.1.9.1.1208");

    const Placement placed[] = {
        {"0016E3010001", "10101", "1"}, // VLAN 1 only
        {"0016E3010002", "10102", "3"}, // VLAN 20, plain table and VLAN-aware table: counted once
        {"0016E3140002", "10102", "3"}, {"0016E3010003", "10102", "3"},
        {"0016E3140001", "10103", "1"},                                 // learnt only in VLAN 20
        {"0016E301000B", "10104", "1"},                                 // management entry (5)
        {"0016E3010010", "10105", "2"}, {"414243444546", "10105", "2"}, // printable bytes "ABCDEF": still hexadecimal
        {"0016E3010007", "7", "1"}, // VLAN-aware row on bridge port 7, which has no interface row
    };
    for (const Placement& p : placed) {
        const CDbItem* pNode = Node(p.pszMac);
        ASSERT_NE(pNode, nullptr) << p.pszMac;
        EXPECT_EQ(pNode->m_strNodeDevice, kDevice) << p.pszMac;
        EXPECT_EQ(pNode->m_strNodeIfIndex, p.pszIfIndex) << p.pszMac;
        EXPECT_EQ(pNode->m_strNodeConnection, p.pszCount) << p.pszMac;
        EXPECT_EQ(pNode->m_strNodeIp, "") << p.pszMac;
    }
    // Left out: the switch itself (4), invalid (2), other (1), and the
    // entries whose port is 0 (the switch does not know where they are).
    // And the row whose index names no address.
    for (const char* pszMac :
         {"0016E30100FF", "0016E3010009", "0016E301000A", "0016E301000C", "0016E301000D", "FFFFFFFFFFFF"})
        EXPECT_EQ(Node(pszMac), nullptr) << pszMac;
    EXPECT_EQ(m_pFrm->m_pmapNodes->GetCount(), std::size(placed));

    const struct {
        const char* pszIfIndex;
        const char* pszCount;
        const char* pszSwitchMacs;
    } ports[] = {
        {"10101", "1", ""},          {"10102", "3", "0016E3140002; 0016E3010003"},
        {"10103", "1", ""},          {"10104", "1", ""},
        {"10105", "2", ""},          {"10106", "0", ""},
        {"99", "7", "0016E3888888"},
    };
    for (const auto& p : ports) {
        const CDbItem* pPort = Port(kDevice + "/" + p.pszIfIndex);
        ASSERT_NE(pPort, nullptr) << p.pszIfIndex;
        EXPECT_EQ(pPort->m_strPortMacCount, p.pszCount) << p.pszIfIndex;
        EXPECT_EQ(pPort->m_strPortSwitchMacs, p.pszSwitchMacs) << p.pszIfIndex;
    }
}

// The same switch known with an empty community is not read at all.
TEST_F(ScanMacLab, EmptyCommunityReadsNothing)
{
    AddPort("0016E30100FF", "10101", "4");
    CScanMacSwitch worker;
    worker.m_ctx.m_pHost = m_pFrm.get();
    worker.m_ctx.m_pSnmp = m_pSnmp.get();
    worker.ScanForwardingTable("0016E30100FF", "10.77.2.40", "", "1.3.6.1.4.1.9.1.1208");
    EXPECT_EQ(m_pFrm->m_pmapNodes->GetCount(), 0u);
    EXPECT_EQ(Port("0016E30100FF/10101")->m_strPortMacCount, "4");
}

// fdb-vendor: unit 1 port 3 holds two MACs, unit 2 port 1 one, unit 2 port 2
// none; its standard table holds one more MAC, read only for the models that
// have no vendor table.
TEST_F(ScanMacLab, VendorTableByModel)
{
    const std::string kDevice = "0016E3150000";
    AddPort(kDevice, "2050", "4");
    Scan(kDevice, "10.77.2.41", "1.3.6.1.4.1.81.17.1.1.5");
    const Placement placed[] = {
        {"0016E3150001", "1027", "2"}, // 1 x 1024 + 3
        {"0016E3150002", "1027", "2"},
        {"0016E3150003", "2049", "1"},
    };
    for (const Placement& p : placed) {
        const CDbItem* pNode = Node(p.pszMac);
        ASSERT_NE(pNode, nullptr) << p.pszMac;
        EXPECT_EQ(pNode->m_strNodeIfIndex, p.pszIfIndex) << p.pszMac;
        EXPECT_EQ(pNode->m_strNodeConnection, p.pszCount) << p.pszMac;
    }
    EXPECT_EQ(Node("0016E31500FF"), nullptr);
    EXPECT_EQ(Port(kDevice + "/2050")->m_strPortMacCount, "0");

    Reset();
    Scan(kDevice, "10.77.2.41", "1.3.6.1.4.1.81.17.1.1.8");
    ASSERT_NE(Node("0016E31500FF"), nullptr);
    EXPECT_EQ(Node("0016E31500FF")->m_strNodeIfIndex, "1");
    EXPECT_EQ(Node("0016E3150001"), nullptr);
}

// --- A switch that lies --------------------------------------------------------

// endless-fdb: ports 1 to 4 in VLANs 10, 20, 30 and 40, the VLAN-aware
// forwarding table without end under every community, each walk bringing
// addresses never given before.
const char* const kEndlessDevice = "02005E005378";
const char* const kEndlessObjectId = "1.3.6.1.4.1.9.1.1208";

size_t Count(const std::string& strText, const std::string& strLine)
{
    size_t n = 0;
    for (size_t pos = strText.find(strLine); pos != std::string::npos; pos = strText.find(strLine, pos + 1))
        ++n;
    return n;
}

// Under "rows200" each of the five communities (four VLANs and the plain
// one) ends its table's walk after 200 rows: 1,000 addresses in all. With a
// bound of 600 rows over all the scan's walks, the scan reads the tables of
// three communities (the third in part), stops, and keeps what it read.
TEST_F(ScanMacLab, ScanRowsAreBoundedOverAllCommunities)
{
    for (int i = 1; i <= 4; ++i)
        AddPort(kEndlessDevice, std::to_string(i));
    CScanMacSwitch bounded;
    bounded.m_nMaxRows = 600;
    testing::internal::CaptureStdout();
    Scan(kEndlessDevice, g_pLab->Var("LAB_ENDLESS_FDB"), kEndlessObjectId, "rows200", bounded);
    const std::string strLog = testing::internal::GetCapturedStdout();

    const size_t nNodes = m_pFrm->m_pmapNodes->GetCount();
    EXPECT_GT(nNodes, 400u); // beyond two communities' tables
    EXPECT_LT(nNodes, 600u); // the other walks took rows too
    EXPECT_EQ(NodesOf(kEndlessDevice), nNodes);
    EXPECT_EQ(Count(strLog,
                    "The walk of the forwarding tables at " + g_pLab->Var("LAB_ENDLESS_FDB")
                        + " stopped at 600 rows, its bound; the rows read are kept"),
              1u)
        << strLog;
    // Every port's count is that of its MACs.
    size_t nCounted = 0;
    for (int i = 1; i <= 4; ++i)
        nCounted += static_cast<size_t>(
            ReadDecimal(Port(kEndlessDevice + std::string("/") + std::to_string(i))->m_strPortMacCount));
    EXPECT_EQ(nCounted, nNodes);
}

// Under "public" the table has no end. A scan keeps at most the bound's
// MACs: it stops there and reports them, and says so once.
TEST_F(ScanMacLab, ScanKeepsAtMostTheBoundsMacs)
{
    for (int i = 1; i <= 4; ++i)
        AddPort(kEndlessDevice, std::to_string(i));
    CScanMacSwitch bounded;
    bounded.m_nMaxNodes = 300;
    testing::internal::CaptureStdout();
    Scan(kEndlessDevice, g_pLab->Var("LAB_ENDLESS_FDB"), kEndlessObjectId, "public", bounded);
    const std::string strLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_pFrm->m_pmapNodes->GetCount(), 300u);
    EXPECT_EQ(NodesOf(kEndlessDevice), 300u);
    EXPECT_EQ(Count(strLog,
                    "The forwarding tables of " + std::string(kEndlessDevice) + " at " + g_pLab->Var("LAB_ENDLESS_FDB")
                        + " stopped at 300 addresses, their bound; the addresses read are kept"),
              1u)
        << strLog;
}

// The device held 100 nodes of earlier scans: the first scan fills it to
// the bound and stops; later scans, each bringing new addresses, add
// nothing; another device's node stays where it is. The cut is logged once.
TEST_F(ScanMacLab, DeviceNodesStayWithinTheirBoundScanAfterScan)
{
    constexpr size_t kBound = 500;
    for (int i = 1; i <= 4; ++i)
        AddPort(kEndlessDevice, std::to_string(i));
    for (int i = 0; i < 100; ++i) {
        char szMac[13];
        std::snprintf(szMac, sizeof szMac, "0016E3EE%04X", i);
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = szMac;
        p->m_strNodeDevice = kEndlessDevice;
        p->m_strNodeIfIndex = "1";
        m_pFrm->AddNode(szMac, std::move(p));
    }
    auto pOther = std::make_unique<CDbItem>();
    pOther->m_strNodeMac = "0016E3AA0001";
    pOther->m_strNodeDevice = "0016E3AAAA00";
    m_pFrm->AddNode("0016E3AA0001", std::move(pOther));

    CScanMacSwitch bounded;
    bounded.m_nMaxNodes = kBound;
    std::string strLog;
    std::vector<size_t> arrNodes;
    for (int nScan = 0; nScan < 3; ++nScan) {
        testing::internal::CaptureStdout();
        Scan(kEndlessDevice, g_pLab->Var("LAB_ENDLESS_FDB"), kEndlessObjectId, "public", bounded);
        strLog += testing::internal::GetCapturedStdout();
        arrNodes.push_back(m_pFrm->m_pmapNodes->GetCount());
        EXPECT_EQ(NodesOf(kEndlessDevice), kBound) << "scan " << nScan;
    }
    EXPECT_EQ(arrNodes, std::vector<size_t>(3, kBound + 1));
    EXPECT_EQ(Node("0016E3AA0001")->m_strNodeDevice, "0016E3AAAA00");
    EXPECT_EQ(Count(strLog,
                    "The switch " + std::string(kEndlessDevice) + " at " + g_pLab->Var("LAB_ENDLESS_FDB")
                        + " holds 500 nodes, its bound; no more nodes are placed on it"),
              1u)
        << strLog;
    EXPECT_EQ(Count(strLog, "addresses, their bound"), 0u) << strLog;
}

// The first row of each walk of a lying agent's table, from its log.
std::vector<uint64_t> WalkStarts(const std::string& strAgent)
{
    std::vector<uint64_t> arrStarts;
    std::ifstream in(g_pLab->Var("LAB_DIR") + "/" + strAgent + ".log");
    for (std::string strLine; std::getline(in, strLine);)
        if (strLine.starts_with("walk from "))
            arrStarts.push_back(std::stoull(strLine.substr(10)));
    return arrStarts;
}

// endless-dot1d: the standard forwarding table has no end (row n: the MAC
// 02 followed by n in five bytes, on port n % 4 + 1), each walk bringing
// addresses never given before. The device held 100 nodes: the first scan
// reads the table row by row up to the device's bound, places the 200 new
// MACs on their ports, and stops at the first that finds no place; the
// later scans each stop at their first row. No scan walks further than the
// bound, and the full switch is said once.
TEST_F(ScanMacLab, EndlessStandardTableStopsAtTheBoundAndPlacesWhatItRead)
{
    const std::string kDevice = "02005E005379";
    const std::string strAddress = g_pLab->Var("LAB_ENDLESS_DOT1D");
    constexpr size_t kBound = 300;
    for (int i = 1; i <= 4; ++i)
        AddPort(kDevice, std::to_string(i));
    for (int i = 0; i < 100; ++i) {
        char szMac[13];
        std::snprintf(szMac, sizeof szMac, "0016E3EE%04X", i);
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = szMac;
        p->m_strNodeDevice = kDevice;
        p->m_strNodeIfIndex = "1";
        m_pFrm->AddNode(szMac, std::move(p));
    }
    CScanMacSwitch bounded;
    bounded.m_nMaxNodes = kBound;
    bounded.m_nMaxRows = 5000; // a scan that read the columns one after another would stop here
    const size_t nWalksBefore = WalkStarts("endless-dot1d").size();
    std::string strLog;
    for (int nScan = 0; nScan < 3; ++nScan) {
        testing::internal::CaptureStdout();
        Scan(kDevice, strAddress, "1.3.6.1.4.1.8072.3.2.10", "public", bounded);
        strLog += testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_pFrm->m_pmapNodes->GetCount(), kBound) << "scan " << nScan;
        EXPECT_EQ(NodesOf(kDevice), kBound) << "scan " << nScan;
    }
    size_t nPlaced = 0;
    for (const auto& [strKey, pNode] : *m_pFrm->m_pmapNodes) {
        if (!pNode->m_strNodeMac.starts_with("02"))
            continue;
        ++nPlaced;
        const uint64_t n = std::stoull(pNode->m_strNodeMac.substr(2), nullptr, 16);
        EXPECT_EQ(pNode->m_strNodeIfIndex, std::to_string(n % 4 + 1)) << pNode->m_strNodeMac;
    }
    EXPECT_EQ(nPlaced, kBound - 100);
    // Each walk reads the rows the scan keeps and one more.
    const std::vector<uint64_t> arrStarts = WalkStarts("endless-dot1d");
    ASSERT_EQ(arrStarts.size(), nWalksBefore + 3);
    EXPECT_LE(arrStarts[nWalksBefore + 1] - arrStarts[nWalksBefore], kBound - 100 + 2);
    EXPECT_LE(arrStarts[nWalksBefore + 2] - arrStarts[nWalksBefore + 1], 2u);
    EXPECT_EQ(Count(strLog,
                    "The switch " + kDevice + " at " + strAddress
                        + " holds 300 nodes, its bound; no more nodes are placed on it"),
              1u)
        << strLog;
    EXPECT_EQ(Count(strLog, "stopped at"), 0u) << strLog;
}

// --- The real recordings ------------------------------------------------------

std::string Upper(std::string str)
{
    std::transform(str.begin(), str.end(), str.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return str;
}

// What a recording's forwarding rows should give, worked out from the file:
// rows whose status is 3 (learnt) or 5 (management) go to their bridge port,
// the bridge port to its interface (a VLAN-aware row's port without an
// interface row is taken as the interface); rows with another status, or on
// port or interface 0 are left out. In a table whose status column the
// recording lacks altogether every row counts as learnt.
struct Expectation {
    std::string strDevice;
    std::string strSysObjectId;
    std::vector<std::string> arrIfIndexes;
    std::map<std::string, std::set<std::string>> mapPlaced; // MAC to interfaces
    std::map<std::string, size_t> mapCount;                 // interface to MACs on it
    int nNoStatus = 0;                                      // rows of tables without a status column
    int nOtherStatus = 0;
    int nPortZero = 0;
};

Expectation ReadExpectation(const std::string& strFile)
{
    std::map<std::string, std::pair<std::string, std::string>> mapRows; // identifier to tag and value
    std::ifstream in(strFile);
    for (std::string strLine; std::getline(in, strLine);) {
        const size_t a = strLine.find('|');
        const size_t b = strLine.find('|', a + 1);
        std::string strOid = strLine.substr(0, a);
        if (strOid.starts_with("."))
            strOid.erase(0, 1);
        mapRows[strOid] = {strLine.substr(a + 1, b - a - 1), strLine.substr(b + 1)};
    }
    auto column = [&](const std::string& strColumn) {
        std::map<std::string, std::pair<std::string, std::string>> mapColumn;
        for (const auto& [strOid, row] : mapRows)
            if (strOid.starts_with(strColumn + "."))
                mapColumn[strOid.substr(strColumn.size() + 1)] = row;
        return mapColumn;
    };
    auto hex = [](const std::pair<std::string, std::string>& row) {
        if (row.first.ends_with("x"))
            return Upper(row.second);
        std::string str;
        for (unsigned char c : row.second) {
            char sz[3];
            std::snprintf(sz, sizeof sz, "%02X", c);
            str += sz;
        }
        return str;
    };

    Expectation e;
    e.strDevice = Upper(mapRows["1.3.6.1.2.1.17.1.1.0"].second);
    e.strSysObjectId = mapRows["1.3.6.1.2.1.1.2.0"].second;
    if (e.strSysObjectId.starts_with("."))
        e.strSysObjectId.erase(0, 1);
    for (const auto& [strIndex, row] : column("1.3.6.1.2.1.2.2.1.2")) // ifDescr: some recordings lack ifIndex
        e.arrIfIndexes.push_back(strIndex);

    std::map<std::string, std::string> mapBridge; // bridge port to interface
    for (const auto& [strPort, row] : column("1.3.6.1.2.1.17.1.4.1.2"))
        mapBridge[strPort] = row.second;
    std::map<std::string, std::set<std::string>> mapMacs; // bridge port to MACs
    // strStatus: the row's status, "" where the table has no status column.
    auto learn = [&](const std::string& strStatus, const std::string& strPort, const std::string& strMac) {
        if (strStatus.empty())
            ++e.nNoStatus;
        if (!strStatus.empty() && strStatus != "3" && strStatus != "5")
            ++e.nOtherStatus;
        else if (strPort == "0")
            ++e.nPortZero;
        else if (strMac.size() == 12)
            mapMacs[strPort].insert(strMac);
    };
    const auto status = column("1.3.6.1.2.1.17.4.3.1.3");
    const auto port = column("1.3.6.1.2.1.17.4.3.1.2");
    for (const auto& [strIndex, row] : column("1.3.6.1.2.1.17.4.3.1.1"))
        learn(status.empty()                  ? ""
                  : status.contains(strIndex) ? status.at(strIndex).second
                                              : "-",
              port.contains(strIndex) ? port.at(strIndex).second : "", hex(row));
    const auto vlanStatus = column("1.3.6.1.2.1.17.7.1.2.2.1.3");
    for (const auto& [strIndex, row] : column("1.3.6.1.2.1.17.7.1.2.2.1.2")) {
        std::string strMac;
        for (size_t pos = strIndex.find('.') + 1; pos != 0; pos = strIndex.find('.', pos) + 1) {
            char sz[8];
            std::snprintf(sz, sizeof sz, "%02X", std::atoi(strIndex.c_str() + pos));
            strMac += sz;
        }
        const std::string strStatus = vlanStatus.empty() ? ""
            : vlanStatus.contains(strIndex)              ? vlanStatus.at(strIndex).second
                                                         : "-";
        learn(strStatus, row.second, strMac);
        if ((strStatus.empty() || strStatus == "3" || strStatus == "5") && row.second != "0"
            && !mapBridge.contains(row.second))
            mapBridge[row.second] = row.second;
    }
    for (const auto& [strPort, setMacs] : mapMacs) {
        auto it = mapBridge.find(strPort);
        if (it == mapBridge.end() || it->second == "0")
            continue;
        e.mapCount[it->second] = setMacs.size();
        for (const std::string& strMac : setMacs)
            e.mapPlaced[strMac].insert(it->second);
    }
    return e;
}

// One row per recording: nodes placed, the interfaces they are on, the
// uplinks (interfaces with at least five MACs behind them), one port's MAC
// count, and the forwarding rows left out by reason.
TEST_F(ScanMacLab, RecordingsTable)
{
    const struct {
        const char* pszFile;
        const char* pszAgent;
        size_t nPlaced;
        size_t nPorts;
        const char* pszUplinks;
        const char* pszPort; // an interface and its MAC count
        const char* pszPortCount;
        int nNoStatus;
        int nOtherStatus;
        int nPortZero;
    } rows[] = {
        // The three recordings hold the VLAN-aware port column without its
        // status column: every row with a port is learnt. 3com_4200: 276
        // rows, one MAC in two VLANs, all behind bridge port 24; awplus: 21
        // of 25 rows on a port; jetstream: all 13 on port 0, none placed.
        {"3com_4200.snmprec", "LAB_AGENT_3com_4200", 275, 1, "124", "124", "275", 276, 0, 0},
        {"awplus.snmprec", "LAB_AGENT_awplus", 21, 7, "5801", "4601", "4", 25, 0, 4},
        {"jetstream_t1600g-28ts.snmprec", "LAB_AGENT_jetstream", 0, 0, "", "49153", "0", 13, 0, 13},
        // Both tables; the switch's own entries (4) are left out.
        {"dlink-dgs3100.snmprec", "LAB_AGENT_dlink_dgs3100", 106, 11, "8,21", "21", "81", 0, 2, 0},
        {"hp-2530.snmprec", "LAB_AGENT_hp_2530", 8, 1, "28", "28", "8", 0, 7, 0},
        {"procurve-2510g.snmprec", "LAB_AGENT_procurve_2510g", 470, 5, "4", "4", "466", 0, 3, 0},
        // Its link aggregate (54) carries two MACs learnt in four VLANs; the
        // switch's own MAC (management entry) is on its CPU interface 53,
        // which has no bridge port row.
        {"quanta-lb4m.snmprec", "LAB_AGENT_quanta_lb4m", 40, 22, "26", "54", "2", 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pszFile);
        const Expectation e = ReadExpectation(CLabSession::FixturesDir() + "/" + r.pszFile);
        ASSERT_EQ(e.strDevice.size(), 12u);
        EXPECT_EQ(e.nNoStatus, r.nNoStatus);
        EXPECT_EQ(e.nOtherStatus, r.nOtherStatus);
        EXPECT_EQ(e.nPortZero, r.nPortZero);
        EXPECT_EQ(e.mapPlaced.size(), r.nPlaced);

        Reset();
        for (const std::string& strIfIndex : e.arrIfIndexes)
            AddPort(e.strDevice, strIfIndex);
        Scan(e.strDevice, g_pLab->Var(r.pszAgent), e.strSysObjectId);

        // Every placed MAC is on its interface with that interface's count,
        // and nothing else was placed.
        std::set<std::string> setPorts;
        for (const auto& [strMac, setIfIndexes] : e.mapPlaced) {
            const CDbItem* pNode = Node(strMac);
            ASSERT_NE(pNode, nullptr) << strMac;
            EXPECT_EQ(pNode->m_strNodeDevice, e.strDevice) << strMac;
            EXPECT_TRUE(setIfIndexes.contains(pNode->m_strNodeIfIndex)) << strMac << " on " << pNode->m_strNodeIfIndex;
            EXPECT_EQ(pNode->m_strNodeConnection,
                      FormatDecimal(static_cast<int64_t>(e.mapCount.at(pNode->m_strNodeIfIndex))))
                << strMac;
            setPorts.insert(pNode->m_strNodeIfIndex);
        }
        EXPECT_EQ(m_pFrm->m_pmapNodes->GetCount(), r.nPlaced);
        EXPECT_EQ(setPorts.size(), r.nPorts);

        std::map<int64_t, std::string> mapUplinks; // in interface order
        for (const std::string& strIfIndex : e.arrIfIndexes)
            if (ReadDecimal(Port(e.strDevice + "/" + strIfIndex)->m_strPortMacCount) >= 5)
                mapUplinks[ReadDecimal(strIfIndex)] = strIfIndex;
        std::string strUplinks;
        for (const auto& [n, strIfIndex] : mapUplinks)
            strUplinks += (strUplinks.empty() ? "" : ",") + strIfIndex;
        EXPECT_EQ(strUplinks, r.pszUplinks);
        const CDbItem* pPort = Port(e.strDevice + "/" + r.pszPort);
        ASSERT_NE(pPort, nullptr);
        EXPECT_EQ(pPort->m_strPortMacCount, r.pszPortCount);
    }
}

// --- The manager --------------------------------------------------------------

class CountingMacThread : public CScanMacThread {
public:
    std::mutex m_cs;
    std::vector<std::string> m_arrScanned;
    std::atomic<int> m_nRunning {0};
    std::atomic<int> m_nMostRunning {0};

protected:
    void ScanDevice(const MacScanTarget& target) override
    {
        const int n = ++m_nRunning;
        for (int nMost = m_nMostRunning; n > nMost && !m_nMostRunning.compare_exchange_weak(nMost, n);)
            ;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        {
            std::lock_guard lock(m_cs);
            m_arrScanned.push_back(target.strDevice + " " + target.strAddress + " " + target.strCommunity);
        }
        --m_nRunning;
    }
};

TEST(ScanMacThread, ScansManagedActiveDevicesWithinTheWorkerBound)
{
    CZandrelFrm frm;
    int64_t now = 1700000000;
    frm.m_fnNow = [&now] { return now; };
    CZandrelDoc doc;
    doc.SetFirstRunValues();
    doc.m_bScanPerformance = 1;
    doc.m_nMacScanThreads = 4;
    doc.m_arrUnmanagedDevices = {"0016E3000B01"};
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
    auto add = [&](const std::string& strMac, int bActive, int bRemoved) {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = strMac;
        p->m_strIpList = "10.77.2." + std::to_string(frm.m_pmapDevices->GetCount() + 1) + ";10.77.3.9;";
        p->m_strCommunity = "public";
        p->m_bActive = bActive;
        p->m_bRemoved = bRemoved;
        frm.AddDevice(strMac, std::move(p));
    };
    for (int i = 0; i < 10; ++i)
        add("0016E3000A0" + std::to_string(i), 1, 0);
    add("0016E3000B01", 1, 0); // unmanaged
    add("0016E3000B02", 0, 0); // down
    add("0016E3000B03", 1, 1); // removed

    CountingMacThread scanner;
    scanner.m_ctx.m_pHost = &frm;
    scanner.RunPass();

    EXPECT_EQ(scanner.m_nMostRunning, 4);
    ASSERT_EQ(scanner.m_arrScanned.size(), 10u);
    for (const std::string& str : scanner.m_arrScanned) {
        EXPECT_TRUE(str.starts_with("0016E3000A0")) << str;
        EXPECT_TRUE(str.ends_with(" public") && str.find(";") == std::string::npos) << str; // first address only
    }
    const ScannerStatus status = frm.m_scanStatus.Get(ScanGroup::Mac);
    EXPECT_EQ(status[0], "Waiting");
    EXPECT_EQ(status[2], "1700000000");

    // Switched off: nothing is read and the state is "Stopped".
    doc.m_bScanMac = 0;
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
    now += 10;
    scanner.RunPass();
    EXPECT_EQ(scanner.m_arrScanned.size(), 10u);
    EXPECT_EQ(frm.m_scanStatus.Get(ScanGroup::Mac)[0], "Stopped");
    EXPECT_EQ(frm.m_scanStatus.Get(ScanGroup::Mac)[1], "1700000010");
}

} // namespace
