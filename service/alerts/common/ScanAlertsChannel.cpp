/*
 * Runs one alert channel: Run repeats RunPass, which takes alerts from the channel's queue, and
 * DeliverAlert builds the texts, picks the destinations and calls the channel's Deliver.
 * Destinations that ask for a retry during Deliver collect in m_arrRetry and end up in m_pHeld,
 * which keeps back further alerts, test alerts aside, until it is delivered. When the service
 * stops, Run hands a held alert back to the queue. SettingsOf is the one place that ties a channel
 * to its switch and list.
 */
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

} // namespace

CScanAlertsChannel::CScanAlertsChannel(AlertChannel channel)
    : m_channel(channel),
      m_failures(CAlertLog::ChannelName(channel))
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

// Owns pAlert, which is destroyed on return unless it moves into m_pHeld. parrOnly lists the
// destinations still open for a retried alert; null lets the filters choose.
void CScanAlertsChannel::DeliverAlert(const CZandrelDoc& doc, const std::string& strKey,
                                      std::unique_ptr<CAlertItem> pAlert,
                                      const std::vector<AlertDestinationEntry>* parrOnly)
{
    IScanHost& host = m_ctx.Host();
    const CAlertItem& alert = *pAlert;
    ChannelAlert item {strKey, alert,
                       FillAlertTexts(host.GetAlertTitle(alert.m_strType, alert.m_strCurrent),
                                      host.GetAlertDescription(alert.m_strType, alert.m_strCurrent),
                                      host.GetSeverityText(alert.m_nSeverity), alert)};
    m_arrRetry.clear();
    Deliver(doc, item, parrOnly != nullptr ? *parrOnly : AcceptingDestinations(doc, m_channel, item));
    if (!m_arrRetry.empty() && !CAlertLog::IsTestAlert(alert))
        m_pHeld = std::make_unique<Held>(Held {strKey, std::move(pAlert), std::move(m_arrRetry)});
    m_arrRetry.clear();
}

bool CScanAlertsChannel::RunPass()
{
    IScanHost& host = m_ctx.Host();
    // The shared pointer keeps this settings document alive for the whole pass, whatever the host
    // hands out meanwhile.
    const std::shared_ptr<const CZandrelDoc> pDoc = host.GetDoc();
    if (pDoc == nullptr)
        return false;
    CAlertLog& alerts = host.Alerts();
    alerts.TellDropped(m_channel, host.Now());
    const bool bTest = alerts.TestFlag(m_channel).load() != 0;
    const bool bOn = IsSwitchedOn(*pDoc, m_channel);
    if (!bOn && !bTest)
        return false;

    CAlertQueue& queue = alerts.Queue(m_channel);
    size_t nTaken = 0;
    std::string strKey;
    if (bTest) {
        // A test alert goes out even while the channel is switched off. It counts towards the
        // pass, so with the default of one alert a pass the loop below does not run after it.
        if (auto pAlert = alerts.TakeQueuedTestAlert(queue, &strKey)) {
            DeliverAlert(*pDoc, strKey, std::move(pAlert), nullptr);
            ++nTaken;
        }
    }
    while (bOn && nTaken < AlertsPerPass()) {
        if (m_pHeld != nullptr) {
            // Nothing else goes before the held alert.
            if (!RetryDue(*pDoc))
                break;
            // Moved out first, which leaves m_pHeld empty: DeliverAlert sets it again only for
            // destinations that still ask for a retry, while the key and list it reads stay alive
            // in pHeld.
            std::unique_ptr<Held> pHeld = std::move(m_pHeld);
            DeliverAlert(*pDoc, pHeld->strKey, std::move(pHeld->pAlert), &pHeld->arrDestinations);
        } else if (auto pAlert = alerts.TakeQueuedAlert(queue, &strKey)) {
            DeliverAlert(*pDoc, strKey, std::move(pAlert), nullptr);
        } else {
            break;
        }
        ++nTaken;
        // An alert held just now ends the pass, so it is not tried twice in a row: with 100 alerts
        // a pass and the third one held, the pass stops at nTaken = 3.
        if (m_pHeld != nullptr)
            break;
    }
    AfterPass(*pDoc);
    if (bTest)
        alerts.EndTestPass(m_channel);
    return nTaken != 0;
}

void CScanAlertsChannel::ReturnHeld()
{
    if (m_pHeld == nullptr)
        return;
    CAlertLog& alerts = m_ctx.Host().Alerts();
    // The queue is changed directly here, hence the alerts lock. The alert goes back under its old
    // key, so it keeps its place in the key order.
    std::lock_guard lock(alerts.m_csAlerts);
    alerts.Queue(m_channel).SetAt(m_pHeld->strKey, std::move(m_pHeld->pAlert));
    m_pHeld.reset();
}

void CScanAlertsChannel::Run()
{
    while (CRunState::IsRunning()) {
        RunPass();
        CRunState::SleepWhileRunning(std::chrono::milliseconds(1000));
    }
    ReturnHeld();
}
