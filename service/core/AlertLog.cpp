// Alert keys, the channel queues and the ageing of the alert log.
#include "service/core/AlertLog.h"

#include "common/records/AlertKey.h"
#include "common/text/DecimalText.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

} // namespace

CAlertLog::CAlertLog()
    : m_pmapAlerts(std::make_unique<CAlertMap>()),
      m_pmapEmailQueue(std::make_unique<CAlertMap>()),
      m_pmapTrapQueue(std::make_unique<CAlertMap>()),
      m_pmapSyslogQueue(std::make_unique<CAlertMap>()),
      m_pmapRunQueue(std::make_unique<CAlertMap>())
{
}

CAlertMap& CAlertLog::Queue(AlertChannel channel)
{
    switch (channel) {
    case AlertChannel::Email:
        return *m_pmapEmailQueue;
    case AlertChannel::Trap:
        return *m_pmapTrapQueue;
    case AlertChannel::Syslog:
        return *m_pmapSyslogQueue;
    case AlertChannel::Run:
        break;
    }
    return *m_pmapRunQueue;
}

std::atomic<int>& CAlertLog::TestFlag(AlertChannel channel)
{
    switch (channel) {
    case AlertChannel::Email:
        return m_bTestEmailAlert;
    case AlertChannel::Trap:
        return m_bTestTrapAlert;
    case AlertChannel::Syslog:
        return m_bTestSyslogAlert;
    case AlertChannel::Run:
        break;
    }
    return m_bTestRunAlert;
}

std::string CAlertLog::IssueAlertKey(int64_t now)
{
    std::lock_guard lock(m_csAlerts);
    const std::string strTime = FormatDecimal(now);
    m_nAlertSeq = strTime == m_strAlertKeyTime ? m_nAlertSeq + 1 : 0;
    m_strAlertKeyTime = strTime;
    std::string strKey = MakeAlertKey(strTime, m_nAlertSeq);
    while (IsAlertKeyTaken(strKey))
        strKey = MakeAlertKey(strTime, ++m_nAlertSeq);
    return strKey;
}

bool CAlertLog::IsAlertKeyTaken(const std::string& strKey) const
{
    for (const CAlertMap* pMap : {m_pmapAlerts.get(), m_pmapEmailQueue.get(), m_pmapTrapQueue.get(),
                                  m_pmapSyslogQueue.get(), m_pmapRunQueue.get()})
        if (pMap->Lookup(strKey) != nullptr)
            return true;
    return false;
}

std::unique_ptr<CAlertItem> CAlertLog::TakeQueuedAlert(CAlertMap& queue, std::string* pstrKey)
{
    return TakeFirst(queue, false, pstrKey);
}

std::unique_ptr<CAlertItem> CAlertLog::TakeQueuedTestAlert(CAlertMap& queue, std::string* pstrKey)
{
    return TakeFirst(queue, true, pstrKey);
}

std::unique_ptr<CAlertItem> CAlertLog::TakeFirst(CAlertMap& queue, bool bTestOnly, std::string* pstrKey)
{
    std::lock_guard lock(m_csAlerts);
    std::optional<std::string_view> strFirst;
    for (const auto& [strKey, pAlert] : queue)
        if ((!bTestOnly || IsTestAlert(*pAlert)) && (!strFirst || AlertKeyLess(strKey, *strFirst)))
            strFirst = strKey;
    if (!strFirst)
        return nullptr;
    const std::string strKey(*strFirst);
    if (pstrKey != nullptr)
        *pstrKey = strKey;
    return queue.Detach(strKey);
}

void CAlertLog::EndTestPass(AlertChannel channel)
{
    std::lock_guard lock(m_csAlerts);
    for (const auto& [strKey, pAlert] : Queue(channel))
        if (IsTestAlert(*pAlert))
            return;
    TestFlag(channel).store(0);
}

bool CAlertLog::IsTestAlert(const CAlertItem& alert)
{
    return alert.m_strKind == kTestAlertKind;
}

void CAlertLog::QueueTestAlert(AlertChannel channel, int64_t now)
{
    std::lock_guard lock(m_csAlerts);
    auto pAlert = std::make_unique<CAlertItem>();
    pAlert->m_strKind = kTestAlertKind;
    pAlert->m_strSource = "127.0.0.1";
    pAlert->m_strMac = "000000000000";
    pAlert->m_strIp = "127.0.0.1";
    pAlert->m_strName = "localhost";
    pAlert->m_strPort = "0";
    pAlert->m_strType = "Test Message";
    Queue(channel).SetAt(IssueAlertKey(now), std::move(pAlert));
    TestFlag(channel).store(1);
}

// Alerts age when at or past their keep days.
void CAlertLog::AgeAlerts(int64_t now, int nKeepDays)
{
    std::lock_guard lock(m_csAlerts);
    const int64_t nKeep = static_cast<int64_t>(nKeepDays) * kSecondsPerDay;
    if (nKeep == 0)
        return;
    for (auto [strKey, pAlert] : *m_pmapAlerts)
        if (now >= AlertKeySeconds(strKey) + nKeep)
            pAlert->m_bRemoved = 1;
}

void CAlertLog::PurgeAlerts(int64_t now, int nKeepDays)
{
    std::lock_guard lock(m_csAlerts);
    const int64_t nKeep = static_cast<int64_t>(nKeepDays) * kSecondsPerDay;
    for (auto it = m_pmapAlerts->begin(); it != m_pmapAlerts->end();) {
        const bool bDrop = it.Value()->m_bRemoved != 0 || (nKeep != 0 && now >= AlertKeySeconds(it.Key()) + nKeep);
        it = bDrop ? m_pmapAlerts->Erase(it) : std::next(it);
    }
}
