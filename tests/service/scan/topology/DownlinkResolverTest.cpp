// The uplink and downlink resolver on in-memory networks: each case wires
// devices, derives what the scanners would have stored, runs one resolution
// and checks every device's uplink and downlink port keys afterwards, and
// the links refused because they would close a loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "common/records/DbItem.h"
#include "common/records/RouteItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/topology/DownlinkResolver.h"
#include "service/scan/topology/ScanDownlinksThread.h"
#include "tests/service/scan/topology/InputRecords.h"
#include "tests/service/scan/topology/WiredNetwork.h"

namespace {

using Links = std::map<std::string, std::pair<std::string, std::string>>;

// One network and its outcome. fnSetUp wires net, fills input from it and enters in expected the
// (uplink, downlink) pair of each device to be checked; a device missing from expected is not
// compared. An uplink is the device's own port, a downlink the parent's port it hangs on, and a
// root has both empty.
struct Case {
    const char* pszName;
    std::function<void(CWiredNetwork& net, DownlinkInput& input, Links& expected)> fnSetUp;
    // Matched by position, each as a text found within the refusal message, so the order in which
    // the resolver refuses links is part of what a case checks.
    std::vector<std::string> arrRefusedDevices; // devices named by the refusals, in order
};

// A device key: two hexadecimal digits of a group, eight of a number, "00".
std::string MacKey(int nGroup, int n)
{
    char sz[16];
    // MacKey(0x0A, 1) gives "0A" + "00000001" + "00" = "0A0000000100". The 12 characters and the
    // end mark fit in the buffer as long as nGroup stays within two hexadecimal digits.
    std::snprintf(sz, sizeof sz, "%02X%08X00", nGroup, n);
    return sz;
}

// S1 -- S2 -- S3 -- S4, each on its port 2 to the next one's port 1.
std::vector<int> Chain(CWiredNetwork& net)
{
    std::vector<int> arr;
    for (int i = 1; i <= 4; ++i)
        arr.push_back(net.AddDevice(MacKey(0x0A, i), "10.0.0." + std::to_string(i)));
    // Three cables for four switches: S1 uses only its port 2 and S4 only its port 1, while S2 and
    // S3 each have two ports that see switches.
    for (int i = 0; i < 3; ++i)
        net.Cable(arr[i], 2, arr[i + 1], 1);
    return arr;
}

const Case kCases[] = {
    {"chain: the switch with most ports seeing switches is the root",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const std::vector<int> s = Chain(net);
         input = net.Build();
         // S2 and S3 tie with two such ports each; S2, the first of them in the chain, is expected
         // to win.
         expected = net.Expected(s[1]);
     },
     {}},
    {"star",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const int c = net.AddDevice("0A0000000100", "10.0.0.1");
         for (int i = 1; i <= 4; ++i)
             net.Cable(c, i, net.AddDevice(MacKey(0x0A, 0x20 + i), "10.0.1." + std::to_string(i)), 1);
         input = net.Build();
         // The centre has four ports that see switches and each outer switch has one, so the root
         // is not in doubt.
         expected = net.Expected(c);
     },
     {}},
    {"routers linked by their routes, switches below them; an inactive switch keeps its links",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const int r1 = net.AddDevice("0B0000000100", "10.1.0.1", true);
         const int r2 = net.AddDevice("0B0000000200", "10.1.0.2", true);
         const int sw1 = net.AddDevice("0A0000000100", "10.1.1.1");
         const int sw2 = net.AddDevice("0A0000000200", "10.1.1.2");
         const int sw3 = net.AddDevice("0A0000000300", "10.1.2.1");
         const int sw4 = net.AddDevice("0A0000000400", "10.1.2.2");
         net.Cable(r1, 1, r2, 1);
         net.Cable(r1, 2, sw1, 1);
         net.Cable(sw1, 2, sw2, 1);
         net.Cable(r2, 2, sw3, 1);
         net.Cable(sw3, 2, sw4, 1);
         // Type "4" is an indirect route and "3" a direct one. R1 gets two indirect routes and one
         // direct, R2 a single indirect one, and R1 is the expected root.
         net.AddRoute(r1, "10.1.2.0", r2, "4", 1);
         net.AddRoute(r1, "10.1.3.0", r2, "4", 1);
         net.AddRoute(r1, "10.1.1.0", r1, "3", 2);
         net.AddRoute(r2, "0.0.0.0", r1, "4", 1);
         net[sw4].bActive = false;
         // These texts are no port keys, so they can only survive if the resolver writes nothing
         // for SW4.
         net[sw4].strUplink = "kept up";
         net[sw4].strDownlink = "kept down";
         input = net.Build();
         expected = net.Expected(r1);
         // Has to follow the assignment from Expected, which replaces the whole map and would wipe
         // this entry.
         expected[net.Key(sw4)] = {"kept up", "kept down"};
     },
     {}},
    {"two paths to one switch: one parent, the first found depth first",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const int a = net.AddDevice("0A0000000100", "10.2.0.1");
         const int b = net.AddDevice("0A0000000200", "10.2.0.2");
         const int c = net.AddDevice("0A0000000300", "10.2.0.3");
         const int d = net.AddDevice("0A0000000400", "10.2.0.4");
         // A/1 - B/1, A/2 - C/1, B/3 - D/1, C/3 - D/2: D's address travels
         // by B, C's side sees only D's port.
         net.SetSeen(a, 1, {net.Address(b, 1), net.Key(b), net.Key(d)});
         // The seen addresses are entered by hand because the four switches form a ring, A - B - D
         // - C - A, and the lists decide which way round it is followed.
         net.SetSeen(a, 2, {net.Address(c, 1), net.Key(c)});
         net.SetSeen(b, 1, {net.Address(a, 1), net.Key(a), net.Key(c)});
         net.SetSeen(b, 3, {net.Address(d, 1), net.Key(d)});
         net.SetSeen(c, 1, {net.Address(a, 2), net.Key(a), net.Key(b), net.Key(d)});
         net.SetSeen(c, 3, {net.Address(d, 2)});
         net.SetSeen(d, 1, {net.Address(b, 3), net.Key(b), net.Key(a), net.Key(c)});
         net.SetSeen(d, 2, {net.Address(c, 3)});
         input = net.Build();
         expected[net.Key(a)] = {"", ""};
         expected[net.Key(b)] = {net.PortKey(b, 1), net.PortKey(a, 1)};
         expected[net.Key(d)] = {net.PortKey(d, 1), net.PortKey(b, 3)};
         // C is also on A's port 2, but the walk takes A's port 1 first and goes A, B, D, C. By
         // the time port 2 comes up C already has its parent, D.
         expected[net.Key(c)] = {net.PortKey(c, 3), net.PortKey(d, 2)};
     },
     {}},
    {"permanent connections: a root and an uplink override the rules",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const std::vector<int> s = Chain(net);
         input = net.Build();
         // Set after Build, because assigning Build's result replaces the whole input, these
         // settings included.
         input.bPermanentConnections = true;
         // A key with "/" and nothing more names a root; "child port;parent port" fixes an uplink.
         // The last entry names a device that is not in the network and must neither change a link
         // nor count as a refusal.
         input.arrPermanentConnections = {net.Key(s[0]) + "/", net.PortKey(s[3], 1) + ";" + net.PortKey(s[1], 2),
                                          "0FFFFFFFFF00/1;0A0000000100/9"};
         expected = net.Expected(s[0]);
         // S4 is cabled to S3, but the permanent entry puts it on port 2 of S2, the port that S3
         // hangs on as well.
         expected[net.Key(s[3])] = {net.PortKey(s[3], 1), net.PortKey(s[1], 2)};
     },
     {}},
    {"permanent connections off: the list is not read",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const std::vector<int> s = Chain(net);
         input = net.Build();
         // The root and uplink entries of the case above, with the switch for them left off: S2 is
         // the root again, as in the plain chain.
         input.arrPermanentConnections = {net.Key(s[0]) + "/", net.PortKey(s[3], 1) + ";" + net.PortKey(s[1], 2)};
         expected = net.Expected(s[1]);
     },
     {}},
    {"an address learnt by two ports behind a hub is ambiguous: those switches are not linked",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const int a = net.AddDevice("0A0000000100", "10.3.0.1");
         const int b = net.AddDevice("0A0000000200", "10.3.0.2");
         const int c = net.AddDevice("0A0000000300", "10.3.0.3");
         const int e = net.AddDevice("0A0000000400", "10.3.0.4");
         net.Cable(a, 1, b, 1);
         // One shared segment of three ports: C's port 1 and E's port 1 both learn the address of
         // A's port 3, so that address no longer points to a single neighbour.
         net.Connect({{a, 3}, {c, 1}, {e, 1}});
         net[c].strUplink = net.PortKey(c, 1);
         // Port 9 of A is not cabled, so finding it afterwards shows that the stored link was left
         // alone, neither rewritten nor cleared.
         net[c].strDownlink = "0A0000000100/9";
         input = net.Build();
         expected[net.Key(a)] = {"", ""};
         expected[net.Key(b)] = {net.PortKey(b, 1), net.PortKey(a, 1)};
         expected[net.Key(c)] = {net.PortKey(c, 1), "0A0000000100/9"};
         expected[net.Key(e)] = {"", ""};
     },
     {}},
    {"a chassis switch placed by its address block is refused under a router it placed below itself",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const auto [r1, s1, r3] = AddChassisRouters(net);
         input = net.Build();
         // The routers' interface MACs as nodes with the routers' addresses.
         input.AddNode("0C000000AA0F", "10.4.0.1", 0);
         // This node ties R3's address to an address block of the chassis. The switch would then
         // hang below R3 too, but R3 already hangs on the switch's port 2, so that link would
         // close a loop and is refused.
         input.AddNode("0C000000BB0F", "10.4.0.3", 0);
         expected[net.Key(r1)] = {"", ""};
         // A parent found through an address block is known only as a device, so the downlink is
         // its bare key without a port.
         expected[net.Key(s1)] = {net.PortKey(s1, 1), net.Key(r1)};
         expected[net.Key(r3)] = {net.PortKey(r3, 1), net.PortKey(s1, 2)};
     },
     {"0D0000000100"}},
    {"permanent links that loop or point at the device itself are refused; stored loops are broken",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         const std::vector<int> s = Chain(net);
         const int f = net.AddDevice("0F0000000100", "10.5.0.1");
         const int g = net.AddDevice("0F0000000200", "10.5.0.2");
         // Inactive devices are not placed by the rules, so the loop stored between F and G
         // reaches the final check just as it was entered.
         net[f].bActive = net[g].bActive = false;
         net[f].strUplink = net.PortKey(f, 1);
         net[f].strDownlink = net.PortKey(g, 1);
         net[g].strUplink = net.PortKey(g, 1);
         net[g].strDownlink = net.PortKey(f, 1);
         input = net.Build();
         input.bPermanentConnections = true;
         // The first entry puts S1 below S2 and is taken. The second would put S2 below S1,
         // closing a loop, and the third names S3 as its own parent; both are refused.
         input.arrPermanentConnections = {net.PortKey(s[0], 2) + ";" + net.PortKey(s[1], 1),
                                          net.PortKey(s[1], 1) + ";" + net.PortKey(s[0], 2),
                                          net.PortKey(s[2], 1) + ";" + net.PortKey(s[2], 2)};
         expected[net.Key(s[0])] = {net.PortKey(s[0], 2), net.PortKey(s[1], 1)};
         expected[net.Key(s[1])] = {"", ""};
         // S3 is cabled below S2, yet stays unlinked: after its permanent entry is refused, the
         // rules do not place it either.
         expected[net.Key(s[2])] = {"", ""};
         expected[net.Key(s[3])] = {net.PortKey(s[3], 1), net.PortKey(s[2], 2)};
         // Clearing one link is enough to break the stored loop: F loses its own and G stays below
         // F.
         expected[net.Key(f)] = {"", ""};
         expected[net.Key(g)] = {net.PortKey(g, 1), net.PortKey(f, 1)};
     },
     {"0A0000000200", "0A0000000300", "0F0000000100"}},
    {"a wide tree: thousands of texts in the resolver's tables, each link the wiring's",
     [](CWiredNetwork& net, DownlinkInput& input, Links& expected) {
         // A core with 40 access switches, each with 6 edge switches: the
         // core has the most ports that see switches.
         const int core = net.AddDevice(MacKey(0x0C, 1), "10.9.0.1");
         // 1 core, 40 access and 240 edge switches make 281 devices. The core has 40 ports that
         // see switches, an access switch 7. The edge number a * 6 + e runs from 0 to 239, which
         // keeps keys distinct and the last address part within range.
         for (int a = 0; a < 40; ++a) {
             const int access = net.AddDevice(MacKey(0x0D, a), "10.9.1." + std::to_string(a + 1));
             net.Cable(core, a + 1, access, 1);
             for (int e = 0; e < 6; ++e)
                 net.Cable(access, e + 2, net.AddDevice(MacKey(0x0E, a * 6 + e), "10.9.2." + std::to_string(a * 6 + e)),
                           1);
         }
         input = net.Build();
         expected = net.Expected(core);
     },
     {}},
};

// GoogleTest finds this by the parameter's type, so it must stay in the same namespace as Case. It
// prints the title where the bytes of the struct would otherwise appear.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.pszName;
}

class DownlinkCases : public ::testing::TestWithParam<Case> { };

TEST_P(DownlinkCases, UplinkAndDownlinkPortKeys)
{
    const Case& c = GetParam();
    CWiredNetwork net;
    DownlinkInput input;
    Links expected;
    c.fnSetUp(net, input, expected);

    CDownlinkResolver resolver(input);
    const DownlinkResult result = resolver.Resolve();
    Links links;
    // Starts from the links stored in the input; the writes are then laid over them. A device
    // without a write thus keeps its old link, which the cases with kept links rely on.
    for (const DownlinkInput::Device& d : input.arrDevices)
        links[std::string(input.View(d.strMac))] = {std::string(input.View(d.strUplinkPort)),
                                                    std::string(input.View(d.strDownlinkPort))};
    for (const DownlinkWrite& w : result.arrWrites)
        links[w.strDevice] = {w.strUplinkPort, w.strDownlinkPort};
    for (const auto& [strDevice, link] : expected) {
        // The lookup adds an empty pair for an unknown device, so an expected device that the
        // input lacks reads as one without links.
        EXPECT_EQ(links[strDevice].first, link.first) << c.pszName << ": uplink of " << strDevice;
        EXPECT_EQ(links[strDevice].second, link.second) << c.pszName << ": downlink of " << strDevice;
    }
    // Ends the test on a differing count, since the loop below uses the same index for both lists.
    ASSERT_EQ(result.arrRefused.size(), c.arrRefusedDevices.size()) << c.pszName;
    for (size_t i = 0; i < result.arrRefused.size(); ++i)
        EXPECT_NE(result.arrRefused[i].find(c.arrRefusedDevices[i]), std::string::npos) << result.arrRefused[i];

    // Whatever was written, no device is its own ancestor.
    for (const auto& [strDevice, link] : links) {
        std::string strCurrent = strDevice;
        // Climbs from each device to its parent until a root or an unknown device. The bound ends
        // a climb that runs into a loop higher up which does not contain the starting device; that
        // loop is reported when the climb starts from one of its own members.
        for (size_t n = 0; n <= links.size(); ++n) {
            // The text before "/" is the device; a bare key has no "/", so find gives npos and
            // substr keeps it whole.
            auto it = links.find(strCurrent.substr(0, strCurrent.find('/')));
            if (it == links.end() || it->second.second.empty())
                break;
            strCurrent = it->second.second;
            ASSERT_NE(strCurrent.substr(0, strCurrent.find('/')), strDevice) << c.pszName << ": loop at " << strDevice;
        }
    }
}

// Cases are numbered by their place in kCases, so one inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Topologies, DownlinkCases, ::testing::ValuesIn(kCases));

TEST(DownlinkRoots, RoutesThenPortsAndThePermanentRootWins)
{
    // Route counts: R1 3 indirect and no direct, R2 5 indirect and 1
    // direct. R2 has more indirect routes but more direct ones too: R1 is
    // the root.
    CWiredNetwork net;
    const int r1 = net.AddDevice("0B0000000100", "10.6.0.1", true);
    const int r2 = net.AddDevice("0B0000000200", "10.6.0.2", true);
    const int r3 = net.AddDevice("0B0000000300", "10.6.0.3", true);
    for (int i = 0; i < 3; ++i)
        net.AddRoute(r1, "10.9." + std::to_string(i) + ".0", r2, "4", 1);
    for (int i = 0; i < 5; ++i)
        net.AddRoute(r2, "10.8." + std::to_string(i) + ".0", r3, "4", 1);
    net.AddRoute(r2, "10.6.0.0", r2, "3", 1);
    DownlinkInput input = net.Build();
    {
        CDownlinkResolver resolver(input);
        resolver.Resolve();
        // FindRootByRoutes is asked after Resolve has run on the same resolver, here and below;
        // the links themselves are not looked at.
        EXPECT_EQ(resolver.FindRootByRoutes(), net.Key(r1));
    }
    input.bPermanentConnections = true;
    // R3 stands first in the list, so the order of the entries alone cannot explain why R2 is
    // chosen.
    input.arrPermanentConnections = {net.Key(r3) + "/", net.Key(r2) + "/"};
    {
        CDownlinkResolver resolver(input);
        resolver.Resolve();
        // A permanent root wins over the counts; R3 has no routes and is
        // not counted at all.
        EXPECT_EQ(resolver.FindRootByRoutes(), net.Key(r2));
    }
}

TEST(DownlinkThread, WritesThePortKeysAndLogsARefusalOnce)
{
    CZandrelFrm frm;
    CZandrelDoc doc;
    doc.m_bPermanentConnections = 1;
    doc.m_arrPermanentConnections = {"0A0000000200/1;0A0000000200/2"}; // its own port as parent
    // The worker gets its own copy of the settings, so they must be complete before this line;
    // later changes to doc would not reach it.
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));

    CWiredNetwork net;
    const int a = net.AddDevice("0A0000000100", "10.7.0.1");
    const int b = net.AddDevice("0A0000000200", "10.7.0.2");
    const int c = net.AddDevice("0A0000000300", "10.7.0.3");
    net.Cable(a, 1, b, 1);
    // With two ports that see switches A becomes the root, which leaves C as the one device the
    // rules link.
    net.Cable(a, 2, c, 1);
    EnterInputRecords(frm, net.Build());
    // Two passes over the same records, so that a refusal logged again by the second pass would be
    // counted twice below.
    const std::string strLog = RunPassesOver(frm, 2);

    const CDbItem* pA = frm.m_pmapDevices->Lookup(net.Key(a));
    const CDbItem* pC = frm.m_pmapDevices->Lookup(net.Key(c));
    const CDbItem* pB = frm.m_pmapDevices->Lookup(net.Key(b));
    EXPECT_EQ(pA->m_strUplinkPort, "");
    EXPECT_EQ(pA->m_strDownlinkPort, "");
    EXPECT_EQ(pC->m_strUplinkPort, net.PortKey(c, 1));
    EXPECT_EQ(pC->m_strDownlinkPort, net.PortKey(a, 2));
    // B's permanent entry is refused and the rules do not write it either.
    EXPECT_EQ(pB->m_strUplinkPort, "");
    EXPECT_EQ(pB->m_strDownlinkPort, "");
    size_t nLogged = 0;
    for (size_t pos = 0; (pos = strLog.find("Refused the link of device 0A0000000200", pos)) != std::string::npos;
         ++pos)
        ++nLogged;
    EXPECT_EQ(nLogged, 1u) << strLog;
}

// A pass copies only the nodes the resolver can use (current, with a device's
// address before any ";"): with many nodes that name no device, a removed
// one, and the nodes that place the routers reached through the second
// address of a list, the links and the refusal are those of the rules.
TEST(DownlinkThread, NodesNamingNoDeviceAddressChangeNoLink)
{
    CZandrelFrm frm;
    frm.SetDoc(std::make_shared<const CZandrelDoc>());
    CWiredNetwork net;
    const auto [r1, s1, r3] = AddChassisRouters(net);
    // Lists of two addresses, set before Build so that they reach the input. The nodes below carry
    // the second ones, so a pass that compared only the first address of a device would drop them.
    net[r1].strIp = "10.4.0.1;10.4.5.1;";
    net[r3].strIp = "10.4.0.3;10.4.5.3;";
    DownlinkInput input = net.Build(500);
    input.AddNode("0C000000AA0F", "10.4.5.1", 0);
    // Only the part before the ";" names R3; comparing the whole text would match no device
    // address.
    input.AddNode("0C000000BB0F", "10.4.5.3;fe80::3", 0);
    EnterInputRecords(frm, input);
    // Shares its first 11 characters with R3's node but carries R1's address, so reading it as
    // current would tie that block to the wrong router.
    auto pRemoved = std::make_unique<CDbItem>();
    pRemoved->m_strNodeMac = "0C000000BB0E";
    pRemoved->m_strNodeIp = "10.4.0.1";
    pRemoved->m_bNodeRemoved = 1;
    frm.AddNode("0C000000BB0E", std::move(pRemoved));

    const std::string strLog = RunPassesOver(frm);

    // The same links as in the resolver's chassis case: the switch below R1 by address block, and
    // R3 on the switch's port 2.
    const struct {
        int nDevice;
        std::string strUplink, strDownlink;
    } kLinks[] = {{r1, "", ""}, {s1, net.PortKey(s1, 1), net.Key(r1)}, {r3, net.PortKey(r3, 1), net.PortKey(s1, 2)}};
    for (const auto& link : kLinks) {
        const CDbItem* p = frm.m_pmapDevices->Lookup(net.Key(link.nDevice));
        EXPECT_EQ(p->m_strUplinkPort, link.strUplink) << net.Key(link.nDevice);
        EXPECT_EQ(p->m_strDownlinkPort, link.strDownlink) << net.Key(link.nDevice);
    }
    // The refusal depends on R3's node, so this also shows that the pass did not leave that node
    // out.
    EXPECT_NE(strLog.find("Refused the link of device 0D0000000100"), std::string::npos) << strLog;
}

} // namespace
