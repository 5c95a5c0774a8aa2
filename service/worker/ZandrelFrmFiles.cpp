// The worker's data files: the selection of content by file name, the loads
// at start-up and the saves.
#include "service/worker/ZandrelFrm.h"

#include "common/archive/Archive.h"
#include "common/datafiles/DataFiles.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "service/persistence/DataSnapshot.h"
#include "service/persistence/DatabaseAgeing.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Drops every progress item whose key is no longer requested.
template <class T>
void PruneScans(CObMap<T>& map, const std::unordered_set<std::string_view>& requested)
{
    for (auto it = map.begin(); it != map.end();) {
        if (!requested.contains(it.Key()))
            it = map.Erase(it);
        else
            ++it;
    }
}

} // namespace

// Reads or writes, in place, the contents the archive's file name selects;
// each content type states its layout.
void CZandrelFrm::Serialize(CArchive& ar)
{
    for (DataContent content : SelectDataContent(ar.GetFileName())) {
        switch (content) {
        case DataContent::Database:
            TDatabaseFile<RefPart> {*m_pmapDevices, *m_pmapPorts, *m_pmapNodes, *m_pmapRoutes}.Serialize(ar);
            break;
        case DataContent::Alerts:
            TAlertsFile<RefPart> {*m_pmapAlerts}.Serialize(ar);
            break;
        case DataContent::ReportAlerts:
            TReportAlertsFile<RefPart> {*m_pmapReportAlerts, m_report.m_times}.Serialize(ar);
            break;
        case DataContent::SwitchScans:
            TSwitchScansFile<RefPart> {*m_pmapSwitchScans}.Serialize(ar);
            break;
        case DataContent::DeviceScans:
            TDeviceScansFile<RefPart> {*m_pmapDeviceScans}.Serialize(ar);
            break;
        case DataContent::ScanStatus: {
            CScanStatusFile file {m_scanStatus.Snapshot()};
            file.Serialize(ar);
            if (ar.IsLoading())
                m_scanStatus.Restore(file.m_groups);
            break;
        }
        case DataContent::PortHistory:
            TPortHistoryFile<RefPart, CPortHistoryList> {*m_plistPortHistory}.Serialize(ar);
            break;
        }
    }
}

// --- Loads -----------------------------------------------------------------

CDataFile::LoadResult CZandrelFrm::LoadDataFile(CDataFile& file, std::recursive_mutex* pcsLock)
{
    std::unique_lock<std::recursive_mutex> lock;
    if (pcsLock != nullptr)
        lock = std::unique_lock(*pcsLock);
    const CDataFile::LoadResult result = file.Load(
        m_strProgramFolder, [this](CArchive& ar) { Serialize(ar); }, m_loadRetryWait);
    if (result == CDataFile::LoadResult::Damaged || result == CDataFile::LoadResult::Replaced)
        file.SetRecordsKept(CountRecords(file.Name()));
    return result;
}

// The records the collections of a file hold: the entries of its maps, the
// snapshots of the port history.
size_t CZandrelFrm::CountRecords(const std::string& strFileName) const
{
    size_t nRecords = 0;
    for (DataContent content : SelectDataContent(strFileName)) {
        switch (content) {
        case DataContent::Database:
            nRecords += m_pmapDevices->GetCount() + m_pmapPorts->GetCount() + m_pmapNodes->GetCount()
                + m_pmapRoutes->GetCount();
            break;
        case DataContent::Alerts:
            nRecords += m_pmapAlerts->GetCount();
            break;
        case DataContent::ReportAlerts:
            nRecords += m_pmapReportAlerts->GetCount();
            break;
        case DataContent::SwitchScans:
            nRecords += m_pmapSwitchScans->GetCount();
            break;
        case DataContent::DeviceScans:
            nRecords += m_pmapDeviceScans->GetCount();
            break;
        case DataContent::ScanStatus:
            break;
        case DataContent::PortHistory:
            nRecords += m_plistPortHistory->GetCount();
            break;
        }
    }
    return nRecords;
}

void CZandrelFrm::RememberLoaded(CDataFile& file)
{
    if (auto nHash = TakeSnapshot(file.Name(), false).Hash())
        file.SetWritten(*nHash);
}

// A database or alert log loaded whole is rewritten only once it changes
// (the start-up purges may change it at once); a missing one is written by
// the first save. The database is compared by the bytes of the file, which
// the load keeps (DataFile.h). A damaged one keeps the records read before
// the damage.
void CZandrelFrm::LoadAlerts()
{
    if (LoadDataFile(m_fileAlerts, &m_csAlerts) == CDataFile::LoadResult::Loaded)
        RememberLoaded(m_fileAlerts);
}

void CZandrelFrm::LoadDatabase()
{
    LoadDataFile(m_fileDatabase, &m_csDatabase);
}

void CZandrelFrm::LoadPortHistory()
{
    LoadDataFile(m_filePortHistory, nullptr);
}

// The three small files are written only once their content differs from
// what the load found (a missing file counts as empty content). One that
// cannot be read whole leaves its map empty.
void CZandrelFrm::LoadSwitchScans()
{
    std::lock_guard lock(m_csSwitchScans);
    if (LoadSmallFile(m_fileSwitchScans, &m_csSwitchScans))
        RememberLoaded(m_fileSwitchScans);
    else
        ClearMap(m_pmapSwitchScans.get());
}

void CZandrelFrm::LoadDeviceScans()
{
    std::lock_guard lock(m_csDeviceScans);
    if (LoadSmallFile(m_fileDeviceScans, &m_csDeviceScans))
        RememberLoaded(m_fileDeviceScans);
    else
        ClearMap(m_pmapDeviceScans.get());
}

void CZandrelFrm::LoadReportAlerts()
{
    std::lock_guard lock(m_csReport);
    if (LoadSmallFile(m_fileReportAlerts, &m_csReport))
        RememberLoaded(m_fileReportAlerts);
    else
        ClearMap(m_pmapReportAlerts.get());
}

bool CZandrelFrm::LoadSmallFile(CDataFile& file, std::recursive_mutex* pcsLock)
{
    const CDataFile::LoadResult result = LoadDataFile(file, pcsLock);
    if (result == CDataFile::LoadResult::Damaged)
        file.SetRecordsKept(0); // the map is emptied
    return result == CDataFile::LoadResult::Loaded || result == CDataFile::LoadResult::Missing
        || result == CDataFile::LoadResult::Replaced;
}

// A file found damaged is written again at once, with what was kept: its
// original is put aside and the line that says so written now, not at a
// save that may be long in coming (the history's).
void CZandrelFrm::SaveDamagedFiles()
{
    for (CDataFile* pFile : {&m_fileAlerts, &m_fileDatabase, &m_fileSwitchScans, &m_fileDeviceScans, &m_filePortHistory,
                             &m_fileReportAlerts})
        if (pFile->IsDamaged())
            SaveDataFile(*pFile);
}

// --- Saves -----------------------------------------------------------------

const std::unordered_set<std::string_view>&
CZandrelFrm::CRequestedKeys::Of(const std::shared_ptr<const CZandrelDoc>& pDoc,
                                const std::vector<std::string> CZandrelDoc::*pList)
{
    if (pDoc && pDoc != m_pDoc) {
        m_keys.clear();
        m_pDoc = pDoc;
        const auto& arrKeys = (*m_pDoc).*pList;
        m_keys.insert(arrKeys.begin(), arrKeys.end());
    }
    return m_keys;
}

CDataSnapshot CZandrelFrm::TakeSnapshot(const std::string& strFileName, bool bAge)
{
    CDataSnapshot snap;
    snap.m_strFileName = strFileName;
    const auto pDoc = GetDoc();
    // The database's lock stays held until the store, so the database is
    // taken last: no other content's lock is taken while it is held.
    std::vector<DataContent> arrContent = SelectDataContent(strFileName);
    std::stable_partition(arrContent.begin(), arrContent.end(),
                          [](DataContent content) { return content != DataContent::Database; });
    for (DataContent content : arrContent) {
        switch (content) {
        case DataContent::Database: {
            // The lock is the snapshot's until it has written the records.
            snap.m_lockDatabase = std::unique_lock(m_csDatabase);
            snap.m_database.emplace(*m_pmapDevices, *m_pmapPorts, *m_pmapNodes, *m_pmapRoutes);
            if (bAge)
                snap.m_ageing.emplace(Now(), *pDoc);
            break;
        }
        case DataContent::Alerts: {
            std::lock_guard lock(m_csAlerts);
            if (bAge)
                m_alertLog.AgeAlerts(Now(), pDoc->m_nAlertsKeepDays);
            snap.m_alerts.m_mapAlerts.Capture(*m_pmapAlerts);
            break;
        }
        case DataContent::ReportAlerts: {
            std::lock_guard lock(m_csReport);
            snap.m_reportAlerts.m_mapReportAlerts.Capture(*m_pmapReportAlerts);
            snap.m_reportAlerts.m_times = m_report.m_times;
            break;
        }
        case DataContent::SwitchScans: {
            const auto& requested =
                m_requestedSwitchScans.Of(bAge ? pDoc : nullptr, &CZandrelDoc::m_arrScanNowRequests);
            std::lock_guard lock(m_csSwitchScans);
            if (bAge)
                PruneScans(*m_pmapSwitchScans, requested);
            snap.m_switchScans.m_mapSwitchScans.Capture(*m_pmapSwitchScans);
            break;
        }
        case DataContent::DeviceScans: {
            const auto& requested =
                m_requestedDeviceScans.Of(bAge ? pDoc : nullptr, &CZandrelDoc::m_arrScanDeviceRequests);
            std::lock_guard lock(m_csDeviceScans);
            if (bAge)
                PruneScans(*m_pmapDeviceScans, requested);
            snap.m_deviceScans.m_mapDeviceScans.Capture(*m_pmapDeviceScans);
            break;
        }
        case DataContent::ScanStatus:
            snap.m_status.m_groups = m_scanStatus.Snapshot();
            break;
        case DataContent::PortHistory:
            snap.m_portHistory.m_listPortHistory = m_plistPortHistory.get();
            break;
        }
    }
    return snap;
}

void CZandrelFrm::SaveDataFile(CDataFile& file)
{
    // A failed write leaves the previous file and its content unsaved: the
    // next save writes it again.
    m_saveSteps.Run(file.Name(), [&] {
        std::lock_guard save(file.m_csSave);
        CDataSnapshot snap = TakeSnapshot(file.Name(), true);
        const auto nHash = snap.Hash();
        if (file.IsWritten(nHash))
            return;
        file.Save(m_strProgramFolder, nHash, [&snap](CArchive& ar) { snap.Store(ar); });
    });
}

void CZandrelFrm::SaveScanStatus()
{
    SaveDataFile(m_fileScanStatus);
}

void CZandrelFrm::SaveAlerts()
{
    SaveDataFile(m_fileAlerts);
}

void CZandrelFrm::SaveDatabase()
{
    // After a reset the database file stays deleted until the restart.
    if (m_bDatabaseReset.load())
        return;
    SaveDataFile(m_fileDatabase);
}

void CZandrelFrm::SaveSwitchScans()
{
    SaveDataFile(m_fileSwitchScans);
}

void CZandrelFrm::SaveDeviceScans()
{
    SaveDataFile(m_fileDeviceScans);
}

void CZandrelFrm::SaveReportAlerts()
{
    SaveDataFile(m_fileReportAlerts);
}

void CZandrelFrm::SavePortHistory()
{
    SaveDataFile(m_filePortHistory);
}

bool CZandrelFrm::ReportFinalSave()
{
    const auto arrFailing = m_saveSteps.Failing();
    for (const auto& [strName, strWhy] : arrFailing) {
        if (strName != kAutoArchiveStep) {
            LogEvent("The final save of %s failed: %s; what changed since its last save is lost", strName.c_str(),
                     strWhy.c_str());
            continue;
        }
        const AutoArchiveWaiting waiting = m_archiveQueue.Waiting();
        std::string strAlerts = waiting.nCount == 1 ? "1 alert is not archived (key " + waiting.strFirstKey + ")"
                                                    : std::to_string(waiting.nCount) + " alerts are not archived (keys "
                + waiting.strFirstKey + " to " + waiting.strLastKey + ")";
        if (waiting.nDropped != 0)
            strAlerts += ", and " + std::to_string(waiting.nDropped) + " more were dropped from its queue before";
        LogEvent("The final save of %s failed: %s; %s", strName.c_str(), strWhy.c_str(), strAlerts.c_str());
    }
    return arrFailing.empty();
}

void CZandrelFrm::SaveDataFiles()
{
    SaveScanStatus();
    SaveAlerts();
    SaveDatabase();
    SaveSwitchScans();
    SaveDeviceScans();
    SaveReportAlerts();
    SaveAutoArchive();
}
