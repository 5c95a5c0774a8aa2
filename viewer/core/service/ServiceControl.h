#pragma once
// Control of the selected server's monitoring service: its state, start,
// stop, "Run a Scan Now" and single control codes.
//
// A server whose folder is served by another computer has a service this
// viewer cannot reach: its state is -1 and every request fails at once
// (IsRemote tells the caller to say so). A local service is reached through
// systemd where it runs this machine, else directly (CDirectServiceBackend);
// codes always go over the control socket, which checks every peer.
//
// Start and stop wait for the service: up to nPolls state questions, step
// apart. The waits block: call them off the GUI thread. One object may be
// asked for its state from one thread while another waits.
#include "viewer/core/service/ServiceBackend.h"

class CDataHub;

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct ServiceWait {
    int nPolls = 60;
    std::chrono::milliseconds step {1000};
};

struct ServiceControlTarget {
    enum class Backend {
        Automatic,
        Systemd,
        Direct
    };

    std::string strServerHost;    // empty: the service of this machine
    std::string strControlSocket; // zpath::ControlSocketPath()
    std::string strProgram = "/usr/local/sbin/ZandrelSrv";
    std::string strSystemctl = "/usr/bin/systemctl";
    Backend backend = Backend::Automatic; // systemd when it is PID 1
    ServiceWait wait;
};

class CServiceControl {
public:
    explicit CServiceControl(ServiceControlTarget target);
    // For tests: a backend of the caller's.
    CServiceControl(ServiceControlTarget target, std::unique_ptr<IServiceBackend> pBackend);

    // The service belongs to another computer.
    bool IsRemote() const { return !m_target.strServerHost.empty(); }

    // 1 running, 0 installed but not running, -1 not readable (remote, no
    // such service, no right to ask).
    int IsServerRunning();
    // True once the service answers running within the wait.
    bool StartServer();
    // True once the service has stopped within the wait (a service still
    // starting, or one that cannot be asked, keeps it waiting).
    bool StopServer();
    // Sends one code over the control socket; true when it was accepted.
    bool SendCode(uint32_t nCode);

    // Throws the service's database away: a stopped service is started
    // first (false when that fails); fnStarted runs once the service is
    // known to run (to refresh a state display); then code 133. Only when
    // the service accepted it does fnAccepted run (to empty the data shown)
    // and the result is true; otherwise nothing shown changes.
    bool RunScanNow(const std::function<void()>& fnStarted, const std::function<void()>& fnAccepted);

    // The same for the viewer's data: once the service took the code, the
    // hub's devices, ports and nodes are emptied (its lock held only for
    // that) and its next nodes hand-over is refused.
    bool RunScanNow(CDataHub& hub, const std::function<void()>& fnStarted);

    // Ends a wait in progress (the viewer is closing); it then fails.
    void Cancel();

private:
    bool WaitFor(const std::function<bool()>& fnDone);

    ServiceControlTarget m_target;
    std::unique_ptr<IServiceBackend> m_pBackend;
    std::mutex m_csWait;
    std::condition_variable m_cvWait;
    std::atomic<bool> m_bCancelled {false};
};
