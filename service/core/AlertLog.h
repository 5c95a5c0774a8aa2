#pragma once
// The alert log and the four channel queues, the lock that guards them and
// the issuing of alert keys; beside it the report store of the e-mail
// channel with its own lock. The worker owns both; alert raising fills the
// log and the queues, the channel threads take alerts out of their queue.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "common/records/AlertItem.h"
#include "common/datafiles/ReportAlertsFile.h"

#include "service/core/AlertQueue.h"
#include "service/core/Collections.h"

// The four delivery channels.
enum class AlertChannel : int {
    Email = 0,
    Trap,
    Syslog,
    Run
};

class CAlertLog {
public:
    CAlertLog();
    CAlertLog(const CAlertLog&) = delete;
    CAlertLog& operator=(const CAlertLog&) = delete;

    // The log, the queues, the key state and the refused archive folder are
    // read and changed under this lock. It is taken before the database's
    // lock when both are needed (the whole order is in
    // service/worker/ZandrelFrm.h).
    std::recursive_mutex m_csAlerts;

    std::unique_ptr<CAlertMap> m_pmapAlerts;        // the alert log
    std::unique_ptr<CAlertQueue> m_pmapEmailQueue;  // e-mail channel
    std::unique_ptr<CAlertQueue> m_pmapTrapQueue;   // trap channel
    std::unique_ptr<CAlertQueue> m_pmapSyslogQueue; // syslog channel
    std::unique_ptr<CAlertQueue> m_pmapRunQueue;    // run-command channel

    // Test flags of the four channels: set by a test request after its
    // alert is queued, cleared by the channel after its next pass.
    std::atomic<int> m_bTestEmailAlert {0};
    std::atomic<int> m_bTestTrapAlert {0};
    std::atomic<int> m_bTestSyslogAlert {0};
    std::atomic<int> m_bTestRunAlert {0};

    int m_nAlertSeq = 0;           // keys issued within m_strAlertKeyTime
    std::string m_strAlertKeyTime; // "%ld" second of the last alert key

    CAlertQueue& Queue(AlertChannel channel);
    std::atomic<int>& TestFlag(AlertChannel channel);
    // The channel's name in the log: "mail", "trap", "syslog", "command".
    static const char* ChannelName(AlertChannel channel);

    // The next key of the second now (under m_csAlerts): the second's text
    // and the next number within it. A key still in use in the log or a
    // queue (the clock went back, or the service restarted within the
    // second) is skipped.
    std::string IssueAlertKey(int64_t now);

    // Takes the queued alert with the smallest key (seconds, then number)
    // out of a channel queue, under m_csAlerts; null when it is empty.
    std::unique_ptr<CAlertItem> TakeQueuedAlert(CAlertQueue& queue, std::string* pstrKey = nullptr);
    // The same, among the test alerts of the queue only.
    std::unique_ptr<CAlertItem> TakeQueuedTestAlert(CAlertQueue& queue, std::string* pstrKey = nullptr);
    // The end of a channel's pass: clears its test flag unless a test
    // alert is still in its queue (one queued while the pass ran).
    void EndTestPass(AlertChannel channel);

    // The kind of the alerts that the test requests queue.
    static constexpr const char* kTestAlertKind = ::kTestAlertKind;
    static bool IsTestAlert(const CAlertItem& alert);

    // Puts a test alert under the next key into the channel's queue, then
    // sets the channel's test flag.
    void QueueTestAlert(AlertChannel channel, int64_t now);

    // Logs the alerts that the channel's queue dropped over its bound, one
    // line with their count, once the dropping has paused for a pass or a
    // minute after the first of them (tNow: seconds); bFinal logs them
    // whatever the time. Called by the channel's passes and at the stop.
    void TellDropped(AlertChannel channel, int64_t tNow, bool bFinal = false);
    // The stop: logs, for each channel, the alerts still queued that were
    // not delivered (their count and keys) and those dropped and not told.
    void ReportUndelivered();

    // Marks alerts at or past nKeepDays as removed (0 keeps them for ever).
    void AgeAlerts(int64_t now, int nKeepDays);
    // Drops removed alerts and those past nKeepDays (start-up).
    void PurgeAlerts(int64_t now, int nKeepDays);

private:
    bool IsAlertKeyTaken(const std::string& strKey) const;

    // Per channel: the drops seen by the last TellDropped, and the time the
    // first untold drop was seen.
    struct DropWatch {
        size_t nSeen = 0;
        int64_t tFirst = 0;
    };
    DropWatch m_aDropWatch[4];
};

// The e-mail channel's store of mailed alerts for the report mails and the
// times of the next reports ("%ld" seconds since 1970), under m_csReport.
struct CReportStore {
    std::recursive_mutex m_csReport;
    std::unique_ptr<CAlertMap> m_pmapReportAlerts = std::make_unique<CAlertMap>();
    CReportTimes m_times;
    std::string& m_strNextDailyReport = m_times.m_strNextDailyReport;
    std::string& m_strNextWeeklyReport = m_times.m_strNextWeeklyReport;
};
