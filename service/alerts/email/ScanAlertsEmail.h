#pragma once
// The e-mail alert channel: every alert it takes is mailed, with the
// settings' subject and body templates, to each recipient whose filter
// accepts it, one SMTP session per recipient; while a report mail is on, a
// copy of every alert but the test alerts goes into the report store. At
// the end of each pass it runs the report schedule: after each local
// midnight the daily report of the day before, and after the midnight that
// begins a Sunday the weekly report of the seven days before; the weekly
// step empties the store.
//
// A mail that the server cannot take now (no connection, a time-out, a
// refused login, a 4xx answer) waits: the channel holds the alert, with the
// recipients still to get it, and takes no other until the server takes it,
// trying again a minute later or at once when the server's settings change.
// Meanwhile the queue holds the alerts that come (within its bound). The
// outage is logged once when it begins and once when it ends. A mail the
// server refuses for good (a 5xx answer to the envelope or the message) is
// logged and not sent again; so is a test alert that could not be mailed.
#include <cstdint>
#include <string>

#include "service/alerts/common/ScanAlertsChannel.h"
#include "service/alerts/email/SmtpSession.h"

class CScanAlertsEmail : public CScanAlertsChannel {
public:
    CScanAlertsEmail();

    // What the daemon's configuration says of certificates and logins.
    SmtpPolicy m_policy;

    // One session that mails one message to one address; true when the
    // server took it. A failure is logged (strKind: what was mailed, the
    // alert's kind or the report's name) and the caller goes on.
    bool SendMail(const CZandrelDoc& doc, const std::string& strTo, const std::string& strSubject,
                  const std::string& strBody, bool bHtml, const std::string& strKind);
    // The report of the nDays local days that end at tEnd (a local
    // midnight), mailed to every recipient whatever its filter.
    void SendReport(const CZandrelDoc& doc, int nDays, const std::string& strName, int64_t tEnd);
    // The report schedule step of a pass.
    void RunReportStep(const CZandrelDoc& doc);

    // The mail server account of the settings.
    static SmtpAccount AccountOf(const CZandrelDoc& doc);

    // Seconds between two tries of a held alert while the server's settings
    // stay the same.
    static constexpr int64_t kRetrySeconds = 60;

protected:
    bool RetryDue(const CZandrelDoc& doc) override;
    void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override;
    void AfterPass(const CZandrelDoc& doc) override { RunReportStep(doc); }

private:
    enum class Outcome {
        Sent,
        Refused, // for good
        Failed   // may pass
    };
    // One session for one message; *pstrError says why it failed (the
    // server, its port and the session's error, the password masked).
    Outcome Send(const SmtpAccount& account, const std::string& strTo, const std::string& strSubject,
                 const std::string& strBody, bool bHtml, std::string* pstrError);
    // The settings that make the account, as one text.
    static std::string AccountText(const SmtpAccount& account);

    bool m_bOutage = false;     // the server could not take an alert's mail
    int64_t m_tLastTry = 0;     // the last try of a held alert (seconds)
    std::string m_strTriedWith; // AccountText of that try
};
