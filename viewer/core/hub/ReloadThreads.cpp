/*
 * Each cycle reads a file, notes the outcome in the hub and gives up if the read failed. Otherwise
 * it refreshes the settings, filters the records by them and hands the snapshots over. Callbacks
 * then run on the calling thread, the hand-over ones only if the hub reports that it took
 * something.
 */
#include "viewer/core/hub/ReloadThreads.h"

#include "common/datafiles/DataFiles.h"
#include "viewer/core/hub/DatabaseFilter.h"

bool ReloadHubSettings(CDataHub& hub)
{
    auto pDoc = std::make_shared<CZandrelDoc>();
    if (!ViewerOpenSettings(*pDoc, hub.SettingsFileLock(), hub.Server()))
        return false;
    hub.SetSettings(std::move(pDoc));
    return true;
}

void CReloadThread::Start(std::chrono::milliseconds period)
{
    m_thread.Start(period, [this] { RunCycle(); });
}

bool CZandrelDb::RunCycle()
{
    CDatabaseFile database;
    const FileRead read = ReadDatabaseFile(m_hub.ServerPath(), database);
    m_hub.NoteFileRead(DATABASE_FILE_NAME, read);
    if (IsReadFailure(read))
        return false;
    // Comes before the filtering, which then uses the new settings; if they cannot be read, the
    // hub's previous ones serve.
    ReloadHubSettings(m_hub);
    if (m_thread.Stopping())
        return true;
    FilteredDatabase filtered = FilterDatabase(std::move(database), *m_hub.CopySettings(), m_hub.IgnoredDevices());
    if (m_thread.Stopping())
        return true;
    // Built before the hand-over, because the moves below leave these pointers empty.
    FindLists lists = BuildFindLists(*filtered.pDevices, *filtered.pPorts, *filtered.pNodes);
    const bool bDevices = m_hub.SetDevices(std::move(filtered.pDevices));
    const bool bPorts = m_hub.SetPorts(std::move(filtered.pPorts));
    const bool bNodes = m_hub.SetNodes(std::move(filtered.pNodes));
    if ((bDevices || bPorts || bNodes) && m_callbacks.fnDatabaseTaken)
        m_callbacks.fnDatabaseTaken();
    if (!filtered.arrUnignored.empty()) {
        // The hub gets the keys first, since the callback's argument takes the list by move.
        m_hub.UnignoreDevices(filtered.arrUnignored);
        if (m_callbacks.fnUnignore)
            m_callbacks.fnUnignore(std::move(filtered.arrUnignored));
    }
    if (m_callbacks.fnFindLists)
        m_callbacks.fnFindLists(std::move(lists));
    return true;
}

bool CZandrelLog::RunCycle()
{
    const std::string strFolder = m_hub.ServerPath();
    CObMap<CAlertItem> alerts;
    const FileRead read = ReadAlertsFile(strFolder, alerts);
    m_hub.NoteFileRead(ALERTS_FILE_NAME, read);
    if (IsReadFailure(read))
        return false;
    ReloadHubSettings(m_hub);
    const std::shared_ptr<const CZandrelDoc> pDoc = m_hub.CopySettings();
    std::shared_ptr<HubAlerts> pAlerts = MakeHubAlerts(FilterAlerts(std::move(alerts), *pDoc), strFolder);

    // New alerts may come with changed devices and ports: read them too.
    CDatabaseFile database;
    // Counts as a failure until a read succeeds, so a cycle without a database read skips the
    // hand-over below.
    FileRead readDatabase = FileRead::Failed;
    // The count is taken after filtering and starts at 0, so the first cycle with an alert left
    // reads the database. After 5 alerts, another 5 do not, but 6 do.
    if (pAlerts->Total() > m_nLastAlertCount && !m_thread.Stopping()) {
        readDatabase = ReadDatabaseFile(strFolder, database);
        m_hub.NoteFileRead(DATABASE_FILE_NAME, readDatabase);
    }
    if (!IsReadFailure(readDatabase)) {
        FilteredDatabase filtered = FilterDatabase(std::move(database), *pDoc, m_hub.IgnoredDevices());
        const bool bDevices = m_hub.SetDevices(std::move(filtered.pDevices));
        const bool bPorts = m_hub.SetPorts(std::move(filtered.pPorts));
        const bool bNodes = m_hub.SetNodes(std::move(filtered.pNodes));
        if ((bDevices || bPorts || bNodes) && m_callbacks.fnDatabaseTaken)
            m_callbacks.fnDatabaseTaken();
    }
    // Taken before the move empties pAlerts. It follows a falling count too: after 5 then 3
    // alerts, 4 trigger a database read.
    m_nLastAlertCount = pAlerts->Total();
    if (m_hub.SetAlerts(std::move(pAlerts)) && m_callbacks.fnAlertsTaken)
        m_callbacks.fnAlertsTaken();
    return true;
}
