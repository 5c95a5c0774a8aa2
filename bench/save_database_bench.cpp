// The worker's database save with 5,000 devices, 150,000 ports and 100,000
// nodes, and how long it holds the database lock. A probe thread takes and
// releases the lock in a loop; the time it waits is the time the save held
// the lock. The figures are those of the saves after the first. Counters: "lock_held_ms" (per save, summed waits of the probe),
// "lock_held_max_ms" (longest single wait), "lock_share" (lock held / save
// time), "file_MB".
//
// BM_SaveDatabaseCpu: the CPU time of the same save (the whole process: the
// saving thread and the archive's writer thread, user and system), next to
// `cat` writing the same file's bytes into a file of the same folder.
// Counters: "save_cpu_ms", "cat_ms" (cat's elapsed time, the median of five
// runs), "cat_cpu_ms" (cat's own CPU time), "cpu_per_cat" (save CPU / cat's
// time; target <= 2), "cpu_per_cat_cpu" (save CPU / cat's CPU),
// "resident_MB" and "resident_per_file" (the process's resident memory after
// the saves, and that divided by the file's size).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/datafiles/DatabaseFile.h"
#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "tests/common/datafiles/GeneratedDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;

struct BenchWorker {
    std::filesystem::path folder;
    CZandrelFrm frm;

    BenchWorker()
    {
        folder = std::filesystem::temp_directory_path() / ("zandrel-save-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        frm.m_strProgramFolder = folder.string();
        CDatabaseFile db;
        FillGeneratedDatabase(db, 5000, 30, 100000);
        *frm.m_pmapDevices = std::move(db.m_mapDevices);
        *frm.m_pmapPorts = std::move(db.m_mapPorts);
        *frm.m_pmapNodes = std::move(db.m_mapNodes);
        *frm.m_pmapRoutes = std::move(db.m_mapRoutes);
        auto pDoc = std::make_shared<CZandrelDoc>();
        // The ageing test runs on every record; none is old enough.
        pDoc->m_nDevicesKeepDays = 10000;
        pDoc->m_nNodesKeepDays = 10000;
        frm.SetDoc(pDoc);
    }
    ~BenchWorker() { std::filesystem::remove_all(folder); }
};

BenchWorker& Worker()
{
    static BenchWorker worker;
    return worker;
}

// Takes the lock every 100 us, adding up the time it waited. It runs with a
// real-time priority where it may, so that on a busy machine the wait ends
// when the lock is released rather than when the probe is next scheduled.
class LockProbe {
public:
    explicit LockProbe(std::recursive_mutex& cs)
        : m_thread([this, &cs] {
              sched_param param {};
              param.sched_priority = 1;
              pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
              while (!m_bStop.load()) {
                  const auto t0 = Clock::now();
                  cs.lock();
                  const auto dWait = Clock::now() - t0;
                  cs.unlock();
                  m_dWaited += dWait;
                  m_dLongest = std::max(m_dLongest, dWait);
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              }
          })
    {
    }
    ~LockProbe() { Stop(); }
    void Stop()
    {
        m_bStop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    Clock::duration m_dWaited {};
    Clock::duration m_dLongest {};

private:
    std::atomic<bool> m_bStop {false};
    std::thread m_thread;
};

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SaveDatabase(benchmark::State& state)
{
    CZandrelFrm& frm = Worker().frm;
    CDbItem* pDevice = frm.m_pmapDevices->begin().Value();
    int64_t nSeen = 1700000000;
    Clock::duration dSaves {};
    frm.SaveDatabase(); // the first save takes fresh memory; later ones reuse it
    LockProbe probe(frm.m_csDatabase);
    for (auto _ : state) {
        {
            std::lock_guard lock(frm.m_csDatabase);
            pDevice->m_strLastSeen = std::to_string(++nSeen); // the content changes: the file is written
        }
        const auto t0 = Clock::now();
        frm.SaveDatabase();
        dSaves += Clock::now() - t0;
    }
    probe.Stop();
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["lock_held_ms"] = Ms(probe.m_dWaited) / dIterations;
    state.counters["lock_held_max_ms"] = Ms(probe.m_dLongest);
    state.counters["save_ms"] = Ms(dSaves) / dIterations;
    state.counters["lock_share"] = Ms(probe.m_dWaited) / Ms(dSaves);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(Worker().folder / "Zandrel.db")) / 1e6;
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond)->Iterations(10);

double CpuMs(const rusage& ru)
{
    return (static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3)
        + static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

double ProcessCpuMs()
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return CpuMs(ru);
}

double ResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine))
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::stod(strLine.substr(6)) / 1024;
    return 0;
}

// `cat FROM > TO`: its elapsed and CPU time in milliseconds.
std::pair<double, double> RunCat(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0640);
        if (fd < 0 || dup2(fd, 1) < 0)
            _exit(127);
        execlp("cat", "cat", from.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int nStatus = 0;
    rusage ru {};
    if (pid < 0 || wait4(pid, &nStatus, 0, &ru) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        std::abort();
    return {Ms(Clock::now() - t0), CpuMs(ru)};
}

void BM_SaveDatabaseCpu(benchmark::State& state)
{
    CZandrelFrm& frm = Worker().frm;
    CDbItem* pDevice = frm.m_pmapDevices->begin().Value();
    int64_t nSeen = 1800000000;
    double dCpu = 0;
    frm.SaveDatabase();
    for (auto _ : state) {
        {
            std::lock_guard lock(frm.m_csDatabase);
            pDevice->m_strLastSeen = std::to_string(++nSeen);
        }
        const double dBefore = ProcessCpuMs();
        frm.SaveDatabase();
        dCpu += ProcessCpuMs() - dBefore;
    }
    const std::filesystem::path file = Worker().folder / "Zandrel.db";
    const std::filesystem::path copy = Worker().folder / "cat-copy";
    std::vector<double> arrCat, arrCatCpu;
    for (int i = 0; i < 5; ++i) {
        const auto [dMs, dCpuMs] = RunCat(file, copy);
        arrCat.push_back(dMs);
        arrCatCpu.push_back(dCpuMs);
    }
    std::filesystem::remove(copy);
    std::sort(arrCat.begin(), arrCat.end());
    std::sort(arrCatCpu.begin(), arrCatCpu.end());
    const double dSaveCpu = dCpu / static_cast<double>(state.iterations());
    state.counters["save_cpu_ms"] = dSaveCpu;
    state.counters["cat_ms"] = arrCat[2];
    state.counters["cat_cpu_ms"] = arrCatCpu[2];
    state.counters["cpu_per_cat"] = dSaveCpu / arrCat[2];
    state.counters["cpu_per_cat_cpu"] = dSaveCpu / arrCatCpu[2];
    state.counters["resident_MB"] = ResidentMB();
    state.counters["resident_per_file"] =
        ResidentMB() * 1048576.0 / static_cast<double>(std::filesystem::file_size(file));
    state.SetLabel("target: cpu_per_cat <= 2");
}
BENCHMARK(BM_SaveDatabaseCpu)->Unit(benchmark::kMillisecond)->Iterations(5);

// A save whose content is on disk already: written out, found the same by
// its hashes and dropped.
void BM_SaveDatabaseUnchanged(benchmark::State& state)
{
    CZandrelFrm& frm = Worker().frm;
    frm.SaveDatabase();
    for (auto _ : state)
        frm.SaveDatabase();
}
BENCHMARK(BM_SaveDatabaseUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
