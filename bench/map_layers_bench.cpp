// The network map's layers over 5,000 devices, 150,000 ports and 100,000
// nodes of the generated database (or the number of devices given, with 30
// ports and 20 nodes each), its downlinks and uplinks pointed at
// real ports (every device hangs on a port of device d / 10). Each
// whole-network build ("1;2;" and "1;2;3;4;") runs on a worker thread with
// the layout of its tree, as the view runs it: its nodes and layout items
// go in arenas of one store kept across the builds, and the previous tree
// is freed on the worker before the next one is built (the view shows no
// tree meanwhile): one tree is alive at a time. Target: at most a second
// of CPU for every build with its layout, the first of a run included.
// Prints, for three runs of each (or the number given after the devices),
// the build and layout times (wall and CPU; the freeing of the previous
// tree not counted) beside the target, the item counts, the kernel's part
// of the CPU time, the page faults of the build and the memory new to the
// process it touched (its growth of the resident memory: fresh pages cost
// kernel time), the process's peak memory; then for each layer choice the
// least and the most CPU of its builds beside the target, the first
// build's and the median of the later ones. Also the size of a node and of
// a layout item, and for each build the bytes of its nodes' texts (each
// node's detail and link texts: the parts of those it keeps once).
#include "bench/CpuTime.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/views/controls/HyperLayout.h"
#include "viewer/views/network/MapTreeBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

long PeakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's minor page faults so far: memory touched for the first time.
long MinorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The bytes of the detail and link texts of the tree's nodes.
size_t TextBytes(const CNetMapNode& root)
{
    size_t nBytes = 0;
    std::vector<const CNetMapNode*> arrPending {&root};
    while (!arrPending.empty()) {
        const CNetMapNode* pNode = arrPending.back();
        arrPending.pop_back();
        nBytes += pNode->Detail().size() + pNode->LinkName().size() + pNode->LinkAddress().size();
        for (const auto& pChild : pNode->Children())
            arrPending.push_back(pChild.get());
    }
    return nBytes;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    // The number of devices may be given (30 ports and 20 nodes each).
    const unsigned kDevices = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 5000;
    const unsigned kPortsPerDevice = 30, kNodes = 20 * kDevices;
    CDatabaseFile db;
    FillGeneratedDatabase(db, kDevices, kPortsPerDevice, kNodes);
    for (unsigned d = 0; d < kDevices; ++d) {
        CDbItem* pDevice = db.m_mapDevices.Lookup(GeneratedMac(0x0011, d));
        pDevice->m_strUplinkPort = pDevice->m_strMac + "/" + std::to_string(10100 + kPortsPerDevice - 1);
        pDevice->m_strDownlinkPort =
            d == 0 ? std::string() : GeneratedMac(0x0011, d / 10) + "/" + std::to_string(10100 + d % 10);
    }
    MapBuildInputs inputs;
    inputs.pSettings = std::make_shared<CZandrelDoc>();
    inputs.pDevices = MakeHubDevices(std::move(db.m_mapDevices), *inputs.pSettings);
    inputs.pPorts = MakeHubPorts(std::move(db.m_mapPorts));
    inputs.pNodes = MakeHubNodes(std::move(db.m_mapNodes));
    std::printf("a map node %zu bytes, a layout item %zu bytes\n", sizeof(CNetMapNode), sizeof(CHyperLayoutItem));
    std::printf("data: %zu devices, %zu ports, %zu nodes; resident %.1f MB, peak %.1f MB\n",
                inputs.pDevices->m_map.GetCount(), inputs.pPorts->m_map.GetCount(), inputs.pNodes->m_map.GetCount(),
                zbench::ResidentMB(), PeakKilobytes() / 1024.0);

    // Three runs of each: the machine may be shared, so the best run is the
    // build's own time and the others show the spread.
    CMapArenaStore arenas;
    MapTree previousTree;
    std::unique_ptr<CHyperLayoutItem> pPreviousLayout;
    std::map<std::string, double> mapLeastCpu; // by layers
    std::map<std::string, double> mapMostCpu;
    std::map<std::string, std::vector<double>> arrCpu; // by layers, in build order
    // The number of runs of each may be given (at least 3).
    const int nRuns = argc > 2 ? std::max(3, std::stoi(argv[2])) : 3;
    std::vector<const char*> arrLayers(static_cast<size_t>(nRuns), "1;2;");
    arrLayers.insert(arrLayers.end(), static_cast<size_t>(nRuns), "1;2;3;4;");
    for (const char* pszLayers : arrLayers) {
        std::thread worker([&] {
            pPreviousLayout.reset();
            previousTree = MapTree();
            const Clock::time_point start = Clock::now();
            const double dCpuStart = zbench::ProcessCpuMs();
            const long nFaultsStart = MinorFaults();
            const double dResidentStart = zbench::ResidentMB();
            const double dSystemStart = zbench::KernelCpuMs();
            MapLayerMemory memory;
            MapTree tree;
            {
                CMapTreeBuilder builder(inputs, memory, &arenas);
                tree = builder.Build(pszLayers);
            }
            const double dBuild = MsSince(start);
            const Clock::time_point layoutStart = Clock::now();
            std::unique_ptr<CHyperLayoutItem> pLayout = LayoutTree(*tree.pRoot, 0, &arenas);
            const double dLayout = MsSince(layoutStart);
            const double dCpu = zbench::ProcessCpuMs() - dCpuStart;
            const long nFaults = MinorFaults() - nFaultsStart;
            const double dSystem = zbench::KernelCpuMs() - dSystemStart;
            const double dFresh = zbench::ResidentMB() - dResidentStart;
            std::printf("\"%s\": %d items, build %.0f ms, layout %.0f ms, total %.0f ms (target < 1000 ms; CPU %.0f "
                        "ms, %.0f ms of it in the kernel); %ld page faults, %.1f MB fresh; peak %.1f MB\n",
                        pszLayers, tree.nItemCount, dBuild, dLayout, MsSince(start), dCpu, dSystem, nFaults, dFresh,
                        PeakKilobytes() / 1024.0);
            std::printf("    texts of the nodes %.1f MB\n",
                        static_cast<double>(TextBytes(*tree.pRoot)) / (1024 * 1024));
            arrCpu[pszLayers].push_back(dCpu);
            auto [it, bNew] = mapLeastCpu.try_emplace(pszLayers, dCpu);
            if (!bNew)
                it->second = std::min(it->second, dCpu);
            double& dMost = mapMostCpu[pszLayers];
            dMost = std::max(dMost, dCpu);
            pPreviousLayout = std::move(pLayout);
            previousTree = std::move(tree);
        });
        worker.join();
    }
    for (const auto& [strLayers, dCpu] : mapLeastCpu) {
        // The median of the later builds: the first pays for memory new
        // to the process.
        std::vector<double> arrLater(arrCpu[strLayers].begin() + 1, arrCpu[strLayers].end());
        std::sort(arrLater.begin(), arrLater.end());
        std::printf("\"%s\": least CPU of the builds %.0f ms, most %.0f ms (target at most 1000 ms); first %.0f ms, "
                    "median of the later %.0f ms\n",
                    strLayers.c_str(), dCpu, mapMostCpu[strLayers], arrCpu[strLayers].front(),
                    arrLater[arrLater.size() / 2]);
    }
    return 0;
}
