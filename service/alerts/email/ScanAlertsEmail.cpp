/*
 * Delivers alerts by mail and sends daily and weekly reports about them. A mail for a real alert
 * that fails without being refused starts an outage: the remaining recipients are put off,
 * RetryDue uses the remembered account and time to pace the next try, and the next real alert that
 * gets through ends it. While a report is switched on, Deliver also copies real alerts into the
 * report store, which RunReportStep reads when the day changes and clears of old copies on
 * Sundays. The store is touched under its lock m_csReport, and mail is sent after that lock is
 * released.
 */
#include "service/alerts/email/ScanAlertsEmail.h"

#include <mutex>

#include "common/records/AlertKey.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "service/alerts/email/MailMessage.h"
#include "service/alerts/email/ReportDays.h"
#include "service/alerts/email/ReportMail.h"
#include "platform/EventLog.h"
#include "service/core/RunState.h"

// The policy is read here, while the account is taken from the current settings again for each
// alert.
CScanAlertsEmail::CScanAlertsEmail()
    : CScanAlertsChannel(AlertChannel::Email),
      m_policy(ReadSmtpPolicy())
{
}

SmtpAccount CScanAlertsEmail::AccountOf(const CZandrelDoc& doc)
{
    SmtpAccount account;
    account.strServer = doc.m_strSmtpServer;
    account.nPort = static_cast<int>(ReadDecimal(doc.m_strSmtpPort));
    account.strSecurity = doc.m_strSmtpSecurity;
    account.strSender = doc.m_strSmtpSender;
    account.strUser = doc.m_strSmtpUser;
    account.strPassword = doc.m_strSmtpPassword;
    account.timeout = std::chrono::minutes(ReadDecimal(doc.m_strSmtpTimeout));
    return account;
}

std::string CScanAlertsEmail::AccountText(const SmtpAccount& account)
{
    // The length in front of each text keeps different accounts apart: "ab" and "c" give
    // "2:ab;1:c;", while "a" and "bc" give "1:a;2:bc;". The result contains the password, so it is
    // for comparing and must not reach a log.
    std::string strText;
    for (const std::string* pstr :
         {&account.strServer, &account.strSecurity, &account.strSender, &account.strUser, &account.strPassword})
        strText += std::to_string(pstr->size()) + ":" + *pstr + ";";
    return strText + std::to_string(account.nPort) + ";" + std::to_string(account.timeout.count());
}

CScanAlertsEmail::Outcome CScanAlertsEmail::Send(const SmtpAccount& account, const std::string& strTo,
                                                 const std::string& strSubject, const std::string& strBody, bool bHtml,
                                                 std::string* pstrError)
{
    // The empty last field makes BuildMailMessage create a new Message-ID for each try.
    const MailContent content {account.strSender, strTo, strSubject, strBody, bHtml, {}};
    std::string strError;
    bool bRefused = false;
    if (SendSmtpMessage(
            account, m_policy, strTo, BuildMailMessage(content, m_ctx.Host().Now()),
            [] { return CRunState::IsRunning(); }, &strError, &bRefused))
        return Outcome::Sent;
    // The error holds the server's words, never the password; a server that
    // echoes it back gets it masked.
    if (!account.strPassword.empty())
        for (size_t n = strError.find(account.strPassword); n != std::string::npos;
             n = strError.find(account.strPassword, n))
            strError.replace(n, account.strPassword.size(), "(password)");
    *pstrError = "server " + account.strServer + " port " + std::to_string(account.nPort) + ", " + strError;
    // Refused is final for this recipient, while Failed may pass with time; Deliver waits and
    // tries again for the latter alone.
    return bRefused ? Outcome::Refused : Outcome::Failed;
}

bool CScanAlertsEmail::SendMail(const CZandrelDoc& doc, const std::string& strTo, const std::string& strSubject,
                                const std::string& strBody, bool bHtml, const std::string& strKind)
{
    std::string strError;
    // One try and no queue: a failure is reported and the mail dropped, and SendReport goes on to
    // its next recipient.
    if (Send(AccountOf(doc), strTo, strSubject, strBody, bHtml, &strError) == Outcome::Sent)
        return true;
    ReportFailure(strTo, strKind, strError);
    return false;
}

bool CScanAlertsEmail::RetryDue(const CZandrelDoc& doc)
{
    // One of three conditions is enough: the account differs from the one last tried, the clock is
    // behind the last try, or kRetrySeconds have gone by. Corrected settings are therefore tried
    // without waiting.
    const int64_t tNow = m_ctx.Host().Now();
    // A clock set back counts as the time gone by.
    return AccountText(AccountOf(doc)) != m_strTriedWith || tNow < m_tLastTry || tNow - m_tLastTry >= kRetrySeconds;
}

void CScanAlertsEmail::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                               const std::vector<AlertDestinationEntry>& arrDestinations)
{
    // Subject and body are filled in once and shared by the recipients.
    const std::string strDate = AlertTimeText(alert.strKey);
    const std::string strSubject = FillMessageTokens(doc.m_strEmailSubject, strDate, alert.alert, alert.texts);
    const std::string strBody = FillMessageTokens(doc.m_strEmailBody, strDate, alert.alert, alert.texts);
    const bool bTest = CAlertLog::IsTestAlert(alert.alert);
    const SmtpAccount account = AccountOf(doc);
    bool bFailed = false; // a recipient's mail failed and may pass: the rest wait without a try
    for (const AlertDestinationEntry& entry : arrDestinations) {
        // One failed try stands for the rest of the list, since with an unreachable server each
        // further recipient could cost another full timeout.
        if (bFailed) {
            RetryLater(entry);
            continue;
        }
        std::string strError;
        const Outcome outcome = Send(account, entry.strDestination, strSubject, strBody, false, &strError);
        if (outcome == Outcome::Sent) {
            // A test mail that gets through leaves the outage standing; it takes a real alert to
            // end it and write the log line.
            if (m_bOutage && !bTest) {
                m_bOutage = false;
                LogEvent("Alert mail: the server %s port %d takes mail again; the alerts that waited go out",
                         account.strServer.c_str(), account.nPort);
            }
        } else if (outcome == Outcome::Refused || bTest) {
            // Reported for good, and bFailed stays false, so one refused address does not hold up
            // the others and a test tries each of its recipients.
            ReportFailure(entry.strDestination, alert.alert.m_strKind, strError);
        } else {
            bFailed = true;
            RetryLater(entry);
            // Read after the try has ended, so a long timeout does not use up the waiting time
            // before the next one.
            m_tLastTry = m_ctx.Host().Now();
            m_strTriedWith = AccountText(account);
            // Logged when the outage begins; the repeated tries that fail during it add no further
            // lines.
            if (!m_bOutage) {
                m_bOutage = true;
                LogEvent("Alert mail: the mail to %s could not be handed over (%s); the alerts wait, tried again "
                         "every minute and when the mail server's settings change",
                         entry.strDestination.c_str(), strError.c_str());
            }
        }
    }

    // The report mails cover every real alert the channel handled, mailed
    // or not; test alerts stay out by their kind.
    if ((doc.m_bDailyReport != 0 || doc.m_bWeeklyReport != 0) && !CAlertLog::IsTestAlert(alert.alert)) {
        // The report gets a copy of its own, so what later happens to the alert does not alter it,
        // and the copy starts with its removed mark cleared.
        auto pCopy = std::make_unique<CAlertItem>(alert.alert);
        pCopy->m_bRemoved = 0;
        CReportStore& store = m_ctx.Host().ReportStore();
        std::lock_guard lock(store.m_csReport);
        store.m_pmapReportAlerts->SetAt(alert.strKey, std::move(pCopy));
    }
}

void CScanAlertsEmail::SendReport(const CZandrelDoc& doc, int nDays, const std::string& strName, int64_t tEnd)
{
    IScanHost& host = m_ctx.Host();
    // Counted in calendar days: with tEnd at midnight on Sunday the 8th and nDays 7, the span runs
    // from midnight on Sunday the 1st to the last second of Saturday the 7th.
    const ReportSpan span {strName, LocalMidnight(tEnd, nDays), tEnd};
    std::string strHtml;
    {
        // Only this thread changes the store; the lock keeps the saver's
        // reading and this one apart from the adding of copies.
        CReportStore& store = host.ReportStore();
        std::lock_guard lock(store.m_csReport);
        strHtml = BuildReportHtml(doc, *store.m_pmapReportAlerts, span, [&host](const CAlertItem& alert) {
            return FillAlertTexts("", host.GetAlertDescription(alert.m_strType, alert.m_strCurrent),
                                  host.GetSeverityText(alert.m_nSeverity), alert)
                .strDescription;
        });
    }
    // The lock has been released by now, so slow mail servers do not block others who need the
    // store. The finished text is the same for each recipient.
    for (const std::string& strEntry : doc.m_arrEmailRecipients)
        SendMail(doc, ParseAlertDestination(strEntry).strDestination, "Zandrel - " + strName, strHtml, true, strName);
}

void CScanAlertsEmail::RunReportStep(const CZandrelDoc& doc)
{
    // With both reports off the stored times stand still and nothing is cleared.
    if (doc.m_bDailyReport == 0 && doc.m_bWeeklyReport == 0)
        return;
    IScanHost& host = m_ctx.Host();
    CReportStore& store = host.ReportStore();
    const int64_t tNow = host.Now();
    const LocalDate today = LocalDateOf(tNow);
    int64_t tDaily = 0;
    int64_t tWeekly = 0;
    bool bChanged = false;
    {
        std::lock_guard lock(store.m_csReport);
        for (std::string* pstrTime : {&store.m_strNextDailyReport, &store.m_strNextWeeklyReport}) {
            // A first run takes the present as the time already handled, so no report goes out
            // before a later day.
            if (pstrTime->empty()) {
                *pstrTime = FormatDecimal(tNow);
                bChanged = true;
            }
        }
        tDaily = ReadDecimal(store.m_strNextDailyReport);
        tWeekly = ReadDecimal(store.m_strNextWeeklyReport);
    }
    const int64_t tMidnight = LocalMidnight(tNow);
    // Despite its name the stored text holds the time last handled, and a report is due once that
    // lies on an earlier day. After several days without a run there is one daily report, covering
    // yesterday alone.
    if (today > LocalDateOf(tDaily)) {
        {
            // Moved before the sending and even with the daily report off: a mail that fails is
            // not sent again at the next step, and switching the report on later in the day does
            // not bring up yesterday's.
            std::lock_guard lock(store.m_csReport);
            store.m_strNextDailyReport = FormatDecimal(tMidnight);
        }
        bChanged = true;
        if (doc.m_bDailyReport != 0)
            SendReport(doc, 1, "daily report", tMidnight);
    }
    // Runs with the weekly report off as well, because this is where old copies are removed. It
    // has to follow the daily report, which still needs Saturday's copies. If no step runs on a
    // Sunday, the weekly report waits for the next one.
    if (IsLocalSunday(tNow) && today > LocalDateOf(tWeekly)) {
        {
            std::lock_guard lock(store.m_csReport);
            store.m_strNextWeeklyReport = FormatDecimal(tMidnight);
        }
        if (doc.m_bWeeklyReport != 0)
            SendReport(doc, 7, "weekly report", tMidnight);
        // The week's copies go; one taken after midnight but before this
        // step belongs to the next day's report and stays.
        std::lock_guard lock(store.m_csReport);
        // The lock is taken again only here because SendReport locks the store itself.
        CAlertMap& map = *store.m_pmapReportAlerts;
        // Erase hands back the following position, so the loop does not step on from an entry that
        // is gone.
        for (auto it = map.begin(); it != map.end();)
            it = AlertKeySeconds(it.Key()) < tMidnight ? map.Erase(it) : std::next(it);
        bChanged = true;
    }
    // The moved times and the emptied store are on disk at once: the
    // worker's regular save skips an empty store.
    if (bChanged)
        host.SaveReportAlerts();
}
