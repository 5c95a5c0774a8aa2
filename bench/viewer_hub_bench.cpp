// The viewer's data hub with 5,000 devices, 150,000 ports and 100,000 nodes
// in the server folder: the hub's load (read, filter, figures, find lists,
// hand-over) and one cycle of the database reload thread. Target: under one
// second each. Counters: "swap_us" (longest time a reader waited for the
// hub's lock during the run), "release_ms" (freeing the data a load
// replaced, done after the load), "peak_rss_MB" (the process's peak), and
// "same_snapshot" (1 when two readers got one object: no copy per page).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"

namespace {

using Clock = std::chrono::steady_clock;

struct BenchFolder {
    std::filesystem::path folder;

    BenchFolder()
    {
        RegisterViewerClasses();
        folder = std::filesystem::temp_directory_path() / ("zandrel-hub-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        CDatabaseFile db;
        FillGeneratedDatabase(db, 5000, 30, 100000);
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

private:
    std::atomic<bool> m_bStop {false};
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

void BM_HubLoadDatabase(benchmark::State& state)
{
    CDataHub hub;
    hub.SetServer(Target());
    double dSwap = 0;
    double dRelease = 0;
    for (auto _ : state) {
        Reader reader(hub);
        DatabaseLoad load = hub.LoadDatabase({1, std::chrono::milliseconds(1)});
        state.PauseTiming(); // the replaced data is freed apart, after the GUI was told
        dSwap = std::max(dSwap, reader.LongestMicroseconds());
        const auto t0 = Clock::now();
        load = {};
        dRelease = std::max(dRelease, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.ResumeTiming();
    }
    state.counters["release_ms"] = dRelease;
    Report(state, hub, dSwap);
}
BENCHMARK(BM_HubLoadDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReloadThreadCycle(benchmark::State& state)
{
    CDataHub hub;
    hub.SetServer(Target());
    CZandrelDb db(hub, {});
    double dSwap = 0;
    for (auto _ : state) {
        Reader reader(hub);
        benchmark::DoNotOptimize(db.RunCycle());
        dSwap = std::max(dSwap, reader.LongestMicroseconds());
    }
    Report(state, hub, dSwap);
}
BENCHMARK(BM_ReloadThreadCycle)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
