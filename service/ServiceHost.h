#pragma once
// The service module: the one object of the process that holds the
// service's identity. It reads the command line, installs or removes the
// unit, or runs the service: starts the worker and the control channel,
// waits for a stop, and turns control codes into worker calls.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/EventLog.h"
#include "service/platform/QuitWaiter.h"

class CZandrelFrm;

class CServiceHost {
public:
    CServiceHost();
    ~CServiceHost();

    // The program's entry: returns the process exit code.
    int Main(int argc, const char* const* argv);

    // Runs the service until SIGTERM, SIGINT or code 1; returns the exit code.
    int RunService();

    // Stops the service and starts it again (re-executing the program).
    void RequestRestart();

    // Turns one control code of the user uid into its action; returns the
    // channel status. A code the service does not know is refused, and
    // logged at most once a minute per user.
    uint32_t HandleControl(uint32_t dwControl, uid_t uid = 0);
    // The same for the control channel, where code 135 is answered later:
    // the settings are taken off the channel's thread, and answer gets the
    // status then (nothing is returned). Every other code is answered now.
    std::optional<uint32_t> HandleControl(uint32_t dwControl, uid_t uid, const std::function<void(uint32_t)>& answer);

    const std::string m_szServiceName = "Quorvex Zandrel";
    const std::string m_szDescription = "Monitors network switches health and topology.";

    // The running worker; null until RunService created it.
    std::unique_ptr<CZandrelFrm> m_pWorkerThread;

private:
    int RunOnce();

    zsig::CQuitWaiter m_quit;
    std::atomic<bool> m_bRestart {false};
    std::vector<std::string> m_arrArgs;                  // the command line, for a restart
    CLogBound m_badRequestLog {std::chrono::minutes(1)}; // unknown codes, by user
};
