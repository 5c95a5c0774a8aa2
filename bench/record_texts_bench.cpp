// The memory the text blocks of loaded records take: the generated network of
// the daemon's soak (5,000 devices, 150,000 ports, 100,000 nodes; see
// tests/common/datafiles/GeneratedDatabase.h) saved to a Zandrel.db and
// loaded back, as the daemon loads it at start. Prints the blocks, the bytes
// they use and the bytes allocated for them (in steps of 16, as a loaded
// block is allocated), per block and in all, the resident memory the load
// added, and the load's time (the median of three loads). Options: --devices
// N (default 5000), --ports N (per device, default 30), --nodes N (default
// 100000).
#include "bench/ResidentBytes.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/records/ArchiveClasses.h"
#include "common/records/SharedTexts.h"
#include "tests/common/datafiles/GeneratedDatabase.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct BlockFigures {
    size_t nRecords = 0;
    size_t nBlocks = 0;
    size_t nUsed = 0;
    size_t nAllocated = 0;
};

template <class T>
void AddBlocks(BlockFigures& figures, const CObMap<T>& map)
{
    for (auto it = map.begin(); it != map.end(); ++it) {
        ++figures.nRecords;
        const size_t n = it.Value()->m_texts.GetBytes().size();
        if (n == 0)
            continue;
        ++figures.nBlocks;
        figures.nUsed += n;
        figures.nAllocated += (n + 15) & ~size_t {15};
    }
}

} // namespace

int main(int argc, char** argv)
{
    unsigned nDevices = 5000, nPorts = 30, nNodes = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const unsigned n = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        if (std::strcmp(argv[i], "--devices") == 0)
            nDevices = n;
        else if (std::strcmp(argv[i], "--ports") == 0)
            nPorts = n;
        else if (std::strcmp(argv[i], "--nodes") == 0)
            nNodes = n;
    }
    RegisterServiceClasses();
    CSharedTexts::Enable(true); // as the daemon holds its records
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zandrel-texts-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string strDatabase = (folder / "Zandrel.db").string();
    {
        CDatabaseFile db;
        FillGeneratedDatabase(db, nDevices, nPorts, nNodes);
        SaveArchiveFile(strDatabase, [&](CArchive& ar) { db.Serialize(ar); });
    }
    const double dFileBytes = static_cast<double>(std::filesystem::file_size(strDatabase));

    const double dResidentBefore = ResidentBytes();
    std::vector<double> arrSeconds;
    BlockFigures figures;
    double dResidentAdded = 0;
    for (int nLoad = 0; nLoad < 3; ++nLoad) {
        auto pDb = std::make_unique<CDatabaseFile>();
        const auto tStart = std::chrono::steady_clock::now();
        if (!LoadArchiveFile(strDatabase, [&](CArchive& ar) { pDb->Serialize(ar); })) {
            std::fprintf(stderr, "cannot load %s\n", strDatabase.c_str());
            return 1;
        }
        arrSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
        if (nLoad == 0) {
            dResidentAdded = ResidentBytes() - dResidentBefore;
            AddBlocks(figures, pDb->m_mapDevices);
            AddBlocks(figures, pDb->m_mapPorts);
            AddBlocks(figures, pDb->m_mapNodes);
        }
    }
    std::filesystem::remove_all(folder);
    std::sort(arrSeconds.begin(), arrSeconds.end());

    const double dBlocks = static_cast<double>(std::max<size_t>(figures.nBlocks, 1));
    std::printf("Zandrel.db %.1f MB; %zu records with texts (devices, ports, nodes), %zu blocks\n", dFileBytes / 1e6,
                figures.nRecords, figures.nBlocks);
    std::printf("%-36s %12.1f\n", "block bytes used, per block", static_cast<double>(figures.nUsed) / dBlocks);
    std::printf("%-36s %12.1f\n", "block bytes allocated, per block",
                static_cast<double>(figures.nAllocated) / dBlocks);
    std::printf("%-36s %12.1f\n", "block bytes used, MiB", static_cast<double>(figures.nUsed) / 1048576.0);
    std::printf("%-36s %12.1f\n", "block bytes allocated, MiB", static_cast<double>(figures.nAllocated) / 1048576.0);
    std::printf("%-36s %12.1f\n", "resident added by the load, MiB", dResidentAdded / 1048576.0);
    std::printf("%-36s %12.1f\n", "load time, ms (median of 3)", arrSeconds[arrSeconds.size() / 2] * 1e3);
    return 0;
}
