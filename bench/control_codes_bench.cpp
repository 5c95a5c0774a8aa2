// The control codes of ZandrelSrv while it acts on a long request list: a
// hand-off of 300,000 address scans (10.0-4.0-249.1-240, no route, each
// check ends at once: about 4 MiB of settings), as
// tests/service/long_request_lists_daemon_test.sh hands it over, checked
// there by order only. Each run starts the daemon with state, hand-off and
// runtime folders of its own, hands the list over (code 135), asks the state
// (code 4) every 0.1 s while the list is acted on, hands the same list over
// again and stops the daemon with SIGTERM while that runs. It prints, for
// each run, beside the targets:
//   the time to answer code 135 (each hand-off)           <= 3 s
//   the slowest code-4 answer while the list is acted on  <= 3 s
//   the time from SIGTERM to the daemon's exit            <= 5 s
// and the daemon's CPU time (the whole run, and from SIGTERM to its exit).
// The figures are not checked: a run fails only when the daemon does not
// start, answers a code with anything but 0, or does not stop cleanly.
//
// Then, with a settings file of about 4.1 MB in force, three members of
// zandrel-admin (accounts of this program's own, in copies of /etc/group
// and /etc/passwd that only its mount namespace sees) each send code 135
// on 4 connections, again as soon as each is answered, for a minute, while
// root asks the state (code 4) every 0.1 s. It prints, beside the target:
//   root's slowest code-4 answer while the members loop code 135   <= 1 s
// and how many of root's answers took longer, and the members' codes.
//
// Needs root: the program moves into a network namespace of its own (only
// loopback, no route out) before it starts the daemon, whose scans stay
// there. Options: --srv PATH (default ../service/ZandrelSrv beside this
// program); --members to run only the members' part.
#include "bench/CpuTime.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/ControlClient.h"
#include "platform/ControlProtocol.h"
#include "tests/service/alerts/OwnNetworkNamespace.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kAddresses = 300000;
constexpr int kRuns = 3;
// How long code 4 is asked once the list is queued, before the stop.
constexpr std::chrono::seconds kProbe {5};

double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Settings whose address-scan list holds the test's addresses, in its
// order; a short SNMP timeout, no retries.
std::string AddressSettings()
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    doc.m_nSnmpTimeout = 50;
    doc.m_nSnmpRetries = 0;
    doc.m_arrScanDeviceRequests.reserve(kAddresses);
    for (int i = 0; i < kAddresses; ++i)
        doc.m_arrScanDeviceRequests.push_back("10." + std::to_string(i / 60000) + "." + std::to_string(i / 240 % 250)
                                              + "." + std::to_string(i % 240 + 1));
    return doc.Store();
}

// The figures of one run: the times in ms, the daemon's CPU time in ms.
struct RunFigures {
    double dApplyMs[2] = {0, 0}; // code 135: the list handed over, then again
    double dSlowestStateMs = 0;
    int nStateAsks = 0;
    double dStopMs = 0;
    double dCpuMs = 0;
    double dStopCpuMs = 0;
};

// Asks code 4 every 0.1 s until told to stop: the slowest answer and the
// count; an answer that is not 0 is reported.
class CStateProbe {
public:
    explicit CStateProbe(std::string strSocket)
        : m_strSocket(std::move(strSocket)),
          m_thread([this] { Run(); })
    {
    }
    ~CStateProbe() { Stop(); }

    void Stop()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    double SlowestMs() const { return m_dSlowestMs; }
    int Asks() const { return m_nAsks; }
    const std::string& Failures() const { return m_strFailures; }

private:
    void Run()
    {
        while (!m_bStop) {
            const auto t = Clock::now();
            uint32_t nStatus = 0;
            const int rc = zctl::SendControlCode(zctl::SERVICE_CONTROL_INTERROGATE, nStatus, m_strSocket);
            m_dSlowestMs = std::max(m_dSlowestMs, MsSince(t));
            ++m_nAsks;
            if (rc != 0 || nStatus != zctl::kAccepted)
                m_strFailures += "code 4: "
                    + (rc != 0 ? "no answer (errno " + std::to_string(rc) + ")" : "answered " + std::to_string(nStatus))
                    + "\n";
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    std::string m_strSocket;
    std::atomic<bool> m_bStop {false};
    double m_dSlowestMs = 0;
    int m_nAsks = 0;
    std::string m_strFailures;
    std::thread m_thread; // last: it starts once the members above are made
};

class CBenchDaemon {
public:
    CBenchDaemon(const std::string& strSrv, const ztest::CServiceFolders& folders)
        : m_log(fs::path(folders.Root()) / "daemon.log"),
          m_strSocket(folders.Root() + "/run/control")
    {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("ZANDREL_STATE_DIR", folders.State().c_str(), 1);
            setenv("ZANDREL_HANDOFF_DIR", folders.Handoff().c_str(), 1);
            setenv("ZANDREL_RUNTIME_DIR", (folders.Root() + "/run").c_str(), 1);
            if (freopen(m_log.c_str(), "w", stdout) == nullptr || dup2(fileno(stdout), 2) < 0)
                _exit(127);
            execl(strSrv.c_str(), strSrv.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~CBenchDaemon()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return m_pid; }
    const std::string& Socket() const { return m_strSocket; }
    std::string Log() const { return ReadText(m_log); }

    // Waits until fnDone holds or kWaitLimit has passed; false then, or
    // when the daemon has ended.
    template <class Fn>
    bool WaitFor(Fn fnDone) const
    {
        const auto tEnd = Clock::now() + kWaitLimit;
        while (!fnDone()) {
            if (Clock::now() > tEnd || waitpid(m_pid, nullptr, WNOHANG) != 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // Sends SIGTERM and waits for the exit: its wait status and CPU time.
    int Stop(rusage& ru)
    {
        kill(m_pid, SIGTERM);
        int nStatus = 0;
        wait4(m_pid, &nStatus, 0, &ru);
        m_pid = -1;
        return nStatus;
    }

private:
    fs::path m_log;
    std::string m_strSocket;
    pid_t m_pid = -1;
};

// One run; false with the reason in strWhy when the daemon failed.
bool RunOnce(const std::string& strSrv, const std::string& strSettings, RunFigures& figures, std::string& strWhy)
{
    ztest::CServiceFolders folders;
    CBenchDaemon daemon(strSrv, folders);
    auto fnState = [&] {
        uint32_t nStatus = 0;
        return zctl::SendControlCode(zctl::SERVICE_CONTROL_INTERROGATE, nStatus, daemon.Socket()) == 0
            && nStatus == zctl::kAccepted;
    };
    if (!daemon.WaitFor([&] { return daemon.Log().find("Service started") != std::string::npos && fnState(); })) {
        strWhy = "the daemon did not start:\n" + daemon.Log();
        return false;
    }

    // Hands the settings over as the viewer does (written beside, then
    // renamed) and times code 135.
    const fs::path handoff = fs::path(folders.Handoff()) / "Zandrel.ini";
    auto fnHandOver = [&](double& dMs) {
        const fs::path temp = handoff.string() + ".bench.tmp";
        std::ofstream(temp, std::ios::binary) << strSettings;
        fs::rename(temp, handoff);
        const auto t = Clock::now();
        uint32_t nStatus = 0;
        const int rc = zctl::SendControlCode(zctl::SVC_CONTROL_APPLY_SETTINGS, nStatus, daemon.Socket());
        dMs = MsSince(t);
        if (rc != 0 || nStatus != zctl::kAccepted)
            strWhy = "code 135 " + (rc != 0 ? "not answered" : "answered " + std::to_string(nStatus));
        return strWhy.empty();
    };

    CStateProbe probe(daemon.Socket());
    if (!fnHandOver(figures.dApplyMs[0]))
        return false;
    const std::string strQueued = "Address scan requests: " + std::to_string(kAddresses) + " addresses queued";
    if (!daemon.WaitFor([&] { return daemon.Log().find(strQueued) != std::string::npos; })) {
        strWhy = "no '" + strQueued + "'";
        return false;
    }
    std::this_thread::sleep_for(kProbe);
    // The same list again, already queued, and the stop while that is acted on.
    if (!fnHandOver(figures.dApplyMs[1]))
        return false;
    probe.Stop();
    figures.dSlowestStateMs = probe.SlowestMs();
    figures.nStateAsks = probe.Asks();

    const double dCpuBeforeStop = zbench::ProcessCpuMs(daemon.Pid());
    const auto tStop = Clock::now();
    rusage ru {};
    const int nStatus = daemon.Stop(ru);
    figures.dStopMs = MsSince(tStop);
    figures.dCpuMs = zbench::CpuMs(ru);
    figures.dStopCpuMs = figures.dCpuMs - dCpuBeforeStop;
    const std::string strLog = daemon.Log();
    if (!probe.Failures().empty())
        strWhy = probe.Failures();
    else if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        strWhy = "the daemon's wait status after SIGTERM: " + std::to_string(nStatus) + "\n" + strLog;
    else if (strLog.find("Service stopped") == std::string::npos
             || strLog.find("did not end within") != std::string::npos)
        strWhy = "the daemon did not stop cleanly:\n" + strLog;
    return strWhy.empty();
}

// A figure in seconds for each run, and its target.
void PrintRow(const char* pszFigure, const std::vector<RunFigures>& arrRuns, double (*fnMs)(const RunFigures&),
              const char* pszTarget = "")
{
    std::printf("%-52s", pszFigure);
    for (const RunFigures& run : arrRuns)
        std::printf(" %9.3f s", fnMs(run) / 1e3);
    std::printf("  %s\n", pszTarget);
}

std::string LoadAverage()
{
    std::string strLoad = ReadText("/proc/loadavg");
    return strLoad.substr(0, strLoad.find(' ', strLoad.find(' ', strLoad.find(' ') + 1) + 1));
}
// --- Members looping code 135 ----------------------------------------------

// The administrators' group and its three members, in copies of /etc/group
// and /etc/passwd that only this process (and the daemon it starts) sees.
constexpr gid_t kAdminGid = 4242;
constexpr uid_t kMembers[] = {4243, 4244, 4245};
constexpr int kMemberConnections = 4;
constexpr std::chrono::seconds kMembersRun {60};

// Settings of about 4.1 MB whose bulk is a removal list that matches
// nothing: each take reads and parses the whole file, and acts on it in no
// time.
std::string BulkySettings()
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    for (int i = 0; doc.m_arrRemovedAlerts.size() < 163000; ++i)
        doc.m_arrRemovedAlerts.push_back("1700000000-" + std::to_string(1000000 + i) + "-bench");
    return doc.Store();
}

// Puts the group and the members into private copies of the account files.
bool PrivateAccounts(const std::string& strFolder)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    std::string strGroup, strPasswd;
    {
        std::istringstream in(ReadText("/etc/group"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("zandrel-admin:", 0) != 0)
                strGroup += line + "\n";
    }
    strGroup += "zandrel-admin:x:" + std::to_string(kAdminGid) + ":\n";
    strPasswd = ReadText("/etc/passwd");
    for (uid_t uid : kMembers)
        strPasswd += "zbench" + std::to_string(uid) + ":x:" + std::to_string(uid) + ":" + std::to_string(kAdminGid)
            + "::/nonexistent:/usr/sbin/nologin\n";
    for (const auto& [strName, strText] : {std::pair {std::string("group"), strGroup}, {"passwd", strPasswd}}) {
        const std::string strCopy = strFolder + "/" + strName;
        std::ofstream(strCopy) << strText;
        if (chmod(strCopy.c_str(), 0644) != 0
            || mount(strCopy.c_str(), ("/etc/" + strName).c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
    }
    return true;
}

// A member's process: kMemberConnections threads, each sending code 135
// again as soon as it is answered, until tEnd. Writes "answered other" to fd.
pid_t StartMember(uid_t uid, const std::string& strSocket, Clock::time_point tEnd, int fd)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (setgroups(0, nullptr) != 0 || setresgid(kAdminGid, kAdminGid, kAdminGid) != 0 || setresuid(uid, uid, uid) != 0)
        _exit(3);
    std::atomic<long> nAnswered {0}, nOther {0};
    std::vector<std::thread> arrThreads;
    for (int i = 0; i < kMemberConnections; ++i)
        arrThreads.emplace_back([&] {
            while (Clock::now() < tEnd) {
                uint32_t nStatus = 0;
                if (zctl::SendControlCode(zctl::SVC_CONTROL_APPLY_SETTINGS, nStatus, strSocket) == 0
                    && nStatus == zctl::kAccepted)
                    ++nAnswered;
                else
                    ++nOther;
            }
        });
    for (auto& thread : arrThreads)
        thread.join();
    const std::string strCounts = std::to_string(nAnswered.load()) + " " + std::to_string(nOther.load()) + "\n";
    _exit(write(fd, strCounts.data(), strCounts.size()) == static_cast<ssize_t>(strCounts.size()) ? 0 : 4);
}

struct MembersFigures {
    double dSlowestStateMs = 0;
    int nStateAsks = 0;
    int nStateOverTarget = 0; // code-4 answers slower than 1 s
    long nMemberAnswered = 0; // the members' codes 135 answered 0
    long nMemberOther = 0;    // and the others (closed unanswered over a share, say)
    double dSettingsMiB = 0;
};

// Root asks code 4 every 0.1 s while three members loop code 135 for a
// minute; false with the reason in strWhy when the daemon failed.
bool RunMembers(const std::string& strSrv, MembersFigures& figures, std::string& strWhy)
{
    ztest::CServiceFolders folders;
    if (!PrivateAccounts(folders.Root())) {
        strWhy = "the accounts could not be made in a mount namespace of this program's own";
        return false;
    }
    // The members reach the socket through the group.
    const std::string strRun = folders.Root() + "/run";
    if (chmod(folders.Root().c_str(), 0755) != 0 || mkdir(strRun.c_str(), 0750) != 0
        || chown(strRun.c_str(), 0, kAdminGid) != 0) {
        strWhy = "the runtime folder could not be made";
        return false;
    }
    const std::string strSettings = BulkySettings();
    figures.dSettingsMiB = static_cast<double>(strSettings.size()) / 1048576.0;
    std::ofstream(folders.State() + "/Zandrel.ini", std::ios::binary) << strSettings;

    CBenchDaemon daemon(strSrv, folders);
    auto fnState = [&] {
        uint32_t nStatus = 0;
        return zctl::SendControlCode(zctl::SERVICE_CONTROL_INTERROGATE, nStatus, daemon.Socket()) == 0
            && nStatus == zctl::kAccepted;
    };
    if (!daemon.WaitFor([&] { return daemon.Log().find("Service started") != std::string::npos && fnState(); })) {
        strWhy = "the daemon did not start:\n" + daemon.Log();
        return false;
    }

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        strWhy = "no pipe";
        return false;
    }
    const auto tEnd = Clock::now() + kMembersRun;
    std::vector<pid_t> arrMembers;
    for (uid_t uid : kMembers)
        arrMembers.push_back(StartMember(uid, daemon.Socket(), tEnd, pipeFds[1]));
    close(pipeFds[1]);
    // Once the members are at it, root asks.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    while (Clock::now() < tEnd) {
        const auto t = Clock::now();
        uint32_t nStatus = 0;
        const int rc = zctl::SendControlCode(zctl::SERVICE_CONTROL_INTERROGATE, nStatus, daemon.Socket());
        const double dMs = MsSince(t);
        figures.dSlowestStateMs = std::max(figures.dSlowestStateMs, dMs);
        figures.nStateOverTarget += dMs > 1000;
        ++figures.nStateAsks;
        if (rc != 0 || nStatus != zctl::kAccepted)
            strWhy += "root's code 4: "
                + (rc != 0 ? "no answer (errno " + std::to_string(rc) + ")" : "answered " + std::to_string(nStatus))
                + "\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (pid_t pid : arrMembers) {
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
            strWhy += "a member's process ended with wait status " + std::to_string(nStatus) + "\n";
    }
    std::string strCounts;
    char buf[256];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        strCounts.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    std::istringstream counts(strCounts);
    for (long nAnswered = 0, nOther = 0; counts >> nAnswered >> nOther;) {
        figures.nMemberAnswered += nAnswered;
        figures.nMemberOther += nOther;
    }
    rusage ru {};
    const int nStatus = daemon.Stop(ru);
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        strWhy += "the daemon's wait status after SIGTERM: " + std::to_string(nStatus) + "\n" + daemon.Log();
    return strWhy.empty();
}

// The hand-overs of a long request list, kRuns times; false when a run failed.
bool RunHandOvers(const std::string& strSrv)
{
    const std::string strSettings = AddressSettings();
    std::printf("ZandrelSrv, a hand-off of %d addresses (%.2f MiB of settings), %d runs; load average %s\n", kAddresses,
                static_cast<double>(strSettings.size()) / 1048576.0, kRuns, LoadAverage().c_str());
    std::fflush(stdout);
    std::vector<RunFigures> arrRuns;
    for (int i = 0; i < kRuns; ++i) {
        RunFigures figures;
        std::string strWhy;
        if (!RunOnce(strSrv, strSettings, figures, strWhy)) {
            std::printf("run %d failed: %s\n", i + 1, strWhy.c_str());
            return false;
        }
        arrRuns.push_back(figures);
    }

    std::printf("\n%-52s", "figure");
    for (int i = 0; i < kRuns; ++i)
        std::printf("       run %d", i + 1);
    std::printf("  target\n");
    PrintRow(
        "code 135 answered, the list handed over", arrRuns, [](const RunFigures& r) { return r.dApplyMs[0]; },
        "<= 3 s");
    PrintRow(
        "code 135 answered, the same list again", arrRuns, [](const RunFigures& r) { return r.dApplyMs[1]; }, "<= 3 s");
    PrintRow(
        "code 4 answered while the list is acted on, slowest", arrRuns,
        [](const RunFigures& r) { return r.dSlowestStateMs; }, "<= 3 s");
    PrintRow(
        "SIGTERM to the daemon's exit", arrRuns, [](const RunFigures& r) { return r.dStopMs; }, "<= 5 s");
    PrintRow("daemon CPU, the whole run", arrRuns, [](const RunFigures& r) { return r.dCpuMs; });
    PrintRow("daemon CPU, SIGTERM to its exit", arrRuns, [](const RunFigures& r) { return r.dStopCpuMs; });
    std::printf("%-52s", "code-4 asks (one every 0.1 s)");
    for (const RunFigures& run : arrRuns)
        std::printf(" %11d", run.nStateAsks);
    std::printf("\n");
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
    return true;
}

// Three members loop code 135 while root asks the state; false when the
// daemon failed.
bool RunMembersPart(const std::string& strSrv)
{
    std::printf("\nZandrelSrv, three members each looping code 135 on %d connections for %lld s; load average %s\n",
                kMemberConnections, static_cast<long long>(kMembersRun.count()), LoadAverage().c_str());
    std::fflush(stdout);
    MembersFigures figures;
    std::string strWhy;
    if (!RunMembers(strSrv, figures, strWhy)) {
        std::printf("the members' run failed: %s\n", strWhy.c_str());
        return false;
    }
    std::printf("settings in force: %.2f MiB\n", figures.dSettingsMiB);
    std::printf("%-64s %9.3f s  <= 1 s\n", "root's code 4 while the members loop code 135, slowest",
                figures.dSlowestStateMs / 1e3);
    std::printf("%-64s %5d of %d  0\n", "root's code-4 answers slower than 1 s", figures.nStateOverTarget,
                figures.nStateAsks);
    std::printf("%-64s %11ld\n", "the members' codes 135 answered 0", figures.nMemberAnswered);
    std::printf("%-64s %11ld\n", "the members' codes 135 not answered 0", figures.nMemberOther);
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string strSrv = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "service/ZandrelSrv").string();
    bool bMembersOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--srv" && i + 1 < argc) {
            strSrv = argv[++i];
        } else if (strArg == "--members") {
            bMembersOnly = true;
        } else {
            std::fprintf(stderr, "usage: %s [--srv PATH] [--members]\n", argv[0]);
            return 2;
        }
    }
    if (!fs::exists(strSrv)) {
        std::fprintf(stderr, "no ZandrelSrv at %s (--srv)\n", strSrv.c_str());
        return 2;
    }
    // Every daemon this starts runs in this namespace: loopback only.
    if (!OwnNetworkNamespace()) {
        std::printf("needs root for a network namespace of its own\n");
        return 77;
    }

    if (!bMembersOnly && !RunHandOvers(strSrv))
        return 1;
    return RunMembersPart(strSrv) ? 0 : 1;
}
