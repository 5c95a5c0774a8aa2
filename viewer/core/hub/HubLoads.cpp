// The hub's own loads of the data files.
#include "viewer/core/hub/DataHub.h"

#include "common/datafiles/DataFiles.h"
#include "viewer/core/hub/DatabaseFilter.h"
#include "viewer/core/hub/SnapshotRelease.h"

#include <algorithm>
#include <thread>

namespace {

// Runs fnTry until it reads the file or finds none, pausing between tries.
template <class F>
FileRead WithTries(const HubLoadOptions& options, F&& fnTry)
{
    // At least one try is made even when nTries is 0 or less. With nTries at 3 there are at most
    // two pauses, none of them after the last try.
    FileRead result = FileRead::Failed;
    for (int nTry = 0; nTry < std::max(options.nTries, 1); ++nTry) {
        if (nTry > 0)
            std::this_thread::sleep_for(options.retryWait);
        result = fnTry();
        if (!IsReadFailure(result))
            break;
    }
    return result;
}

} // namespace

DatabaseLoad CDataHub::LoadDatabase(const HubLoadOptions& options)
{
    const std::string strFolder = ServerPath();
    CDatabaseFile database;
    DatabaseLoad load;
    const FileRead read = WithTries(options, [&] { return ReadDatabaseFile(strFolder, database); });
    // Noted on success too, as that clears an earlier trouble with this file.
    NoteFileRead(DATABASE_FILE_NAME, read);
    // bLoaded stays false here and the hub keeps its current maps.
    if (IsReadFailure(read))
        return load;

    FilteredDatabase filtered = FilterDatabase(std::move(database), *CopySettings(), IgnoredDevices());
    load.bLoaded = true;
    // Must come before AdoptDatabase, which is given the three snapshots by move.
    load.findLists = BuildFindLists(*filtered.pDevices, *filtered.pPorts, *filtered.pNodes);
    load.arrUnignored = std::move(filtered.arrUnignored);
    UnignoreDevices(load.arrUnignored);
    // Holds on to the outgoing snapshots, so that adopting the new ones does not destroy them;
    // they last at least as long as the caller keeps the result.
    load.arrReplaced = {CopyDevices(), CopyPorts(), CopyNodes()};
    AdoptDatabase(std::move(filtered.pDevices), std::move(filtered.pPorts), std::move(filtered.pNodes));
    return load;
}

bool CDataHub::LoadAlertsLog(const HubLoadOptions& options)
{
    const std::string strFolder = ServerPath();
    CObMap<CAlertItem> alerts;
    const FileRead read = WithTries(options, [&] { return ReadAlertsFile(strFolder, alerts); });
    NoteFileRead(ALERTS_FILE_NAME, read);
    if (IsReadFailure(read))
        return false;
    // Takes the folder the alerts were read from, not a second ServerPath call, which might differ
    // by now.
    AdoptAlerts(MakeHubAlerts(FilterAlerts(std::move(alerts), *CopySettings()), strFolder));
    return true;
}

bool CDataHub::LoadPortsHistory()
{
    auto pHistory = MakeSnapshot<PortHistory>();
    const FileRead read = ReadPortHistoryFile(ServerPath(), *pHistory);
    NoteFileRead(PORT_HISTORY_FILE_NAME, read);
    const bool bRead = read == FileRead::Read;
    // Drops whatever a failed read left behind. Unlike the database and the alerts, the old
    // history is then replaced by an empty one.
    if (!bRead)
        pHistory->RemoveAll();
    std::lock_guard lock(m_csFiles);
    m_pHistory = std::move(pHistory);
    return bRead;
}

std::shared_ptr<const PortHistory> CDataHub::CopyPortsHistory() const
{
    // The lock covers only the copying of the pointer; the caller's history stays valid when a
    // later load replaces it.
    std::lock_guard lock(m_csFiles);
    return m_pHistory;
}

bool CDataHub::LoadScanStatus()
{
    ScanStatusGroups groups {};
    const bool bRead = ReadScanStatusFile(ServerPath(), groups) == FileRead::Read;
    std::lock_guard lock(m_csFiles);
    // A status that could not be read is reset, so an outdated one is not shown.
    m_scanStatus = bRead ? groups : ScanStatusGroups {};
    return bRead;
}

void CDataHub::NoteFileRead(const std::string& strName, FileRead read)
{
    std::lock_guard lock(m_csFiles);
    // The map thus holds only files whose latest noted read failed; a file that was simply not
    // there counts as no trouble.
    if (IsReadFailure(read))
        m_mapFileTroubles[strName] = read;
    else
        m_mapFileTroubles.erase(strName);
}

std::vector<std::pair<std::string, FileRead>> CDataHub::FileTroubles() const
{
    std::lock_guard lock(m_csFiles);
    return {m_mapFileTroubles.begin(), m_mapFileTroubles.end()};
}

ScanStatusGroups CDataHub::ScanStatus() const
{
    std::lock_guard lock(m_csFiles);
    return m_scanStatus;
}
