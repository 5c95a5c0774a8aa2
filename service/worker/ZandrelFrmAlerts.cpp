// Alert raising: keys, the alert log, the channel queues, the daily archive,
// the test alerts of the control channel and the alert texts.
#include "service/worker/ZandrelFrm.h"

#include "common/records/AlertKey.h"
#include "common/settings/AlertSlots.h"
#include "common/text/DecimalText.h"
#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "service/platform/OutputFolder.h"
#include "service/persistence/AutoArchive.h"

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string EntryOrEmpty(const std::vector<std::string>& arr, int n)
{
    return n >= 0 && static_cast<size_t>(n) < arr.size() ? arr[static_cast<size_t>(n)] : std::string();
}

} // namespace

void CZandrelFrm::RaiseAlert(int nSeverity, const std::string& strKind, const std::string& strType,
                             const std::string& strSource, const std::string& strBefore, const std::string& strCurrent)
{
    const auto pDoc = GetDoc();
    std::lock_guard lock(m_csAlerts);
    const int64_t now = Now();
    const std::string strKey = m_alertLog.IssueAlertKey(now);

    auto pAlert = std::make_unique<CAlertItem>();
    pAlert->m_nSeverity = nSeverity;
    pAlert->m_strKind = strKind;
    pAlert->m_strSource = strSource;
    pAlert->m_strMac = strSource.substr(0, strSource.find('/'));
    pAlert->m_strType = strType;
    pAlert->m_strBefore = strBefore;
    pAlert->m_strCurrent = strCurrent;
    {
        // m_csDatabase is taken after m_csAlerts, never the other way round.
        std::lock_guard lockDb(m_csDatabase);
        if (const CDbItem* pDevice = m_pmapDevices->Lookup(pAlert->m_strMac)) {
            pAlert->m_strIp = PreferredAddress(pDevice->m_strMac, pDevice->m_strIpList, pDoc->m_arrPreferredAddresses);
            pAlert->m_strName = pDevice->m_strName.empty() ? pDevice->m_strSysName.View() : pDevice->m_strName.View();
        } else if (const CDbItem* pNode = m_pmapNodes->Lookup(pAlert->m_strMac)) {
            pAlert->m_strIp = pNode->m_strNodeIp;
            pAlert->m_strName = pNode->m_strNodeName;
        }
        if (strSource.find('/') != std::string::npos)
            if (const CDbItem* pPort = m_pmapPorts->Lookup(strSource))
                pAlert->m_strPort = pPort->m_strPortDescr;
    }

    const CAlertItem& alert = *m_pmapAlerts->SetAt(strKey, std::move(pAlert));
    const std::pair<int32_t, CAlertQueue*> channels[] = {
        {pDoc->m_bEmailAlerts, m_pmapEmailQueue.get()},
        {pDoc->m_bTrapAlerts, m_pmapTrapQueue.get()},
        {pDoc->m_bSyslogAlerts, m_pmapSyslogQueue.get()},
        {pDoc->m_bRunAlerts, m_pmapRunQueue.get()},
    };
    for (const auto& [bOn, pQueue] : channels)
        if (bOn != 0)
            pQueue->SetAt(strKey, std::make_unique<CAlertItem>(alert));

    if (!pDoc->m_strAlertsArchiveFolder.empty())
        m_archiveQueue.Add(pDoc->m_strAlertsArchiveFolder, now, strKey, alert);
}

// A folder that cannot be opened drops the archive step of the alerts
// concerned silently; only a folder refused as unsafe is logged (once).
int CZandrelFrm::OpenArchiveFolder(const std::string& strFolder)
{
    const int dfd = OpenOutputFolder(strFolder);
    if (dfd < 0 && (errno == EPERM || errno == EINVAL) && strFolder != m_strRefusedArchiveFolder) {
        m_strRefusedArchiveFolder = strFolder;
        LogEvent("Alerts are not archived in %s: %s", strFolder.c_str(),
                 errno == EPERM ? "everyone may write to it and it has no sticky bit" : "not an absolute path");
    }
    return dfd;
}

void CZandrelFrm::SaveAutoArchive()
{
    // Alerts that could not be written wait for the next save: the step
    // fails until they are written, logged once when it begins and once when
    // it ends, and a stop with alerts still waiting is a failure.
    m_saveSteps.Run(kAutoArchiveStep, [this] {
        const AutoArchiveFlush flush =
            m_archiveQueue.Flush([this](const std::string& strFolder) { return OpenArchiveFolder(strFolder); });
        if (flush.nWaiting != 0)
            throw std::runtime_error(flush.strFailure);
    });
}

// --- Test alerts (control codes 136, 137, 144, 145) --------------------------

void CZandrelFrm::TestEmailAlert()
{
    m_alertLog.QueueTestAlert(AlertChannel::Email, Now());
}

void CZandrelFrm::TestTrapAlert()
{
    m_alertLog.QueueTestAlert(AlertChannel::Trap, Now());
}

void CZandrelFrm::TestSyslogAlert()
{
    m_alertLog.QueueTestAlert(AlertChannel::Syslog, Now());
}

void CZandrelFrm::TestRunAlert()
{
    m_alertLog.QueueTestAlert(AlertChannel::Run, Now());
}

// --- Alert texts ---------------------------------------------------------------

std::string CZandrelFrm::GetAlertTitle(const std::string& strType, const std::string& strCurrent) const
{
    return EntryOrEmpty(GetDoc()->m_arrAlertTitles, AlertTemplateSlot(strType, strCurrent));
}

std::string CZandrelFrm::GetAlertDescription(const std::string& strType, const std::string& strCurrent) const
{
    return EntryOrEmpty(GetDoc()->m_arrAlertDescriptions, AlertTemplateSlot(strType, strCurrent));
}

std::string CZandrelFrm::GetSeverityText(int nSeverity) const
{
    return nSeverity >= 0 && nSeverity <= 5 ? EntryOrEmpty(GetDoc()->m_arrSeverityNames, nSeverity) : std::string();
}
