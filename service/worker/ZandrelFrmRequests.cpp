// The worker's requests from the control channel and from the settings'
// request lists: take handed-over settings (on the settings taker's
// thread), act on their request lists (on the worker's loop), reset the
// database, and the progress of scan requests.
#include "service/worker/ZandrelFrm.h"

#include "service/persistence/ServiceSettingsFile.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/ControlProtocol.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "service/core/RunState.h"
#include "service/persistence/SettingsHandoff.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

uint32_t CZandrelFrm::HandleRequest(uint32_t nCode)
{
    switch (nCode) {
    case zctl::SVC_CONTROL_RESET_DATABASE:
        ResetDatabase();
        break;
    case zctl::SVC_CONTROL_APPLY_SETTINGS:
        // The sender learns when its settings were not taken.
        if (!ApplySettingsRequests())
            return zctl::kRefused;
        break;
    case zctl::SVC_CONTROL_TEST_EMAIL:
        TestEmailAlert();
        break;
    case zctl::SVC_CONTROL_TEST_TRAP:
        TestTrapAlert();
        break;
    case zctl::SVC_CONTROL_TEST_SYSLOG:
        TestSyslogAlert();
        break;
    case zctl::SVC_CONTROL_TEST_RUN:
        TestRunAlert();
        break;
    default:
        break;
    }
    return zctl::kAccepted;
}

bool CZandrelFrm::ApplySettingsRequests()
{
    if (!TakeSettings())
        return false;
    // The lists may hold many thousands of entries: the worker's loop acts on
    // them, so that the channel answers at once and a stop is not held up.
    m_bRequestListsPending.store(true);
    CRunState::Notify();
    return true;
}

void CZandrelFrm::ApplySettingsRequestsLater(CSettingsTaker::Answer fnAnswer)
{
    // A hand-off lying in the folder now was not taken yet: a take that runs
    // took its own before (or found none), so it may not answer for it.
    struct stat st { };
    const bool bNewHandoff = ::lstat(zpath::Join(m_strDataFolder, SETTINGS_FILE_NAME).c_str(), &st) == 0;
    m_settingsTaker.Request(bNewHandoff, std::move(fnAnswer));
}

bool CZandrelFrm::TakeSettings()
{
    std::lock_guard apply(m_csApply);
    // The handed-over file becomes the settings only once it has been
    // checked and read whole; a refused one leaves the settings in force.
    CZandrelDoc templateDoc;
    if (auto pCurrent = GetDoc())
        templateDoc = *pCurrent;
    templateDoc.m_strVersion = m_strVersion;
    std::shared_ptr<CZandrelDoc> pNew;
    switch (TakeSettingsHandoff(m_strDataFolder, m_strProgramFolder, templateDoc, pNew)) {
    case HandoffResult::Taken:
        SetDoc(std::move(pNew));
        break;
    case HandoffResult::Refused:
        return false;
    case HandoffResult::None: {
        // Nothing handed over: the settings file is read again as it is on
        // disk. One that cannot be read leaves the settings in force (logged),
        // and the sender learns that nothing was taken.
        auto pReloaded = std::make_shared<CZandrelDoc>();
        pReloaded->m_strVersion = m_strVersion;
        if (!ServiceOpenSettings(*pReloaded, m_strProgramFolder))
            return false;
        SetDoc(std::move(pReloaded));
        break;
    }
    }
    return true;
}

namespace {

// Marks every key of the list found in the map; true when one matched. A
// stop cuts it short.
template <class Map, class Mark>
bool MarkListed(const std::vector<std::string>& arrKeys, Map& map, Mark mark)
{
    bool bMatched = false;
    for (const auto& strKey : arrKeys) {
        if (!CRunState::IsRunning())
            break;
        if (auto* pItem = map.Lookup(strKey)) {
            mark(*pItem);
            bMatched = true;
        }
    }
    return bMatched;
}

bool IsDottedIpv4(const std::string& strAddress)
{
    in_addr addr {};
    return inet_pton(AF_INET, strAddress.c_str(), &addr) == 1;
}

} // namespace

void CZandrelFrm::ActOnRequestLists()
{
    const auto pDoc = GetDoc();
    if (!pDoc)
        return;
    if (!ActOnScanNowRequests(*pDoc) || !ActOnAddressScanRequests(*pDoc))
        return;
    const RemovalMatches matches = MarkRemovals(*pDoc);
    if (!matches.Any() || !CRunState::IsRunning())
        return;
    ConsumeRemovalLists(pDoc, matches);
}

bool CZandrelFrm::ActOnScanNowRequests(const CZandrelDoc& doc)
{
    // Scan-now of known switches not already being scanned.
    for (const auto& strKey : doc.m_arrScanNowRequests) {
        if (!CRunState::IsRunning())
            return false;
        std::string strMac;
        {
            std::lock_guard lock(m_csSwitchScans);
            if (m_pmapSwitchScans->Lookup(strKey))
                continue;
        }
        {
            std::lock_guard lock(m_csDatabase);
            const CDbItem* pDevice = m_pmapDevices->Lookup(strKey);
            if (!pDevice)
                continue;
            strMac = pDevice->m_strMac;
        }
        {
            std::lock_guard lock(m_csSwitchScans);
            m_pmapSwitchScans->SetAt(strKey, std::make_unique<CScanSwitchItem>());
        }
        StartScanNowThread(strKey, strMac);
    }
    return true;
}

bool CZandrelFrm::ActOnAddressScanRequests(const CZandrelDoc& doc)
{
    // Address scans: dotted IPv4 addresses only, each once, a bounded number
    // at a time; the worker's loop starts the queued ones as slots free.
    std::unordered_set<std::string_view> seen;
    size_t nQueued = 0, nAlready = 0, nRefused = 0;
    const std::string* pFirstRefused = nullptr;
    for (const auto& strAddress : doc.m_arrScanDeviceRequests) {
        if (!CRunState::IsRunning())
            return false;
        if (!seen.insert(strAddress).second) {
            ++nAlready;
        } else if (!IsDottedIpv4(strAddress)) {
            if (nRefused++ == 0)
                pFirstRefused = &strAddress;
        } else if (QueueDeviceScan(strAddress)) {
            ++nQueued;
        } else {
            ++nAlready;
        }
    }
    if (pFirstRefused) {
        if (nRefused == 1)
            LogEvent("Address scan refused: \"%s\" is not an IPv4 address", pFirstRefused->c_str());
        else
            LogEvent("Address scan refused: \"%s\" is not an IPv4 address, nor are %zu more entries",
                     pFirstRefused->c_str(), nRefused - 1);
    }
    if (nQueued > 0) {
        LogEvent("Address scan requests: %zu addresses queued, %zu already queued", nQueued, nAlready);
        // A slot may have freed since the last try: the loop looks again.
        CRunState::Notify();
    }
    return true;
}

CZandrelFrm::RemovalMatches CZandrelFrm::MarkRemovals(const CZandrelDoc& doc)
{
    // Removals: soft marks; the start-up purges drop the records.
    RemovalMatches matches;
    {
        std::lock_guard lock(m_csDatabase);
        matches.bDevices = MarkListed(doc.m_arrRemovedDevices, *m_pmapDevices, [](CDbItem& d) { d.m_bRemoved = 1; });
        matches.bPorts = MarkListed(doc.m_arrRemovedPorts, *m_pmapPorts, [](CDbItem& p) { p.m_bPortRemoved = 1; });
        matches.bNodes = MarkListed(doc.m_arrRemovedNodes, *m_pmapNodes, [](CDbItem& n) {
            n.m_bNodeRemoved = 1;
            CRecordText aTexts[] = {n.m_strNodeIp,         n.m_strNodeName,      n.m_strNodeType,
                                    n.m_strNodeUsers,      n.m_strNodeDevice,    n.m_strNodeIfIndex,
                                    n.m_strNodeConnection, n.m_strNodeFirstSeen, n.m_strNodeLastSeen};
            for (CRecordText& text : aTexts)
                text.clear();
        });
    }
    {
        std::lock_guard lock(m_csAlerts);
        matches.bAlerts = MarkListed(doc.m_arrRemovedAlerts, *m_pmapAlerts, [](CAlertItem& a) { a.m_bRemoved = 1; });
    }
    return matches;
}

void CZandrelFrm::ConsumeRemovalLists(const std::shared_ptr<const CZandrelDoc>& pDoc, const RemovalMatches& matches)
{
    // A list with a match is consumed whole; the settings are saved so that
    // the viewer sees it emptied. Settings taken meanwhile stay: their lists
    // are acted on next, and consumed then.
    std::lock_guard apply(m_csApply);
    if (GetDoc() != pDoc)
        return;
    auto pConsumed = std::make_shared<CZandrelDoc>(*pDoc);
    if (matches.bDevices)
        pConsumed->m_arrRemovedDevices.clear();
    if (matches.bPorts)
        pConsumed->m_arrRemovedPorts.clear();
    if (matches.bNodes)
        pConsumed->m_arrRemovedNodes.clear();
    if (matches.bAlerts)
        pConsumed->m_arrRemovedAlerts.clear();
    ServiceSaveSettings(*pConsumed, m_strProgramFolder);
    SetDoc(std::move(pConsumed));
}

bool CZandrelFrm::TryStartDeviceScan(const std::string& strAddress)
{
    {
        std::lock_guard lock(m_csDeviceScans);
        if (m_pmapDeviceScans->Lookup(strAddress))
            return true; // scanned already, or being scanned
    }
    if (RunningRequestThreads() >= kMaxDeviceScans)
        return false;
    {
        std::lock_guard lock(m_csDeviceScans);
        m_pmapDeviceScans->SetAt(strAddress, std::make_unique<CScanDeviceItem>());
    }
    StartScanDeviceThread(strAddress);
    return true;
}

bool CZandrelFrm::QueueDeviceScan(const std::string& strAddress)
{
    {
        std::lock_guard lock(m_csDeviceScans);
        if (m_pmapDeviceScans->Lookup(strAddress))
            return false;
    }
    bool bOthersWait = false;
    {
        std::lock_guard lock(m_csRequestThreads);
        if (m_setDeferredDeviceScans.contains(strAddress))
            return false;
        bOthersWait = !m_arrDeferredDeviceScans.empty();
    }
    // Behind the ones waiting, so that they start in the order they came.
    if (!bOthersWait && TryStartDeviceScan(strAddress))
        return true;
    std::lock_guard lock(m_csRequestThreads);
    if (m_setDeferredDeviceScans.insert(strAddress).second) {
        m_arrDeferredDeviceScans.push_back(strAddress);
        m_nDeferredDeviceScans.store(m_arrDeferredDeviceScans.size());
    }
    return true;
}

bool CZandrelFrm::CanStartDeferredDeviceScan()
{
    {
        std::lock_guard lock(m_csRequestThreads);
        if (m_arrDeferredDeviceScans.empty())
            return false;
    }
    return RunningRequestThreads() < kMaxDeviceScans;
}

void CZandrelFrm::StartDeferredDeviceScans()
{
    // The first one waiting leaves the queue only once it has started (or
    // proves to have run): with no slot free it stays first.
    while (CRunState::IsRunning()) {
        std::string strAddress;
        {
            std::lock_guard lock(m_csRequestThreads);
            if (m_arrDeferredDeviceScans.empty())
                return;
            strAddress = m_arrDeferredDeviceScans.front();
        }
        if (!TryStartDeviceScan(strAddress))
            return;
        std::lock_guard lock(m_csRequestThreads);
        m_arrDeferredDeviceScans.pop_front();
        m_setDeferredDeviceScans.erase(strAddress);
        m_nDeferredDeviceScans.store(m_arrDeferredDeviceScans.size());
    }
}

void CZandrelFrm::ResetDatabase()
{
    {
        std::lock_guard lock(m_csDatabase);
        m_bDatabaseReset.store(true);
        const std::string strPath = zpath::Join(m_strProgramFolder, "Zandrel.db");
        if (::unlink(strPath.c_str()) != 0 && errno != ENOENT)
            LogEvent("Database reset: %s could not be deleted (%s)", strPath.c_str(), std::strerror(errno));
    }
    if (m_pfnRequestRestart)
        m_pfnRequestRestart();
}

bool CZandrelFrm::SetSwitchScanState(const std::string& strKey, bool bDone, int nStep)
{
    bool bFound = false;
    {
        std::lock_guard lock(m_csSwitchScans);
        if (auto* pItem = m_pmapSwitchScans->Lookup(strKey)) {
            pItem->m_bDone = bDone ? 1 : 0;
            pItem->m_nStep = nStep;
            bFound = true;
        }
    }
    // At a stop the worker's last save writes it, once.
    if (CRunState::IsRunning())
        SaveSwitchScans();
    return bFound;
}

bool CZandrelFrm::SetDeviceScanState(const std::string& strAddress, bool bDone, int nStep, const std::string& strMac)
{
    bool bFound = false;
    {
        std::lock_guard lock(m_csDeviceScans);
        if (auto* pItem = m_pmapDeviceScans->Lookup(strAddress)) {
            pItem->m_bDone = bDone ? 1 : 0;
            pItem->m_nStep = nStep;
            pItem->m_strMac = strMac;
            bFound = true;
        }
    }
    // At a stop the worker's last save writes it, once: the scans that end
    // then do not queue up behind one another's saves.
    if (CRunState::IsRunning())
        SaveDeviceScans();
    return bFound;
}

void CZandrelFrm::AddRequestThread(std::unique_ptr<CServiceThread> pThread)
{
    // Threads that have ended are joined by the worker's loop, never here:
    // the caller may hold locks.
    std::lock_guard lock(m_csRequestThreads);
    pThread->m_ctx = Context();
    pThread->Start();
    m_arrRequestThreads.push_back(std::move(pThread));
    m_nRequestThreads.store(m_arrRequestThreads.size());
}

void CZandrelFrm::JoinEndedRequestThreads()
{
    std::vector<std::unique_ptr<CServiceThread>> arrEnded;
    {
        std::lock_guard lock(m_csRequestThreads);
        auto itEnded = std::stable_partition(m_arrRequestThreads.begin(), m_arrRequestThreads.end(),
                                             [](const auto& p) { return !p->HasEnded(); });
        std::move(itEnded, m_arrRequestThreads.end(), std::back_inserter(arrEnded));
        m_arrRequestThreads.erase(itEnded, m_arrRequestThreads.end());
        m_nRequestThreads.store(m_arrRequestThreads.size());
    }
    for (auto& p : arrEnded)
        p->Join();
}

size_t CZandrelFrm::RunningRequestThreads()
{
    std::lock_guard lock(m_csRequestThreads);
    size_t n = 0;
    for (auto& p : m_arrRequestThreads)
        n += p->HasEnded() ? 0 : 1;
    return n;
}
