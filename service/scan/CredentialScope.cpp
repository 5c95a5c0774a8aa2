/*
 * Builds a list of address ranges once, in the constructor, and answers Contains by a linear
 * search through it. Ranges may overlap, since one hit is enough.
 */
#include "service/scan/CredentialScope.h"

#include "common/text/IpToNumber.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"

CCredentialScope::CCredentialScope(const CZandrelDoc& doc, const std::vector<IpAddressEntry>& arrLocal)
{
    for (const auto& entry : arrLocal) {
        if (entry.nAddress == 0 || (entry.nAddress >> 24) == 127)
            continue;
        m_arrRanges.emplace_back(entry.nAddress & entry.nMask, entry.nAddress | ~entry.nMask);
    }
    for (const auto& strEntry : doc.m_arrDiscoveryNetworks)
        if (auto network = ParseNetworkEntry(strEntry))
            m_arrRanges.emplace_back(network->nLow, network->nHigh);
    for (const auto& strEntry : doc.m_arrRouters) {
        uint32_t n = 0;
        // A router is a range of one address; text from a slash on is cut off, and an entry that
        // does not parse adds nothing.
        if (ParseIpNumber(std::string_view(strEntry).substr(0, strEntry.find('/')), n))
            m_arrRanges.emplace_back(n, n);
    }
}

bool CCredentialScope::Contains(std::string_view strAddress) const
{
    uint32_t n = 0;
    // Text that is not an address is out of scope.
    if (!ParseIpNumber(strAddress, n))
        return false;
    for (const auto& [nLow, nHigh] : m_arrRanges)
        if (nLow <= n && n <= nHigh)
            return true;
    return false;
}
