// The report engines over the generated database (5,000 devices with 30
// ports each, 100,000 nodes): each built-in report and a mixed user-defined
// report, run on a worker thread while the GUI thread's 10 ms timer keeps
// ticking. Targets: under one second each, and under 500 ms of CPU.
// Counters: "rows", "gui_gap_ms" (the longest time between two timer ticks
// during the run, the GUI thread's responsiveness), "peak_rss_MB" (the
// process's peak); the label gives the slowest run beside its target, and
// the CPU time of the slowest run, of every thread of the process (what a
// loaded machine does not inflate; a long report is built on several
// threads), beside its own.
#include "bench/CpuTime.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>
#include <thread>

#include "common/settings/ZandrelDoc.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/reporting/ReportEngines.h"
#include "viewer/core/reporting/ReportVocabulary.h"
#include "viewer/resources/StringTable.h"

namespace {

struct Data {
    ReportSnapshots snapshots;
    CZandrelDoc settings;
    std::vector<std::string> arrDevices; // every device key

    Data()
    {
        CDatabaseFile db;
        FillGeneratedDatabase(db, 5000, 30, 100000);
        for (const auto& [strKey, pDevice] : db.m_mapDevices)
            arrDevices.emplace_back(strKey);
        settings.m_arrUnmanagedPorts = {GeneratedMac(0x0011, 3) + "/10101"};
        snapshots = {MakeHubDevices(std::move(db.m_mapDevices), settings), MakeHubPorts(std::move(db.m_mapPorts)),
                     MakeHubNodes(std::move(db.m_mapNodes))};
    }
};

Data& TheData()
{
    static Data data;
    return data;
}

// Runs fnRun on a worker thread while this thread's event loop serves a
// 10 ms timer; returns the longest gap between ticks in milliseconds.
double RunBesideTimer(const std::function<size_t()>& fnRun, size_t& nRows, double& dSlowestMs, double& dCpuMs)
{
    QElapsedTimer run;
    run.start();
    QEventLoop loop;
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 nLongest = 0;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { nLongest = std::max(nLongest, sinceTick.restart()); });
    sinceTick.start();
    timer.start();
    std::thread worker([&] {
        const double dCpuStart = zbench::ProcessCpuMs();
        nRows = fnRun();
        dCpuMs = std::max(dCpuMs, zbench::ProcessCpuMs() - dCpuStart);
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    dSlowestMs = std::max(dSlowestMs, double(run.nsecsElapsed()) / 1e6);
    nLongest = std::max(nLongest, sinceTick.elapsed());
    return double(nLongest);
}

void Report(benchmark::State& state, size_t nRows, double dGap, double dSlowestMs, double dCpuMs)
{
    char szLabel[160];
    std::snprintf(szLabel, sizeof szLabel, "slowest %.0f ms, target < 1000 ms%s; CPU %.0f ms, target < 500 ms%s",
                  dSlowestMs, dSlowestMs < 1000 ? "" : ": MISSED", dCpuMs, dCpuMs < 500 ? "" : ": MISSED");
    state.SetLabel(szLabel);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["rows"] = double(nRows);
    state.counters["gui_gap_ms"] = dGap;
}

void BM_Builtin(benchmark::State& state, int nReport)
{
    const Data& data = TheData();
    BuiltinReportOptions options;
    options.arrDevices = data.arrDevices;
    options.nMinDays = 1;
    size_t nRows = 0;
    double dGap = 0;
    double dSlowest = 0;
    double dCpu = 0;
    for (auto _ : state) {
        dGap = std::max(dGap,
                        RunBesideTimer(
                            [&] {
                                return RunBuiltinReport(nReport, options, data.snapshots, data.settings, 1800000000)
                                    ->arrRows.size();
                            },
                            nRows, dSlowest, dCpu));
    }
    Report(state, nRows, dGap, dSlowest, dCpu);
}
BENCHMARK_CAPTURE(BM_Builtin, DirectNodes, int(REPORT_DIRECT_NODES))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Builtin, IndirectNodes, int(REPORT_INDIRECT_NODES))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Builtin, NetworkHealth, int(REPORT_NETWORK_HEALTH))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Builtin, UnusedPorts, int(REPORT_UNUSED_PORTS))->Unit(benchmark::kMillisecond)->Iterations(3);

// Device name, port interface and activity, node MAC and date, with a
// condition on the port's receive rate: every record of the join is
// looked at.
void BM_MixedUserReport(benchmark::State& state)
{
    const Data& data = TheData();
    CReportItem report;
    report.m_strName = "mixed";
    report.m_arrProperties = {
        {1, 100, REPORT_SOURCE_DEVICES, 10091, REPORT_CONDITION_NONE, "*"},
        {1, 100, REPORT_SOURCE_DEVICES, 10094, REPORT_CONDITION_NONE, "*"},
        {1, 100, REPORT_SOURCE_PORTS, 10114, REPORT_CONDITION_NONE, "*"},
        {1, 100, REPORT_SOURCE_PORTS, 10116, REPORT_CONDITION_NONE, "*"},
        {1, 100, REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_HIGHER_THAN, "10"},
        {1, 100, REPORT_SOURCE_NODES, 10134, REPORT_CONDITION_NONE, "*"},
        {1, 100, REPORT_SOURCE_NODES, 10143, REPORT_CONDITION_NONE, "*"},
    };
    size_t nRows = 0;
    double dGap = 0;
    double dSlowest = 0;
    double dCpu = 0;
    for (auto _ : state)
        dGap =
            std::max(dGap,
                     RunBesideTimer([&] { return RunUserReport(report, data.snapshots, data.settings).arrRows.size(); },
                                    nRows, dSlowest, dCpu));
    Report(state, nRows, dGap, dSlowest, dCpu);
}
BENCHMARK(BM_MixedUserReport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheData();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
