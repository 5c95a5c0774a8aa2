#pragma once
// ZandrelSrv run by a viewer test: in a network namespace of the test's own
// (no route out), on service folders under a temporary folder, its output
// kept in a file. Needs root (namespaces); CanRunHere says whether it can.
#include "viewer/core/service/ServiceControl.h"
#include "viewer/core/config/ViewerSettingsFile.h"
#include "tests/support/WaitLimit.h"

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

struct FixtureServer;

class CTestDaemon {
public:
    static bool CanRunHere();

    // For a test's set-up: the daemon on folders of its own (see the
    // constructor), with pFixture (when given) written into its state
    // folder; StartedForTest starts it too. Null when the test is not to go
    // on: skipped, with the reason, where the daemon cannot run here, or
    // failed (fatally, with the log) when it did not start; the caller
    // returns at once on null.
    static std::unique_ptr<CTestDaemon> ForTest(FixtureServer* pFixture = nullptr);
    static std::unique_ptr<CTestDaemon> StartedForTest(FixtureServer* pFixture = nullptr);

    // Makes the folders (state, handoff, run) and points the service's
    // folder variables of this process at them, so that a daemon the viewer
    // code starts finds them too. The first one moves the calling thread
    // into a network namespace of its own, unless bOwnNamespace is false
    // (it is in a lab's namespace already: see LabServer.h).
    explicit CTestDaemon(bool bOwnNamespace = true);
    // Stops whatever daemon listens on the socket, and waits for it.
    ~CTestDaemon();

    std::string State() const { return m_strRoot + "/state"; }
    std::string Root() const { return m_strRoot; }
    std::string Socket() const { return m_strRoot + "/run/control"; }
    static std::string Program();
    // The local server as the viewer reaches it here: the state folder, the
    // hand-off folder and the socket, with short retries.
    ViewerSettingsTarget Target() const;
    // The local service as the viewer's service control reaches it here:
    // the socket, this program, started and stopped directly, short waits.
    ServiceControlTarget ControlTarget() const;

    // Starts the daemon (output to the log file) and waits until it has
    // finished starting (code 4 accepted); false when it did not.
    bool Start(std::chrono::milliseconds bound = kWaitLimit);
    // Lines of the log holding strText.
    int CountInLog(const std::string& strText) const;
    // Waits until the log holds strText at least nTimes times.
    bool WaitForLog(const std::string& strText, int nTimes, std::chrono::milliseconds bound) const;
    // Waits until nobody answers on the socket.
    bool WaitGone(std::chrono::milliseconds bound) const;
    std::string Log() const;
    // Asks the daemon to stop and waits until it is gone; its folders stay.
    bool Stop();
    // The service's own settings file (not the hand-off), once fnDone
    // holds of it (or after the wait limit).
    CZandrelDoc ServiceSettings(const std::function<bool(const CZandrelDoc&)>& fnDone) const;

private:
    QTemporaryDir m_dir;
    std::string m_strRoot;
    pid_t m_pid = -1;
};
