#include "service/ServiceHost.h"

#include "platform/ControlProtocol.h"
#include "platform/accounts/ControlServer.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "service/platform/ServiceSetup.h"
#include "platform/Systemd.h"
#include "service/CommandLine.h"
#include "service/core/RunState.h"
#include "service/worker/ZandrelFrm.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The program's own full path, for the unit's ExecStart.
std::string ProgramPath(const char* argv0)
{
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0)
        return std::string(buf, static_cast<size_t>(n));
    return argv0 ? argv0 : "ZandrelSrv";
}

} // namespace

CServiceHost::CServiceHost() = default;
CServiceHost::~CServiceHost() = default;

int CServiceHost::Main(int argc, const char* const* argv)
{
    m_arrArgs.assign(argv, argv + argc);
    switch (ParseServiceCommand(JoinCommandLine(argc, argv))) {
    case ServiceCommand::UnregServer: {
        int rc = zsysd::RemoveUnit();
        if (rc == 0)
            rc = zsetup::RemovePolkitRule();
        if (rc != 0)
            std::fprintf(stderr, "Service could not be deleted: %s\n", std::strerror(rc));
        return rc == 0 ? 0 : 1;
    }
    case ServiceCommand::RegServer:
        return 0;
    case ServiceCommand::Service: {
        // A running instance goes first: the unit and the account it runs
        // under change under it.
        if (zsetup::StopRunningInstance() != 0) {
            std::fprintf(stderr, "Couldn't create service: the running service did not stop\n");
            return 1;
        }
        // The account, on the machine itself (a unit folder of its own means
        // a test or a staging tree).
        if (::geteuid() == 0 && !std::getenv("ZANDREL_UNIT_DIR") && zsetup::MakeServiceAccount() != 0) {
            std::fprintf(stderr, "Couldn't create service: the user %s or the group %s could not be created\n",
                         zpath::kServiceUser, zpath::kAdminGroup);
            return 1;
        }
        if (int rc = zsetup::MakeServiceFolders(); rc != 0) {
            std::fprintf(stderr, "Couldn't create service: the folders %s and %s: %s\n", zpath::StateDir().c_str(),
                         zpath::HandoffDir().c_str(), std::strerror(rc));
            return 1;
        }
        int rc = zsysd::InstallUnit(ProgramPath(argc > 0 ? argv[0] : nullptr));
        // The viewer's start and stop, for the administrators' group.
        if (rc == 0)
            rc = zsetup::InstallPolkitRule();
        if (rc != 0)
            std::fprintf(stderr, "Couldn't create service: %s\n", rc > 0 ? std::strerror(rc) : "systemctl failed");
        return rc == 0 ? 0 : 1;
    }
    case ServiceCommand::Run:
        break;
    }
    return RunService();
}

int CServiceHost::RunService()
{
    // Settings and data files hold passwords: nothing we create is world-readable.
    ::umask(027);
    zsig::BlockStopSignals();

    for (;;) {
        int rc = RunOnce();
        if (rc != 0 || !m_bRestart.exchange(false))
            return rc;
        // A restart (after a database reset) re-executes the program: same
        // process, fresh start. Should that fail, a fresh worker in this
        // process starts from the files as they are now.
        if (!m_arrArgs.empty()) {
            std::vector<char*> argv;
            for (auto& a : m_arrArgs)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            std::fflush(nullptr);
            ::execv("/proc/self/exe", argv.data());
            LogEvent("Service restart failed (%s); continuing in this process", std::strerror(errno));
        }
    }
}

int CServiceHost::RunOnce()
{
    CRunState::Reset();

    // The worker exists before the channel opens; it answers "not ready"
    // until its start-up has finished.
    m_pWorkerThread = std::make_unique<CZandrelFrm>();
    m_pWorkerThread->m_pfnRequestRestart = [this] { RequestRestart(); };
    m_pWorkerThread->m_pfnStartFailed = [this] { m_quit.PostQuit(); };
    zctl::CControlServer control;
    const std::string socketPath = zpath::ControlSocketPath();
    if (const int rc = control.Start(socketPath,
                                     [this](uint32_t nCode, uid_t uid, const zctl::CControlServer::Answer& answer) {
                                         return HandleControl(nCode, uid, answer);
                                     });
        rc != 0) {
        LogEvent("Handler not installed: %s",
                 rc == EADDRINUSE ? "another instance of the service is running" : std::strerror(rc));
        return 1;
    }

    LogEvent("Service started");
    m_pWorkerThread->Start();
    zsysd::NotifyReady();

    m_quit.Wait();

    // Stop: end the threads, save once more, then leave.
    CRunState::Stop();
    const bool bEnded = m_pWorkerThread->WaitEnded(CZandrelFrm::kStopBound + std::chrono::milliseconds(3000));
    control.Stop();
    const bool bStartFailed = m_pWorkerThread->StartFailed();
    // A data file whose last save failed lost content: the stop is a failure
    // (systemd shows it), and no restart follows.
    const bool bSaveFailed = bEnded && m_pWorkerThread->FinalSaveFailed();
    LogEvent(bStartFailed ? "Service stopped: start-up failed"
                          : (bSaveFailed ? "Service stopped: data files not saved" : "Service stopped"));
    const int rc = bStartFailed || bSaveFailed ? 1 : 0;
    if (rc != 0)
        m_bRestart.store(false);
    if (!bEnded || !m_pWorkerThread->AllThreadsEnded()) {
        // Threads that did not end must not meet the exit's destructors.
        std::fflush(nullptr);
        ::_exit(rc);
    }
    m_pWorkerThread.reset();
    return rc;
}

void CServiceHost::RequestRestart()
{
    m_bRestart.store(true);
    m_quit.PostQuit();
}

std::optional<uint32_t> CServiceHost::HandleControl(uint32_t dwControl, uid_t uid,
                                                    const std::function<void(uint32_t)>& answer)
{
    // A take reads and parses a file of up to 4 MiB: the channel's thread
    // goes on answering meanwhile.
    if (dwControl == zctl::SVC_CONTROL_APPLY_SETTINGS && m_pWorkerThread->IsReady()) {
        m_pWorkerThread->ApplySettingsRequestsLater(answer);
        return std::nullopt;
    }
    return HandleControl(dwControl, uid);
}

uint32_t CServiceHost::HandleControl(uint32_t dwControl, uid_t uid)
{
    switch (dwControl) {
    case zctl::SERVICE_CONTROL_STOP:
        m_quit.PostQuit();
        return zctl::kAccepted;
    case zctl::SERVICE_CONTROL_INTERROGATE:
        // The viewer's state question: running once start-up has finished,
        // so that a request sent after a "running" answer is taken. Never
        // logged: the viewer asks every minute.
        return m_pWorkerThread->IsReady() ? zctl::kAccepted : zctl::kNotReady;
    case 2: // pause, continue, shutdown: nothing to do
    case 3:
    case 5:
        return zctl::kAccepted;
    case zctl::SVC_CONTROL_RESET_DATABASE:
    case zctl::SVC_CONTROL_APPLY_SETTINGS:
    case zctl::SVC_CONTROL_TEST_EMAIL:
    case zctl::SVC_CONTROL_TEST_TRAP:
    case zctl::SVC_CONTROL_TEST_SYSLOG:
    case zctl::SVC_CONTROL_TEST_RUN:
        if (!m_pWorkerThread->IsReady())
            return zctl::kNotReady;
        return m_pWorkerThread->HandleRequest(dwControl);
    default: {
        // A code nobody sends by mistake: the sender learns that nothing was
        // done, and a flood of them cannot flood the log.
        m_badRequestLog.Log(uid, "more", "Bad service request %u from uid %u", dwControl, static_cast<unsigned>(uid));
        return zctl::kRefused;
    }
    }
}
