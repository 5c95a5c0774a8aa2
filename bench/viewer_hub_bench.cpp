// The viewer's data hub with 5,000 devices, 150,000 ports and 100,000 nodes
// in the server folder (--devices N: N devices with 30 ports and 20 nodes
// each): the hub's load (read, filter, figures, find lists, hand-over) and
// one cycle of the database reload thread. Target: under one second each at
// 5,000 devices, and CPU time that grows in line with the devices. "cpu_ms"
// is the load's CPU time, its helper threads' included (the median over the
// runs), the figure that holds on a busy machine; "kernel_ms" and
// "fresh_MB" are the median of the loads' kernel part of it and of the
// memory new to the process each touched, "first_kernel_ms" and
// "first_fresh_MB" the first load's (memory new to the process costs
// kernel time at its first touch). Counters: "swap_us" (longest time a
// reader waited for the hub's lock during the run), "release_ms" (freeing the data a load
// replaced, done after the load), "peak_rss_MB" (the process's peak), and
// "same_snapshot" (1 when two readers got one object: no copy per page).
// BM_LoadAndHandOver adds the GUI thread's side: the load on a thread of
// its own, then its hand-over to two shown find combos, to a page that
// shows the hub's snapshots (it takes the new ones, and its hold on the
// replaced data is the last one) and to the shown nodes monitor, which
// fills its list again as the main view asks of it, while the GUI thread's
// 1 ms timer ticks; "gui_gap_ms" is the longest time between two ticks
// (target < 50 ms), and "gui_cpu_ms" the most CPU time the GUI thread spent
// between two ticks: its longest single task, the part of a gap that is its
// own work, not waits for a busy machine's cores (target <= 10 ms, so that
// a wait for a core is the only gap). The label gives each figure beside
// its target. A build configured with -DZANDREL_HUB_FLAT_MAP=ON (Boost's
// headers, libboost1.81-dev) groups the hub's records in Boost's
// unordered_flat_map instead of the hub's own table: the comparison
// written beside that table in viewer/core/hub/HubSnapshots.cpp.
#include "bench/CpuTime.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <utility>
#include <vector>
#include <unistd.h>

#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/core/hub/BackgroundPool.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/widgets/FindComboFeed.h"

namespace {

using Clock = std::chrono::steady_clock;

unsigned g_nDevices = 5000;

struct BenchFolder {
    std::filesystem::path folder;

    BenchFolder()
    {
        RegisterViewerClasses();
        folder = std::filesystem::temp_directory_path() / ("zandrel-hub-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        CDatabaseFile db;
        FillGeneratedDatabase(db, g_nDevices, 30, 20 * g_nDevices);
        SaveArchiveFile((folder / "Zandrel.db").string(), [&](CArchive& ar) { db.Serialize(ar); });
    }
    ~BenchFolder() { std::filesystem::remove_all(folder); }
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

// Reads the hub's figures in a loop while the benchmark runs, keeping the
// longest wait.
class Reader {
public:
    explicit Reader(const CDataHub& hub)
        : m_thread([this, &hub] {
              while (!m_bStop.load()) {
                  const auto t0 = Clock::now();
                  benchmark::DoNotOptimize(hub.Counters());
                  m_dLongest = std::max(m_dLongest, Clock::now() - t0);
                  m_dCpuMs = zbench::ThreadCpuMs();
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          })
    {
    }
    ~Reader()
    {
        m_bStop = true;
        m_thread.join();
    }
    double LongestMicroseconds() const { return std::chrono::duration<double, std::micro>(m_dLongest).count(); }
    // The reader's own CPU time so far, which the load's figure leaves out.
    double CpuMs() const { return m_dCpuMs.load(); }

private:
    std::atomic<bool> m_bStop {false};
    std::atomic<double> m_dCpuMs {0};
    Clock::duration m_dLongest {};
    std::thread m_thread;
};

void Report(benchmark::State& state, const CDataHub& hub, double dSwapMicros)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["swap_us"] = dSwapMicros;
    state.counters["same_snapshot"] = hub.CopyDevices() == hub.CopyDevices() && hub.CopyPorts() == hub.CopyPorts();
    state.counters["devices"] = double(hub.Counters().nTotalDevices);
    state.counters["ports"] = double(hub.Counters().nTotalPorts);
    state.counters["nodes"] = double(hub.Counters().nTotalNodes);
}

ViewerSettingsTarget Target()
{
    ViewerSettingsTarget target;
    target.strServerPath = Folder().folder.string();
    target.strHandOffFolder = Folder().folder.string();
    return target;
}

void Label(benchmark::State& state, double dSlowestMs, double dSwapMicros)
{
    char szLabel[128];
    std::snprintf(szLabel, sizeof szLabel,
                  "slowest %.0f ms (target < 1000 ms), longest wait %.0f us (target < 50000 us)", dSlowestMs,
                  dSwapMicros);
    state.SetLabel(szLabel);
}

double MillisecondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_HubLoadDatabase(benchmark::State& state)
{
    CDataHub hub;
    hub.SetServer(Target());
    double dSwap = 0;
    double dRelease = 0;
    double dSlowest = 0;
    std::vector<double> arrCpu;
    std::vector<double> arrKernel; // the kernel's part of each load's CPU
    std::vector<double> arrFresh;  // memory new to the process each load touched, MB
    for (auto _ : state) {
        Reader reader(hub);
        const auto tStart = Clock::now();
        const double dCpuStart = zbench::ProcessCpuMs() - reader.CpuMs();
        const double dKernelStart = zbench::KernelCpuMs();
        const double dResidentStart = zbench::ResidentMB();
        DatabaseLoad load = hub.LoadDatabase({1, std::chrono::milliseconds(1)});
        arrCpu.push_back(zbench::ProcessCpuMs() - reader.CpuMs() - dCpuStart);
        arrKernel.push_back(zbench::KernelCpuMs() - dKernelStart);
        arrFresh.push_back(zbench::ResidentMB() - dResidentStart);
        dSlowest = std::max(dSlowest, MillisecondsSince(tStart));
        state.PauseTiming(); // the replaced data is freed apart, after the GUI was told
        dSwap = std::max(dSwap, reader.LongestMicroseconds());
        const auto t0 = Clock::now();
        // On a thread of its own, as the load thread frees it: the GUI
        // thread would hand it to the pool.
        std::thread([&load] { load = {}; }).join();
        dRelease = std::max(dRelease, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.ResumeTiming();
    }
    state.counters["release_ms"] = dRelease;
    // The first load's kernel time and fresh memory apart: the later loads
    // reuse the memory of the ones before.
    state.counters["first_kernel_ms"] = arrKernel.empty() ? 0.0 : arrKernel.front();
    state.counters["first_fresh_MB"] = arrFresh.empty() ? 0.0 : arrFresh.front();
    std::sort(arrCpu.begin(), arrCpu.end());
    std::sort(arrKernel.begin(), arrKernel.end());
    std::sort(arrFresh.begin(), arrFresh.end());
    state.counters["cpu_ms"] = arrCpu.empty() ? 0.0 : arrCpu[arrCpu.size() / 2];
    state.counters["kernel_ms"] = arrKernel.empty() ? 0.0 : arrKernel[arrKernel.size() / 2];
    state.counters["fresh_MB"] = arrFresh.empty() ? 0.0 : arrFresh[arrFresh.size() / 2];
    Report(state, hub, dSwap);
    Label(state, dSlowest, dSwap);
}
BENCHMARK(BM_HubLoadDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReloadThreadCycle(benchmark::State& state)
{
    CDataHub hub;
    hub.SetServer(Target());
    CZandrelDb db(hub, {});
    double dSwap = 0;
    double dSlowest = 0;
    for (auto _ : state) {
        Reader reader(hub);
        const auto tStart = Clock::now();
        benchmark::DoNotOptimize(db.RunCycle());
        dSlowest = std::max(dSlowest, MillisecondsSince(tStart));
        dSwap = std::max(dSwap, reader.LongestMicroseconds());
    }
    Report(state, hub, dSwap);
    Label(state, dSlowest, dSwap);
}
BENCHMARK(BM_ReloadThreadCycle)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadAndHandOver(benchmark::State& state)
{
    CDataHub hub;
    hub.SetServer(Target());
    QWidget page;
    QComboBox cboFind(&page);
    QComboBox cboDevices(&page);
    CFindComboFeed find(cboFind);
    CFindComboFeed devices(cboDevices);
    page.show();
    CMonitorWnd monitor(hub);
    monitor.resize(1280, 800);
    monitor.m_nPageMode = ID_NODES_MONITOR;
    monitor.show();
    QApplication::processEvents(); // the first paint, which loads the fonts, and the monitor's first fill
    // What a page shows: the hub's snapshots, taken again at each hand-over.
    struct Shown {
        std::shared_ptr<const HubDevices> pDevices;
        std::shared_ptr<const HubPorts> pPorts;
        std::shared_ptr<const HubNodes> pNodes;
    };
    Shown shown {hub.CopyDevices(), hub.CopyPorts(), hub.CopyNodes()};
    double dGap = 0;
    double dCpu = 0;
    double dSlowest = 0;
    for (auto _ : state) {
        QTimer timer;
        QElapsedTimer sinceTick;
        qint64 nLongest = 0;
        double dCpuAtTick = zbench::ThreadCpuMs();
        const auto fnTick = [&] {
            const double dNow = zbench::ThreadCpuMs();
            dCpu = std::max(dCpu, dNow - dCpuAtTick);
            dCpuAtTick = dNow;
            nLongest = std::max(nLongest, sinceTick.restart());
        };
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, fnTick);
        const auto tStart = Clock::now();
        sinceTick.start();
        timer.start();
        std::atomic<bool> bHanded {false};
        std::thread loader([&] {
            auto pLoad = std::make_shared<DatabaseLoad>(hub.LoadDatabase({1, std::chrono::milliseconds(1)}));
            // What the GUI thread gets: the lists' pointers. The loader lets
            // go of the replaced data first, so that the page holds it last.
            pLoad->arrReplaced.clear();
            QMetaObject::invokeMethod(
                &page,
                [&, pLoad] {
                    find.SetTexts(pLoad->findLists.pFind);
                    devices.SetTexts(pLoad->findLists.pDevices);
                    shown = {hub.CopyDevices(), hub.CopyPorts(), hub.CopyNodes()};
                    monitor.RefillShownList();
                    bHanded = true;
                },
                Qt::QueuedConnection);
        });
        while (!bHanded || !find.IsCurrent() || !devices.IsCurrent() || !monitor.IsListCurrent())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        fnTick();
        loader.join();
        dSlowest = std::max(dSlowest, MillisecondsSince(tStart));
        dGap = std::max(dGap, double(nLongest));
    }
    state.counters["gui_gap_ms"] = dGap;
    state.counters["gui_cpu_ms"] = dCpu;
    state.counters["entries"] = cboFind.count();
    state.counters["shown_nodes"] = double(shown.pNodes->Total());
    state.counters["monitor_rows"] = monitor.m_wndNodesList.List().GetItemCount();
    char szLabel[200];
    std::snprintf(szLabel, sizeof szLabel,
                  "slowest %.0f ms (target < 1000 ms), GUI gap %.0f ms (target < 50 ms), "
                  "longest GUI task %.0f ms CPU (target <= 10 ms)",
                  dSlowest, dGap, dCpu);
    state.SetLabel(szLabel);
}
BENCHMARK(BM_LoadAndHandOver)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // --devices N, taken out before the benchmark library reads its own.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--devices") == 0) {
            g_nDevices = static_cast<unsigned>(std::max(1L, std::strtol(argv[i + 1], nullptr, 10)));
            std::copy(argv + i + 2, argv + argc + 1, argv + i);
            argc -= 2;
            break;
        }
    }
    QApplication app(argc, argv);
    StartPoolThreads(); // as the viewer does at start
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
