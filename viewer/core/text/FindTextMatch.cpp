/*
 * Decides whether a search text names a device, port or node by comparing it with whole values of
 * the record, either exactly or in upper case. Address lists are also compared entry by entry, and
 * device and node names also by their first label. An empty search text matches nothing.
 */
#include "viewer/core/text/FindTextMatch.h"

#include "viewer/core/text/UpperText.h"

#include <initializer_list>

namespace {

bool SameText(std::string_view strA, std::string_view strB)
{
    return strA == strB || UpperText(strA) == UpperText(strB);
}

bool AnySame(std::string_view strText, std::initializer_list<std::string_view> arrValues)
{
    for (std::string_view strValue : arrValues) {
        if (!strValue.empty() && SameText(strValue, strText))
            return true;
    }
    return false;
}

} // namespace

bool AddressListHolds(std::string_view strList, std::string_view strText)
{
    if (strText.empty())
        return false;
    if (SameText(strList, strText))
        return true;
    size_t nStart = 0;
    while (nStart < strList.size()) {
        size_t nEnd = strList.find(';', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = strList.size();
        if (SameText(strList.substr(nStart, nEnd - nStart), strText))
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

std::string_view FirstLabel(std::string_view strName)
{
    // Without a dot, find returns npos and substr yields the whole name.
    return strName.substr(0, strName.find('.'));
}

bool DeviceMatchesText(const CDbItem& device, std::string_view strText)
{
    if (strText.empty())
        return false;
    return AnySame(strText, {device.m_strMac, device.m_strSysName, device.m_strName, FirstLabel(device.m_strName)})
        || AddressListHolds(device.m_strIpList, strText);
}

bool PortMatchesText(const CDbItem& port, std::string_view strText)
{
    return !strText.empty() && AnySame(strText, {port.m_strPortPhysAddress, port.m_strPortAlias});
}

bool NodeMatchesText(const CDbItem& node, std::string_view strText)
{
    return !strText.empty()
        && AnySame(strText, {node.m_strNodeMac, node.m_strNodeIp, node.m_strNodeName, FirstLabel(node.m_strNodeName)});
}
