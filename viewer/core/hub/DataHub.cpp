/*
 * Holds the viewer's current data as shared, read-only snapshots that are replaced as a whole.
 * Readers copy a pointer under a short lock and then work without it, so a replaced snapshot lives
 * until its last reader lets go. Devices, ports, nodes and the ignored list share one mutex,
 * alerts have a second, and settings and server a third. The Set calls for data can be refused
 * once by a change flag, while the Adopt calls ignore the flags.
 */
#include "viewer/core/hub/DataHub.h"

#include <algorithm>
#include <utility>

namespace {

// Searches and copies after the hub's lock is released, as the caller's pointer keeps the snapshot
// alive. When the key is not found, out is left untouched.
template <class T>
bool GetRecord(const std::shared_ptr<const T>& pSnapshot, std::string_view strKey, CDbItem& out)
{
    const CDbItem* pItem = pSnapshot->m_map.Lookup(strKey);
    if (pItem == nullptr)
        return false;
    out = *pItem;
    return true;
}

// The hand-over rule: a set change flag refuses the offer once.
// The replaced snapshot is swapped into pOffered, so that the caller frees
// it (when no reader holds it any more) after releasing the lock.
template <class T>
bool HandOver(bool& bChanged, std::shared_ptr<const T>& pCurrent, std::shared_ptr<const T>& pOffered)
{
    // An empty offer is turned away before the flag is looked at, so it does not use up the one
    // refusal.
    if (!pOffered)
        return false;
    if (bChanged) {
        bChanged = false;
        return false;
    }
    pCurrent.swap(pOffered);
    return true;
}

} // namespace

// Every snapshot starts as an empty object and the setters turn null away, so readers can use
// these pointers without a check.
CDataHub::CDataHub()
    : m_pDevices(std::make_shared<HubDevices>()),
      m_pPorts(std::make_shared<HubPorts>()),
      m_pNodes(std::make_shared<HubNodes>()),
      m_pAlerts(std::make_shared<HubAlerts>()),
      m_pHistory(std::make_shared<PortHistory>()),
      m_pSettings(std::make_shared<CZandrelDoc>())
{
}

std::shared_ptr<const HubDevices> CDataHub::CopyDevices() const
{
    std::lock_guard lock(m_csData);
    return m_pDevices;
}

std::shared_ptr<const HubPorts> CDataHub::CopyPorts() const
{
    std::lock_guard lock(m_csData);
    return m_pPorts;
}

std::shared_ptr<const HubNodes> CDataHub::CopyNodes() const
{
    std::lock_guard lock(m_csData);
    return m_pNodes;
}

std::shared_ptr<const HubAlerts> CDataHub::CopyAlerts() const
{
    std::lock_guard lock(m_csAlertsMap);
    return m_pAlerts;
}

HubCounters CDataHub::Counters() const
{
    // The two locks are taken one after the other, never together, so no lock order arises. The
    // database counters belong to one moment; the alert counters may be from a slightly later one.
    HubCounters counters;
    {
        std::lock_guard lock(m_csData);
        counters.nTotalDevices = m_pDevices->Total();
        counters.nActiveDevices = m_pDevices->m_nActive;
        counters.nInactiveDevices = m_pDevices->m_nInactive;
        counters.nInactiveNotIgnored = m_nInactiveNotIgnored;
        counters.dAvailabilitySum = m_pDevices->m_dAvailabilitySum;
        counters.dMeanAvailability = m_pDevices->MeanAvailability();
        counters.nTotalPorts = m_pPorts->Total();
        counters.dUsageSum = m_pPorts->m_dUsageSum;
        counters.dMeanUsage = m_pPorts->MeanUsage();
        counters.nTotalNodes = m_pNodes->Total();
        counters.nDirectNodes = m_pNodes->m_nDirect;
        counters.nIndirectNodes = m_pNodes->m_nIndirect;
        counters.nUnlocatedNodes = m_pNodes->m_nUnlocated;
    }
    std::lock_guard lock(m_csAlertsMap);
    counters.nAlerts = m_pAlerts->Total();
    counters.nStateAlerts = m_pAlerts->m_nState;
    counters.nThresholdAlerts = m_pAlerts->m_nThreshold;
    return counters;
}

bool CDataHub::GetDevice(std::string_view strKey, CDbItem& out) const
{
    return GetRecord(CopyDevices(), strKey, out);
}

bool CDataHub::GetPort(std::string_view strKey, CDbItem& out) const
{
    return GetRecord(CopyPorts(), strKey, out);
}

bool CDataHub::GetAlert(std::string_view strKey, CAlertItem& out) const
{
    const std::shared_ptr<const HubAlerts> pAlerts = CopyAlerts();
    const CAlertItem* pAlert = pAlerts->m_map.Lookup(strKey);
    if (pAlert == nullptr)
        return false;
    // The removed mark in out belongs to the caller and must survive the copy of the whole record.
    const int32_t bRemoved = out.m_bRemoved;
    out = *pAlert;
    out.m_bRemoved = bRemoved;
    return true;
}

bool CDataHub::SetDevices(std::shared_ptr<const HubDevices> pDevices)
{
    std::lock_guard lock(m_csData);
    if (!HandOver(m_bDevicesChanged, m_pDevices, pDevices))
        return false;
    // This count depends on both the devices and the ignored list, so it is worked out again under
    // the same lock whenever either changes.
    m_nInactiveNotIgnored = m_pDevices->CountInactiveNotIgnored(m_arrIgnoredDevices);
    return true;
}

bool CDataHub::SetPorts(std::shared_ptr<const HubPorts> pPorts)
{
    std::lock_guard lock(m_csData);
    return HandOver(m_bPortsChanged, m_pPorts, pPorts);
}

bool CDataHub::SetNodes(std::shared_ptr<const HubNodes> pNodes)
{
    std::lock_guard lock(m_csData);
    return HandOver(m_bNodesChanged, m_pNodes, pNodes);
}

bool CDataHub::SetAlerts(std::shared_ptr<HubAlerts> pAlerts)
{
    // Declared before the lock so that it is destroyed after it: the old alerts are then freed
    // with the mutex already released.
    std::shared_ptr<const HubAlerts> pOld;
    std::lock_guard lock(m_csAlertsMap);
    if (!pAlerts)
        return false;
    // HandOver's rule is repeated here because the offered alerts must still be writable: their
    // baseline is set just before they go in.
    if (m_bAlertsChanged) {
        m_bAlertsChanged = false;
        return false;
    }
    pOld = AdoptAlertsLocked(std::move(pAlerts));
    return true;
}

void CDataHub::AdoptDatabase(std::shared_ptr<const HubDevices> pDevices, std::shared_ptr<const HubPorts> pPorts,
                             std::shared_ptr<const HubNodes> pNodes)
{
    // The replaced snapshots leave with the arguments, after the lock.
    std::lock_guard lock(m_csData);
    // A null argument leaves its part as it was. The parts given are swapped under one lock, so
    // Counters never sees a mix of old and new.
    if (pDevices) {
        m_pDevices.swap(pDevices);
        m_nInactiveNotIgnored = m_pDevices->CountInactiveNotIgnored(m_arrIgnoredDevices);
    }
    if (pPorts)
        m_pPorts.swap(pPorts);
    if (pNodes)
        m_pNodes.swap(pNodes);
}

void CDataHub::AdoptAlerts(std::shared_ptr<HubAlerts> pAlerts)
{
    std::shared_ptr<const HubAlerts> pOld;
    std::lock_guard lock(m_csAlertsMap);
    if (pAlerts)
        pOld = AdoptAlertsLocked(std::move(pAlerts));
}

// Call with m_csAlertsMap held and pAlerts not null. If the first alerts of a server have greatest
// key K5, the baseline is K5 and stays so when a later read brings K9. An empty server path never
// matches, so the baseline is then taken afresh. The old snapshot is returned for the caller to
// free after the lock.
std::shared_ptr<const HubAlerts> CDataHub::AdoptAlertsLocked(std::shared_ptr<HubAlerts> pAlerts)
{
    // The first alerts read from a server set the baseline of the pop-ups;
    // later ones of the same server keep it.
    if (m_pAlerts->m_strServerPath == pAlerts->m_strServerPath && !m_pAlerts->m_strServerPath.empty())
        pAlerts->m_strBaselineKey = m_pAlerts->m_strBaselineKey;
    else
        pAlerts->m_strBaselineKey = pAlerts->m_strGreatestKey;
    std::shared_ptr<const HubAlerts> pOld = std::move(m_pAlerts);
    m_pAlerts = std::move(pAlerts);
    return pOld;
}

void CDataHub::EmptyDatabase()
{
    // Made before the lock to keep it short; after the swaps these hold the old snapshots, which
    // are freed once the lock is gone.
    std::shared_ptr<const HubDevices> pDevices = std::make_shared<HubDevices>();
    std::shared_ptr<const HubPorts> pPorts = std::make_shared<HubPorts>();
    std::shared_ptr<const HubNodes> pNodes = std::make_shared<HubNodes>();
    std::lock_guard lock(m_csData);
    m_pDevices.swap(pDevices);
    m_pPorts.swap(pPorts);
    m_pNodes.swap(pNodes);
    m_nInactiveNotIgnored = 0;
    // The next SetNodes is refused and clears this flag, so nodes prepared before the emptying do
    // not come straight back; the offer after that is accepted.
    m_bNodesChanged = true;
}

void CDataHub::SetIgnoredDevices(std::vector<std::string> arrIgnored)
{
    std::lock_guard lock(m_csData);
    m_arrIgnoredDevices = std::move(arrIgnored);
    m_nInactiveNotIgnored = m_pDevices->CountInactiveNotIgnored(m_arrIgnoredDevices);
}

std::vector<std::string> CDataHub::IgnoredDevices() const
{
    std::lock_guard lock(m_csData);
    return m_arrIgnoredDevices;
}

void CDataHub::UnignoreDevices(const std::vector<std::string>& arrKeys)
{
    std::lock_guard lock(m_csData);
    for (const std::string& strKey : arrKeys) {
        // Removes the first match only, and a key that is not in the list is skipped.
        auto it = std::find(m_arrIgnoredDevices.begin(), m_arrIgnoredDevices.end(), strKey);
        if (it != m_arrIgnoredDevices.end())
            m_arrIgnoredDevices.erase(it);
    }
    m_nInactiveNotIgnored = m_pDevices->CountInactiveNotIgnored(m_arrIgnoredDevices);
}

std::shared_ptr<const CZandrelDoc> CDataHub::CopySettings() const
{
    std::lock_guard lock(m_csSettings);
    return m_pSettings;
}

void CDataHub::SetSettings(std::shared_ptr<const CZandrelDoc> pDoc)
{
    if (!pDoc)
        return;
    std::lock_guard lock(m_csSettings);
    m_pSettings = std::move(pDoc);
}

void CDataHub::SetWorkRunner(WorkRunner fnRunner)
{
    // Stored without a lock, so set the runner before other threads can call RunSettingsWork.
    m_fnRunner = std::move(fnRunner);
}

void CDataHub::RunSettingsWork(const std::function<void()>& fnWork) const
{
    if (m_fnRunner)
        m_fnRunner(fnWork);
    else
        fnWork();
}

void CDataHub::SetServer(const ViewerSettingsTarget& target)
{
    std::lock_guard lock(m_csSettings);
    m_server = target;
}

ViewerSettingsTarget CDataHub::Server() const
{
    std::lock_guard lock(m_csSettings);
    return m_server;
}

std::string CDataHub::ServerPath() const
{
    // The returned copy is made before the guard is destroyed, so SetServer cannot change the text
    // half-way through.
    std::lock_guard lock(m_csSettings);
    return m_server.strServerPath;
}
