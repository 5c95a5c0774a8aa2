#include "service/scan/discovery/ScanSwitchesActivity.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/NodeFilters.h"

namespace {
using namespace std::chrono_literals;
} // namespace

void CScanSwitchesActivity::Run()
{
    while (CRunState::IsRunning()) {
        RunPass();
        CRunState::SleepWhileRunning(10000ms);
    }
}

int CScanSwitchesActivity::RoundCount(int nRetries)
{
    return std::clamp(nRetries, 0, 100) + 5;
}

std::chrono::milliseconds CScanSwitchesActivity::RoundWait(int nTimeout, int nRetries, int nRound)
{
    const int64_t nRounds = RoundCount(nRetries);
    const int64_t nRound64 = std::clamp<int64_t>(nRound, 0, nRounds);
    const int64_t nTimeout64 = std::max<int64_t>(nTimeout, 0);
    // The waits of all rounds add up to time-out x 5 x (1 + 2 + ... + rounds).
    const int64_t nSteps = nRounds * (nRounds + 1) / 2;
    const int64_t nBudget = kPassWaitBudget.count();
    if (nTimeout64 * 5 * nSteps <= nBudget)
        return std::chrono::milliseconds(nTimeout64 * 5 * nRound64);
    return std::chrono::milliseconds(nBudget * nRound64 / nSteps);
}

void CScanSwitchesActivity::RunPass()
{
    AddressMap mapPending;
    DeviceMap mapAnswered;
    SelectAddresses(*m_ctx.Host().GetDoc(), mapPending);
    std::chrono::milliseconds waited {0};
    for (int nRound = 1; !mapPending.empty() && CRunState::IsRunning(); ++nRound) {
        // The settings in force for this round.
        const auto pDoc = m_ctx.Host().GetDoc();
        if (nRound > RoundCount(pDoc->m_nSnmpRetries))
            break;
        const auto wait =
            std::min(RoundWait(pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries, nRound), kPassWaitBudget - waited);
        waited += wait;
        ProbeRound(*pDoc, wait, mapPending, mapAnswered);
        std::this_thread::sleep_for(1ms);
    }
    if (CRunState::IsRunning())
        Conclude(*m_ctx.Host().GetDoc(), mapPending, mapAnswered);
}

// The addresses of the managed devices; excluded vendors and addresses are
// taken off the devices first.
void CScanSwitchesActivity::SelectAddresses(const CZandrelDoc& doc, AddressMap& mapPending)
{
    const auto& arrUnmanaged = doc.m_arrUnmanagedDevices;
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    for (auto [strKey, pDevice] : *m_ctx.Devices()) {
        if (pDevice->m_bRemoved != 0
            || std::find(arrUnmanaged.begin(), arrUnmanaged.end(), pDevice->m_strMac) != arrUnmanaged.end())
            continue;
        if (IsExcludedVendor(doc, pDevice->m_strSysObjectId)) {
            pDevice->m_bRemoved = 1;
            continue;
        }
        for (const auto& strAddress : SplitIpList(pDevice->m_strIpList)) {
            if (!IsExcludedAddress(doc, strAddress)) {
                mapPending[strAddress] = pDevice;
                continue;
            }
            pDevice->m_strIpList = RemoveFromIpList(pDevice->m_strIpList, strAddress);
            if (pDevice->m_strIpList.empty())
                pDevice->m_bRemoved = 1;
        }
    }
}

void CScanSwitchesActivity::ProbeRound(const CZandrelDoc& doc, std::chrono::milliseconds wait, AddressMap& mapPending,
                                       DeviceMap& mapAnswered)
{
    std::vector<ProbeTarget> arrTargets;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (const auto& [strAddress, pDevice] : mapPending)
            if (!pDevice->m_strCommunity.empty())
                arrTargets.push_back({strAddress, pDevice->m_strCommunity});
    }
    // A device is seen when its answer comes, not when the round's wait ends.
    m_prober.m_fnNow = [this] { return m_ctx.Host().Now(); };
    std::vector<int64_t> arrTimes;
    const auto arrResponders = m_prober.Probe(arrTargets, false, wait, &arrTimes);
    const bool bUpAlerts = doc.m_bAlertsScan && doc.m_bAlertDeviceUp;
    for (size_t i = 0; i < arrResponders.size(); ++i) {
        const std::string& strAddress = arrResponders[i];
        const std::string strSeen = FormatDecimal(arrTimes[i]);
        auto it = mapPending.find(strAddress);
        if (it == mapPending.end())
            continue;
        CDbItem* pDevice = it->second;
        std::string strMac;
        bool bWasDown = false;
        {
            std::lock_guard lock(m_ctx.Db().m_csDatabase);
            strMac = pDevice->m_strMac;
            bWasDown = pDevice->m_bActive == 0;
        }
        if (bUpAlerts && bWasDown)
            m_ctx.Host().RaiseAlert(0, "State", "Device State", strMac, "down", "up");
        Answer& answer = mapAnswered[strMac];
        answer.pDevice = pDevice;
        answer.nSeen = std::max(answer.nSeen, arrTimes[i]);
        m_ctx.Db().UpdateDeviceAvailability(pDevice, true, strSeen, {});
        mapPending.erase(it);
    }
}

// Addresses that stayed silent: the device is down unless it answered on
// another. A silent address of a device that answered stays in its list: the
// list is the device's own address table as discovery read it, and an
// address that does not answer the daemon (a management network out of its
// reach) would otherwise leave here and come back with the next discovery.
void CScanSwitchesActivity::Conclude(const CZandrelDoc& doc, const AddressMap& mapPending, const DeviceMap& mapAnswered)
{
    const bool bDownAlerts = doc.m_bAlertsScan && doc.m_bAlertDeviceDown;
    for (const auto& [strAddress, pDevice] : mapPending) {
        std::string strMac;
        bool bWasUp = false, bKnown = false;
        {
            std::lock_guard lock(m_ctx.Db().m_csDatabase);
            strMac = pDevice->m_strMac;
            bWasUp = pDevice->m_bActive == 1;
            bKnown = m_ctx.Devices()->Lookup(strMac) == pDevice;
        }
        if (auto itAnswer = mapAnswered.find(strMac); itAnswer != mapAnswered.end()) {
            m_ctx.Db().UpdateDeviceAvailability(pDevice, true, FormatDecimal(itAnswer->second.nSeen), {});
        } else if (bKnown) {
            if (bDownAlerts && bWasUp)
                m_ctx.Host().RaiseAlert(0, "State", "Device State", strMac, "up", "down");
            m_ctx.Db().UpdateDeviceAvailability(pDevice, false, {}, {});
        }
    }
}
