/*
 * Lists the communities to try on a router address: first those stored with devices holding that
 * address, then "public", the configured readable ones whose filter admits the address, and
 * finally the SNMPv3 marker. Repeats are kept, so "public" can appear twice.
 */
#include "service/scan/forwarding/RouterCommunities.h"
#include "service/core/ScanHost.h"

#include <mutex>

#include "common/records/DbItem.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/NodeFilters.h"

std::vector<std::string> BuildRouterCommunities(IScanHost& host, const CZandrelDoc& doc, const std::string& strAddress)
{
    std::vector<std::string> arrCommunities;
    {
        // Needed only for the walk over the device records; the settings are read after it is
        // released.
        std::lock_guard lock(host.Database().m_csDatabase);
        for (const auto& [strKey, pDevice] : *host.Database().m_pmapDevices) {
            if (pDevice->m_bRemoved != 0)
                continue;
            for (const std::string& strEntry : SplitIpList(pDevice->m_strIpList))
                if (strEntry == strAddress)
                    arrCommunities.push_back(pDevice->m_strCommunity);
        }
    }
    if (doc.m_bSnmpPublic)
        arrCommunities.emplace_back("public");
    if (doc.m_bSnmpCommunities)
        for (const std::string& strEntry : doc.m_arrSnmpCommunities) {
            auto entry = ParseCommunityEntry(strEntry);
            if (entry && entry->bRead && !IsOutsideAddressFilter(strAddress, entry->strFilter))
                arrCommunities.push_back(entry->strCommunity);
        }
    if (doc.m_bSnmpV3 && IsSnmpV3Address(doc, strAddress))
        arrCommunities.emplace_back(kSnmpV3Community);
    return arrCommunities;
}
