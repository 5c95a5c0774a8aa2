// The name, users and type scanners: which addresses and hosts they ask,
// how they store what they learn, and what they leave alone. The lab test
// runs them against real peers (names, a Samba server, a router, printers).
#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/nodes/ScanNamesThread.h"
#include "service/scan/nodes/ScanTypesThread.h"
#include "service/scan/nodes/ScanUsersThread.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The frame takes over the record; the returned pointer lets a test read what a scan changed in
// it, and is good only while frm lives.
CDbItem* AddNode(CZandrelFrm& frm, const std::string& strMac, const std::string& strIp)
{
    auto pNode = std::make_unique<CDbItem>();
    pNode->m_strNodeMac = strMac;
    pNode->m_strNodeIp = strIp;
    return frm.AddNode(strMac, std::move(pNode));
}

TEST(ScanNames, AddressesLookedUp)
{
    // The address ends before the first ";" or "(", so the blank ahead of a remark stays in the
    // result.
    const std::pair<const char*, const char*> nodes[] = {
        {"10.0.0.7;10.0.0.8", "10.0.0.7"},
        {"10.0.0.9 (printer room)", "10.0.0.9 "},
        {"10.0.0.10", "10.0.0.10"},
    };
    for (const auto& [pszIp, pszAddress] : nodes)
        EXPECT_EQ(CScanNamesThread::NodeAddress(pszIp), pszAddress) << pszIp;

    CZandrelDoc doc;
    // A preference is written as the device's MAC, a slash and the address. It wins over the
    // list's order for that MAC only; another device with the same list gets its first address.
    doc.m_arrPreferredAddresses = {"001122334455/192.168.1.5"};
    CDbItem device;
    device.m_strMac = "001122334455";
    device.m_strIpList = "10.0.0.5;192.168.1.5";
    EXPECT_EQ(CScanNamesThread::DeviceAddress(device, doc), "192.168.1.5");
    device.m_strMac = "001122334466";
    EXPECT_EQ(CScanNamesThread::DeviceAddress(device, doc), "10.0.0.5");
    device.m_strIpList = "10.0.0.6";
    EXPECT_EQ(CScanNamesThread::DeviceAddress(device, doc), "10.0.0.6");
}

TEST(ScanNames, NamesFoundAreStoredAndNeverCleared)
{
    CZandrelFrm frm;
    CDbItem* pFound = AddNode(frm, "000000000001", "127.0.0.1;10.0.0.8");
    CDbItem* pSilent = AddNode(frm, "000000000002", "192.0.2.77"); // no name anywhere
    pSilent->m_strNodeName = "earlier.lab";
    // Its address does have a name, so the unchanged "kept.lab" shows that a removed node is
    // passed over, not that its lookup failed.
    CDbItem* pRemoved = AddNode(frm, "000000000003", "127.0.0.1");
    pRemoved->m_bNodeRemoved = 1;
    pRemoved->m_strNodeName = "kept.lab";
    auto pDevice = std::make_unique<CDbItem>();
    pDevice->m_strMac = "0000000000AA";
    pDevice->m_strIpList = "127.0.0.1";
    CDbItem* pDev = frm.AddDevice("0000000000AA", std::move(pDevice));

    CScanNamesThread names;
    names.m_ctx.m_pHost = &frm;
    names.ScanOnce(CZandrelDoc());
    EXPECT_EQ(pFound->m_strNodeName, "localhost");
    EXPECT_EQ(pSilent->m_strNodeName, "earlier.lab");
    EXPECT_EQ(pRemoved->m_strNodeName, "kept.lab");
    EXPECT_EQ(pDev->m_strName, "localhost");
}

// Users are written as user@domain, joined by ";" in the order found. Duplicates are judged by
// whole entries: "smith@CORP" is part of the text "jsmith@CORP", yet must be listed. For "*aab@X"
// against "aaab@X", the star first takes nothing and fails at the third letter; it must then take
// one "a" for the rest to match.
TEST(ScanUsers, ListFormatAndExclusions)
{
    using U = zsmb::LoggedOnUser;
    struct Case {
        const char* pszName;
        std::vector<U> arrUsers;
        std::vector<std::string> arrExclude;
        const char* pszList;
    } const cases[] = {
        {"machine account left out", {{"PC01$", "CORP"}, {"jsmith", "CORP"}}, {}, "jsmith@CORP"},
        {"listed once", {{"jsmith", "CORP"}, {"jsmith", "CORP"}, {"mary", "WS1"}}, {}, "jsmith@CORP;mary@WS1"},
        {"a name inside another is still listed",
         {{"jsmith", "CORP"}, {"smith", "CORP"}},
         {},
         "jsmith@CORP;smith@CORP"},
        {"domain pattern, any case", {{"jsmith", "corp"}, {"mary", "CORP"}, {"bob", "LAB"}}, {"*@CORP"}, "bob@LAB"},
        {"user in every domain", {{"jsmith", "CORP"}, {"jsmith", "LAB"}, {"mary", "LAB"}}, {"jsmith@*"}, "mary@LAB"},
        {"pattern needing a second try", {{"aaab", "X"}}, {"*aab@X"}, ""},
        {"nobody", {}, {"*"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CScanUsersThread::FormatUsers(c.arrUsers, c.arrExclude), c.pszList) << c.pszName;
}

TEST(ScanUsers, NetworkEquipmentIsNeverAskedAndSilentHostsEmptyTheList)
{
    CZandrelFrm frm;
    CDbItem* pSwitchPort = AddNode(frm, "00000000000A", "10.0.0.1");
    // Names under .invalid never resolve, so asking this node would fail and empty its list, as
    // happens to pHost. The list that stays proves the node was skipped because its MAC is among
    // the ports' MACs.
    pSwitchPort->m_strNodeName = "sw-port.invalid";
    pSwitchPort->m_strNodeUsers = "old@CORP";
    frm.m_pmapPortsByMac->Insert("00000000000A");
    CDbItem* pHost = AddNode(frm, "00000000000B", "10.0.0.2");
    pHost->m_strNodeName = "gone.invalid";
    pHost->m_strNodeUsers = "old@CORP";
    // Without a node name there is no host to ask, so the old list stays.
    CDbItem* pUnnamed = AddNode(frm, "00000000000C", "10.0.0.3");
    pUnnamed->m_strNodeUsers = "old@CORP";

    CScanUsersThread users;
    users.m_ctx.m_pHost = &frm;
    users.ScanOnce(CZandrelDoc());
    EXPECT_EQ(pSwitchPort->m_strNodeUsers, "old@CORP");
    EXPECT_EQ(pHost->m_strNodeUsers, "");
    EXPECT_EQ(pUnnamed->m_strNodeUsers, "old@CORP");
}

TEST(ScanTypes, TypeChoice)
{
    CZandrelDoc doc;
    doc.m_arrNodeTypeNames = {"L3 Device", "L2 Device", "Router", "Server", "Workstation", "Printer", "Unknown"};
    CScanTypesThread::Findings findings;
    findings.routers = {"10.0.0.1", "10.0.0.2"};
    findings.printers = {"10.0.0.2", "10.0.0.3"};
    // TypeOfNode gives a pointer to the type name, or null when no type applies; the lambda turns
    // null into text that can be compared.
    auto type = [&](const char* pszIp) {
        const std::string* p = CScanTypesThread::TypeOfNode(pszIp, findings, doc);
        return p ? *p : std::string("(none)");
    };
    EXPECT_EQ(type("10.0.0.1"), "Router");
    EXPECT_EQ(type("10.0.0.2"), "Router"); // a router first
    EXPECT_EQ(type("10.0.0.3"), "Printer");
    EXPECT_EQ(type("10.0.0.4"), "(none)");
    // The node's address text is matched as a whole, so a list of two known addresses finds
    // neither.
    EXPECT_EQ(type("10.0.0.1;10.0.0.3"), "(none)");
    // Type names are found by position: five entries keep "Router" at index 2 but drop "Printer"
    // at index 5.
    doc.m_arrNodeTypeNames.resize(5);
    EXPECT_EQ(type("10.0.0.3"), "(none)"); // no name for printers
    EXPECT_EQ(type("10.0.0.1"), "Router");
}

// Returns a listening socket that the caller must close, or -1 on failure. Nothing needs to
// accept: the kernel completes connections into the backlog, which is enough for a connect probe.
int Listen(const char* pszIp, uint16_t nPort)
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int nOn = 1;
    // Lets a repeated run bind again while connections of the last one still linger in TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof(nOn));
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(nPort);
    inet_pton(AF_INET, pszIp, &a.sin_addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(s, 8) != 0) {
        close(s);
        return -1;
    }
    return s;
}

TEST(ScanTypes, PrinterPorts)
{
    // 127.0.0.21 port 9100; 127.0.0.22 only 515; 127.0.0.23 515 and 631.
    int fds[] = {Listen("127.0.0.21", 9100), Listen("127.0.0.22", 515), Listen("127.0.0.23", 515),
                 Listen("127.0.0.23", 631)};
    for (int fd : fds)
        ASSERT_GE(fd, 0) << "cannot listen (needs root, or the ports are taken)";
    CScanTypesThread types;
    types.m_connectBound = std::chrono::milliseconds(500);
    types.m_nConnectParallel = 2; // several groups
    auto arr =
        types.ProbePrinterPorts({"127.0.0.21", "127.0.0.22", "127.0.0.23", "127.0.0.24", "127.0.0.21;x", "junk"});
    EXPECT_EQ(arr, (std::vector<bool> {true, false, true, false, false, false}));
    for (int fd : fds)
        close(fd);
}

} // namespace
