// The nodes list of the monitor page over a large network: 5,000 devices,
// 100,000 ports, 100,000 nodes and 1,000 unmanaged ports, in the data hub.
// Times the node rows alone, then on the page the nodes fill, the sorts by
// address and by port location, and a fill under a location filter, each
// with the view laid out and painted after it; then the peak memory of the
// process.
// Target: each well under a second.
#include "bench/CpuTime.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// The wall time, and the CPU time of every thread of the process (what a
// busy machine's waits for a core do not inflate), since the last report.
void Report(const char* pszWhat, QElapsedTimer& timer, double& dCpuStart, CMonitorWnd& wnd)
{
    QApplication::processEvents();
    wnd.m_wndNodesList.grab();
    const double dCpu = zbench::ProcessCpuMs();
    std::printf("%-40s %6lld ms, CPU %6.0f ms (target < 1000 ms)  (%d rows, count %s)\n", pszWhat,
                static_cast<long long>(timer.restart()), dCpu - dCpuStart, wnd.m_wndNodesList.List().GetItemCount(),
                wnd.m_wndNodesHeader.CountText().toStdString().c_str());
    dCpuStart = dCpu;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr unsigned kDevices = 5000;
    constexpr unsigned kPortsPerDevice = 20;
    constexpr unsigned kNodes = 100000;

    CDatabaseFile db;
    FillGeneratedDatabase(db, kDevices, kPortsPerDevice, kNodes);
    auto pSettings = std::make_shared<CZandrelDoc>();
    pSettings->SetFirstRunValues();
    unsigned n = 0;
    for (const auto& [strKey, pPort] : db.m_mapPorts) {
        if (n++ % 100 == 0)
            pSettings->m_arrUnmanagedPorts.emplace_back(strKey);
    }
    std::printf("%zu devices, %zu ports, %zu nodes, %zu unmanaged ports\n", db.m_mapDevices.GetCount(),
                db.m_mapPorts.GetCount(), db.m_mapNodes.GetCount(), pSettings->m_arrUnmanagedPorts.size());
    CDataHub hub;
    hub.SetSettings(pSettings);
    hub.AdoptDatabase(MakeHubDevices(std::move(db.m_mapDevices), *pSettings), MakeHubPorts(std::move(db.m_mapPorts)),
                      MakeHubNodes(std::move(db.m_mapNodes)));

    {
        // The rows alone, without the list (dropped before the page is made).
        QElapsedTimer rowsTimer;
        rowsTimer.start();
        const double dRowsCpu = zbench::ProcessCpuMs();
        const MonitorRows rows = BuildNodeRows(hub.CopyNodes()->m_map, hub.CopyDevices()->m_map, hub.CopyPorts()->m_map,
                                               *hub.CopySettings(), {ID_FILTER_ALL_NODES, -1, ""});
        std::printf("%-40s %6lld ms, CPU %6.0f ms (target < 1000 ms)  (%zu rows)\n", "node rows alone",
                    static_cast<long long>(rowsTimer.elapsed()), zbench::ProcessCpuMs() - dRowsCpu,
                    rows.arrTexts.size());
    }

    CMonitorWnd wnd(hub);
    wnd.resize(1280, 800);
    wnd.m_nPageMode = ID_NODES_MONITOR;
    wnd.show();
    QApplication::processEvents(); // the show's own fill

    QElapsedTimer timer;
    timer.start();
    double dCpu = zbench::ProcessCpuMs();
    wnd.FillNodesList();
    Report("nodes fill (sorted by MAC)", timer, dCpu, wnd);
    wnd.OnHeaderClick(wnd.m_wndNodesList, 1);
    Report("sort by address", timer, dCpu, wnd);
    wnd.OnHeaderClick(wnd.m_wndNodesList, 3);
    Report("sort by port location", timer, dCpu, wnd);
    wnd.m_wndNodesHeader.SetFilter(ID_FILTER_USER_NODES, 3, "switch-12");
    wnd.FillNodesList();
    Report("fill under a location filter", timer, dCpu, wnd);
    wnd.m_wndNodesHeader.SetFilter(ID_FILTER_ALL_NODES, -1, "");
    wnd.FillNodesList();
    Report("nodes fill again (sorted by location)", timer, dCpu, wnd);

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
