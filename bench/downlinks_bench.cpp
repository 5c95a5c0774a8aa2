// The uplink and downlink resolution of a generated network of 3,000
// switches and 100,000 nodes:
//  - routed: a core router and 29 routers, each router with an L2 domain of
//    100 switches (a tree of four ports down per switch), routes between
//    the routers;
//  - flat: the 3,000 switches in one L2 domain, no routers, so that every
//    uplink port has learnt the addresses of nearly every switch.
// "Resolve" times the resolver on a copy of the records; "Pass" times a
// whole pass of the thread (copy under the database lock, resolution,
// write-out) with its pause between devices (1 ms each) left out.
// "PassGenerated" times the pass on the generated database the daemon's soak
// loads (5,000 devices, 150,000 ports, 100,000 nodes). The counter "matched"
// is the number of devices whose links match the wiring; "digest" is a hash
// of every link written and every refusal, in order, to compare two builds
// of the resolver by.
//
// Each pass or resolution runs on a thread of its own, as in the service,
// with the service's heap settings (so the CPU column, the benchmark's own
// thread, says nothing: read the time). Its memory counters, the largest over
// the iterations: "heapMB", the most heap bytes it had in use at once (the
// global allocation functions below count them); "residentMB", the most its
// resident memory rose above where it started; "keptMB", the free memory the
// heaps kept after it (allocated from the system, in use by nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "common/records/DbItem.h"
#include "common/records/RouteItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/ServiceHeap.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/topology/DownlinkResolver.h"
#include "service/scan/topology/ScanDownlinksThread.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "tests/service/scan/topology/InputRecords.h"
#include "tests/service/scan/topology/WiredNetwork.h"

namespace {

std::atomic<int64_t> g_nHeapInUse {0};
std::atomic<int64_t> g_nHeapPeak {0};

void* CountedAlloc(size_t n)
{
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p)
        throw std::bad_alloc();
    const int64_t nInUse = g_nHeapInUse += static_cast<int64_t>(malloc_usable_size(p));
    int64_t nPeak = g_nHeapPeak.load(std::memory_order_relaxed);
    while (nInUse > nPeak && !g_nHeapPeak.compare_exchange_weak(nPeak, nInUse, std::memory_order_relaxed)) { }
    return p;
}

void CountedFree(void* p) noexcept
{
    if (p)
        g_nHeapInUse -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(size_t n)
{
    return CountedAlloc(n);
}
void* operator new[](size_t n)
{
    return CountedAlloc(n);
}
void operator delete(void* p) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p) noexcept
{
    CountedFree(p);
}
void operator delete(void* p, size_t) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p, size_t) noexcept
{
    CountedFree(p);
}

namespace {

// A running hash of texts, below 10^6 so that a counter shows all its digits.
class Digest {
public:
    void Add(std::string_view str)
    {
        for (unsigned char ch : str)
            m_n = (m_n ^ ch) * 1099511628211u;
        m_n = (m_n ^ 0xFF) * 1099511628211u;
    }
    double Value() const { return static_cast<double>(m_n % 999983u); }

private:
    uint64_t m_n = 14695981039346656037u;
};

double DigestOf(const DownlinkResult& result)
{
    Digest digest;
    for (const DownlinkWrite& w : result.arrWrites) {
        digest.Add(w.strDevice);
        digest.Add(w.strUplinkPort);
        digest.Add(w.strDownlinkPort);
    }
    for (const std::string& str : result.arrRefused)
        digest.Add(str);
    return digest.Value();
}

// The links stored in the devices after a pass.
double DigestOf(const CZandrelFrm& frm)
{
    Digest digest;
    for (const auto& [strKey, p] : *frm.m_pmapDevices) {
        digest.Add(strKey);
        digest.Add(p->m_strUplinkPort);
        digest.Add(p->m_strDownlinkPort);
    }
    return digest.Value();
}

// A value of /proc/self/status in bytes.
int64_t StatusBytes(const std::string& strKey)
{
    std::ifstream in("/proc/self/status");
    for (std::string strLine; std::getline(in, strLine);)
        if (strLine.starts_with(strKey))
            return std::atoll(strLine.c_str() + strKey.size()) * 1024;
    return 0;
}

// The memory counters of the work run by Measure, the largest over the calls.
class MemoryWatch {
public:
    MemoryWatch() { TuneServiceHeap(); }

    // Runs fn on a thread of its own and notes what it took.
    template <class Fn>
    void Measure(Fn fn)
    {
        std::ofstream("/proc/self/clear_refs") << "5"; // the resident peak starts again from here
        const int64_t nResident = StatusBytes("VmRSS:");
        const int64_t nHeap = g_nHeapInUse.load();
        g_nHeapPeak = nHeap;
        const size_t nFree = mallinfo2().fordblks;
        std::thread(fn).join();
        m_nHeap = std::max(m_nHeap, g_nHeapPeak.load() - nHeap);
        m_nResident = std::max(m_nResident, StatusBytes("VmHWM:") - nResident);
        m_nKept = std::max(m_nKept, static_cast<int64_t>(mallinfo2().fordblks) - static_cast<int64_t>(nFree));
    }

    void Report(benchmark::State& state) const
    {
        state.counters["heapMB"] = static_cast<double>(m_nHeap) / 1e6;
        state.counters["residentMB"] = static_cast<double>(m_nResident) / 1e6;
        state.counters["keptMB"] = static_cast<double>(m_nKept) / 1e6;
    }

private:
    int64_t m_nHeap = 0;
    int64_t m_nResident = 0;
    int64_t m_nKept = 0;
};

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
            if (g.input.View(g.input.arrDevices[i].strMac) == strRoot)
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
    MemoryWatch watch;
    for (auto _ : state)
        watch.Measure([&] {
            CDownlinkResolver resolver(g.input);
            result = resolver.Resolve();
        });
    watch.Report(state);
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
    state.counters["digest"] = DigestOf(result);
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

// Times the downlinks thread's passes over the worker's records, with the
// memory each takes.
void TimePasses(benchmark::State& state, CZandrelFrm& frm)
{
    CScanDownlinksThread thread;
    thread.m_ctx.m_pHost = &frm;
    thread.m_pause = std::chrono::milliseconds(0);
    MemoryWatch watch;
    for (auto _ : state)
        watch.Measure([&] { thread.RunPass(); });
    watch.Report(state);
}

void BM_PassRouted(benchmark::State& state)
{
    const Generated& g = Routed();
    CZandrelFrm frm;
    frm.SetDoc(std::make_shared<const CZandrelDoc>());
    EnterInputRecords(frm, g.input);
    TimePasses(state, frm);
    int nMatched = 0;
    for (const auto& [strDevice, link] : g.expected) {
        const CDbItem* p = frm.m_pmapDevices->Lookup(strDevice);
        nMatched += p && p->m_strUplinkPort == link.first && p->m_strDownlinkPort == link.second;
    }
    state.counters["matched"] = nMatched;
    state.counters["digest"] = DigestOf(frm);
}
BENCHMARK(BM_PassRouted)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PassGenerated(benchmark::State& state)
{
    CZandrelFrm frm;
    frm.SetDoc(std::make_shared<const CZandrelDoc>());
    {
        CDatabaseFile db;
        FillGeneratedDatabase(db, 5000, 30, 100000);
        *frm.m_pmapDevices = std::move(db.m_mapDevices);
        *frm.m_pmapPorts = std::move(db.m_mapPorts);
        *frm.m_pmapNodes = std::move(db.m_mapNodes);
        *frm.m_pmapRoutes = std::move(db.m_mapRoutes);
    }
    TimePasses(state, frm);
    state.counters["digest"] = DigestOf(frm);
}
BENCHMARK(BM_PassGenerated)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
