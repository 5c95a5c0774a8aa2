// CSnmpRequester against the lab's agents: snmpsim replaying recorded and
// hand-written switches, snmpd with SNMPv3 users, snmptrapd, and a responder
// that answers with a lower identifier. Each test program run starts its own
// lab (tests/lab/lab.sh) and runs inside the lab's service namespace.
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "tests/support/LabSession.h"
#include "tests/support/WaitLimit.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

const char* const kFdbPort = "1.3.6.1.2.1.17.7.1.2.2.1.2"; // dot1qTpFdbPort
const char* const kIfDescr = "1.3.6.1.2.1.2.2.1.2";
const char* const kIfPhysAddress = "1.3.6.1.2.1.2.2.1.6";

int Arcs(const std::string& oid)
{
    return 1 + static_cast<int>(std::count(oid.begin(), oid.end(), '.'));
}

// The rows of one column of a snmprec file.
Rows RecordedRows(const std::string& file, const std::string& column)
{
    Rows rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(column + ".", 0) == 0) {
            size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
            rows.emplace_back(line.substr(0, bar1), line.substr(bar2 + 1));
        }
    return rows;
}

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/zandrel-snmp-test-XXXXXX";
        m_strPath = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(m_strPath); }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

struct V3User {
    const char* pszUser;
    int nLevel, nAuth, nPriv; // settings' numbers
};

class SnmpLabTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pLab =
            CLabSession::Start("3com_4200,awplus,lab-switch,lab-longname,backstep,toobig,snmpd,trapd", s_strWhyNot);
    }
    static void TearDownTestSuite() { s_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(s_pLab, s_strWhyNot);
        auto pDoc = std::make_shared<CZandrelDoc>();
        pDoc->m_nSnmpV3Model = 3;
        pDoc->m_nSnmpV3Level = 1;
        pDoc->m_strSnmpV3User = "noauth";
        m_pDoc = pDoc;
        m_pSnmp = std::make_unique<CSnmpRequester>([this] { return std::atomic_load(&m_pDoc); }, m_state.Path());
    }

    // Settings for SNMPv3 user u; the lab's passphrases are "<user>-auth" and "<user>-priv".
    void UseV3(const V3User& u, const std::string& strAuth = {}, const std::string& strPriv = {})
    {
        auto pDoc = std::make_shared<CZandrelDoc>(*m_pDoc);
        pDoc->m_strSnmpV3User = u.pszUser;
        pDoc->m_nSnmpV3Level = u.nLevel;
        pDoc->m_nSnmpV3AuthProtocol = u.nAuth;
        pDoc->m_nSnmpV3PrivProtocol = u.nPriv;
        pDoc->m_strSnmpV3AuthPassword = strAuth.empty() ? std::string(u.pszUser) + "-auth" : strAuth;
        pDoc->m_strSnmpV3PrivPassword = strPriv.empty() ? std::string(u.pszUser) + "-priv" : strPriv;
        std::atomic_store(&m_pDoc, std::shared_ptr<const CZandrelDoc>(pDoc));
    }

    std::string Agent(const char* name) const { return s_pLab->Var(std::string("LAB_AGENT_") + name); }

    // Walks one column from start, returning the rows; entry is left as the walk left it.
    Rows Walk(CSnmpRequester& snmp, const std::string& strAddress, const char* pszCommunity, const std::string& start,
              int nDepth, bool bHex = false, SnmpQueryEntry* pEntryOut = nullptr)
    {
        auto pEntry = std::make_unique<SnmpQueryEntry>();
        pEntry->SetOid(start);
        pEntry->m_bHexValue = bHex;
        Rows rows;
        while (snmp.Query(SNMP_QUERY_GETNEXT, strAddress.c_str(), pszCommunity, 1000, 1, 1, nDepth, pEntry.get()))
            rows.emplace_back(pEntry->m_szOid, pEntry->m_szValue);
        if (pEntryOut)
            *pEntryOut = *pEntry;
        return rows;
    }

    static std::unique_ptr<CLabSession> s_pLab;
    static std::string s_strWhyNot;
    TempDir m_state;
    std::shared_ptr<const CZandrelDoc> m_pDoc;
    std::unique_ptr<CSnmpRequester> m_pSnmp;
};

std::unique_ptr<CLabSession> SnmpLabTest::s_pLab;
std::string SnmpLabTest::s_strWhyNot;

TEST_F(SnmpLabTest, WalksEveryRowOfARecordedForwardingTable)
{
    const std::string strFile = CLabSession::FixturesDir() + "/3com_4200.snmprec";
    Rows expected = RecordedRows(strFile, kFdbPort);
    ASSERT_EQ(expected.size(), 276u);
    SnmpQueryEntry last;
    Rows rows = Walk(*m_pSnmp, Agent("3com_4200"), "public", kFdbPort, Arcs(kFdbPort), false, &last);
    EXPECT_EQ(rows, expected);
    // The call that ended the walk left the entry at the last row.
    EXPECT_EQ(std::string(last.m_szOid), expected.back().first);
}

TEST_F(SnmpLabTest, V1GetsGiveTheValueTexts)
{
    const std::string strSwitch = Agent("lab_switch");
    struct Case {
        const char* pszOid;
        bool bHex;
        const char* pszValue;
    } cases[] = {
        {"1.3.6.1.2.1.1.1.0", false, "Zandrel lab switch, 4 ports"}, // octet string, printable
        {"1.3.6.1.2.1.1.2.0", false, "1.3.6.1.4.1.8072.3.2.10"},     // object identifier
        {"1.3.6.1.2.1.2.2.1.5.1", false, "1000000000"},              // gauge
        {"1.3.6.1.2.1.2.2.1.8.4", false, "2"},                       // integer
        {"1.3.6.1.2.1.2.2.1.6.1", false, "0016E3000101"},            // binary octets: hexadecimal
        {"1.3.6.1.2.1.2.2.1.6.3", false, "ABCDEF"},                  // a MAC of printable bytes, read as text
        {"1.3.6.1.2.1.2.2.1.6.3", true, "414243444546"},             // ... and as the MAC column it is
        {"1.3.6.1.2.1.17.1.1.0", true, "0016E3000100"},
    };
    std::vector<SnmpQueryEntry> table(std::size(cases));
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].SetOid(cases[i].pszOid);
        table[i].m_bHexValue = cases[i].bHex;
    }
    // All in one request, and each alone.
    ASSERT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strSwitch.c_str(), "public", 1000, 1, static_cast<int>(table.size()), 0,
                               table.data()));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].m_szValue, cases[i].pszValue) << cases[i].pszOid;
        EXPECT_STREQ(table[i].m_szOid, cases[i].pszOid);
        SnmpQueryEntry one;
        one.SetOid(cases[i].pszOid);
        one.m_bHexValue = cases[i].bHex;
        ASSERT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strSwitch.c_str(), "public", 1000, 1, 1, 0, &one));
        EXPECT_STREQ(one.m_szValue, cases[i].pszValue);
    }

    // Time ticks are a plain count that grows with the agent's clock.
    SnmpQueryEntry ticks;
    ticks.SetOid("1.3.6.1.2.1.1.3.0");
    ASSERT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strSwitch.c_str(), "public", 1000, 1, 1, 0, &ticks));
    EXPECT_GE(std::stoul(ticks.m_szValue), 100000ul);

    // A missing object (noSuchName) is no answer; the entry keeps what it held.
    SnmpQueryEntry missing;
    missing.SetOid("1.3.6.1.2.1.1.99.0");
    missing.SetValue("kept");
    EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strSwitch.c_str(), "public", 1000, 1, 1, 0, &missing));
    EXPECT_STREQ(missing.m_szValue, "kept");
    EXPECT_STREQ(missing.m_szOid, "1.3.6.1.2.1.1.99.0");

    // IPv6 agents are reached over an IPv6 socket.
    SnmpQueryEntry name6;
    name6.SetOid("1.3.6.1.2.1.1.5.0");
    EXPECT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, s_pLab->Var("LAB_SNMPD6").c_str(), "public", 1000, 1, 1, 0, &name6));
    EXPECT_STREQ(name6.m_szValue, "lab-snmpd");

    // Bad requests never reach the network.
    SnmpQueryEntry bad;
    bad.SetOid("1.3.6.x");
    EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strSwitch.c_str(), "public", 1000, 0, 1, 0, &bad));
    bad.SetOid("1.3.6.1.2.1.1.1.0");
    EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, "lab-switch", "public", 1000, 0, 1, 0, &bad));
    EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, ("tcp:" + strSwitch).c_str(), "public", 1000, 0, 1, 0, &bad));
}

TEST_F(SnmpLabTest, CommunitySelectsThePerVlanTables)
{
    const char* const kDot1dFdbPort = "1.3.6.1.2.1.17.4.3.1.2";
    const std::string strSwitch = Agent("lab_switch");
    Rows vlan1 = Walk(*m_pSnmp, strSwitch, "public@1", kDot1dFdbPort, Arcs(kDot1dFdbPort));
    Rows vlan20 = Walk(*m_pSnmp, strSwitch, "public@20", kDot1dFdbPort, Arcs(kDot1dFdbPort));
    EXPECT_EQ(vlan1.size(), 3u);
    ASSERT_EQ(vlan20.size(), 2u);
    EXPECT_EQ(vlan20[0], (std::pair<std::string, std::string>("1.3.6.1.2.1.17.4.3.1.2.0.22.227.11.0.1", "3")));
    EXPECT_TRUE(Walk(*m_pSnmp, strSwitch, "public", kDot1dFdbPort, Arcs(kDot1dFdbPort)).empty());
}

TEST_F(SnmpLabTest, CountersGrowAtTheirRate)
{
    const std::string strSwitch = Agent("lab_switch");
    auto Read = [&] {
        SnmpQueryEntry e;
        e.SetOid("1.3.6.1.2.1.2.2.1.10.2"); // ifInOctets of port 2: 2000 per second
        EXPECT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strSwitch.c_str(), "public", 1000, 1, 1, 0, &e));
        return std::stoul(e.m_szValue);
    };
    // The growth is held against the time the test saw pass around the two
    // reads (the counter moves by whole seconds), not against a guess of how
    // long two reads take.
    const auto t0 = Clock::now();
    unsigned long n1 = Read();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    unsigned long n2 = Read();
    const auto nSeconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - t0).count();
    EXPECT_GE(n2 - n1, 2000ul);
    EXPECT_LE(n2 - n1, 2000ul * static_cast<unsigned long>(nSeconds + 2)) << nSeconds << " s";
}

TEST_F(SnmpLabTest, WalksEnd)
{
    struct Case {
        const char* pszName;
        std::string strAddress;
        const char* pszCommunity;
        std::string strStart;
        int nDepth;
        size_t nRows;
    } cases[] = {
        // at the end of a column
        {"column end", Agent("lab_switch"), "public", kIfDescr, Arcs(kIfDescr), 4},
        // an empty column: the first answer is outside it
        {"empty column", Agent("3com_4200"), "public", "1.3.6.1.2.1.17.4.3.1.2", 11, 0},
        // a depth beyond the request's arcs ends every step
        {"deep", Agent("lab_switch"), "public", kIfDescr, Arcs(kIfDescr) + 1, 0},
        // an answer below the identifier asked, though inside the subtree
        {"backstep", s_pLab->Var("LAB_BACKSTEP"), "public", "1.3.6.1.2.1.1.5", 1, 0},
        // SNMPv3 at the end of the user's view: endOfMibView
        {"end of view", s_pLab->Var("LAB_SNMPD"), kSnmpV3Community, "1.3.6.1.2.1.2.2.1.22", 1, 3},
    };
    for (const Case& c : cases) {
        SnmpQueryEntry last;
        Rows rows = Walk(*m_pSnmp, c.strAddress, c.pszCommunity, c.strStart, c.nDepth, false, &last);
        EXPECT_EQ(rows.size(), c.nRows) << c.pszName;
        // The call that ended the walk changed nothing.
        std::string strLastOid = rows.empty() ? c.strStart : rows.back().first;
        std::string strLastValue = rows.empty() ? std::string() : rows.back().second;
        EXPECT_EQ(last.m_szOid, strLastOid) << c.pszName;
        EXPECT_EQ(last.m_szValue, strLastValue) << c.pszName;
    }
}

const V3User kV3Users[] = {
    {"noauth", 1, 1, 1}, {"md5none", 2, 2, 1}, {"md5des", 3, 2, 2},    {"md5aes", 3, 2, 4},
    {"shades", 3, 3, 2}, {"shaaes", 3, 3, 4},  {"shaaes192", 3, 3, 5}, {"shaaes256", 3, 3, 6},
};

TEST_F(SnmpLabTest, V3GetsSucceedForEveryUser)
{
    const std::string strAgent = s_pLab->Var("LAB_SNMPD");
    for (const V3User& u : kV3Users) {
        UseV3(u);
        SnmpQueryEntry e;
        e.SetOid("1.3.6.1.2.1.1.5.0");
        EXPECT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 2000, 1, 1, 0, &e)) << u.pszUser;
        EXPECT_STREQ(e.m_szValue, "lab-snmpd") << u.pszUser;
    }
    SnmpQueryEntry e6;
    e6.SetOid("1.3.6.1.2.1.1.5.0");
    EXPECT_TRUE(
        m_pSnmp->Query(SNMP_QUERY_GET, s_pLab->Var("LAB_SNMPD6").c_str(), kSnmpV3Community, 2000, 1, 1, 0, &e6));
    // The boot counter rose once for this requester, not once per call.
    std::ifstream in(m_state.Path() + "/snmpv3_boot_counter");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\n5A616E6472656C 1\n"), std::string::npos) << text.str();
}

TEST_F(SnmpLabTest, V3FailuresAreQuick)
{
    const std::string strAgent = s_pLab->Var("LAB_SNMPD");
    const V3User kShaAes {"shaaes", 3, 3, 4};
    struct Case {
        const char* pszName;
        V3User user;
        std::string strAuth, strPriv;
    } cases[] = {
        {"wrong authentication passphrase", kShaAes, "not-the-passphrase", ""},
        {"unknown user", {"nobody-here", 3, 3, 4}, "", ""},
        {"level above the user's", {"md5none", 3, 2, 2}, "", ""},
    };
    for (const Case& c : cases) {
        UseV3(c.user, c.strAuth, c.strPriv);
        SnmpQueryEntry e;
        e.SetOid("1.3.6.1.2.1.1.5.0");
        // The agent's report ends the query: waiting out the two tries of
        // twenty minutes each would take forty.
        auto t0 = Clock::now();
        EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 1200000, 1, 1, 0, &e))
            << c.pszName;
        EXPECT_LT(Clock::now() - t0, kWaitLimit) << c.pszName;
        EXPECT_STREQ(e.m_szValue, "") << c.pszName;
    }
    // A wrong privacy passphrase garbles the request, which the agent drops
    // without an answer: that one fails only by its time-out.
    UseV3(kShaAes, "", "not-the-passphrase");
    SnmpQueryEntry garbled;
    garbled.SetOid("1.3.6.1.2.1.1.5.0");
    EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 300, 0, 1, 0, &garbled));

    // A cached key must not outlive a change of passphrase: right after the
    // good passphrase, a wrong one still fails.
    UseV3(kShaAes);
    SnmpQueryEntry e;
    e.SetOid("1.3.6.1.2.1.1.5.0");
    EXPECT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 2000, 1, 1, 0, &e));
    UseV3(kShaAes, "not-the-passphrase");
    EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 2000, 1, 1, 0, &e));
}

TEST_F(SnmpLabTest, V3ExceptionValuesAreNoAnswer)
{
    const std::string strAgent = s_pLab->Var("LAB_SNMPD");
    UseV3({"shaaes", 3, 3, 4});
    for (const char* pszOid : {"1.3.6.1.2.1.1.99.0", "1.3.6.1.2.1.1.5.7", "1.3.6.1.4.1.2021.4.5.0"}) {
        SnmpQueryEntry e;
        e.SetOid(pszOid);
        e.SetValue("kept");
        EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 2000, 1, 1, 0, &e)) << pszOid;
        EXPECT_STREQ(e.m_szValue, "kept");
    }
}

TEST_F(SnmpLabTest, TripleDesFailsWithOneLogLine)
{
    const std::string strAgent = s_pLab->Var("LAB_SNMPD");
    UseV3({"shades", 3, 3, 3});
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        SnmpQueryEntry e;
        e.SetOid("1.3.6.1.2.1.1.5.0");
        EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 2000, 1, 1, 0, &e));
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("3DES"), std::string::npos) << out;
}

// A sysName of 30,000 bytes: snmpsim sends it whole and it is cut to the
// field; the small-message agent cannot send it and fails the GET of all six,
// which is then asked one by one. Either way sysDescr and the rest are kept,
// and each device gets one log line however often it is asked.
TEST_F(SnmpLabTest, OversizedValueBlanksNoOtherAndIsLoggedOncePerDevice)
{
    const char* const kSystem[] = {"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0",
                                   "1.3.6.1.2.1.1.4.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"};
    struct Case {
        std::string address;
        size_t nNameLength;
        const char* pszLogged;
    } cases[] = {
        {Agent("lab_longname"), SnmpQueryEntry::kFieldSize - 1, "are cut to 1407 bytes (1.3.6.1.2.1.1.5.0 has 30000)"},
        {s_pLab->Var("LAB_TOOBIG"), 0, "1.3.6.1.2.1.1.5.0 of 10.77.3.4 is too big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        testing::internal::CaptureStdout();
        for (int nPass = 0; nPass < 3; ++nPass) {
            std::vector<SnmpQueryEntry> table(6);
            for (size_t i = 0; i < table.size(); ++i)
                table[i].SetOid(kSystem[i]);
            EXPECT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, c.address.c_str(), "public", 1000, 1, 6, 0, table.data()));
            EXPECT_STREQ(table[0].m_szValue, "Zandrel lab switch with a long name");
            EXPECT_STREQ(table[1].m_szValue, "1.3.6.1.4.1.8072.3.2.10");
            EXPECT_STREQ(table[3].m_szValue, "lab");
            EXPECT_EQ(std::strlen(table[4].m_szValue), c.nNameLength);
            EXPECT_EQ(std::string(table[4].m_szValue).rfind("name-0000.name-0001.", 0),
                      c.nNameLength ? 0u : std::string::npos);
            EXPECT_STREQ(table[5].m_szValue, "rack 30k");
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_NE(out.find(c.pszLogged), std::string::npos) << out;
    }
}

// An SNMPv1 agent fails a GET for one missing value: the entry it names keeps
// what it held, the others are asked again and filled.
TEST_F(SnmpLabTest, V1GetMissingOneValueFillsTheOthers)
{
    const std::string strAgent = s_pLab->Var("LAB_TOOBIG");
    std::vector<SnmpQueryEntry> table(3);
    table[0].SetOid("1.3.6.1.2.1.1.1.0");
    table[1].SetOid("1.3.6.1.2.1.1.9.0");
    table[1].SetValue("kept");
    table[2].SetOid("1.3.6.1.2.1.1.6.0");
    EXPECT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), "public", 1000, 1, 3, 0, table.data()));
    EXPECT_STREQ(table[0].m_szValue, "Zandrel lab switch with a long name");
    EXPECT_STREQ(table[1].m_szValue, "kept");
    EXPECT_STREQ(table[2].m_szValue, "rack 30k");
}

TEST_F(SnmpLabTest, DeadAddressFailsAfterTimeoutTimesTries)
{
    const std::string strDead = s_pLab->Var("LAB_DEAD");
    for (const char* pszCommunity : {"public", kSnmpV3Community}) {
        SnmpQueryEntry e;
        e.SetOid("1.3.6.1.2.1.1.5.0");
        auto t0 = Clock::now();
        EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strDead.c_str(), pszCommunity, 300, 2, 1, 0, &e));
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
        EXPECT_GE(ms, 850) << pszCommunity; // 300 ms x 3 tries; SnmpV1Channel counts them
    }
    // A live agent asked with a community it does not serve is silent too.
    SnmpQueryEntry e;
    e.SetOid("1.3.6.1.2.1.1.5.0");
    auto t0 = Clock::now();
    EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, Agent("lab_switch").c_str(), "private", 200, 1, 1, 0, &e));
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(380));
}

TEST_F(SnmpLabTest, TrapsArriveInTheTrapLog)
{
    const std::string strTrapd = s_pLab->Var("LAB_TRAPD");
    const std::string strLog = s_pLab->Var("LAB_TRAP_LOG");
    auto Send = [&](const char* pszCommunity, const char* pszId, const char* pszText) {
        SnmpQueryEntry table[2];
        table[0].SetOid(pszId);
        table[0].SetValue(pszText);
        table[1].SetOid("1.3.6.1.4.1.4242.2.1");
        table[1].SetValue("second binding");
        return m_pSnmp->Query(SNMP_QUERY_TRAP, strTrapd.c_str(), pszCommunity, 1000, 0, 2, 0, table);
    };
    auto pDoc = std::make_shared<CZandrelDoc>(*m_pDoc);
    ASSERT_TRUE(Send("public", "1.3.6.1.4.1.4242.0.7", "v1 plain"));
    pDoc->m_bTrapEnterprise = 1;
    pDoc->m_strTrapEnterpriseOid = ".1.3.6.1.4.1.4242";
    std::atomic_store(&m_pDoc, std::shared_ptr<const CZandrelDoc>(pDoc));
    ASSERT_TRUE(Send("public", "1.3.6.1.4.1.4242.0.8", "v1 enterprise"));
    UseV3({"shaaes", 3, 3, 4});
    ASSERT_TRUE(Send(kSnmpV3Community, "1.3.6.1.4.1.4242.0.9", "v3 trap"));

    const std::string kLines[] = {
        "SNMP v1, community public from UDP: [10.77.0.1]",
        "enterprise .1.3.6.1.3 specific .7: .1.3.6.1.4.1.4242.0.7 = STRING: \"v1 plain\"",
        "enterprise .1.3.6.1.4.1.4242 specific .8: .1.3.6.1.4.1.4242.0.8 = STRING: \"v1 enterprise\"",
        // Accepted only because the receiver knows the user under our engine id.
        "TRAP2, SNMP v3, user shaaes",
        ".1.3.6.1.6.3.1.1.4.1.0 = OID: .1.3.6.1.4.1.4242.0.9",
        ".1.3.6.1.4.1.4242.0.9 = STRING: \"v3 trap\"",
        ".1.3.6.1.6.3.1.1.4.3.0 = OID: .1.3.6.1.4.1.4242",
    };
    std::string text;
    for (auto t0 = Clock::now(); Clock::now() - t0 < std::chrono::seconds(5);) {
        std::ifstream in(strLog);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
        if (text.find("v3 trap") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const std::string& line : kLines)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n--- log:\n" << text;
}

TEST_F(SnmpLabTest, BadBootCounterFileFailsV3WithOneLogLine)
{
    const std::string strAgent = s_pLab->Var("LAB_SNMPD");
    const std::string strFile = m_state.Path() + "/snmpv3_boot_counter";
    {
        std::ofstream out(strFile);
        out << "# boots\n5A616E6472656C\n";
    }
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        SnmpQueryEntry e;
        e.SetOid("1.3.6.1.2.1.1.5.0");
        EXPECT_FALSE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), kSnmpV3Community, 1000, 0, 1, 0, &e));
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("snmpv3_boot_counter"), std::string::npos) << out;
    // SNMPv1 is not affected.
    SnmpQueryEntry e;
    e.SetOid("1.3.6.1.2.1.1.5.0");
    EXPECT_TRUE(m_pSnmp->Query(SNMP_QUERY_GET, strAgent.c_str(), "public", 1000, 0, 1, 0, &e));
}

// Many threads walking at once, SNMPv1 in parallel and SNMPv3 in turn, get
// exactly the rows one thread gets. ZANDREL_SNMP_STRESS_SECONDS sets the
// length (default 8 s).
TEST_F(SnmpLabTest, ParallelWalksGiveTheRowsOfOneThread)
{
    struct Walked {
        std::string strAddress;
        const char* pszCommunity;
        const char* pszColumn;
        bool bHex;
        Rows expected;
    };
    std::vector<Walked> walks = {
        {Agent("3com_4200"), "public", kFdbPort, false, {}},
        {Agent("awplus"), "public", kIfDescr, false, {}},
        {Agent("lab_switch"), "public", kIfPhysAddress, true, {}},
        {s_pLab->Var("LAB_SNMPD"), kSnmpV3Community, kIfDescr, false, {}},
    };
    UseV3({"shaaes", 3, 3, 4});
    for (Walked& w : walks) {
        w.expected = Walk(*m_pSnmp, w.strAddress, w.pszCommunity, w.pszColumn, Arcs(w.pszColumn), w.bHex);
        ASSERT_FALSE(w.expected.empty()) << w.pszColumn;
    }
    ASSERT_EQ(walks[0].expected.size(), 276u);

    const char* pszSeconds = std::getenv("ZANDREL_SNMP_STRESS_SECONDS");
    const auto tEnd = Clock::now() + std::chrono::seconds(pszSeconds ? std::atoi(pszSeconds) : 8);
    std::atomic<int> nWalks {0}, nMismatches {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t)
        threads.emplace_back([&, t] {
            // Three of four threads walk SNMPv1 agents; every fourth mixes in SNMPv3.
            for (size_t k = static_cast<size_t>(t); Clock::now() < tEnd; ++k) {
                const Walked& w = walks[k % (t % 4 == 3 ? 4 : 3)];
                Rows rows = Walk(*m_pSnmp, w.strAddress, w.pszCommunity, w.pszColumn, Arcs(w.pszColumn), w.bHex);
                ++nWalks;
                if (rows != w.expected)
                    ++nMismatches;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(nMismatches.load(), 0) << "of " << nWalks.load() << " walks";
    EXPECT_GE(nWalks.load(), 32);
}

} // namespace

namespace {

size_t OpenFiles()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// SNMPv1 GETs and walks keep one socket per thread and agent: a walk opens
// one, asking the agent with another community replaces it, a thread holds at
// most four, and they close when the thread ends or the requester goes.
TEST_F(SnmpLabTest, SessionsAreKeptPerThreadAndAgent)
{
    const size_t nBase = OpenFiles();
    const std::string strFdb = Agent("3com_4200");
    std::thread([&] {
        CSnmpRequester snmp([] { return std::shared_ptr<const CZandrelDoc>(); });
        EXPECT_EQ(Walk(snmp, strFdb, "public", kFdbPort, Arcs(kFdbPort)).size(), 276u);
        EXPECT_EQ(OpenFiles(), nBase + 1);
        EXPECT_FALSE(Walk(snmp, Agent("awplus"), "public", kIfDescr, Arcs(kIfDescr)).empty());
        EXPECT_EQ(OpenFiles(), nBase + 2);

        // Another community of the same agent: its VLAN 20 tables, through a new session.
        const char* const kDot1dFdbPort = "1.3.6.1.2.1.17.4.3.1.2";
        EXPECT_EQ(Walk(snmp, Agent("lab_switch"), "public@20", kDot1dFdbPort, Arcs(kDot1dFdbPort)).size(), 2u);
        EXPECT_TRUE(Walk(snmp, Agent("lab_switch"), "public", kDot1dFdbPort, Arcs(kDot1dFdbPort)).empty());
        EXPECT_EQ(OpenFiles(), nBase + 3);

        // A silent answer (a community the agent does not serve) drops the
        // session; the next request opens a fresh one.
        SnmpQueryEntry e;
        e.SetOid("1.3.6.1.2.1.1.5.0");
        EXPECT_FALSE(snmp.Query(SNMP_QUERY_GET, strFdb.c_str(), "private", 200, 0, 1, 0, &e));
        EXPECT_EQ(OpenFiles(), nBase + 2);
        EXPECT_TRUE(snmp.Query(SNMP_QUERY_GET, strFdb.c_str(), "public", 1000, 0, 1, 0, &e));

        for (const std::string& strAgent :
             {Agent("lab_longname"), s_pLab->Var("LAB_SNMPD"), s_pLab->Var("LAB_TOOBIG")}) {
            SnmpQueryEntry sys;
            sys.SetOid("1.3.6.1.2.1.1.2.0");
            EXPECT_TRUE(snmp.Query(SNMP_QUERY_GET, strAgent.c_str(), "public", 1000, 0, 1, 0, &sys)) << strAgent;
        }
        EXPECT_EQ(OpenFiles(), nBase + 4);
        // The least recently used session (awplus) gave way; walking it again still works.
        EXPECT_FALSE(Walk(snmp, Agent("awplus"), "public", kIfDescr, Arcs(kIfDescr)).empty());
        EXPECT_EQ(OpenFiles(), nBase + 4);
    }).join();
    EXPECT_EQ(OpenFiles(), nBase);

    {
        CSnmpRequester snmp([] { return std::shared_ptr<const CZandrelDoc>(); });
        EXPECT_EQ(Walk(snmp, strFdb, "public", kFdbPort, Arcs(kFdbPort)).size(), 276u);
        EXPECT_EQ(OpenFiles(), nBase + 1);
    }
    EXPECT_EQ(OpenFiles(), nBase);
}

} // namespace
