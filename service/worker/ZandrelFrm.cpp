#include "service/worker/ZandrelFrm.h"

#include "service/snmp/SnmpRequester.h"

#include "common/records/ArchiveClasses.h"
#include "service/persistence/ServiceSettingsFile.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "service/platform/Folders.h"
#include "platform/Paths.h"
#include "service/core/RunState.h"
#include "service/core/ServiceHeap.h"
#include "service/worker/ServiceThreads.h"
#include "service/persistence/SettingsHandoff.h"

#include <cstring>
#include <ctime>

CZandrelFrm::CZandrelFrm()
    : m_fnNow([] { return static_cast<int64_t>(std::time(nullptr)); }),
      m_plistPortHistory(std::make_unique<CPortHistoryList>()),
      m_pmapDeviceScans(std::make_unique<CDeviceScanMap>()),
      m_pmapSwitchScans(std::make_unique<CSwitchScanMap>()),
      m_pDoc(std::make_shared<const CZandrelDoc>())
{
    RegisterServiceClasses();
}

CZandrelFrm::~CZandrelFrm()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CZandrelFrm::Start()
{
    m_thread = std::thread([this] {
        Run();
        m_bEnded.store(true);
        CRunState::Notify();
    });
}

bool CZandrelFrm::WaitEnded(std::chrono::milliseconds bound)
{
    bool bEnded = CRunState::WaitFor(std::chrono::steady_clock::now() + bound, [this] { return m_bEnded.load(); });
    if (bEnded && m_thread.joinable())
        m_thread.join();
    return bEnded;
}

std::shared_ptr<const CZandrelDoc> CZandrelFrm::GetDoc() const
{
    std::lock_guard lock(m_csDoc);
    return m_pDoc;
}

namespace {

// Tells of each community entry the scanners cannot read and skip, once for
// each new list; by its position only, as the text holds a community.
void LogUnreadableCommunities(const CZandrelDoc& before, const CZandrelDoc& after)
{
    if (after.m_arrSnmpCommunities == before.m_arrSnmpCommunities)
        return;
    for (size_t i = 0; i < after.m_arrSnmpCommunities.size(); ++i) {
        if (!ParseCommunityEntry(after.m_arrSnmpCommunities[i]))
            LogEvent("SNMP community entry %zu of the settings cannot be read and is skipped", i + 1);
    }
}

} // namespace

void CZandrelFrm::SetDoc(std::shared_ptr<const CZandrelDoc> pDoc)
{
    std::lock_guard lock(m_csDoc);
    if (m_pDoc && pDoc)
        LogUnreadableCommunities(*m_pDoc, *pDoc);
    m_pDoc = std::move(pDoc);
}

bool CZandrelFrm::StartUp()
{
    m_strVersion = kZandrelVersion;
    m_strProgramFolder = zpath::StateDir();
    m_strDataFolder = zpath::HandoffDir();
    if (!MakeFolders() || !OpenSettings())
        return false;
    RecoverSettingsTakeOver(m_strDataFolder, m_strProgramFolder);
    // Before the data files are loaded: the request lists meet empty
    // collections.
    TakeSettings();
    ActOnRequestLists();
    LoadDataFiles();
    Housekeeping();
    // A stop during the loads leaves nothing to save.
    if (CRunState::IsRunning())
        SaveDamagedFiles();
    return true;
}

// The state folder (settings and data files) and the hand-off folder, made
// when missing: the service's own, and one the viewer's users may write to.
bool CZandrelFrm::MakeFolders()
{
    const struct {
        const std::string& strPath;
        mode_t mode;
        const char* pszGroup;
    } folders[] = {
        {m_strProgramFolder, 0750, nullptr},
        {m_strDataFolder, 02770, zpath::kAdminGroup},
    };
    for (const auto& f : folders)
        if (const int rc = zpath::MakeFolder(f.strPath, f.mode, f.pszGroup); rc != 0) {
            LogEvent("Could not create the folder %s: %s", f.strPath.c_str(), std::strerror(rc));
            return false;
        }
    return true;
}

// Reads the settings file, or creates it with the first-run values. A file
// that cannot be read or created stops the start-up: the service never runs
// on settings it could not keep.
bool CZandrelFrm::OpenSettings()
{
    auto pDoc = std::make_shared<CZandrelDoc>();
    pDoc->m_strVersion = m_strVersion;
    if (!ServiceOpenSettings(*pDoc, m_strProgramFolder))
        return false;
    SetDoc(std::move(pDoc));
    return true;
}

void CZandrelFrm::LoadDataFiles()
{
    LoadAlerts();
    LoadDatabase();
    LoadSwitchScans();
    LoadDeviceScans();
    LoadPortHistory();
    LoadReportAlerts();
}

void CZandrelFrm::Housekeeping()
{
    PurgeDevices();
    PurgeRoutes();
    IndexPorts();
    PurgeNodes();
    PurgeAlerts();
}

void CZandrelFrm::Run()
{
    if (!StartUp()) {
        m_bStartFailed.store(true);
        if (m_pfnStartFailed)
            m_pfnStartFailed();
        return;
    }
    // A stop during start-up: nothing was started, and a load it cut short
    // must not be saved.
    if (!CRunState::IsRunning())
        return;
    m_pSnmp = std::make_unique<CSnmpRequester>([this] { return GetDoc(); });
    StartThreads();
    m_bReady.store(true, std::memory_order_release);

    // Saves every ten seconds; in between, it acts on the request lists of
    // settings taken on the control thread, a request thread that ends wakes
    // the loop, which joins it, and a deferred address scan takes the slot it
    // frees. The wait's condition reads atomics only: it runs under
    // CRunState's lock, which an ending thread needs.
    auto tNextSave = std::chrono::steady_clock::now() + kSaveInterval;
    uint64_t nSeen = CRunState::Notifications();
    for (;;) {
        CRunState::WaitFor(tNextSave, [this, nSeen] {
            return !CRunState::IsRunning() || m_bRequestListsPending.load()
                || ((m_nRequestThreads.load() > 0 || m_nDeferredDeviceScans.load() > 0)
                    && CRunState::Notifications() != nSeen);
        });
        nSeen = CRunState::Notifications();
        if (!CRunState::IsRunning())
            break;
        if (m_bRequestListsPending.exchange(false))
            ActOnRequestLists();
        JoinEndedRequestThreads();
        if (CanStartDeferredDeviceScan())
            StartDeferredDeviceScans();
        if (std::chrono::steady_clock::now() >= tNextSave) {
            SaveDataFiles();
            TrimServiceHeap();
            tNextSave = std::chrono::steady_clock::now() + kSaveInterval;
        }
    }

    StopThreads();
    m_alertLog.ReportUndelivered();
    // The port history's own writer has ended: a save of it that is still
    // failing gets its last try here.
    if (m_bAllThreadsEnded.load() && m_saveSteps.IsFailing(m_filePortHistory.Name()))
        SavePortHistory();
    SaveDataFiles();
    m_bFinalSaveFailed.store(!ReportFinalSave());
}

void CZandrelFrm::StartThreads()
{
    m_threads = CreateServiceThreads(*this);
    for (auto& pThread : m_threads) {
        pThread->m_ctx = Context();
        pThread->Start();
    }
}

void CZandrelFrm::StopThreads()
{
    const auto deadline = std::chrono::steady_clock::now() + kStopBound;
    auto allEnded = [this] {
        for (auto& p : m_threads)
            if (!p->HasEnded())
                return false;
        return true;
    };
    {
        // Scan requests that are still running end with the rest.
        std::lock_guard lock(m_csRequestThreads);
        for (auto& p : m_arrRequestThreads)
            m_threads.push_back(std::move(p));
        m_arrRequestThreads.clear();
        m_nRequestThreads.store(0);
    }
    CRunState::WaitFor(deadline, allEnded);
    bool bAll = true;
    for (auto& p : m_threads) {
        if (p->HasEnded())
            p->Join();
        else
            bAll = false;
    }
    m_bAllThreadsEnded.store(bAll);
    if (!bAll)
        LogEvent("Some threads did not end within %lld ms", static_cast<long long>(kStopBound.count()));
}
