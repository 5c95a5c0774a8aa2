#pragma once
// The viewer's data hub: the selected server's devices, ports, nodes and
// alerts as immutable snapshots, the settings document as a snapshot too,
// and the figures the pages show. Readers take a snapshot (a shared
// pointer, never a copy of the map) and keep it as long as they show it;
// loads and reload threads build new snapshots off the lock and hand them
// over whole, and the hub only swaps pointers.
//
// Locks: m_csData guards the devices, ports and nodes snapshots and their
// change flags, m_csAlertsMap the alerts snapshot and its flag; the two are
// never held together. The settings snapshot has its own small lock; the
// settings document's file lock (SettingsFileLock) is only taken around a
// read or a save of the file.
//
// Hand-over rule: a map the viewer changed itself (a removal, a scan now)
// refuses the next hand-over of that map once, since a reload thread may
// have read the file before the service learnt of the change.
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/DataFileReads.h"
#include "viewer/core/hub/FindLists.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/config/ViewerSettingsFile.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Every figure of the hub at one moment, for the summary page, the rebar
// and the page headers.
struct HubCounters {
    uint64_t nTotalDevices = 0;
    uint64_t nActiveDevices = 0;      // managed and active
    uint64_t nInactiveDevices = 0;    // managed and inactive
    uint64_t nInactiveNotIgnored = 0; // inactive (managed or not), not in the ignore list
    uint64_t nTotalNodes = 0;
    uint64_t nDirectNodes = 0;
    uint64_t nIndirectNodes = 0;
    uint64_t nUnlocatedNodes = 0;
    uint64_t nTotalPorts = 0;
    double dAvailabilitySum = 0; // see HubDevices
    double dUsageSum = 0;        // see HubPorts
    double dMeanAvailability = 0;
    double dMeanUsage = 0;
    int64_t nAlerts = 0;
    int64_t nStateAlerts = 0;
    int64_t nThresholdAlerts = 0;
};

// Tries of the hub's own loads: a file that is there but cannot be read is
// tried again after a pause.
struct HubLoadOptions {
    int nTries = 5;
    std::chrono::milliseconds retryWait {1000};
};

// What a load of the database leaves for the GUI thread to do.
struct DatabaseLoad {
    bool bLoaded = false;                  // false: every try failed, the hub kept its data
    std::vector<std::string> arrUnignored; // keys to take out of the ignore list
    FindLists findLists;                   // the find combos' texts of the data now in the hub
    // The snapshots the load replaced, freed when the last holder drops
    // them: drop this off the GUI thread (it may hold the whole old data).
    std::vector<std::shared_ptr<const void>> arrReplaced;
};

class CDataHub {
public:
    CDataHub(); // empty snapshots, an empty settings document

    // Snapshots: never null. Two calls without a hand-over between them
    // return the same object.
    std::shared_ptr<const HubDevices> CopyDevices() const;
    std::shared_ptr<const HubPorts> CopyPorts() const;
    std::shared_ptr<const HubNodes> CopyNodes() const;
    std::shared_ptr<const HubAlerts> CopyAlerts() const;
    HubCounters Counters() const;

    // One record copied out; false (destination untouched) when absent.
    bool GetDevice(std::string_view strKey, CDbItem& out) const;
    bool GetPort(std::string_view strKey, CDbItem& out) const;
    // Copies every field but the removed flag, which keeps its value.
    bool GetAlert(std::string_view strKey, CAlertItem& out) const;

    // Hand-over from the reload threads: false when refused, that is when
    // the map's change flag was set (it is cleared; the offered snapshot is
    // dropped). A null snapshot is refused and changes nothing.
    bool SetDevices(std::shared_ptr<const HubDevices> pDevices);
    bool SetPorts(std::shared_ptr<const HubPorts> pPorts);
    bool SetNodes(std::shared_ptr<const HubNodes> pNodes);
    // The alerts' baseline key is set here (see HubAlerts), so the offered
    // snapshot must not be shared yet.
    bool SetAlerts(std::shared_ptr<HubAlerts> pAlerts);

    // The hub's own loads: adopted whatever the change flags say, which
    // stay as they are.
    void AdoptDatabase(std::shared_ptr<const HubDevices> pDevices, std::shared_ptr<const HubPorts> pPorts,
                       std::shared_ptr<const HubNodes> pNodes);
    void AdoptAlerts(std::shared_ptr<HubAlerts> pAlerts);

    // A scan now: the devices, ports and nodes become empty, their figures
    // 0, and the next nodes hand-over is refused.
    void EmptyDatabase();

    // Loads from the selected server's folder, off the GUI thread (they
    // wait between tries). A missing file is empty data; a file that cannot
    // be read is tried again and then leaves the hub as it was. The data is
    // filtered by FilterDatabase with the settings snapshot and the ignore
    // list, whose copy here loses the keys reported back.
    DatabaseLoad LoadDatabase(const HubLoadOptions& options = {});
    bool LoadAlertsLog(const HubLoadOptions& options = {}); // false: kept its alerts
    // One try each; false when the file is missing or damaged, which leaves
    // the history (or the status groups) empty.
    bool LoadPortsHistory();
    std::shared_ptr<const PortHistory> CopyPortsHistory() const;
    bool LoadScanStatus();
    ScanStatusGroups ScanStatus() const;
    // What the last read of the database, the alert log or the history
    // found, by any of the loads: the files that were there but could not
    // be read whole (Failed or Damaged), by name. A file read whole, or
    // missing, drops out.
    void NoteFileRead(const std::string& strName, FileRead read);
    std::vector<std::pair<std::string, FileRead>> FileTroubles() const;

    // Changes of the viewer's own, each one settings change: the server's
    // settings are read afresh, changed, and handed to the service; only
    // when the service accepted them does the hub change (with its figures
    // counted again) and refuse the next hand-over of the changed maps.
    // The removals take the keys the hub holds and return them (in the given
    // order, each once; nothing is saved when there is none); nullopt, the
    // hub unchanged, when the read or the save failed. A removed device goes
    // with its ports; its nodes lose their location.
    std::optional<std::vector<std::string>> RemoveDevices(const std::vector<std::string>& arrKeys);
    std::optional<std::vector<std::string>> RemoveNodes(const std::vector<std::string>& arrKeys);
    std::optional<std::vector<std::string>> RemoveAlerts(const std::vector<std::string>& arrKeys);
    // False, the hub unchanged, for a failed read or save.
    bool ClearStateAlerts();
    bool ClearThresholdAlerts();
    // The one settings change: read afresh, fnChange, save; on success the
    // saved document becomes the settings snapshot and is returned.
    std::shared_ptr<const CZandrelDoc> ChangeSettings(const std::function<void(CZandrelDoc&)>& fnChange);
    // The same when fnChange may find nothing to change: it returns false
    // for that, and nothing is saved (NoChange). ppSaved, when given, gets
    // the saved document; pFault, when given, why a change Failed (a file
    // or folder missing while the local service is stopped is told as the
    // service stopped).
    enum class SettingsChange {
        Saved,
        NoChange,
        Failed
    };
    SettingsChange ChangeSettingsIf(const std::function<bool(CZandrelDoc&)>& fnChange,
                                    std::shared_ptr<const CZandrelDoc>* ppSaved = nullptr,
                                    SettingsFault* pFault = nullptr);
    // A page's change: fnWrite writes the page's fields into a copy of
    // *pBase, the settings the page stands against (those it was loaded
    // from), and only what that changed is applied to the settings read now
    // (MergeSettingsChange). nConflicts gets the number of settings the page
    // changed that someone else changed meanwhile; they keep the value read
    // now. After a save pBase is what the page's values stand against next,
    // and ppSaved, when given, gets the saved document; pFault as above.
    SettingsChange ChangeSettingsFrom(std::shared_ptr<const CZandrelDoc>& pBase,
                                      const std::function<void(CZandrelDoc&)>& fnWrite, int& nConflicts,
                                      std::shared_ptr<const CZandrelDoc>* ppSaved = nullptr,
                                      SettingsFault* pFault = nullptr);

    // The devices' figures counted again by doc's unmanaged devices, after
    // the viewer changed that list: a new devices snapshot with the same
    // records, swapped in under the hub's lock. The next hand-over is taken
    // as usual (it is counted by the settings read with it).
    void RecountDevices(const CZandrelDoc& doc);

    // The viewer's ignore list, for the inactive-not-ignored count.
    void SetIgnoredDevices(std::vector<std::string> arrIgnored);
    std::vector<std::string> IgnoredDevices() const;
    // Takes the first equal entry of each key out of the hub's copy of the
    // ignore list (the GUI thread does the same to the viewer's settings).
    void UnignoreDevices(const std::vector<std::string>& arrKeys);

    // The selected server's settings document. A page that edits settings
    // edits a copy of it.
    std::shared_ptr<const CZandrelDoc> CopySettings() const;
    void SetSettings(std::shared_ptr<const CZandrelDoc> pDoc);
    // The selected server's settings read from its file now (through the
    // work runner), which become the snapshot; the snapshot as it is when
    // the file cannot be read; *pRead, when given, says which.
    std::shared_ptr<const CZandrelDoc> ReadSettings(bool* pRead = nullptr);
    // Where the selected server's files and settings are. Setting another
    // server does not empty the hub; the next loads replace its data.
    void SetServer(const ViewerSettingsTarget& target);
    ViewerSettingsTarget Server() const;
    std::string ServerPath() const;
    // The lock of the settings file, held by every read and save of it.
    std::recursive_mutex& SettingsFileLock() const { return m_csSettingsFile; }

    // How the hub runs the file work of a settings read or change (reads
    // and hand-offs retry for seconds): inline unless one is set. The
    // viewer runs it off the GUI thread while that thread goes on
    // answering. A change's fnChange runs on the calling thread, between
    // the read and the save.
    using WorkRunner = std::function<void(const std::function<void()>& fnWork)>;
    void SetWorkRunner(WorkRunner fnRunner);
    void RunSettingsWork(const std::function<void()>& fnWork) const;

private:
    // Returns the replaced snapshot, to be released after the lock.
    std::shared_ptr<const HubAlerts> AdoptAlertsLocked(std::shared_ptr<HubAlerts> pAlerts);
    bool ClearAlertsOfKind(std::string_view strKind);
    // The alerts that fnKeep keeps become the snapshot; the next hand-over
    // is refused.
    bool ReplaceAlerts(const std::function<bool(std::string_view)>& fnKeep);

    mutable std::mutex m_csData;
    std::shared_ptr<const HubDevices> m_pDevices;
    std::shared_ptr<const HubPorts> m_pPorts;
    std::shared_ptr<const HubNodes> m_pNodes;
    uint64_t m_nInactiveNotIgnored = 0;
    std::vector<std::string> m_arrIgnoredDevices;
    bool m_bDevicesChanged = false;
    bool m_bPortsChanged = false;
    bool m_bNodesChanged = false;

    mutable std::mutex m_csAlertsMap;
    std::shared_ptr<const HubAlerts> m_pAlerts;
    bool m_bAlertsChanged = false;

    mutable std::mutex m_csFiles; // the history, the status groups and the files' troubles
    std::shared_ptr<const PortHistory> m_pHistory;
    ScanStatusGroups m_scanStatus {};
    std::map<std::string, FileRead> m_mapFileTroubles;

    mutable std::mutex m_csSettings;
    std::shared_ptr<const CZandrelDoc> m_pSettings;
    ViewerSettingsTarget m_server;
    mutable std::recursive_mutex m_csSettingsFile;
    WorkRunner m_fnRunner;
    // One change at a time; a change started on the thread that runs one
    // (from a timer while the GUI answers) fails instead of losing either.
    std::mutex m_csChange;
    std::atomic<std::thread::id> m_changeOwner {};
};
