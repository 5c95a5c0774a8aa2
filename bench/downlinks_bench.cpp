// The uplink and downlink resolution of a generated network of 3,000
// switches and 100,000 nodes:
//  - routed: a core router and 29 routers, each router with an L2 domain of
//    100 switches (a tree of four ports down per switch), routes between
//    the routers;
//  - flat: the 3,000 switches in one L2 domain, no routers, so that every
//    uplink port has learnt the addresses of nearly every switch.
// "Resolve" times the resolver on a copy of the records; "Pass" times a
// whole pass of the thread (copy under the database lock, resolution,
// write-out) with its pause between devices (1 ms each) left out. The
// counter "matched" is the number of devices whose links match the wiring.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/records/DbItem.h"
#include "common/records/RouteItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/topology/DownlinkResolver.h"
#include "service/scan/topology/ScanDownlinksThread.h"
#include "tests/service/scan/topology/WiredNetwork.h"

namespace {

constexpr int kSwitches = 3000;
constexpr int kNodes = 100000;
constexpr int kFanOut = 4;

std::string Key(int nGroup, int n)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02X%08X00", nGroup, n);
    return sz;
}

std::string Ip(int nGroup, int n)
{
    return "10." + std::to_string(nGroup) + "." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
}

// A domain of nCount switches under the port (nParent, nParentIf): switch k
// hangs on port 2 + (k - 1) % 4 of switch (k - 1) / 4, on its own port 1.
void AddDomain(CWiredNetwork& net, int nParent, int nParentIf, int nFirst, int nCount)
{
    std::vector<int> arr;
    for (int k = 0; k < nCount; ++k)
        arr.push_back(net.AddDevice(Key(0x0A, nFirst + k), Ip(20, nFirst + k)));
    net.Cable(nParent, nParentIf, arr[0], 1);
    for (int k = 1; k < nCount; ++k)
        net.Cable(arr[static_cast<size_t>((k - 1) / kFanOut)], 2 + (k - 1) % kFanOut, arr[static_cast<size_t>(k)], 1);
}

struct Generated {
    CWiredNetwork net;
    DownlinkInput input;
    std::map<std::string, std::pair<std::string, std::string>> expected;
};

const Generated& Routed()
{
    static const std::unique_ptr<Generated> p = [] {
        auto g = std::make_unique<Generated>();
        constexpr int kRouters = 30;
        constexpr int kPerDomain = kSwitches / kRouters;
        std::vector<int> arrRouters;
        for (int r = 0; r < kRouters; ++r)
            arrRouters.push_back(g->net.AddDevice(Key(0x0B, r), Ip(10, r), true));
        for (int r = 1; r < kRouters; ++r) {
            g->net.Cable(arrRouters[0], r, arrRouters[static_cast<size_t>(r)], 1);
            g->net.AddRoute(arrRouters[0], "10.30." + std::to_string(r) + ".0", arrRouters[static_cast<size_t>(r)], "4",
                            r);
            g->net.AddRoute(arrRouters[static_cast<size_t>(r)], "0.0.0.0", arrRouters[0], "4", 1);
        }
        for (int r = 0; r < kRouters; ++r)
            AddDomain(g->net, arrRouters[static_cast<size_t>(r)], r == 0 ? 100 : 2, r * kPerDomain, kPerDomain);
        g->input = g->net.Build(kNodes - kSwitches);
        g->expected = g->net.Expected(arrRouters[0]);
        return g;
    }();
    return *p;
}

const Generated& Flat(bool bLinkLocal)
{
    static std::unique_ptr<Generated> s_p[2];
    std::unique_ptr<Generated>& p = s_p[bLinkLocal ? 1 : 0];
    if (!p) {
        auto g = std::make_unique<Generated>();
        g->net.m_bLinkLocal = bLinkLocal;
        // The first switch stands in for the domain's parent; it is the
        // domain's root itself.
        const int nRoot = g->net.AddDevice(Key(0x0A, kSwitches), Ip(21, 0));
        AddDomain(g->net, nRoot, 1, 0, kSwitches - 1);
        g->input = g->net.Build(kNodes - kSwitches);
        p = std::move(g);
    }
    return *p;
}

int CountMatched(const Generated& g, const DownlinkResult& result, const std::string& strRoot)
{
    std::map<std::string, std::pair<std::string, std::string>> links;
    for (const DownlinkWrite& w : result.arrWrites)
        links[w.strDevice] = {w.strUplinkPort, w.strDownlinkPort};
    const auto expected = strRoot.empty() ? g.expected : [&] {
        int nRoot = 0;
        for (size_t i = 0; i < g.input.arrDevices.size(); ++i)
            if (g.input.arrDevices[i].strMac == strRoot)
                nRoot = static_cast<int>(i);
        return g.net.Expected(nRoot);
    }();
    int nMatched = 0;
    for (const auto& [strDevice, link] : expected)
        nMatched += links.contains(strDevice) && links[strDevice] == link;
    return nMatched;
}

void Resolve(benchmark::State& state, const Generated& g, bool bFlat)
{
    DownlinkResult result;
    std::string strRoot;
    for (auto _ : state) {
        CDownlinkResolver resolver(g.input);
        result = resolver.Resolve();
    }
    // The flat network hangs from the switch the rules chose as its root:
    // the one written with empty links.
    if (bFlat)
        for (const DownlinkWrite& w : result.arrWrites)
            if (w.strUplinkPort.empty() && w.strDownlinkPort.empty())
                strRoot = w.strDevice;
    state.counters["devices"] = static_cast<double>(g.input.arrDevices.size());
    state.counters["ports"] = static_cast<double>(g.input.arrPorts.size());
    state.counters["nodes"] = static_cast<double>(g.input.arrNodes.size());
    state.counters["matched"] = CountMatched(g, result, strRoot);
}

void BM_ResolveRouted(benchmark::State& state)
{
    Resolve(state, Routed(), false);
}
BENCHMARK(BM_ResolveRouted)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResolveFlat(benchmark::State& state)
{
    Resolve(state, Flat(true), true);
}
BENCHMARK(BM_ResolveFlat)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same without link-local learning: the rules after the depth-first
// placement do the work, and fewer devices come out as wired.
void BM_ResolveFlatForwardedOnly(benchmark::State& state)
{
    Resolve(state, Flat(false), true);
}
BENCHMARK(BM_ResolveFlatForwardedOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PassRouted(benchmark::State& state)
{
    const Generated& g = Routed();
    CZandrelFrm frm;
    frm.SetDoc(std::make_shared<const CZandrelDoc>());
    for (const DownlinkInput::Device& d : g.input.arrDevices) {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = d.strMac;
        p->m_strIpList = d.strIpList;
        p->m_strSysObjectId = d.strSysObjectId;
        p->m_bActive = 1;
        p->m_bRouter = d.bRouter;
        frm.AddDevice(d.strMac, std::move(p));
    }
    for (const DownlinkInput::Port& in : g.input.arrPorts) {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = in.strDevice;
        p->m_strPortIfIndex = in.strIfIndex;
        p->m_strPortType = in.strType;
        p->m_strPortPhysAddress = in.strPhysAddress;
        p->m_strPortSwitchMacs = in.strSwitchMacs;
        p->m_strPortMacCount = in.strMacCount;
        p->m_bPortUp = in.bUp;
        frm.AddPort(in.strDevice + "/" + in.strIfIndex, std::move(p));
    }
    for (const DownlinkInput::Node& in : g.input.arrNodes) {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = in.strMac;
        p->m_strNodeIp = in.strIp;
        frm.AddNode(in.strMac, std::move(p));
    }
    for (const DownlinkInput::Route& in : g.input.arrRoutes) {
        auto p = std::make_unique<CRouteItem>();
        p->m_strNextHop = in.strNextHop;
        p->m_strType = in.strType;
        p->m_strIfIndex = in.strIfIndex;
        frm.m_pmapRoutes->SetAt(in.strKey, std::move(p));
    }
    CScanDownlinksThread thread;
    thread.m_ctx.m_pHost = &frm;
    thread.m_pause = std::chrono::milliseconds(0);
    for (auto _ : state)
        thread.RunPass();
    int nMatched = 0;
    for (const auto& [strDevice, link] : g.expected) {
        const CDbItem* p = frm.m_pmapDevices->Lookup(strDevice);
        nMatched += p && p->m_strUplinkPort == link.first && p->m_strDownlinkPort == link.second;
    }
    state.counters["matched"] = nMatched;
}
BENCHMARK(BM_PassRouted)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
