#pragma once
// The service's worker: one thread that owns every shared collection and the
// locks that guard them, the settings and the SNMP query object. At start-up
// it reads the settings, applies what the viewer handed over, loads the data
// files, tidies them and starts every long-running thread; then it saves the
// data files every ten seconds until the service stops. At stop it ends the
// threads (with a bound) and saves once more.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/ScanStatus.h"
#include "service/ServiceThread.h"

class CZandrelDoc;

class CZandrelFrm {
public:
    CZandrelFrm();
    ~CZandrelFrm();
    CZandrelFrm(const CZandrelFrm&) = delete;
    CZandrelFrm& operator=(const CZandrelFrm&) = delete;

    // Starts the worker thread (Run).
    void Start();
    // True once start-up has finished: request methods may be called.
    bool IsReady() const { return m_bReady.load(std::memory_order_acquire); }
    // Waits for the worker to end (after CRunState::Stop()); true when it did.
    bool WaitEnded(std::chrono::milliseconds bound);
    // True when every thread the worker started has ended.
    bool AllThreadsEnded() const { return m_bAllThreadsEnded.load(); }

    // The settings now in force: an immutable snapshot, swapped on reload.
    std::shared_ptr<const CZandrelDoc> GetDoc() const;
    void SetDoc(std::shared_ptr<const CZandrelDoc> pDoc);

    // Runs the request of a control code (133, 135, 136, 137, 144, 145) on
    // the calling (control) thread.
    void HandleRequest(uint32_t nCode);
    void ResetDatabase();
    void ApplySettingsRequests();
    void TestEmailAlert();
    void TestTrapAlert();
    void TestSyslogAlert();
    void TestRunAlert();

    // Asks the service module to stop and start the service again; set by
    // the service module before Start().
    std::function<void()> m_pfnRequestRestart;

    // Saves every data file that the ten-second loop saves.
    void SaveDataFiles();

    // How long the stop waits for the other threads to end.
    static constexpr std::chrono::milliseconds kStopBound {5000};
    // The pause of the save loop.
    static constexpr std::chrono::milliseconds kSaveInterval {10000};

    // Test flags of the four channels: set by the control thread, cleared by
    // the channel after its next pass.
    std::atomic<int> m_bTestRunAlert {0};
    std::atomic<int> m_bTestTrapAlert {0};
    std::atomic<int> m_bTestEmailAlert {0};
    std::atomic<int> m_bTestSyslogAlert {0};

    std::string m_strDataFolder;    // where the viewer hands settings over
    std::string m_strVersion;       // "3.6", written into the settings
    std::string m_strProgramFolder; // the state folder: settings and data files

    std::recursive_mutex m_csDatabase;
    std::recursive_mutex m_csAlerts;
    std::recursive_mutex m_csReport;
    std::recursive_mutex m_csSwitchScans;
    std::recursive_mutex m_csDeviceScans;

    // The scanners' status groups.
    CScanStatusBoard m_scanStatus;

private:
    void Run();
    void StartUp();
    void StartThreads();
    void StopThreads();

    std::thread m_thread;
    std::atomic<bool> m_bReady {false};
    std::atomic<bool> m_bEnded {false};
    std::atomic<bool> m_bAllThreadsEnded {true};

    mutable std::mutex m_csDoc;
    std::shared_ptr<const CZandrelDoc> m_pDoc;

    std::vector<std::unique_ptr<CServiceThread>> m_threads;
};
