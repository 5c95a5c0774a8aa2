// Load and save throughput of a large database file (10,000 devices,
// 100,000 ports, 100,000 nodes), next to `cat FILE > /dev/null` on the same
// file. The "cat_ratio" counter is the throughput divided by cat's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/ArchiveClasses.h"
#include "common/ArchiveFile.h"
#include "common/DatabaseFile.h"
#include "tests/common/GeneratedDatabase.h"

namespace {

struct BenchFiles {
  std::filesystem::path folder;
  std::string strDatabase;
  size_t nBytes = 0;
  double dCatBytesPerSecond = 0;

  BenchFiles() {
    RegisterServiceClasses();
    folder = std::filesystem::temp_directory_path() / ("zandrel-archive-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    strDatabase = (folder / "Zandrel.db").string();
    CDatabaseFile db;
    FillGeneratedDatabase(db, 10000, 10, 100000);
    SaveArchiveFile(strDatabase, [&](CArchive& ar) { db.Serialize(ar); });
    nBytes = std::filesystem::file_size(strDatabase);
    std::vector<double> arrSeconds;
    for (int i = 0; i < 7; ++i)
      arrSeconds.push_back(RunCat());
    std::sort(arrSeconds.begin(), arrSeconds.end());
    dCatBytesPerSecond = static_cast<double>(nBytes) / arrSeconds[arrSeconds.size() / 2];
  }
  ~BenchFiles() { std::filesystem::remove_all(folder); }

  double RunCat() const {
    std::string strCommand = "cat '" + strDatabase + "' > /dev/null";
    auto tStart = std::chrono::steady_clock::now();
    if (std::system(strCommand.c_str()) != 0)
      std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
  }

  void Report(benchmark::State& state) const {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
    state.counters["cat_ratio"] = benchmark::Counter(
        static_cast<double>(nBytes) / dCatBytesPerSecond, benchmark::Counter::kIsIterationInvariantRate);
  }
};

const BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

void BM_Cat(benchmark::State& state) {
  const BenchFiles& files = Files();
  for (auto _ : state)
    state.SetIterationTime(files.RunCat());
  files.Report(state);
}

void BM_Load(benchmark::State& state) {
  const BenchFiles& files = Files();
  for (auto _ : state) {
    auto pDb = std::make_unique<CDatabaseFile>();
    LoadArchiveFile(files.strDatabase, [&](CArchive& ar) { pDb->Serialize(ar); });
    benchmark::DoNotOptimize(pDb->m_mapNodes.GetCount());
    state.PauseTiming();
    pDb.reset();
    state.ResumeTiming();
  }
  files.Report(state);
}

void BM_Save(benchmark::State& state) {
  const BenchFiles& files = Files();
  CDatabaseFile db;
  LoadArchiveFile(files.strDatabase, [&](CArchive& ar) { db.Serialize(ar); });
  std::string strCopy = (files.folder / "Copy.db").string();
  for (auto _ : state)
    SaveArchiveFile(strCopy, [&](CArchive& ar) { db.Serialize(ar); });
  files.Report(state);
}

void BM_MapLookup150k(benchmark::State& state) {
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

}  // namespace

BENCHMARK(BM_Cat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Load)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Save)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MapLookup150k);

BENCHMARK_MAIN();
