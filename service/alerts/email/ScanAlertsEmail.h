#pragma once
// The e-mail alert channel: every alert it takes is mailed, with the
// settings' subject and body templates, to each recipient whose filter
// accepts it, one SMTP session per recipient; while a report mail is on, a
// copy of every alert but the test alerts goes into the report store. At
// the end of each pass it runs the report schedule: after each local
// midnight the daily report of the day before, and after the midnight that
// begins a Sunday the weekly report of the seven days before; the weekly
// step empties the store.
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

protected:
    void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override;
    void AfterPass(const CZandrelDoc& doc) override { RunReportStep(doc); }
};
