// The viewer's own changes of the hub: removals of devices, nodes and
// alerts, each told to the service through one settings change.
#include "viewer/core/hub/DataHub.h"

#include "common/settings/SettingsEntries.h"
#include "platform/FileLock.h"
#include "viewer/core/config/SettingsMerge.h"

#include <algorithm>
#include <cerrno>
#include <unordered_set>

namespace {

// A new map of copies of the records that fnKeep keeps; fnChange may alter
// each copy.
template <class T, class FKeep, class FChange>
CObMap<T> CopyKept(const CObMap<T>& source, FKeep&& fnKeep, FChange&& fnChange)
{
    // The source belongs to a snapshot that other threads may be reading, so kept records are
    // copied whole and fnChange sees the copy alone.
    CObMap<T> copy;
    for (const auto& [strKey, pItem] : source) {
        if (!fnKeep(strKey, *pItem))
            continue;
        auto pCopy = std::make_unique<T>(*pItem);
        fnChange(*pCopy);
        copy.SetAt(strKey, std::move(pCopy));
    }
    return copy;
}

// Takes out the first entry for which fnMatch holds.
template <class F>
void EraseFirst(std::vector<std::string>& arr, F&& fnMatch)
{
    auto it = std::find_if(arr.begin(), arr.end(), fnMatch);
    if (it != arr.end())
        arr.erase(it);
}

auto StartsWith(const std::string& strPrefix)
{
    // The prefix is captured by value, so the predicate does not depend on the caller's temporary
    // string.
    return [strPrefix](const std::string& str) { return str.starts_with(strPrefix); };
}

// The keys the map holds, in their order, each once.
template <class T>
std::vector<std::string> HeldKeys(const CObMap<T>& map, const std::vector<std::string>& arrKeys)
{
    std::vector<std::string> arrHeld;
    // Views the strings of arrKeys, which outlive it. For the keys A, B, A and a map that holds
    // only A, the result is A once.
    std::unordered_set<std::string_view> seen;
    for (const std::string& strKey : arrKeys) {
        if (map.Lookup(strKey) != nullptr && seen.insert(strKey).second)
            arrHeld.push_back(strKey);
    }
    return arrHeld;
}

auto NoChange()
{
    return [](auto&) {};
}

} // namespace

CDataHub::SettingsChange CDataHub::ChangeSettingsIf(const std::function<bool(CZandrelDoc&)>& fnChange,
                                                    std::shared_ptr<const CZandrelDoc>* ppSaved, SettingsFault* pFault)
{
    // Reads the settings afresh, lets fnChange alter them and saves the result. Failed comes with
    // a reason in pFault; NoChange means that fnChange returned false and nothing was written.
    const ViewerSettingsTarget target = Server();
    SettingsFault fault;
    // The shared way out of each failing step. It reads fault when it is called, so the step must
    // have filled fault before.
    const auto failed = [&] {
        // A file or folder the service makes is missing while it does not
        // run: that it does not run is what the user can mend.
        bool bStopped = false;
        if (fault.nError == ENOENT
            && (fault.cause == SettingsFault::Cause::ReadFailed
                || fault.cause == SettingsFault::Cause::NoHandOffFolder))
            RunSettingsWork([&] { bStopped = LocalServiceStopped(target); });
        if (bStopped)
            fault = {SettingsFault::Cause::ServiceStopped, {}, ENOENT};
        if (pFault)
            *pFault = fault;
        return SettingsChange::Failed;
    };
    // One read and one save per change, and one change at a time: two
    // changes never interleave.
    if (m_changeOwner.load() == std::this_thread::get_id()) {
        // This thread is already inside a change, for example because fnChange called back in. It
        // gets a failure at once instead of going on to m_csChange, which it holds already.
        fault.cause = SettingsFault::Cause::ChangeRunning;
        return failed();
    }
    std::lock_guard change(m_csChange);
    // Set only once the mutex is held. Release is declared after the guard and so runs before it,
    // clearing the owner while the mutex is still held; later it could wipe out the next thread's
    // id.
    m_changeOwner = std::this_thread::get_id();
    struct Release {
        std::atomic<std::thread::id>& owner;
        ~Release() { owner = std::thread::id(); }
    } release {m_changeOwner};

    auto pDoc = std::make_shared<CZandrelDoc>();
    bool bDone = false;
    // Other viewers change the same settings: the lock between processes
    // holds from the read until the service took the save.
    std::unique_ptr<zfile::CFileLock> pLock;
    // The lock comes before the read: the other way round, another viewer could save in between
    // and this save would undo its change. The lambda writes to locals by reference, so the code
    // relies on the work being finished when RunSettingsWork returns.
    RunSettingsWork([&] {
        pLock = LockSettingsChange(target);
        bDone = ViewerOpenSettings(*pDoc, m_csSettingsFile, target, &fault);
    });
    if (!bDone)
        return failed();
    // Runs on the calling thread with the mutex and the file lock still in place, so a slow
    // fnChange holds up other changes.
    if (!fnChange(*pDoc))
        return SettingsChange::NoChange;
    // Checked only now, so a change that turns out to be none needs no lock. A lock object that is
    // not held stops the save; a null one does not.
    if (pLock && !pLock->Held()) {
        fault = LockFault(*pLock, target);
        return failed();
    }
    RunSettingsWork([&] { bDone = ViewerSaveSettings(*pDoc, m_csSettingsFile, target, &fault); });
    if (!bDone)
        return failed();
    // The hub takes over the new settings only after the save went through; a failure leaves it
    // with those it had. From here the document is shared and must not be altered.
    SetSettings(pDoc);
    if (ppSaved)
        *ppSaved = pDoc;
    return SettingsChange::Saved;
}

std::shared_ptr<const CZandrelDoc> CDataHub::ReadSettings(bool* pRead)
{
    // Reads without the change mutex or the lock between processes, as nothing is written back.
    const ViewerSettingsTarget target = Server();
    auto pDoc = std::make_shared<CZandrelDoc>();
    bool bRead = false;
    RunSettingsWork([&] { bRead = ViewerOpenSettings(*pDoc, m_csSettingsFile, target); });
    if (pRead)
        *pRead = bRead;
    // The caller still gets settings, those the hub already has; only pRead tells them from
    // freshly read ones.
    if (!bRead)
        return CopySettings();
    SetSettings(pDoc);
    return pDoc;
}

CDataHub::SettingsChange CDataHub::ChangeSettingsFrom(std::shared_ptr<const CZandrelDoc>& pBase,
                                                      const std::function<void(CZandrelDoc&)>& fnWrite, int& nConflicts,
                                                      std::shared_ptr<const CZandrelDoc>* ppSaved,
                                                      SettingsFault* pFault)
{
    nConflicts = 0;
    std::shared_ptr<CZandrelDoc> pNext;
    const SettingsChange change = ChangeSettingsIf(
        [&](CZandrelDoc& doc) {
            // Three documents take part: pBase as the caller last knew it, pNext with the caller's
            // edits on top, and doc as just read. pBase must not be null.
            pNext = std::make_shared<CZandrelDoc>(*pBase);
            fnWrite(*pNext);
            nConflicts = MergeSettingsChange(doc, *pBase, *pNext);
            return true;
        },
        ppSaved, pFault);
    // The new base is the caller's own edited copy, not the merged document, which goes out
    // through ppSaved. After a failure pBase stays, so the same edits can be tried again, and no
    // conflicts are reported.
    if (change == SettingsChange::Saved)
        pBase = std::move(pNext);
    else
        nConflicts = 0;
    return change;
}

std::shared_ptr<const CZandrelDoc> CDataHub::ChangeSettings(const std::function<void(CZandrelDoc&)>& fnChange)
{
    // Stays null unless the change was saved, which is how callers recognise a failure.
    std::shared_ptr<const CZandrelDoc> pSaved;
    ChangeSettingsIf(
        [&](CZandrelDoc& doc) {
            fnChange(doc);
            return true;
        },
        &pSaved);
    return pSaved;
}

std::optional<std::vector<std::string>> CDataHub::RemoveDevices(const std::vector<std::string>& arrKeys)
{
    // Returns the keys really removed. An empty list means that none was held and nothing was
    // saved; nullopt means that the save failed and the snapshots are untouched.
    const std::vector<std::string> arrHeld = HeldKeys(CopyDevices()->m_map, arrKeys);
    if (arrHeld.empty())
        return arrHeld;
    const std::shared_ptr<const CZandrelDoc> pDoc = ChangeSettings([&](CZandrelDoc& doc) {
        for (const std::string& strKey : arrHeld) {
            doc.m_arrRemovedDevices.push_back(strKey);
            SetKeyValue(doc.m_arrDeviceNotes, strKey, "");
            EraseFirst(doc.m_arrUnmanagedDevices, [&](const std::string& str) { return str == strKey; });
            // The slash ends the key, so removing device "10" drops "10/3" but keeps "101/3".
            std::erase_if(doc.m_arrUnmanagedPorts, StartsWith(strKey + "/"));
        }
    });
    if (!pDoc)
        return std::nullopt;
    const std::unordered_set<std::string_view> removed(arrHeld.begin(), arrHeld.end());

    // The new snapshots are made off the lock from the current ones, and
    // made again should a hand-over come between.
    for (;;) {
        std::shared_ptr<const HubDevices> pDevices;
        std::shared_ptr<const HubPorts> pPorts;
        std::shared_ptr<const HubNodes> pNodes;
        {
            // One lock for all three pointers, so that they belong to the same moment.
            std::lock_guard lock(m_csData);
            pDevices = m_pDevices;
            pPorts = m_pPorts;
            pNodes = m_pNodes;
        }
        // Built with the document just saved, because its list of unmanaged devices decides which
        // devices are counted.
        std::shared_ptr<const HubDevices> pNewDevices = MakeHubDevices(
            CopyKept(
                pDevices->m_map, [&](std::string_view str, const CDbItem&) { return !removed.contains(str); },
                NoChange()),
            *pDoc);
        std::shared_ptr<const HubPorts> pNewPorts = MakeHubPorts(CopyKept(
            pPorts->m_map,
            [&](std::string_view, const CDbItem& port) { return !removed.contains(port.m_strPortDevice.View()); },
            NoChange()));
        std::shared_ptr<const HubNodes> pNewNodes = MakeHubNodes(CopyKept(
            pNodes->m_map, [](std::string_view, const CDbItem&) { return true; },
            [&](CDbItem& node) {
                // The node itself stays. With its device cleared, MakeHubNodes leaves it out of
                // the index by device.
                if (removed.contains(node.m_strNodeDevice.View())) {
                    node.m_strNodeDevice.clear();
                    node.m_strNodeIfIndex.clear();
                    node.m_strNodeConnection.clear();
                }
            }));
        std::lock_guard lock(m_csData);
        // Comparing pointers is enough: the local references keep the old snapshots alive, so no
        // new one can have the same address. If one differs, all three are built again.
        if (m_pDevices != pDevices || m_pPorts != pPorts || m_pNodes != pNodes)
            continue;
        // The swapped-out snapshots land in variables declared before the lock, so these let go of
        // them after it is released.
        m_pDevices.swap(pNewDevices);
        m_pPorts.swap(pNewPorts);
        m_pNodes.swap(pNewNodes);
        // Must follow the swap, as it counts in the new snapshot.
        m_nInactiveNotIgnored = m_pDevices->CountInactiveNotIgnored(m_arrIgnoredDevices);
        // A reload thread may hold a copy read before the service learnt of
        // the removal: its next hand-over of any of the three maps could
        // bring the device, its ports or its nodes' location back.
        m_bDevicesChanged = m_bPortsChanged = m_bNodesChanged = true;
        return arrHeld;
    }
}

void CDataHub::RecountDevices(const CZandrelDoc& doc)
{
    for (;;) {
        const std::shared_ptr<const HubDevices> pDevices = CopyDevices();
        // The records do not change, only the counts that depend on doc: a device newly unmanaged
        // leaves the active or inactive count, yet an inactive one stays among the inactive keys.
        std::shared_ptr<const HubDevices> pNew = MakeHubDevices(CloneDbMap(pDevices->m_map), doc);
        std::lock_guard lock(m_csData);
        if (m_pDevices != pDevices)
            continue;          // a hand-over came between
        m_pDevices.swap(pNew); // the old snapshot goes after the lock
        return;
    }
}

std::optional<std::vector<std::string>> CDataHub::RemoveNodes(const std::vector<std::string>& arrKeys)
{
    // Same course and same return values as RemoveDevices, but only the node map has to be
    // replaced.
    const std::vector<std::string> arrHeld = HeldKeys(CopyNodes()->m_map, arrKeys);
    if (arrHeld.empty())
        return arrHeld;
    const std::shared_ptr<const CZandrelDoc> pDoc = ChangeSettings([&](CZandrelDoc& doc) {
        for (const std::string& strKey : arrHeld) {
            doc.m_arrRemovedNodes.push_back(strKey);
            SetKeyValue(doc.m_arrNodeNotes, strKey, "");
        }
    });
    if (!pDoc)
        return std::nullopt;
    const std::unordered_set<std::string_view> removed(arrHeld.begin(), arrHeld.end());

    for (;;) {
        const std::shared_ptr<const HubNodes> pNodes = CopyNodes();
        std::shared_ptr<const HubNodes> pNew = MakeHubNodes(CopyKept(
            pNodes->m_map, [&](std::string_view str, const CDbItem&) { return !removed.contains(str); }, NoChange()));
        std::lock_guard lock(m_csData);
        if (m_pNodes != pNodes)
            continue; // a hand-over came between
        m_pNodes.swap(pNew);
        // As in RemoveDevices, a reload that began earlier could otherwise bring the nodes back.
        m_bNodesChanged = true;
        return arrHeld;
    }
}

std::optional<std::vector<std::string>> CDataHub::RemoveAlerts(const std::vector<std::string>& arrKeys)
{
    const std::vector<std::string> arrHeld = HeldKeys(CopyAlerts()->m_map, arrKeys);
    if (arrHeld.empty())
        return arrHeld;
    if (!ChangeSettings([&](CZandrelDoc& doc) {
            // Saved before the alerts leave the map, so a failed save leaves them in view.
            doc.m_arrRemovedAlerts.insert(doc.m_arrRemovedAlerts.end(), arrHeld.begin(), arrHeld.end());
        }))
        return std::nullopt;
    const std::unordered_set<std::string_view> removed(arrHeld.begin(), arrHeld.end());
    ReplaceAlerts([&](std::string_view str) { return !removed.contains(str); });
    return arrHeld;
}

bool CDataHub::ClearStateAlerts()
{
    // The text must equal the alerts' m_strKind, which MakeHubAlerts compares with the same word
    // for its count.
    return ClearAlertsOfKind("State");
}

bool CDataHub::ClearThresholdAlerts()
{
    return ClearAlertsOfKind("Threshold");
}

bool CDataHub::ClearAlertsOfKind(std::string_view strKind)
{
    std::vector<std::string> arrKeys;
    for (const auto& [strKey, pAlert] : CopyAlerts()->m_map) {
        if (pAlert->m_strKind == strKind)
            arrKeys.emplace_back(strKey);
    }
    if (!ChangeSettings([&](CZandrelDoc& doc) {
            doc.m_arrRemovedAlerts.insert(doc.m_arrRemovedAlerts.end(), arrKeys.begin(), arrKeys.end());
        }))
        return false;

    const std::unordered_set<std::string_view> cleared(arrKeys.begin(), arrKeys.end());
    // Filters by the keys gathered above, not by kind, so an alert of this kind that arrived since
    // then stays.
    return ReplaceAlerts([&](std::string_view str) { return !cleared.contains(str); });
}

bool CDataHub::ReplaceAlerts(const std::function<bool(std::string_view)>& fnKeep)
{
    for (;;) {
        const std::shared_ptr<const HubAlerts> pAlerts = CopyAlerts();
        // fnKeep may be asked about the same key again in a later round, so it must give the same
        // answer each time. The server path is carried over from the old snapshot.
        std::shared_ptr<HubAlerts> pNew = MakeHubAlerts(
            CopyKept(
                pAlerts->m_map, [&](std::string_view str, const CAlertItem&) { return fnKeep(str); }, NoChange()),
            pAlerts->m_strServerPath);
        // Declared before the lock, so that the snapshot handed back by AdoptAlertsLocked is let
        // go after the lock is released.
        std::shared_ptr<const HubAlerts> pOld;
        std::lock_guard lock(m_csAlertsMap);
        if (m_pAlerts != pAlerts)
            continue; // a hand-over came between
        pOld = AdoptAlertsLocked(std::move(pNew));
        m_bAlertsChanged = true;
        return true;
    }
}
