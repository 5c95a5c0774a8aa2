// What a pass of the downlinks thread copies of the ports: it leaves out the
// ports the resolver cannot read, so a pass must link and refuse exactly as
// the resolver does over every record. Each case has ports that see no
// switch address and that a rule reads all the same (and others it leaves
// out); the pass's links and logged refusals are compared with the
// resolver's over a copy of every record, and the link the port gives is
// checked, so that a case cannot pass without the port. Random small
// networks, where a few MACs play every part, do the same for the rules no
// case names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/records/DbItem.h"
#include "common/records/RouteItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/scan/topology/DownlinkResolver.h"
#include "service/scan/topology/ScanDownlinksThread.h"
#include "service/worker/ZandrelFrm.h"
#include "tests/service/scan/topology/InputRecords.h"
#include "tests/service/scan/topology/WiredNetwork.h"

namespace {

using Links = std::map<std::string, std::pair<std::string, std::string>>;

// Every record of the worker as the resolver reads it, none left out.
DownlinkInput CopyEveryRecord(CZandrelFrm& frm)
{
    DownlinkInput input;
    for (const auto& [strKey, p] : *frm.m_pmapDevices)
        input.AddDevice(strKey, p->m_strIpList, p->m_strSysObjectId, p->m_strUplinkPort, p->m_strDownlinkPort,
                        p->m_bActive, p->m_bRouter, p->m_bRemoved);
    for (const auto& [strKey, p] : *frm.m_pmapPorts)
        input.AddPort(p->m_strPortDevice, p->m_strPortIfIndex, p->m_strPortType, p->m_strPortPhysAddress,
                      p->m_strPortSwitchMacs, p->m_strPortMacCount, p->m_bPortUp, p->m_bPortRemoved);
    for (const auto& [strKey, p] : *frm.m_pmapNodes)
        input.AddNode(strKey, p->m_strNodeIp, p->m_bNodeRemoved);
    for (const auto& [strKey, p] : *frm.m_pmapRoutes)
        input.AddRoute(strKey, p->m_strNextHop, p->m_strType, p->m_strIfIndex, p->m_bStale);
    return input;
}

Links StoredLinks(CZandrelFrm& frm)
{
    Links links;
    for (const auto& [strKey, p] : *frm.m_pmapDevices)
        links[std::string(strKey)] = {p->m_strUplinkPort, p->m_strDownlinkPort};
    return links;
}

struct PassCase {
    const char* pszName;
    // Enters the records; gives the device whose link a port without switch
    // addresses makes, and that link.
    std::function<std::pair<std::string, std::pair<std::string, std::string>>(CZandrelFrm& frm)> fnSetUp;
};

void PrintTo(const PassCase& c, std::ostream* os)
{
    *os << c.pszName;
}

// A is the root (two ports that see switches); its port 2 sees nothing, has
// an address of no node's block, and B's port 1 learnt that address: B hangs
// below A's port 2. B's port 7 and A's port 9 see nothing and name nothing.
std::pair<std::string, std::pair<std::string, std::string>> LearntPort(CZandrelFrm& frm, bool bRemoved)
{
    CWiredNetwork net;
    const int a = net.AddDevice("0A0000000100", "10.0.0.1");
    const int b = net.AddDevice("0A0000000200", "10.0.0.2");
    net.Cable(a, 2, b, 1);
    net.Cable(a, 3, net.AddDevice("0A0000000300", "10.0.0.3"), 1);
    net.Cable(a, 4, net.AddDevice("0A0000000400", "10.0.0.4"), 1);
    net.SetSeen(a, 2, {});
    net.SetAddress(a, 2, "0AFF00000002");
    net.SetSeen(b, 7, {});
    net.SetAddress(b, 7, "7E0000000007");
    net.SetSeen(a, 9, {});
    net.SetAddress(a, 9, "7E0000000009");
    EnterInputRecords(frm, net.Build());
    if (bRemoved) // the depth-first placement reads removed ports too
        frm.m_pmapPorts->Lookup(net.PortKey(a, 2))->m_bPortRemoved = 1;
    return {net.Key(b), {net.PortKey(b, 1), net.PortKey(a, 2)}};
}

const PassCase kPassCases[] = {
    {"its address learnt by a neighbour", [](CZandrelFrm& frm) { return LearntPort(frm, false); }},
    {"its address learnt by a neighbour, the port removed", [](CZandrelFrm& frm) { return LearntPort(frm, true); }},
    {"its address in the block of a router's node MAC",
     [](CZandrelFrm& frm) {
         CWiredNetwork net;
         const auto [r1, s1, r3] = AddChassisRouters(net);
         DownlinkInput input = net.Build();
         input.AddNode("0C000000AA0F", "10.4.0.1", 0);
         input.AddNode("0C000000BB0F", "10.4.0.3", 0);
         EnterInputRecords(frm, input);
         return std::pair(net.Key(s1), std::pair(net.PortKey(s1, 1), net.Key(r1)));
     }},
};

// Runs a pass over the worker's records and checks its links and logged
// refusals against the resolver's over every record; gives those links.
Links ExpectPassAsOverEveryRecord(CZandrelFrm& frm)
{
    const DownlinkInput everything = CopyEveryRecord(frm);
    Links expected = StoredLinks(frm);
    CDownlinkResolver resolver(everything);
    const DownlinkResult result = resolver.Resolve();
    for (const DownlinkWrite& w : result.arrWrites)
        expected[w.strDevice] = {w.strUplinkPort, w.strDownlinkPort};

    const std::string strLog = RunPassesOver(frm);
    EXPECT_EQ(StoredLinks(frm), expected);
    EXPECT_EQ(static_cast<size_t>(std::count(strLog.begin(), strLog.end(), '\n')), result.arrRefused.size()) << strLog;
    for (const std::string& strRefused : result.arrRefused)
        EXPECT_NE(strLog.find(strRefused), std::string::npos) << strRefused;
    return expected;
}

class DownlinkPassCopy : public ::testing::TestWithParam<PassCase> { };

TEST_P(DownlinkPassCopy, LinksAndRefusalsAsOverEveryRecord)
{
    const PassCase& c = GetParam();
    CZandrelFrm frm;
    frm.SetDoc(std::make_shared<const CZandrelDoc>());
    const auto [strDevice, link] = c.fnSetUp(frm);
    EXPECT_EQ(ExpectPassAsOverEveryRecord(frm)[strDevice], link) << "the case does not rest on its port";
}

INSTANTIATE_TEST_SUITE_P(PortsWithoutSwitchAddresses, DownlinkPassCopy, ::testing::ValuesIn(kPassCases));

// Random small networks where a few MACs play every part (device keys, port
// addresses, switch addresses, node MACs; two blocks of 11 characters and
// the zero MAC), with removed and down ports, chassis routers, nodes and
// routes: the pass links and refuses as the resolver does over every
// record.
TEST(DownlinkPassCopyRandom, LinksAndRefusalsAsOverEveryRecord)
{
    for (unsigned nSeed = 1; nSeed <= 400; ++nSeed) {
        SCOPED_TRACE(nSeed);
        std::mt19937 rng(nSeed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        std::vector<std::string> arrMacs = {"000000000000"};
        for (const char* pszBlock : {"0A000000001", "0A000000002", "7E000000005"})
            for (const char* pszDigit : {"0", "3", "7", "C"})
                arrMacs.push_back(std::string(pszBlock) + pszDigit);
        auto mac = [&] { return arrMacs[pick(arrMacs.size())]; };

        CZandrelFrm frm;
        frm.SetDoc(std::make_shared<const CZandrelDoc>());
        std::vector<std::string> arrKeys, arrIps;
        const size_t nDevices = 3 + pick(6);
        for (size_t d = 0; d < nDevices; ++d) {
            const std::string strKey = mac();
            if (frm.m_pmapDevices->Lookup(strKey))
                continue;
            auto p = std::make_unique<CDbItem>();
            p->m_strMac = strKey;
            p->m_strIpList =
                "10.0.0." + std::to_string(d + 1) + (pick(3) == 0 ? ";10.0.1." + std::to_string(d + 1) + ";" : "");
            p->m_strSysObjectId = pick(2) == 0 ? "1.3.6.1.4.1.9.1.1" : "1.3.6.1.4.1.8072.3.2.10";
            p->m_bRouter = pick(3) == 0;
            p->m_bActive = pick(8) != 0;
            p->m_bRemoved = pick(10) == 0;
            if (pick(4) == 0) {
                p->m_strUplinkPort = strKey + "/" + std::to_string(1 + pick(4));
                p->m_strDownlinkPort = mac() + "/" + std::to_string(1 + pick(4));
            }
            arrKeys.push_back(strKey);
            arrIps.push_back("10.0.0." + std::to_string(d + 1));
            frm.AddDevice(strKey, std::move(p));
        }
        for (const std::string& strDevice : arrKeys)
            for (size_t nIf = 1, nPorts = 1 + pick(5); nIf <= nPorts; ++nIf) {
                auto p = std::make_unique<CDbItem>();
                p->m_strPortDevice = strDevice;
                p->m_strPortIfIndex = std::to_string(nIf);
                p->m_strPortType = pick(3) == 0 ? "l3ipvlan" : "ethernet-csmacd";
                p->m_strPortPhysAddress = pick(6) == 0 ? "" : mac();
                if (pick(2) == 0)
                    for (size_t n = 0, nMacs = 1 + pick(4); n < nMacs; ++n)
                        p->m_strPortSwitchMacs =
                            p->m_strPortSwitchMacs.empty() ? mac() : p->m_strPortSwitchMacs + "; " + mac();
                p->m_strPortMacCount = std::to_string(pick(6));
                p->m_bPortUp = pick(5) != 0;
                p->m_bPortRemoved = pick(8) == 0;
                frm.AddPort(strDevice + "/" + std::to_string(nIf), std::move(p));
            }
        for (size_t n = 0, nNodes = pick(8); n < nNodes; ++n) {
            auto p = std::make_unique<CDbItem>();
            p->m_strNodeMac = mac();
            p->m_strNodeIp = pick(4) == 0 ? "172.16.0.1" : arrIps[pick(arrIps.size())];
            p->m_bNodeRemoved = pick(8) == 0;
            const std::string strKey = p->m_strNodeMac;
            frm.AddNode(strKey, std::move(p));
        }
        for (size_t n = 0, nRoutes = pick(5); n < nRoutes; ++n) {
            auto p = std::make_unique<CRouteItem>();
            p->m_strNextHop = arrIps[pick(arrIps.size())];
            p->m_strType = pick(2) == 0 ? "3" : "4";
            p->m_strIfIndex = std::to_string(1 + pick(4));
            frm.m_pmapRoutes->SetAt(arrIps[pick(arrIps.size())] + "/10.9." + std::to_string(n) + ".0", std::move(p));
        }
        ExpectPassAsOverEveryRecord(frm);
        if (HasFailure())
            return;
    }
}

} // namespace
