/*
 * Answers yes-or-no questions about a MAC, an address or a sysObjectID from the settings passed
 * in, and keeps no state of its own. The exclude and unmanage tests first look at the switch of
 * their list, so a filled list has no effect while its switch is off. IsSnmpV3Address has no such
 * switch.
 */
#include "service/scan/NodeFilters.h"

#include <string>
#include <vector>

#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"

namespace {

bool MatchesMacPattern(const std::vector<std::string>& arrPatterns, std::string_view strMac)
{
    for (const auto& strPattern : arrPatterns)
        if (MacPatternMatches(strPattern, strMac))
            return true;
    return false;
}

} // namespace

bool IsNodeExcluded(const CZandrelDoc& doc, std::string_view strMac, std::string_view strIp)
{
    // Either half is enough: a node with an unlisted address is still excluded by its MAC.
    return doc.m_bNodesExcludeList
        && (MatchesMacPattern(doc.m_arrNodeExcludeMacs, strMac)
            || IsInNetworkList(doc.m_arrNodeExcludeNetworks, strIp));
}

bool IsMacExcluded(const CZandrelDoc& doc, std::string_view strMac)
{
    return doc.m_bNodesExcludeList && MatchesMacPattern(doc.m_arrNodeExcludeMacs, strMac);
}

bool IsNodeUnmanaged(const CZandrelDoc& doc, std::string_view strMac, std::string_view strIp)
{
    return doc.m_bNodesUnmanageList
        && (MatchesMacPattern(doc.m_arrNodeUnmanageMacs, strMac)
            || IsInNetworkList(doc.m_arrNodeUnmanageNetworks, strIp));
}

bool IsSnmpV3Address(const CZandrelDoc& doc, std::string_view strAddress)
{
    // An empty list means every address here, whereas an empty exclude list matches nothing.
    return doc.m_arrSnmpV3Networks.empty() || IsInNetworkList(doc.m_arrSnmpV3Networks, strAddress);
}

bool IsExcludedAddress(const CZandrelDoc& doc, std::string_view strAddress)
{
    return doc.m_bDevicesExcludeList && IsInNetworkList(doc.m_arrExcludedNetworks, strAddress);
}

bool IsExcludedVendor(const CZandrelDoc& doc, std::string_view strObjectId)
{
    if (!doc.m_bDevicesExcludeList)
        return false;
    for (const auto& strPrefix : doc.m_arrExcludedVendors)
        if (strObjectId.substr(0, strPrefix.size()) == strPrefix)
            return true;
    return false;
}
