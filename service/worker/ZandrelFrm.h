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
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "common/datafiles/DataFiles.h"
#include "platform/ControlProtocol.h"
#include "service/persistence/AutoArchive.h"
#include "service/persistence/DataFile.h"
#include "service/persistence/SaveSteps.h"
#include "service/core/AlertLog.h"
#include "service/core/Collections.h"
#include "service/core/ScanHost.h"
#include "service/core/ScanStatus.h"
#include "service/core/ServiceDatabase.h"
#include "service/core/ServiceThread.h"
#include "service/worker/SettingsTaker.h"

class CArchive;
class CZandrelDoc;
class CSnmpRequester;
struct CDataSnapshot;

class CZandrelFrm : public IScanHost {
public:
    CZandrelFrm();
    ~CZandrelFrm();
    CZandrelFrm(const CZandrelFrm&) = delete;
    CZandrelFrm& operator=(const CZandrelFrm&) = delete;

    // Starts the worker thread (Run).
    void Start();
    // True once start-up has finished: request methods may be called.
    bool IsReady() const override { return m_bReady.load(std::memory_order_acquire); }
    // Waits for the worker to end (after CRunState::Stop()); true when it did.
    bool WaitEnded(std::chrono::milliseconds bound);
    // True when every thread the worker started has ended.
    bool AllThreadsEnded() const { return m_bAllThreadsEnded.load(); }

    // The settings now in force: an immutable snapshot, swapped on reload.
    std::shared_ptr<const CZandrelDoc> GetDoc() const override;
    void SetDoc(std::shared_ptr<const CZandrelDoc> pDoc);

    // Runs the request of a control code (133, 135, 136, 137, 144, 145) on
    // the calling (control) thread; returns the channel's status.
    uint32_t HandleRequest(uint32_t nCode);
    void ResetDatabase();
    // Takes the handed-over settings (or reads the settings file again) on
    // the calling thread, and leaves their request lists to the worker's
    // loop, which acts on them once it is free; false when a hand-off was
    // there and was refused.
    bool ApplySettingsRequests();
    // Code 135 from the control channel: the settings are taken on the
    // settings taker's thread, one take at a time (CSettingsTaker: a code
    // that comes while a take runs is answered with that take's status,
    // unless a new hand-off lies waiting, which the next take takes for
    // every code that came for it). fnAnswer gets the status, on the
    // taker's thread, once its take has ended.
    void ApplySettingsRequestsLater(CSettingsTaker::Answer fnAnswer);
    // Called on the taker's thread as each take of code 135 begins (tests
    // hold a take there).
    std::function<void()> m_fnTakeBegins;
    void TestEmailAlert();
    void TestTrapAlert();
    void TestSyslogAlert();
    void TestRunAlert();

    // Progress of a scan-now request (one switch) and of an address scan;
    // false when no request item is there. Each saves its file, except
    // during a stop (the last save writes it then).
    bool SetSwitchScanState(const std::string& strKey, bool bDone, int nStep) override;
    bool SetDeviceScanState(const std::string& strAddress, bool bDone, int nStep, const std::string& strMac) override;

    // Acts on the request lists of the settings now in force: starts scans,
    // marks removals, and saves the settings when a removal list matched
    // (unless newer settings came in meanwhile: those are acted on next).
    // Logs one line a list at most. A stop cuts it short between two
    // entries. Runs on the worker's thread.
    void ActOnRequestLists();
    // Its steps, one a list. The two scan lists' give false when a stop cut
    // them short.
    bool ActOnScanNowRequests(const CZandrelDoc& doc);
    bool ActOnAddressScanRequests(const CZandrelDoc& doc);
    // Which removal lists matched a record (and were marked).
    struct RemovalMatches {
        bool bDevices = false;
        bool bPorts = false;
        bool bNodes = false;
        bool bAlerts = false;
        bool Any() const { return bDevices || bPorts || bNodes || bAlerts; }
    };
    RemovalMatches MarkRemovals(const CZandrelDoc& doc);
    // Empties the matched lists in a copy of the settings, saves it and puts
    // it in force, unless newer settings came in since pDoc.
    void ConsumeRemovalLists(const std::shared_ptr<const CZandrelDoc>& pDoc, const RemovalMatches& matches);

    // Starts the scan-now thread of one known switch, and the checks of one
    // address; both are threads of their own that the stop joins.
    void StartScanNowThread(const std::string& strKey, const std::string& strMac);
    void StartScanDeviceThread(const std::string& strAddress);
    // Address scans that may run at once.
    static constexpr size_t kMaxDeviceScans = 16;
    // Starts the address scans deferred by that bound, in the order they
    // came, as far as slots are free; the save loop calls it whenever a
    // request thread ends (outside every lock).
    void StartDeferredDeviceScans();
    // Address scans waiting for a slot.
    size_t DeferredDeviceScans() const { return m_nDeferredDeviceScans.load(); }

    // Asks the service module to stop and start the service again; set by
    // the service module before Start().
    std::function<void()> m_pfnRequestRestart;
    // Called by the worker when its start-up failed (it then ends at once);
    // set by the service module before Start().
    std::function<void()> m_pfnStartFailed;
    bool StartFailed() const { return m_bStartFailed.load(); }
    // After the worker ended: a save of the stop (or an earlier one not
    // repeated at the stop) failed, and its content is lost (logged).
    bool FinalSaveFailed() const { return m_bFinalSaveFailed.load(); }

    // --- Data files (all in m_strProgramFolder) ---------------------------
    // Stores or loads the collections that the archive's file name selects
    // (common/datafiles/DataFiles.h). The caller holds the locks of that content, or
    // runs before any other thread.
    void Serialize(CArchive& ar);
    // Loads at start-up. A missing file leaves its collection empty; a file
    // that cannot be read whole, or differs from its digest, keeps what was
    // read before the damage (database, alert log, port history) or empties
    // its map (the others), and is renamed aside before its first save.
    void LoadAlerts();
    void LoadDatabase();
    void LoadSwitchScans();
    void LoadDeviceScans();
    void LoadPortHistory();
    void LoadReportAlerts();
    // Saves. Each copies its content under the content's lock (after the
    // ageing or pruning of that file), writes it after releasing the lock,
    // and skips content that is on disk already.
    void SaveScanStatus();
    void SaveAlerts();
    void SaveDatabase() override;
    void SaveSwitchScans();
    void SaveDeviceScans();
    void SaveReportAlerts() override;
    // Called by the port scanner, the only thread that changes the history.
    void SavePortHistory() override;
    // Writes the alerts raised since the last save into their day's archive
    // (one write per day file).
    void SaveAutoArchive();
    // Saves every data file that the ten-second loop saves, in its order,
    // and the archive's new alerts. Each file and the archive fail on their
    // own (logged, std::bad_alloc included); the others are saved still.
    void SaveDataFiles();
    // Saves each file that its load found damaged, at the end of the
    // start-up: its original is put aside (and logged) at once.
    void SaveDamagedFiles();

    // --- The host interface ------------------------------------------------
    int64_t Now() const override { return m_fnNow(); }
    CSnmpRequester* Snmp() override { return m_pSnmp.get(); }
    CServiceDatabase& Database() override { return m_database; }
    CPortHistoryList& PortHistory() override { return *m_plistPortHistory; }
    CAlertLog& Alerts() override { return m_alertLog; }
    CReportStore& ReportStore() override { return m_report; }
    CScanStatusBoard& ScanStatus() override { return m_scanStatus; }
    // The context of the threads the worker starts: itself and its query object.
    CScanContext Context() { return CScanContext {this, m_pSnmp.get()}; }

    // --- Database update operations (CServiceDatabase, under m_csDatabase) --
    CDbItem* AddDevice(const std::string& strKey, std::unique_ptr<CDbItem> pDevice)
    {
        return m_database.AddDevice(strKey, std::move(pDevice));
    }
    CDbItem* AddPort(const std::string& strKey, std::unique_ptr<CDbItem> pPort)
    {
        return m_database.AddPort(strKey, std::move(pPort));
    }
    CDbItem* AddNode(const std::string& strMac, std::unique_ptr<CDbItem> pNode)
    {
        return m_database.AddNode(strMac, std::move(pNode));
    }
    void UpdateDeviceAvailability(CDbItem* pDevice, bool bUp, const std::string& strTime, const std::string& strIpList)
    {
        m_database.UpdateDeviceAvailability(pDevice, bUp, strTime, strIpList);
    }
    void UpdateNode(CDbItem* pNode, bool bRemoved, const std::string& strTime, const std::string& strIp,
                    const std::string& strDevice, const std::string& strInterface, const std::string& strConnection)
    {
        m_database.UpdateNode(pNode, bRemoved, strTime, strIp, strDevice, strInterface, strConnection);
    }
    // Start-up housekeeping, in this order, before any other thread runs.
    void PurgeDevices();
    void PurgeRoutes() { m_database.PurgeRoutes(); }
    void IndexPorts() { m_database.IndexPorts(); }
    void PurgeNodes();
    void PurgeAlerts();
    // Deletes every record of the map.
    template <class T>
    static void ClearMap(CObMap<T>* pMap)
    {
        pMap->RemoveAll();
    }

    // --- Alerts -----------------------------------------------------------
    // Raises an alert from a device (MAC) or port (MAC "/" ifIndex) source:
    // alert log, channel queues, and the day's archive when one is set (the
    // archive is written by the next save).
    void RaiseAlert(int nSeverity, const std::string& strKind, const std::string& strType, const std::string& strSource,
                    const std::string& strBefore, const std::string& strCurrent) override;
    // Takes the queued alert with the smallest key (seconds, then number)
    // out of a channel queue, under m_csAlerts; null when it is empty.
    std::unique_ptr<CAlertItem> TakeQueuedAlert(CAlertQueue* pQueue, std::string* pstrKey = nullptr)
    {
        return m_alertLog.TakeQueuedAlert(*pQueue, pstrKey);
    }
    // The settings' texts for an alert (empty when the list is too short).
    std::string GetAlertTitle(const std::string& strType, const std::string& strCurrent) const override;
    std::string GetAlertDescription(const std::string& strType, const std::string& strCurrent) const override;
    std::string GetSeverityText(int nSeverity) const override;

    // The service's clock, seconds since 1970; tests put their own in.
    std::function<int64_t()> m_fnNow;
    // The pause between the tries of a load.
    std::chrono::milliseconds m_loadRetryWait {1000};

    // How long the stop waits for the other threads to end.
    static constexpr std::chrono::milliseconds kStopBound {5000};
    // The pause of the save loop.
    static constexpr std::chrono::milliseconds kSaveInterval {10000};
    // The save step of the daily alert archive, as the log names it.
    static constexpr const char* kAutoArchiveStep = "the alert archive";

    std::string m_strDataFolder;    // where the viewer hands settings over
    std::string m_strVersion;       // "3.6", written into the settings
    std::string m_strProgramFolder; // the state folder: settings and data files

    // The database (maps, lock, operations), the alert log (log, channel
    // queues, lock, keys, test flags) and the report store: created with the
    // worker, never replaced. The members below name their parts.
    CServiceDatabase m_database {[this] { return Now(); }};
    CAlertLog m_alertLog;
    CReportStore m_report;

    // The collections (created with the worker, never replaced).
    std::unique_ptr<CPortHistoryList> m_plistPortHistory; // newest first; its one writer is the port scanner
    // The one SNMP query object of the process, made after the data files
    // are loaded; the threads reach it through their context.
    std::unique_ptr<CSnmpRequester> m_pSnmp;
    std::unique_ptr<CDbMap>& m_pmapNodes = m_database.m_pmapNodes;
    std::unique_ptr<CDbMap>& m_pmapPorts = m_database.m_pmapPorts;
    std::unique_ptr<CAlertMap>& m_pmapAlerts = m_alertLog.m_pmapAlerts;
    std::unique_ptr<CRouteMap>& m_pmapRoutes = m_database.m_pmapRoutes;
    std::unique_ptr<CDbMap>& m_pmapDevices = m_database.m_pmapDevices;
    std::unique_ptr<CAlertQueue>& m_pmapRunQueue = m_alertLog.m_pmapRunQueue;
    std::unique_ptr<CAlertQueue>& m_pmapTrapQueue = m_alertLog.m_pmapTrapQueue;
    std::unique_ptr<CDeviceScanMap> m_pmapDeviceScans; // m_csDeviceScans
    std::unique_ptr<CAlertQueue>& m_pmapEmailQueue = m_alertLog.m_pmapEmailQueue;
    std::unique_ptr<CAlertMap>& m_pmapReportAlerts = m_report.m_pmapReportAlerts;
    std::unique_ptr<CAlertQueue>& m_pmapSyslogQueue = m_alertLog.m_pmapSyslogQueue;
    std::unique_ptr<CSwitchScanMap> m_pmapSwitchScans; // m_csSwitchScans
    std::unique_ptr<CPortMacSet>& m_pmapPortsByMac = m_database.m_pmapPortsByMac;

    // Report times of the e-mail channel; m_csReport.
    std::string& m_strNextDailyReport = m_report.m_times.m_strNextDailyReport;
    std::string& m_strNextWeeklyReport = m_report.m_times.m_strNextWeeklyReport;

    // Test flags of the four channels (CAlertLog).
    std::atomic<int>& m_bTestRunAlert = m_alertLog.m_bTestRunAlert;
    std::atomic<int>& m_bTestTrapAlert = m_alertLog.m_bTestTrapAlert;
    std::atomic<int>& m_bTestEmailAlert = m_alertLog.m_bTestEmailAlert;
    std::atomic<int>& m_bTestSyslogAlert = m_alertLog.m_bTestSyslogAlert;

    // Lock order. A lock may be taken while holding only locks above it in
    // this list, never one below:
    //   1. m_csApply (hand-off, and the save of consumed removal lists)
    //   2. a data file's m_csSave (one at a time)
    //   3. m_csAlerts, then m_csDatabase; m_csReport, m_csSwitchScans,
    //      m_csDeviceScans, m_csRequestThreads and the status board's lock
    //      are each taken alone
    //   4. m_csDoc
    //   5. CRunState's lock: no lock is taken under it (WaitFor conditions
    //      read atomics only)
    // No thread is joined while any of these is held: ended request threads
    // are joined by the worker's loop, which holds none.
    std::recursive_mutex& m_csDatabase = m_database.m_csDatabase;
    std::recursive_mutex& m_csAlerts = m_alertLog.m_csAlerts;
    std::recursive_mutex& m_csReport = m_report.m_csReport;
    std::recursive_mutex m_csSwitchScans;
    std::recursive_mutex m_csDeviceScans;

    // The scanners' status groups.
    CScanStatusBoard m_scanStatus;

private:
    // Threads started on request (scan-now, address scans).
    void AddRequestThread(std::unique_ptr<CServiceThread> pThread);
    size_t RunningRequestThreads();
    // Joins the request threads that have ended and drops them; the worker's
    // loop calls it, holding no lock.
    void JoinEndedRequestThreads();
    std::mutex m_csRequestThreads;
    std::vector<std::unique_ptr<CServiceThread>> m_arrRequestThreads; // m_csRequestThreads
    // The address scans waiting for a slot, in the order they came, and the
    // same addresses as a set for the look-ups; m_csRequestThreads.
    std::deque<std::string> m_arrDeferredDeviceScans;
    std::unordered_set<std::string> m_setDeferredDeviceScans;
    // The sizes of those two lists, for the loop's wait condition (which
    // may not take the lock); written under m_csRequestThreads.
    std::atomic<size_t> m_nRequestThreads {0};
    std::atomic<size_t> m_nDeferredDeviceScans {0};
    // Starts the checks of the address unless they ran or run already;
    // false when no slot is free.
    bool TryStartDeviceScan(const std::string& strAddress);
    // Starts the checks of the address, or lines them up behind the scans
    // waiting for a slot; false when they ran, run or wait already.
    bool QueueDeviceScan(const std::string& strAddress);
    // True when a scan waits and a slot is free.
    bool CanStartDeferredDeviceScan();
    // Serialises the settings hand-off (start-up and the control thread)
    // and the save of consumed removal lists (the worker's loop).
    std::mutex m_csApply;
    // Reads the handed-over settings, or the settings file, into force;
    // false when nothing was taken.
    bool TakeSettings();
    // Set when settings were taken while the service runs: the worker's loop
    // acts on their request lists.
    std::atomic<bool> m_bRequestListsPending {false};
    // Set by a database reset: the database file is not written again
    // before the restart.
    std::atomic<bool> m_bDatabaseReset {false};

    void Run();
    // False when the service cannot run: a folder or the settings file could
    // not be made or read (logged).
    bool StartUp();
    bool MakeFolders();
    bool OpenSettings();
    void LoadDataFiles();
    void Housekeeping();

    // Data files.
    CDataFile::LoadResult LoadDataFile(CDataFile& file, std::recursive_mutex* pcsLock);
    // A file whose map is emptied unless it loads whole: true when it did
    // (or is missing).
    bool LoadSmallFile(CDataFile& file, std::recursive_mutex* pcsLock);
    size_t CountRecords(const std::string& strFileName) const;
    // Marks the content of a small file or the alert log just loaded as
    // being on disk, so that it is written only once it changes (the
    // database is compared by its bytes, which the load keeps).
    void RememberLoaded(CDataFile& file);
    void SaveDataFile(CDataFile& file);
    // Logs each save that is still failing after the stop's; true when none.
    bool ReportFinalSave();
    // Copies what the file's name selects, each content under its lock; with
    // bAge the ageing and pruning of that file run first.
    CDataSnapshot TakeSnapshot(const std::string& strFileName, bool bAge);
    // The keys of a request list that the prune of a scan file keeps, as a
    // set made once for each settings document (the list may hold many
    // thousands, and the file is saved at every step of a scan); used under
    // the file's m_csSave.
    class CRequestedKeys {
    public:
        // The keys of the list of pDoc; with null, those of the last one.
        const std::unordered_set<std::string_view>& Of(const std::shared_ptr<const CZandrelDoc>& pDoc,
                                                       const std::vector<std::string> CZandrelDoc::*pList);

    private:
        std::shared_ptr<const CZandrelDoc> m_pDoc; // holds the texts the keys view
        std::unordered_set<std::string_view> m_keys;
    };
    CRequestedKeys m_requestedSwitchScans;
    CRequestedKeys m_requestedDeviceScans;

    // Alerts (under m_csAlerts).
    // Opens the archive folder for a write; a folder refused as unsafe is
    // logged once.
    int OpenArchiveFolder(const std::string& strFolder);
    CAutoArchiveQueue m_archiveQueue;

    CDataFile m_fileDatabase {DATABASE_FILE_NAME};
    CDataFile m_fileAlerts {ALERTS_FILE_NAME};
    CDataFile m_filePortHistory {PORT_HISTORY_FILE_NAME};
    CDataFile m_fileScanStatus {SCAN_STATUS_FILE_NAME};
    CDataFile m_fileSwitchScans {SWITCH_SCANS_FILE_NAME};
    CDataFile m_fileDeviceScans {DEVICE_SCANS_FILE_NAME};
    CDataFile m_fileReportAlerts {REPORT_ALERTS_FILE_NAME};
    std::string m_strRefusedArchiveFolder; // logged once; by the archive's one writer
    CSaveSteps m_saveSteps;                // each file's save and the archive's, failing on its own
    void StartThreads();
    void StopThreads();

    std::thread m_thread;
    std::atomic<bool> m_bReady {false};
    std::atomic<bool> m_bStartFailed {false};
    std::atomic<bool> m_bEnded {false};
    std::atomic<bool> m_bAllThreadsEnded {true};
    std::atomic<bool> m_bFinalSaveFailed {false};

    mutable std::mutex m_csDoc;
    std::shared_ptr<const CZandrelDoc> m_pDoc;

    std::vector<std::unique_ptr<CServiceThread>> m_threads;

    // Code 135's takes; last, so that its thread ends before the members
    // a take uses go.
    CSettingsTaker m_settingsTaker {[this] {
        if (m_fnTakeBegins)
            m_fnTakeBegins();
        return HandleRequest(zctl::SVC_CONTROL_APPLY_SETTINGS);
    }};
};
