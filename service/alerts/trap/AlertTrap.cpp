/*
 * Turns an alert into an SNMP trap. TrapSuffix picks the identifier's end from the alert's kind
 * and type, while TrapBaseOid and TrapCommunity read the rest from the settings on each call.
 * SendAlertTrap joins these parts in a query entry and passes it to the requester.
 */
#include "service/alerts/trap/AlertTrap.h"

#include "common/settings/ZandrelDoc.h"
#include "service/alerts/common/PayloadText.h"
#include "service/snmp/SnmpRequester.h"

#include <memory>

namespace {

// The port's ifIndex in a port key: the text after the first "/".
std::string_view PortIndex(std::string_view strSource)
{
    // Only the first slash splits: "sw/12" gives "12", "sw/1/2" gives "1/2".
    const size_t nSlash = strSource.find('/');
    return nSlash == std::string_view::npos ? strSource : strSource.substr(nSlash + 1);
}

} // namespace

std::string TrapSuffix(const CAlertItem& alert)
{
    const std::string_view strKind = alert.m_strKind;
    const std::string_view strType = alert.m_strType;
    if (strKind == "State" && strType == "Device State")
        return ".1.0";
    if (strKind == "State" && strType == "Port State")
        return ".1." + std::string(PortIndex(alert.m_strSource));
    if (strKind == "Threshold"
        && (strType == "Receive Threshold" || strType == "Transmit Threshold" || strType == "Errors Threshold"
            || strType == "Broadcasts Threshold"))
        return ".2." + std::string(PortIndex(alert.m_strSource));
    // With an empty suffix SendAlertTrap still sends, under the bare base identifier.
    return {};
}

std::string TrapCommunity(const CZandrelDoc& doc)
{
    std::string strCommunity = "public";
    if (doc.m_bTrapEnterprise && doc.m_bTrapV1 && !doc.m_strTrapCommunity.empty())
        strCommunity = doc.m_strTrapCommunity;
    // Must stay after the SNMPv1 test: the later assignment decides when both versions are on.
    if (doc.m_bTrapEnterprise && doc.m_bTrapV3)
        strCommunity = kSnmpV3Community;
    return strCommunity;
}

std::string TrapBaseOid(const CZandrelDoc& doc)
{
    if (!doc.m_bTrapEnterprise || doc.m_strTrapEnterpriseOid.empty())
        return std::string(kTrapPublicBase);
    std::string_view strOid = doc.m_strTrapEnterpriseOid;
    // front() is valid here because an empty identifier returned above.
    if (strOid.front() == '.')
        strOid.remove_prefix(1);
    return std::string(strOid);
}

bool SendAlertTrap(CSnmpRequester& snmp, const CZandrelDoc& doc, const std::string& strManager,
                   std::string_view strSuffix, std::string_view strValue)
{
    // The field holds kFieldSize - 1 characters and a terminator; a shortened identifier would
    // name a different object.
    const std::string strOid = TrapBaseOid(doc).append(strSuffix);
    if (strOid.size() >= SnmpQueryEntry::kFieldSize)
        return false;
    auto pEntry = std::make_unique<SnmpQueryEntry>();
    pEntry->m_nFlag = 0;
    pEntry->SetOid(strOid);
    static_assert(kMaxAlertPayload == SnmpQueryEntry::kFieldSize - 1);
    pEntry->SetValue(CutAlertPayload(strValue));
    const std::string strCommunity = TrapCommunity(doc);
    return snmp.Query(SNMP_QUERY_TRAP, strManager.c_str(), strCommunity.c_str(), doc.m_nSnmpTimeout, doc.m_nSnmpRetries,
                      1, 10, pEntry.get());
}
