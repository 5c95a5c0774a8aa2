/*
 * Picks from the device map, in its order, the records that are active, not removed and not listed
 * as unmanaged; with none, the list is empty and the pass over it has nothing to do.
 */
#include "service/scan/interfaces/ManagedSwitches.h"
#include "service/core/ScanHost.h"

#include <algorithm>
#include <mutex>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "common/records/DeviceIpList.h"

std::vector<SwitchScanTarget> CollectManagedSwitches(IScanHost& host, const CZandrelDoc& doc, const CDbMap& mapDevices)
{
    std::vector<SwitchScanTarget> arrTargets;
    const auto& arrUnmanaged = doc.m_arrUnmanagedDevices;
    // Held for the whole loop, which reads the live records, and released on return.
    std::lock_guard lock(host.Database().m_csDatabase);
    for (const auto& [strMac, pDevice] : mapDevices) {
        if (std::find(arrUnmanaged.begin(), arrUnmanaged.end(), pDevice->m_strMac) != arrUnmanaged.end()
            || !pDevice->m_bActive || pDevice->m_bRemoved)
            continue;
        arrTargets.push_back({pDevice->m_strSysObjectId, FirstIpOfList(pDevice->m_strIpList), pDevice->m_strMac,
                              pDevice->m_strCommunity});
    }
    return arrTargets;
}
