// ZandrelSrv over a long run on the generated network: 5,000 devices,
// 150,000 ports and 100,000 nodes in its database (tests/common/datafiles/
// GeneratedDatabase.h) while its scanners work on the lab's switches. The
// daemon saves every ten seconds; this samples its memory and CPU time and
// prints them beside the targets:
//   resident memory <= 2 x Zandrel.db (the largest sample after the first
//   minute, the last one, and the highest resident memory between samples,
//   which the kernel keeps and this resets at every sample: a pass of a few
//   seconds falls between samples), and
//   growth of the resident memory over the last two thirds of the run
//   (20 minutes of 30) < 5 % (the mean of the last minute's samples against
//   that of the minute where the window starts).
// After the run it loads the Zandrel.db the daemon left into a worker of its
// own and times the worker's save of it (the CPU time of this process, the
// median of three saves) against `cat` copying the file (its elapsed time,
// the median of three): save CPU <= 2 x cat.
// At the end it lists the daemon's largest anonymous mappings.
//
// Runs the lab, so it needs root, inside `unshare --net --mount
// --propagation private` (the lab's service namespace, where the daemon
// runs, has no route out). Run it from the source tree or set
// ZANDREL_SOURCE_DIR. Options: --minutes N (default 30), --sample S
// (seconds between samples, default 5), --srv PATH (default
// ../service/ZandrelSrv beside this program), --agents LIST (lab agents).
#include "bench/CpuTime.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/records/ArchiveClasses.h"
#include "common/settings/ZandrelDoc.h"
#include "service/persistence/ServiceSettingsFile.h"
#include "service/worker/ZandrelFrm.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "tests/support/LabSession.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Sample {
    double dMinutes = 0;
    double dResidentMB = 0;
    double dHighestMB = 0; // the highest resident memory since the sample before
    double dAnonMB = 0;
    double dFileMB = 0; // Zandrel.db
    double dCpuSeconds = 0;
    int nThreads = 0;
};

// A value of /proc/PID/status in kB, as MB.
double StatusMB(const std::string& strStatus, const char* pszKey)
{
    const size_t pos = strStatus.find(pszKey);
    return pos == std::string::npos ? 0 : std::atof(strStatus.c_str() + pos + std::strlen(pszKey)) / 1024;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TakeSample(pid_t pid, const fs::path& database, double dMinutes, Sample& s)
{
    const fs::path proc = "/proc/" + std::to_string(pid);
    const std::string strStatus = ReadText(proc / "status");
    if (strStatus.empty())
        return false;
    s.dMinutes = dMinutes;
    s.dResidentMB = StatusMB(strStatus, "VmRSS:");
    s.dHighestMB = StatusMB(strStatus, "VmHWM:");
    // "5" resets the high-water mark to the resident memory now.
    std::ofstream(proc / "clear_refs") << "5";
    s.dAnonMB = StatusMB(strStatus, "RssAnon:");
    s.nThreads = static_cast<int>(StatusMB(strStatus, "Threads:") * 1024);
    std::error_code ec;
    s.dFileMB = static_cast<double>(fs::file_size(database, ec)) / 1048576.0;
    if (ec)
        s.dFileMB = 0;
    s.dCpuSeconds = zbench::ProcessCpuMs(pid) / 1e3;
    return true;
}

// The daemon's anonymous mappings of at least 4 MiB, largest first.
void PrintLargeMappings(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string strLine, strRange, strName;
    std::vector<std::pair<double, std::string>> arrLarge;
    while (std::getline(smaps, strLine)) {
        if (!strLine.empty() && std::isxdigit(static_cast<unsigned char>(strLine[0])) && strLine.find('-') < 16) {
            std::istringstream in(strLine);
            std::string strPerms, strOffset, strDev, strInode;
            in >> strRange >> strPerms >> strOffset >> strDev >> strInode;
            std::getline(in, strName);
        } else if (strLine.rfind("Anonymous:", 0) == 0) {
            const double dMB = std::atof(strLine.c_str() + 10) / 1024;
            if (dMB >= 4)
                arrLarge.emplace_back(dMB, strRange + strName);
        }
    }
    std::sort(arrLarge.rbegin(), arrLarge.rend());
    std::printf("anonymous mappings of 4 MiB or more (%zu):\n", arrLarge.size());
    for (size_t i = 0; i < arrLarge.size() && i < 30; ++i)
        std::printf("  %8.1f MiB  %s\n", arrLarge[i].first, arrLarge[i].second.c_str());
}

// The database and the settings of the run: the generated network seen
// now, ageing off, discovery on the lab's switch networks only (the
// service's own link, 10.77.0.0/16, is not swept).
bool WriteState(const fs::path& state)
{
    RegisterServiceClasses();
    CDatabaseFile db;
    FillGeneratedDatabase(db, 5000, 30, 100000);
    SaveArchiveFile((state / "Zandrel.db").string(), [&](CArchive& ar) { db.Serialize(ar); });
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    if (!ServiceOpenSettings(doc, state.string()))
        return false;
    doc.m_nDevicesKeepDays = doc.m_nNodesKeepDays = doc.m_nAlertsKeepDays = 0;
    doc.m_bSnmpPublic = 1;
    doc.m_nSnmpTimeout = 1000;
    doc.m_nSnmpRetries = 1;
    doc.m_bDevicesFromGateway = doc.m_bDevicesFromLocalNetworks = doc.m_bDevicesFromRouters = 0;
    doc.m_bDevicesFromNetworks = 1;
    doc.m_arrDiscoveryNetworks = {"10.77.1.0/255.255.255.0", "10.77.2.0/255.255.255.0", "10.77.12.0/255.255.255.0",
                                  "10.77.14.0/255.255.255.0"};
    doc.m_bNodesFromLocalSubnets = doc.m_bNodesFromGateway = doc.m_bNodesFromLocalNetworks = 0;
    return ServiceSaveSettings(doc, state.string());
}

double Mean(const std::vector<Sample>& arr, double dFrom, double dTo)
{
    double dSum = 0;
    int n = 0;
    for (const Sample& s : arr)
        if (s.dMinutes >= dFrom && s.dMinutes <= dTo) {
            dSum += s.dResidentMB;
            ++n;
        }
    return n == 0 ? 0 : dSum / n;
}

double Median(std::vector<double> arr)
{
    std::sort(arr.begin(), arr.end());
    return arr.empty() ? 0 : arr[arr.size() / 2];
}

// The CPU time of a worker's save of the database in folder (ms, the median
// of three saves of changed content), and `cat` copying the file there (its
// elapsed ms, the median of three).
std::pair<double, double> TimeSaveAgainstCat(const fs::path& folder)
{
    CZandrelFrm frm;
    frm.m_strProgramFolder = folder.string();
    CDatabaseFile db;
    if (!LoadArchiveFile((folder / "Zandrel.db").string(), [&](CArchive& ar) { db.Serialize(ar); })
        || db.m_mapDevices.GetCount() == 0)
        return {0, 0};
    *frm.m_pmapDevices = std::move(db.m_mapDevices);
    *frm.m_pmapPorts = std::move(db.m_mapPorts);
    *frm.m_pmapNodes = std::move(db.m_mapNodes);
    *frm.m_pmapRoutes = std::move(db.m_mapRoutes);
    auto pDoc = std::make_shared<CZandrelDoc>();
    pDoc->m_nDevicesKeepDays = pDoc->m_nNodesKeepDays = pDoc->m_nAlertsKeepDays = 0; // ageing off, as in the run
    frm.SetDoc(pDoc);
    CDbItem* pDevice = frm.m_pmapDevices->begin().Value();
    frm.SaveDatabase(); // the first save maps its blocks
    std::vector<double> arrSave, arrCat;
    for (int i = 0; i < 3; ++i) {
        {
            std::lock_guard lock(frm.m_csDatabase);
            pDevice->m_strLastSeen = std::to_string(1800000000 + i); // the content changes: the file is written
        }
        rusage before {}, after {};
        getrusage(RUSAGE_SELF, &before);
        frm.SaveDatabase();
        getrusage(RUSAGE_SELF, &after);
        arrSave.push_back(zbench::CpuMs(after) - zbench::CpuMs(before));
    }
    const fs::path copy = folder / "cat-copy";
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0640);
            if (fd < 0 || dup2(fd, 1) < 0)
                _exit(127);
            execlp("cat", "cat", (folder / "Zandrel.db").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        arrCat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    fs::remove(copy);
    return {Median(arrSave), Median(arrCat)};
}

} // namespace

int main(int argc, char** argv)
{
    double dMinutes = 30, dSampleSeconds = 5;
    std::string strSrv = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "service/ZandrelSrv").string();
    std::string strAgents = "3com_4200,awplus,jetstream,procurve-2510g,dlink-dgs3100,hp-2530,lab-switch,fdb-vlan,"
                            "rtr-a,rtr-b,tree-r1,tree-r2,tree-sw1,tree-sw2,tree-sw3,tree-sw4";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string strOption = argv[i];
        if (strOption == "--minutes")
            dMinutes = std::atof(argv[i + 1]);
        else if (strOption == "--sample")
            dSampleSeconds = std::atof(argv[i + 1]);
        else if (strOption == "--srv")
            strSrv = argv[i + 1];
        else if (strOption == "--agents")
            strAgents = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (!fs::exists(strSrv)) {
        std::fprintf(stderr, "no ZandrelSrv at %s (--srv)\n", strSrv.c_str());
        return 2;
    }

    char szRoot[] = "/tmp/zandrel-soak-XXXXXX";
    if (mkdtemp(szRoot) == nullptr)
        return 2;
    const fs::path root = szRoot;
    const fs::path state = root / "state";
    fs::create_directories(state);
    if (!WriteState(state)) {
        std::fprintf(stderr, "cannot write the settings in %s\n", state.c_str());
        fs::remove_all(root);
        return 1;
    }
    const double dStartFileMB = static_cast<double>(fs::file_size(state / "Zandrel.db")) / 1048576.0;

    std::string strWhyNot;
    auto pLab = CLabSession::Start(strAgents, strWhyNot);
    if (!pLab) {
        std::fprintf(stderr, "no lab: %s\n", strWhyNot.c_str());
        fs::remove_all(root);
        return 77;
    }
    // This thread is in the lab's service namespace now: so is the daemon.
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ZANDREL_STATE_DIR", state.c_str(), 1);
        setenv("ZANDREL_HANDOFF_DIR", (root / "handoff").c_str(), 1);
        setenv("ZANDREL_RUNTIME_DIR", (root / "run").c_str(), 1);
        const std::string strLog = (root / "daemon.log").string();
        if (freopen(strLog.c_str(), "w", stdout) == nullptr || dup2(fileno(stdout), 2) < 0)
            _exit(127);
        execl(strSrv.c_str(), strSrv.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::printf("ZandrelSrv %d in lab %s; Zandrel.db %.1f MB at the start; %.0f minutes, a sample every %.0f s\n",
                static_cast<int>(pid), pLab->Id().c_str(), dStartFileMB, dMinutes, dSampleSeconds);
    std::printf("%8s %10s %10s %9s %9s %7s %8s %8s\n", "minutes", "resident", "highest", "anon", "db_MB", "ratio",
                "cpu_s", "threads");

    std::vector<Sample> arrSamples;
    const auto tStart = Clock::now();
    const auto tEnd =
        tStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::ratio<60>>(dMinutes));
    bool bAlive = true;
    auto tNext = tStart;
    double dLastPrinted = -1;
    while (Clock::now() < tEnd) {
        tNext += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dSampleSeconds));
        std::this_thread::sleep_until(tNext);
        Sample s;
        const double dNow = std::chrono::duration<double, std::ratio<60>>(Clock::now() - tStart).count();
        if (waitpid(pid, nullptr, WNOHANG) == pid || !TakeSample(pid, state / "Zandrel.db", dNow, s)) {
            bAlive = false;
            break;
        }
        arrSamples.push_back(s);
        if (dNow - dLastPrinted >= 1 - 1e-9 || arrSamples.size() == 1) {
            dLastPrinted = dNow;
            std::printf("%8.2f %8.1fMB %8.1fMB %7.1fMB %9.1f %7.2f %8.1f %8d\n", s.dMinutes, s.dResidentMB,
                        s.dHighestMB, s.dAnonMB, s.dFileMB, s.dFileMB > 0 ? s.dResidentMB / s.dFileMB : 0.0,
                        s.dCpuSeconds, s.nThreads);
            std::fflush(stdout);
        }
    }
    if (bAlive)
        PrintLargeMappings(pid);
    kill(pid, SIGTERM);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    pLab.reset();
    if (!bAlive) {
        std::printf("the daemon ended early; its log:\n%s\n", ReadText(root / "daemon.log").c_str());
        fs::remove_all(root);
        return 1;
    }

    // The first minute holds the load of the database: the figures start after it.
    double dPeak = 0, dPeakRatio = 0, dHighest = 0, dHighestRatio = 0;
    for (size_t i = 1; i < arrSamples.size(); ++i) {
        const Sample& s = arrSamples[i];
        if (s.dMinutes < 1 || s.dFileMB <= 0)
            continue;
        dPeak = std::max(dPeak, s.dResidentMB);
        dPeakRatio = std::max(dPeakRatio, s.dResidentMB / s.dFileMB);
        // The high-water mark covers the time since the sample before: the
        // file may have been smaller then, not larger.
        if (arrSamples[i - 1].dMinutes >= 1 && arrSamples[i - 1].dFileMB > 0) {
            dHighest = std::max(dHighest, s.dHighestMB);
            dHighestRatio = std::max(dHighestRatio, s.dHighestMB / std::max(s.dFileMB, arrSamples[i - 1].dFileMB));
        }
    }
    const Sample& last = arrSamples.back();
    const double dWindowStart = last.dMinutes / 3;
    const double dAtWindowStart = Mean(arrSamples, dWindowStart, dWindowStart + 1);
    const double dAtEnd = Mean(arrSamples, last.dMinutes - 1, last.dMinutes);
    const double dGrowth = dAtWindowStart > 0 ? (dAtEnd / dAtWindowStart - 1) * 100 : 0;
    const double dCpuPerMinute = last.dMinutes > 0 ? last.dCpuSeconds / last.dMinutes : 0;
    std::printf("\n%-46s %12s %10s\n", "figure", "measured", "target");
    std::printf("%-46s %11.2fx %10s\n", "resident / Zandrel.db, largest after 1 min", dPeakRatio, "<= 2x");
    std::printf("%-46s %11.2fx %10s\n", "highest resident between samples / Zandrel.db", dHighestRatio, "<= 2x");
    std::printf("%-46s %11.2fx %10s\n", "resident / Zandrel.db, last sample",
                last.dFileMB > 0 ? last.dResidentMB / last.dFileMB : 0.0, "<= 2x");
    std::printf("%-46s %11.1f%% %10s\n", "resident growth, last two thirds of the run", dGrowth, "< 5%");
    std::printf("%-46s %10.1fMB %10s\n", "largest resident after 1 min", dPeak, "");
    std::printf("%-46s %10.1fMB %10s\n", "highest resident between samples after 1 min", dHighest, "");
    std::printf("%-46s %10.1fMB %10s\n", "Zandrel.db at the end", last.dFileMB, "");
    std::printf("%-46s %11.1fs %10s\n", "daemon CPU per minute (saves and scans)", dCpuPerMinute, "");
    const auto [dSaveMs, dCatMs] = TimeSaveAgainstCat(state);
    std::printf("%-46s %11.2fx %10s\n", "a save's CPU / cat's time (the file at the end)",
                dCatMs > 0 ? dSaveMs / dCatMs : 0.0, "<= 2x");
    std::printf("%-46s %10.0fms %10s\n", "a save's CPU", dSaveMs, "");
    std::printf("%-46s %10.0fms %10s\n", "cat's time", dCatMs, "");
    const int nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    std::printf("run: %.1f minutes; exit status of the daemon %d\n", last.dMinutes, nExit);
    // A daemon that did not stop cleanly (a sanitizer's finding, say) fails the run.
    if (nExit != 0)
        std::printf("its log:\n%s\n", ReadText(root / "daemon.log").c_str());
    fs::remove_all(root);
    return nExit == 0 ? 0 : 1;
}
