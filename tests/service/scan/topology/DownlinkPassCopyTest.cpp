// What a pass of the downlinks thread copies of the ports: it leaves out the
// ports the resolver cannot read, so a pass must link and refuse exactly as
// the resolver does over every record. Each case has ports that see no
// switch address and that a rule reads all the same (and others it leaves
// out); the pass's links and logged refusals are compared with the
// resolver's over a copy of every record, and the link the port gives is
// checked, so that a case cannot pass without the port.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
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
        links[strKey] = {p->m_strUplinkPort, p->m_strDownlinkPort};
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

class DownlinkPassCopy : public ::testing::TestWithParam<PassCase> { };

TEST_P(DownlinkPassCopy, LinksAndRefusalsAsOverEveryRecord)
{
    const PassCase& c = GetParam();
    CZandrelFrm frm;
    frm.SetDoc(std::make_shared<const CZandrelDoc>());
    const auto [strDevice, link] = c.fnSetUp(frm);

    const DownlinkInput everything = CopyEveryRecord(frm);
    Links expected = StoredLinks(frm);
    CDownlinkResolver resolver(everything);
    const DownlinkResult result = resolver.Resolve();
    for (const DownlinkWrite& w : result.arrWrites)
        expected[w.strDevice] = {w.strUplinkPort, w.strDownlinkPort};
    ASSERT_EQ(expected[strDevice], link) << "the case does not rest on its port";

    CScanDownlinksThread thread;
    thread.m_ctx.m_pHost = &frm;
    thread.m_pause = std::chrono::milliseconds(0);
    testing::internal::CaptureStdout();
    thread.RunPass();
    const std::string strLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(StoredLinks(frm), expected);
    EXPECT_EQ(static_cast<size_t>(std::count(strLog.begin(), strLog.end(), '\n')), result.arrRefused.size()) << strLog;
    for (const std::string& strRefused : result.arrRefused)
        EXPECT_NE(strLog.find(strRefused), std::string::npos) << strRefused;
}

INSTANTIATE_TEST_SUITE_P(PortsWithoutSwitchAddresses, DownlinkPassCopy, ::testing::ValuesIn(kPassCases));

} // namespace
