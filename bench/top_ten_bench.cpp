// The performance view's ranking over 150,000 ports (7,500 devices of 20
// ports, each device hanging on a port of the one before it by tens): the
// eight top-ten charts of all devices, once with rates spread at random
// and once with rates rising in the map's order, so that nearly every port
// wins a place somewhere and its bar texts are made. Targets: under 100 ms
// for the eight charts, and at most 50 ms of CPU. The ports' rates are read
// into the snapshot when it is made (the hub load's bench counts that).
// Prints, for five runs of each, the wall time, the CPU time of the whole
// process (the ranking runs in slices on up to four threads) and the
// number of bars; "one thread" ranks in a single slice. Each time is
// printed beside its target.
#include "bench/CpuTime.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/views/performance/TopTenRanking.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

void Time(const char* pszName, const std::function<size_t()>& fnRun)
{
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point start = Clock::now();
        const double dCpuStart = zbench::ProcessCpuMs();
        const size_t nBars = fnRun();
        const double dMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double dCpuMs = zbench::ProcessCpuMs() - dCpuStart;
        std::printf("%s: %.2f ms (target < 100 ms%s) (CPU %.2f ms, target <= 50 ms%s), %zu bars\n", pszName, dMs,
                    dMs < 100 ? "" : ", MISSED", dCpuMs, dCpuMs <= 50 ? "" : ", MISSED", nBars);
    }
}

std::string Percent(uint32_t n)
{
    return std::to_string(n / 100) + "." + std::to_string(n % 100);
}

// The ports' rates: from a fixed pseudo-random sequence, or rising with
// the map's order.
void SetRates(CObMap<CDbItem>& ports, bool bRising)
{
    uint32_t nSeed = 12345;
    uint32_t nOrder = 0;
    auto next = [&] {
        if (bRising)
            return ++nOrder % 1000000;
        nSeed = nSeed * 1103515245 + 12345;
        return (nSeed >> 8) % 10000;
    };
    for (auto it = ports.begin(); it != ports.end(); ++it) {
        CDbItem& port = *it.Value();
        port.m_strRcvRate = Percent(next() % 10000);
        port.m_strXmtRate = Percent(next() % 10000);
        port.m_strMaxRcvRate = Percent(next() % 10000);
        port.m_strMaxXmtRate = Percent(next() % 10000);
        port.m_strBcastRate = std::to_string(next() % 500);
        port.m_strMaxBcastRate = std::to_string(next());
        port.m_strErrRate = std::to_string(next() % 7);
        port.m_strMaxErrRate = std::to_string(next());
        port.m_strMaxRcvTime = port.m_strMaxXmtTime = port.m_strMaxBcastTime = port.m_strMaxErrTime = "1690000000";
        port.m_strPortLastSeen = "1700000000";
    }
}

size_t Bars(const TopCharts& charts)
{
    size_t n = 0;
    for (const TopChart& chart : charts)
        n += chart.size();
    return n;
}

} // namespace

int main()
{
    constexpr unsigned kDevices = 7500, kPortsPerDevice = 20;
    const CZandrelDoc settings;
    const CViewerSettings options;
    for (bool bRising : {false, true}) {
        CDatabaseFile db;
        FillGeneratedDatabase(db, kDevices, kPortsPerDevice, 0);
        for (unsigned d = 1; d < kDevices; ++d) {
            CDbItem& device = *db.m_mapDevices.Lookup(GeneratedMac(0x0011, d));
            device.m_strUplinkPort = GeneratedMac(0x0011, d) + "/10100";
            device.m_strDownlinkPort = GeneratedMac(0x0011, d / 10) + "/" + std::to_string(10101 + d % 10);
        }
        SetRates(db.m_mapPorts, bRising);
        const auto pDevices = MakeHubDevices(std::move(db.m_mapDevices), settings);
        const auto pPorts = MakeHubPorts(std::move(db.m_mapPorts));
        std::printf("%zu devices, %zu ports, rates %s\n", size_t(pDevices->Total()), size_t(pPorts->Total()),
                    bRising ? "rising" : "random");
        CTopTenRanking ranking(*pDevices, *pPorts, settings.m_arrPreferredAddresses, options);
        Time(bRising ? "eight charts, rising" : "eight charts, random",
             [&] { return Bars(ranking.RebuildCharts({})); });
        const size_t nPortsPerSlice = ranking.m_nPortsPerSlice;
        ranking.m_nPortsPerSlice = pPorts->Total() + 1;
        Time("eight charts, one thread", [&] { return Bars(ranking.RebuildCharts({})); });
        ranking.m_nPortsPerSlice = nPortsPerSlice;
        const std::string strDevice = GeneratedMac(0x0011, 5);
        Time("one device", [&] { return Bars(ranking.RebuildCharts(strDevice)); });
    }
    return 0;
}
