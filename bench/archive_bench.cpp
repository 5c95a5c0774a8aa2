// Load and save throughput of a large database file (10,000 devices,
// 100,000 ports, 100,000 nodes), next to `cat FILE > /dev/null` on the same
// file. The "cat_ratio" counter is the throughput divided by cat's. The load
// also reports the memory the loaded database takes: "resident_MB" (resident
// memory added by the first load) and "resident_ratio" (that divided by the
// file's size). The saves: to a file as the service saves it (with fsync),
// the same without fsync, and into /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ResidentBytes.h"
#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "tests/common/datafiles/GeneratedDatabase.h"

namespace {

struct BenchFiles {
    std::filesystem::path folder;
    std::string strDatabase;
    size_t nBytes = 0;

    BenchFiles()
    {
        RegisterServiceClasses();
        folder = std::filesystem::temp_directory_path() / ("zandrel-archive-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        strDatabase = (folder / "Zandrel.db").string();
        CDatabaseFile db;
        FillGeneratedDatabase(db, 10000, 10, 100000);
        SaveArchiveFile(strDatabase, [&](CArchive& ar) { db.Serialize(ar); });
        nBytes = std::filesystem::file_size(strDatabase);
    }
    ~BenchFiles() { std::filesystem::remove_all(folder); }

    double RunCat() const
    {
        std::string strCommand = "cat '" + strDatabase + "' > /dev/null";
        auto tStart = std::chrono::steady_clock::now();
        if (std::system(strCommand.c_str()) != 0)
            std::abort();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    }

    // cat's throughput now: the median of seven runs.
    double CatBytesPerSecond() const
    {
        std::vector<double> arrSeconds;
        for (int i = 0; i < 7; ++i)
            arrSeconds.push_back(RunCat());
        std::sort(arrSeconds.begin(), arrSeconds.end());
        return static_cast<double>(nBytes) / arrSeconds[arrSeconds.size() / 2];
    }

    // Bytes per second from the seconds measured, and their ratio to cat's
    // measured right after them (the machine may be busy with other work).
    void Report(benchmark::State& state, double dSeconds) const
    {
        double dBytesPerSecond = static_cast<double>(state.iterations() * nBytes) / dSeconds;
        state.counters["MB_per_s"] = dBytesPerSecond / 1e6;
        state.counters["cat_ratio"] = dBytesPerSecond / CatBytesPerSecond();
    }
};

const BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

double SecondsSince(std::chrono::steady_clock::time_point tStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

void BM_Cat(benchmark::State& state)
{
    const BenchFiles& files = Files();
    double dSeconds = 0;
    for (auto _ : state) {
        double d = files.RunCat();
        state.SetIterationTime(d);
        dSeconds += d;
    }
    files.Report(state, dSeconds);
}

void BM_Load(benchmark::State& state)
{
    const BenchFiles& files = Files();
    double dSeconds = 0;
    double dResidentBefore = ResidentBytes(), dResidentAdded = -1;
    for (auto _ : state) {
        auto tStart = std::chrono::steady_clock::now();
        auto pDb = std::make_unique<CDatabaseFile>();
        LoadArchiveFile(files.strDatabase, [&](CArchive& ar) { pDb->Serialize(ar); });
        benchmark::DoNotOptimize(pDb->m_mapNodes.GetCount());
        dSeconds += SecondsSince(tStart);
        state.PauseTiming();
        if (dResidentAdded < 0)
            dResidentAdded = ResidentBytes() - dResidentBefore;
        pDb.reset();
        state.ResumeTiming();
    }
    files.Report(state, dSeconds);
    state.counters["resident_MB"] = dResidentAdded / 1e6;
    state.counters["resident_ratio"] = dResidentAdded / static_cast<double>(files.nBytes);
}

void BM_Save(benchmark::State& state)
{
    const BenchFiles& files = Files();
    CDatabaseFile db;
    LoadArchiveFile(files.strDatabase, [&](CArchive& ar) { db.Serialize(ar); });
    std::string strCopy = (files.folder / "Copy.db").string();
    auto tStart = std::chrono::steady_clock::now();
    for (auto _ : state)
        SaveArchiveFile(strCopy, [&](CArchive& ar) { db.Serialize(ar); });
    files.Report(state, SecondsSince(tStart));
}

// The same save without flushing to disk: the temporary file written
// through the archive, closed and renamed over the copy, as SaveArchiveFile
// does it but without its two fsync calls.
void BM_SaveWithoutFsync(benchmark::State& state)
{
    const BenchFiles& files = Files();
    CDatabaseFile db;
    LoadArchiveFile(files.strDatabase, [&](CArchive& ar) { db.Serialize(ar); });
    std::string strCopy = (files.folder / "Copy.db").string();
    std::string strTmp = strCopy + ".tmp";
    auto tStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int fd = ::open(strTmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0640);
        if (fd < 0)
            std::abort();
        CArchive ar = CArchive::ForWritingFile(fd, "Copy.db.tmp");
        db.Serialize(ar);
        ar.Flush();
        if (::close(fd) != 0 || ::rename(strTmp.c_str(), strCopy.c_str()) != 0)
            std::abort();
    }
    files.Report(state, SecondsSince(tStart));
}

// The same save into /dev/null: the archive's own cost, without the disk.
void BM_SaveToDevNull(benchmark::State& state)
{
    const BenchFiles& files = Files();
    CDatabaseFile db;
    LoadArchiveFile(files.strDatabase, [&](CArchive& ar) { db.Serialize(ar); });
    int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    auto tStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CArchive ar = CArchive::ForWritingFile(fd, "Zandrel.db");
        db.Serialize(ar);
        ar.Flush();
    }
    files.Report(state, SecondsSince(tStart));
    ::close(fd);
}

void BM_MapLookup150k(benchmark::State& state)
{
    CObMap<CDbItem> map;
    std::vector<std::string> arrKeys;
    for (unsigned n = 0; n < 150000; ++n) {
        arrKeys.push_back(GeneratedMac(0x5254, n * 7919));
        map.SetAt(arrKeys.back(), std::make_unique<CDbItem>());
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Lookup(arrKeys[i]));
        i = (i + 1) % arrKeys.size();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Cat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Load)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Save)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveWithoutFsync)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveToDevNull)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MapLookup150k);

BENCHMARK_MAIN();
