/*
 * Passes one alert to the syslog listeners that accept it: the message is built once, then sent to
 * them one after another.
 */
#include "service/alerts/syslog/ScanAlertsSyslog.h"

#include "service/alerts/syslog/SyslogDatagram.h"
#include "service/alerts/syslog/SyslogMessage.h"

// One datagram per accepting listener; one that cannot be sent is logged
// and lost.
void CScanAlertsSyslog::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                                const std::vector<AlertDestinationEntry>& arrDestinations)
{
    if (arrDestinations.empty())
        return;
    const std::string strMessage =
        SyslogMessage(SyslogPriority(doc, alert.alert.m_strKind), alert.alert.m_strIp, alert.texts.strDescription);
    for (const AlertDestinationEntry& entry : arrDestinations) {
        std::string strError;
        // A failure is reported for this listener alone and the loop goes on, so one bad
        // destination doesn't keep the alert from the others.
        if (!SendSyslogDatagram(entry.strDestination, strMessage, &strError))
            ReportFailure(entry.strDestination, alert.alert.m_strKind, strError);
    }
}
