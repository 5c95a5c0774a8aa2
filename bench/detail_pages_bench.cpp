// The views' detail pages over 5,000 devices, 100,000 ports and 100,000
// nodes of the generated database, with 288 history snapshots of 1,000
// ports each: the port page of a port with nodes and switches below it
// (single graph and four graphs) and the connectivity and ports reports of
// the device above them. Target: under 50 ms each. Prints, for five runs
// of each, the wall and CPU times and the page size or row count.
#include "bench/CpuTime.h"
#include "common/records/PortStatItem.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/views/pages/DeviceReports.h"
#include "viewer/views/pages/PortPage.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

void Time(const char* pszName, const std::function<size_t()>& fnRun)
{
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point start = Clock::now();
        const double dCpuStart = zbench::ThreadCpuMs();
        const size_t nSize = fnRun();
        std::printf("%s: %.2f ms (target < 50 ms) (CPU %.2f ms), size %zu\n", pszName,
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                    zbench::ThreadCpuMs() - dCpuStart, nSize);
    }
}

} // namespace

int main()
{
    constexpr unsigned kDevices = 5000, kPortsPerDevice = 20, kNodes = 100000;
    CDatabaseFile db;
    FillGeneratedDatabase(db, kDevices, kPortsPerDevice, kNodes);
    // Every device hangs on a real port of device d / 10.
    for (unsigned d = 1; d < kDevices; ++d) {
        db.m_mapDevices.Lookup(GeneratedMac(0x0011, d))->m_strDownlinkPort =
            GeneratedMac(0x0011, d / 10) + "/" + std::to_string(10100 + d % 10);
    }
    const std::string strDevice = GeneratedMac(0x0011, 0);
    const std::string strPortKey = strDevice + "/10101";
    PortHistory history;
    for (int s = 0; s < 288; ++s) {
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        for (unsigned p = 0; p < 1000; ++p) {
            auto pSample = std::make_unique<CPortStatItem>();
            pSample->m_strTime = std::to_string(1700000000 - 300 * s);
            pSample->m_strSpeed = "1000000000";
            pSample->m_strRcvRate = std::to_string((s * 7 + p) % 100) + ".5";
            pSample->m_strXmtRate = std::to_string((s * 3 + p) % 90);
            pSample->m_strBcastRate = std::to_string(s % 40);
            pSample->m_strErrRate = std::to_string(s % 3);
            pSnapshot->SetAt(GeneratedMac(0x0011, p / kPortsPerDevice) + "/"
                                 + std::to_string(10100 + p % kPortsPerDevice),
                             std::move(pSample));
        }
        history.AddTail(std::move(pSnapshot));
    }
    const CZandrelDoc settings;
    // The snapshots (with their device and node indexes) as a load thread
    // makes them.
    const Clock::time_point build = Clock::now();
    const auto pDevices = MakeHubDevices(std::move(db.m_mapDevices), settings);
    const auto pPorts = MakeHubPorts(std::move(db.m_mapPorts));
    const auto pNodes = MakeHubNodes(std::move(db.m_mapNodes));
    std::printf("snapshots: %.1f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - build).count());
    std::printf("data: %zu devices, %zu ports, %zu nodes, %d history snapshots\n", pDevices->m_map.GetCount(),
                pPorts->m_map.GetCount(), pNodes->m_map.GetCount(), int(history.GetCount()));

    Time("port page, one graph", [&] {
        return BuildPortPage(strPortKey, HM_UTILIZATION, *pDevices, *pPorts, *pNodes, settings, &history).size();
    });
    Time("port page, four graphs", [&] {
        return BuildPortPage(strPortKey, HM_UTILIZATION, *pDevices, *pPorts, *pNodes, settings, &history, true).size();
    });
    Time("connectivity report", [&] {
        return BuildDeviceConnectivityReport(strDevice, "10.0.0.0", "switch-0", *pDevices, *pPorts, *pNodes, settings)
            .arrRows.size();
    });
    Time("ports report", [&] {
        return BuildDevicePortsReport(strDevice, "10.0.0.0", "switch-0", *pDevices, *pPorts, settings).arrRows.size();
    });
    return 0;
}
