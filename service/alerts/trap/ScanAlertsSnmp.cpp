#include "service/alerts/trap/ScanAlertsSnmp.h"

#include "service/alerts/trap/AlertTrap.h"
#include "service/alerts/common/PayloadText.h"
#include "service/snmp/SnmpRequester.h"

// One trap per accepting manager: the identifier from the alert's kind, type
// and port, the value its address and description. A trap that cannot be
// sent is logged and lost.
void CScanAlertsSnmp::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                              const std::vector<AlertDestinationEntry>& arrDestinations)
{
    if (m_ctx.m_pSnmp == nullptr || arrDestinations.empty())
        return;
    const std::string strSuffix = TrapSuffix(alert.alert);
    const std::string strValue = AlertPayloadText(alert.alert.m_strIp, alert.texts.strDescription);
    for (const AlertDestinationEntry& entry : arrDestinations)
        if (!SendAlertTrap(*m_ctx.m_pSnmp, doc, entry.strDestination, strSuffix, strValue))
            ReportFailure(entry.strDestination, alert.alert.m_strKind,
                          "the trap " + TrapBaseOid(doc) + strSuffix + " could not be sent ("
                              + (TrapCommunity(doc) == kSnmpV3Community ? "SNMPv3" : "SNMPv1") + ")");
}
