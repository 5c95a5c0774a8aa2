// The hub's own loads of the data files.
#include "viewer/core/hub/DataHub.h"

#include "viewer/core/hub/DatabaseFilter.h"
#include "viewer/core/hub/SnapshotRelease.h"

#include <algorithm>
#include <thread>

namespace {

// Runs fnTry until it gives other than Failed, pausing between tries.
template <class F>
FileRead WithTries(const HubLoadOptions& options, F&& fnTry)
{
    FileRead result = FileRead::Failed;
    for (int nTry = 0; nTry < std::max(options.nTries, 1); ++nTry) {
        if (nTry > 0)
            std::this_thread::sleep_for(options.retryWait);
        result = fnTry();
        if (result != FileRead::Failed)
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
    if (WithTries(options, [&] { return ReadDatabaseFile(strFolder, database); }) == FileRead::Failed)
        return load;

    FilteredDatabase filtered = FilterDatabase(std::move(database), *CopySettings(), IgnoredDevices());
    load.bLoaded = true;
    load.findLists = BuildFindLists(*filtered.pDevices, *filtered.pPorts, *filtered.pNodes);
    load.arrUnignored = std::move(filtered.arrUnignored);
    UnignoreDevices(load.arrUnignored);
    load.arrReplaced = {CopyDevices(), CopyPorts(), CopyNodes()};
    AdoptDatabase(std::move(filtered.pDevices), std::move(filtered.pPorts), std::move(filtered.pNodes));
    return load;
}

bool CDataHub::LoadAlertsLog(const HubLoadOptions& options)
{
    const std::string strFolder = ServerPath();
    CObMap<CAlertItem> alerts;
    if (WithTries(options, [&] { return ReadAlertsFile(strFolder, alerts); }) == FileRead::Failed)
        return false;
    AdoptAlerts(MakeHubAlerts(FilterAlerts(std::move(alerts), *CopySettings()), strFolder));
    return true;
}

bool CDataHub::LoadPortsHistory()
{
    auto pHistory = MakeSnapshot<PortHistory>();
    const bool bRead = ReadPortHistoryFile(ServerPath(), *pHistory) == FileRead::Read;
    if (!bRead)
        pHistory->RemoveAll();
    std::lock_guard lock(m_csFiles);
    m_pHistory = std::move(pHistory);
    return bRead;
}

std::shared_ptr<const PortHistory> CDataHub::CopyPortsHistory() const
{
    std::lock_guard lock(m_csFiles);
    return m_pHistory;
}

bool CDataHub::LoadScanStatus()
{
    ScanStatusGroups groups {};
    const bool bRead = ReadScanStatusFile(ServerPath(), groups) == FileRead::Read;
    std::lock_guard lock(m_csFiles);
    m_scanStatus = bRead ? groups : ScanStatusGroups {};
    return bRead;
}

ScanStatusGroups CDataHub::ScanStatus() const
{
    std::lock_guard lock(m_csFiles);
    return m_scanStatus;
}
