#include "service/alerts/common/ScanAlertsChannel.h"

#include <chrono>

#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"

namespace {

struct ChannelSettings {
    int32_t CZandrelDoc::*pSwitch;
    std::vector<std::string> CZandrelDoc::*pList;
};

ChannelSettings SettingsOf(AlertChannel channel)
{
    switch (channel) {
    case AlertChannel::Email:
        return {&CZandrelDoc::m_bEmailAlerts, &CZandrelDoc::m_arrEmailRecipients};
    case AlertChannel::Trap:
        return {&CZandrelDoc::m_bTrapAlerts, &CZandrelDoc::m_arrTrapManagers};
    case AlertChannel::Syslog:
        return {&CZandrelDoc::m_bSyslogAlerts, &CZandrelDoc::m_arrSyslogListeners};
    case AlertChannel::Run:
        break;
    }
    return {&CZandrelDoc::m_bRunAlerts, &CZandrelDoc::m_arrRunCommands};
}

// The channel's name in the log.
const char* LogNameOf(AlertChannel channel)
{
    switch (channel) {
    case AlertChannel::Email:
        return "mail";
    case AlertChannel::Trap:
        return "trap";
    case AlertChannel::Syslog:
        return "syslog";
    case AlertChannel::Run:
        break;
    }
    return "command";
}

} // namespace

CScanAlertsChannel::CScanAlertsChannel(AlertChannel channel)
    : m_channel(channel),
      m_failures(LogNameOf(channel))
{
}

void CScanAlertsChannel::ReportFailure(const std::string& strDestination, const std::string& strKind,
                                       const std::string& strWhy)
{
    m_failures.Report(strDestination, strKind, strWhy, m_ctx.Host().Now());
}

bool CScanAlertsChannel::IsSwitchedOn(const CZandrelDoc& doc, AlertChannel channel)
{
    return doc.*SettingsOf(channel).pSwitch != 0;
}

const std::vector<std::string>& CScanAlertsChannel::DestinationList(const CZandrelDoc& doc, AlertChannel channel)
{
    return doc.*SettingsOf(channel).pList;
}

std::vector<AlertDestinationEntry>
CScanAlertsChannel::AcceptingDestinations(const CZandrelDoc& doc, AlertChannel channel, const ChannelAlert& alert)
{
    std::vector<AlertDestinationEntry> arrAccepted;
    for (const std::string& strEntry : DestinationList(doc, channel)) {
        AlertDestinationEntry entry =
            channel == AlertChannel::Run ? ParseRunCommandDestination(strEntry) : ParseAlertDestination(strEntry);
        if (DestinationAccepts(entry, alert.alert, alert.texts.strDescription))
            arrAccepted.push_back(std::move(entry));
    }
    return arrAccepted;
}

bool CScanAlertsChannel::RunPass()
{
    IScanHost& host = m_ctx.Host();
    const std::shared_ptr<const CZandrelDoc> pDoc = host.GetDoc();
    if (pDoc == nullptr)
        return false;
    CAlertLog& alerts = host.Alerts();
    const bool bTest = alerts.TestFlag(m_channel).load() != 0;
    const bool bOn = IsSwitchedOn(*pDoc, m_channel);
    if (!bOn && !bTest)
        return false;

    CAlertMap& queue = alerts.Queue(m_channel);
    std::string strKey;
    std::unique_ptr<CAlertItem> pAlert;
    if (bTest)
        pAlert = alerts.TakeQueuedTestAlert(queue, &strKey);
    if (pAlert == nullptr && bOn)
        pAlert = alerts.TakeQueuedAlert(queue, &strKey);

    if (pAlert != nullptr) {
        const CAlertItem& alert = *pAlert;
        ChannelAlert item {strKey, alert,
                           FillAlertTexts(host.GetAlertTitle(alert.m_strType, alert.m_strCurrent),
                                          host.GetAlertDescription(alert.m_strType, alert.m_strCurrent),
                                          host.GetSeverityText(alert.m_nSeverity), alert)};
        Deliver(*pDoc, item, AcceptingDestinations(*pDoc, m_channel, item));
    }
    AfterPass(*pDoc);
    if (bTest)
        alerts.EndTestPass(m_channel);
    return pAlert != nullptr;
}

void CScanAlertsChannel::Run()
{
    while (CRunState::IsRunning()) {
        RunPass();
        CRunState::SleepWhileRunning(std::chrono::milliseconds(1000));
    }
}
