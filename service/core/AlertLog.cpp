// Alert keys, the channel queues and the ageing of the alert log.
#include "service/core/AlertLog.h"

#include "common/records/AlertKey.h"
#include "common/text/DecimalText.h"
#include "platform/EventLog.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

} // namespace

// The map and the queues exist from construction on, so the methods below dereference them without
// a null check.
CAlertLog::CAlertLog()
    : m_pmapAlerts(std::make_unique<CAlertMap>()),
      m_pmapEmailQueue(std::make_unique<CAlertQueue>()),
      m_pmapTrapQueue(std::make_unique<CAlertQueue>()),
      m_pmapSyslogQueue(std::make_unique<CAlertQueue>()),
      m_pmapRunQueue(std::make_unique<CAlertQueue>())
{
}

CAlertQueue& CAlertLog::Queue(AlertChannel channel)
{
    // Run leaves the switch for the return below it, which also gives the function a result for a
    // value outside the enumeration.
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

const char* CAlertLog::ChannelName(AlertChannel channel)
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

// Calls within one second count up and a new second starts again at 0: times 1000, 1000, 1001 give
// sequence numbers 0, 1, 0 when those keys are free.
std::string CAlertLog::IssueAlertKey(int64_t now)
{
    std::lock_guard lock(m_csAlerts);
    const std::string strTime = FormatDecimal(now);
    m_nAlertSeq = strTime == m_strAlertKeyTime ? m_nAlertSeq + 1 : 0;
    m_strAlertKeyTime = strTime;
    std::string strKey = MakeAlertKey(strTime, m_nAlertSeq);
    // After the clock is set back, the count restarts in a second that may already have keys in
    // the log or a queue; the loop steps past those.
    while (IsAlertKeyTaken(strKey))
        strKey = MakeAlertKey(strTime, ++m_nAlertSeq);
    return strKey;
}

// Takes no lock itself; IssueAlertKey calls it with m_csAlerts held. The queues are searched as
// well as the log because a test alert is put only in a queue.
bool CAlertLog::IsAlertKeyTaken(const std::string& strKey) const
{
    if (m_pmapAlerts->Lookup(strKey) != nullptr)
        return true;
    for (const CAlertQueue* pQueue :
         {m_pmapEmailQueue.get(), m_pmapTrapQueue.get(), m_pmapSyslogQueue.get(), m_pmapRunQueue.get()})
        if (pQueue->Lookup(strKey) != nullptr)
            return true;
    return false;
}

// The lock covers just the removal. The caller then owns the item and can work on it without
// holding up the log.
std::unique_ptr<CAlertItem> CAlertLog::TakeQueuedAlert(CAlertQueue& queue, std::string* pstrKey)
{
    std::lock_guard lock(m_csAlerts);
    return queue.TakeFirst(pstrKey);
}

std::unique_ptr<CAlertItem> CAlertLog::TakeQueuedTestAlert(CAlertQueue& queue, std::string* pstrKey)
{
    std::lock_guard lock(m_csAlerts);
    return queue.TakeFirstTest(pstrKey);
}

void CAlertLog::EndTestPass(AlertChannel channel)
{
    // The check and the clearing share one lock with QueueTestAlert, so a test alert queued
    // meanwhile can't lose its flag.
    std::lock_guard lock(m_csAlerts);
    if (!Queue(channel).HoldsTestAlert())
        TestFlag(channel).store(0);
}

// Gathers a burst of drops into one log line, written once the count stands still between two
// calls, a minute has passed since the burst was first seen, or bFinal is set. With 3 drops seen
// at time 100, 5 at 101 and 5 at 102, the line comes at 102 and says 5.
void CAlertLog::TellDropped(AlertChannel channel, int64_t tNow, bool bFinal)
{
    std::lock_guard lock(m_csAlerts);
    CAlertQueue& queue = Queue(channel);
    DropWatch& watch = m_aDropWatch[static_cast<int>(channel)];
    const size_t nDropped = queue.Dropped();
    if (nDropped == 0)
        return;
    // nSeen is 0 only while no burst is being watched, so this starts the minute.
    if (watch.nSeen == 0)
        watch.tFirst = tNow;
    // A clock set back counts as a minute gone by.
    const bool bMinute = tNow < watch.tFirst || tNow - watch.tFirst >= 60;
    if (!bFinal && nDropped != watch.nSeen && !bMinute) {
        watch.nSeen = nDropped;
        return;
    }
    queue.TakeDropped();
    // Clears the watch so that the next drops are timed as a new burst.
    watch = DropWatch {};
    LogEvent("Alert %s: %zu %s dropped from the channel's queue, which holds at most %zu; the oldest went first",
             ChannelName(channel), nDropped, nDropped == 1 ? "alert was" : "alerts were", queue.MaxAlerts());
}

void CAlertLog::ReportUndelivered()
{
    for (AlertChannel channel : {AlertChannel::Email, AlertChannel::Trap, AlertChannel::Syslog, AlertChannel::Run}) {
        // The time 0 has no effect on the outcome: bFinal skips the wait, and the watch is reset
        // afterwards.
        TellDropped(channel, 0, true);
        std::lock_guard lock(m_csAlerts);
        const CAlertQueue& queue = Queue(channel);
        const size_t nCount = queue.GetCount();
        if (nCount == 1)
            LogEvent("Alert %s: 1 alert was not delivered before the stop (key %s)", ChannelName(channel),
                     queue.FirstKey().c_str());
        else if (nCount > 1)
            LogEvent("Alert %s: %zu alerts were not delivered before the stop (keys %s to %s)", ChannelName(channel),
                     nCount, queue.FirstKey().c_str(), queue.LastKey().c_str());
    }
}

bool CAlertLog::IsTestAlert(const CAlertItem& alert)
{
    return alert.m_strKind == kTestAlertKind;
}

// m_csAlerts must be lockable again by the thread that holds it, since IssueAlertKey locks it too.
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
    // Set after the alert is in the queue, so whoever sees the flag raised here finds the alert
    // there.
    TestFlag(channel).store(1);
}

// Alerts age when at or past their keep days.
void CAlertLog::AgeAlerts(int64_t now, int nKeepDays)
{
    std::lock_guard lock(m_csAlerts);
    const int64_t nKeep = static_cast<int64_t>(nKeepDays) * kSecondsPerDay;
    // Zero keep days turns ageing off.
    if (nKeep == 0)
        return;
    // Only marks; PurgeAlerts does the erasing. The age comes from the time in the key: with 1
    // keep day, a key of second 1000 is marked from 87400 on.
    for (auto [strKey, pAlert] : *m_pmapAlerts)
        if (now >= AlertKeySeconds(strKey) + nKeep)
            pAlert->m_bRemoved = 1;
}

void CAlertLog::PurgeAlerts(int64_t now, int nKeepDays)
{
    std::lock_guard lock(m_csAlerts);
    const int64_t nKeep = static_cast<int64_t>(nKeepDays) * kSecondsPerDay;
    for (auto it = m_pmapAlerts->begin(); it != m_pmapAlerts->end();) {
        // Marked alerts go even when keep days is 0; the age is tested here too, so purging
        // doesn't depend on an earlier AgeAlerts.
        const bool bDrop = it.Value()->m_bRemoved != 0 || (nKeep != 0 && now >= AlertKeySeconds(it.Key()) + nKeep);
        // Erase hands back the iterator to go on with, so the loop header must not advance it as
        // well.
        it = bDrop ? m_pmapAlerts->Erase(it) : std::next(it);
    }
}
