// The e-mail channel against a real server (Postfix, PostfixServer.h): the
// alert mails of the first-run templates for the recipients whose filters
// accept them, values that try to end a header or the data, test alerts,
// and the daily and weekly report mails under a clock of the test's own in
// a zone that changes its clocks. Each test starts a server on ports of its
// own, so that they may run side by side.
#include "service/alerts/email/ScanAlertsEmail.h"

#include "PostfixServer.h"
#include "TestZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "common/text/DateTimeText.h"
#include "common/text/Utf8Text.h"
#include "platform/EventLog.h"
#include "tests/support/TestWorker.h"

namespace {

class EmailChannel : public ::testing::Test {
protected:
    void Start(int nBasePort)
    {
        if (!CPostfixServer::Unavailable().empty())
            GTEST_SKIP() << CPostfixServer::Unavailable();
        m_pServer = std::make_unique<CPostfixServer>(nBasePort);
        ASSERT_TRUE(m_pServer->Started()) << "postfix did not start; see " << m_pServer->MailLog();

        CZandrelDoc& doc = m_worker.m_doc;
        doc.m_bEmailAlerts = 1;
        doc.m_strSmtpServer = "127.0.0.1";
        doc.m_strSmtpPort = std::to_string(m_pServer->Port(CPostfixServer::Plain, CPostfixServer::NoAuth));
        doc.m_strSmtpSender = "zandrel@zandrel.test";
        doc.m_strSmtpSecurity = "";
        doc.m_strSmtpTimeout = "1";
        doc.m_arrSeverityNames = {"Normal", "Low", "Moderate", "Elevated", "High", "Severe"};
        doc.m_arrAlertTitles.assign(15, "Device $current");
        doc.m_arrAlertDescriptions.assign(15, "$severity: $before to $current");
        m_worker.ApplyDoc();
        m_worker.m_frm.m_fnNow = [this] { return m_tNow; };
        m_channel.m_ctx.m_pHost = &m_worker.m_frm;
    }

    void Queue(const std::string& strKey, const std::string& strName, const std::string& strType = "Device State")
    {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = "State";
        p->m_strType = strType;
        p->m_strMac = "0000AA000001";
        p->m_strIp = "10.0.0.1";
        p->m_strName = strName;
        p->m_nSeverity = 4;
        p->m_strBefore = "up";
        p->m_strCurrent = "down";
        CAlertLog& log = m_worker.m_frm.Alerts();
        std::lock_guard lock(log.m_csAlerts);
        log.Queue(AlertChannel::Email).SetAt(strKey, std::move(p));
    }

    std::vector<std::string> StoreKeys()
    {
        CReportStore& store = m_worker.m_frm.ReportStore();
        std::lock_guard lock(store.m_csReport);
        std::vector<std::string> arr;
        for (const auto& [strKey, pAlert] : *store.m_pmapReportAlerts)
            arr.emplace_back(strKey);
        std::sort(arr.begin(), arr.end());
        return arr;
    }

    ztest::CTestWorker m_worker;
    CScanAlertsEmail m_channel;
    std::unique_ptr<CPostfixServer> m_pServer;
    int64_t m_tNow = 1772525107; // Tue 3 Mar 2026 08:05:07 UTC
};

bool HasLine(const std::string& strText, const std::string& strLine)
{
    return ("\n" + strText).find("\n" + strLine + "\n") != std::string::npos;
}

TEST_F(EmailChannel, AlertMails)
{
    Start(2620);
    CZandrelDoc& doc = m_worker.m_doc;
    doc.m_bDailyReport = 1;
    doc.m_arrEmailRecipients = {"a@example.test", "b@example.test|3/Device State;", "c@example.test|3/Port State;"};
    m_worker.ApplyDoc();
    const std::string strKey = std::to_string(m_tNow) + ".0";
    Queue(strKey, "sw1");
    ASSERT_TRUE(m_channel.RunPass());

    // The first-run templates: the subject is the title, the body has five lines.
    std::vector<HeldMail> arrMails = m_pServer->HeldMailsWith("Name: sw1");
    ASSERT_EQ(arrMails.size(), 2u) << m_pServer->MailLog();
    std::vector<std::string> arrTo;
    for (const HeldMail& mail : arrMails) {
        ASSERT_EQ(mail.arrRecipients.size(), 1u);
        arrTo.push_back(mail.arrRecipients[0]);
        const std::string strHeaders = mail.Headers();
        for (const std::string& strLine :
             {std::string("From:  <zandrel@zandrel.test>"), std::string("X-Priority: 3 (Normal)"),
              "To: <" + mail.arrRecipients[0] + ">", std::string("Subject: Device down"),
              std::string("MIME-Version: 1.0"), std::string("Content-type: text/plain; charset=\"US-ASCII\""),
              std::string("Content-Transfer-Encoding: 7bit")})
            EXPECT_TRUE(HasLine(strHeaders, strLine)) << strLine << " in\n" << strHeaders;
        EXPECT_NE(strHeaders.find("\nDate: Tue, 3 Mar 2026 "), std::string::npos) << strHeaders;
        EXPECT_EQ(mail.Body(),
                  "Mac: 0000AA000001\nIp: 10.0.0.1\nName: sw1\nOccurred on: " + FormatDateTimeText(m_tNow)
                      + "\nDescription: High: up to down\n\n\n");
    }
    std::sort(arrTo.begin(), arrTo.end());
    EXPECT_EQ(arrTo, (std::vector<std::string> {"a@example.test", "b@example.test"}));
    EXPECT_EQ(StoreKeys(), std::vector<std::string> {strKey});

    // A device name that tries to add a header, and a body line ".".
    doc.m_strEmailSubject = "$alert on $name";
    doc.m_strEmailBody = "Name: $name\r\n.\r\nafter the dot\r\n";
    doc.m_arrEmailRecipients = {"a@example.test"};
    m_worker.ApplyDoc();
    Queue(std::to_string(m_tNow) + ".1", "sw2\r\nX-Injected: yes\r\n");
    ASSERT_TRUE(m_channel.RunPass());
    arrMails = m_pServer->HeldMailsWith("after the dot");
    ASSERT_EQ(arrMails.size(), 1u);
    EXPECT_TRUE(HasLine(arrMails[0].Headers(), "Subject: Device down on sw2X-Injected: yes")) << arrMails[0].Headers();
    EXPECT_EQ(arrMails[0].Headers().find("\nX-Injected"), std::string::npos);
    EXPECT_NE(arrMails[0].Body().find("\n.\nafter the dot\n"), std::string::npos) << arrMails[0].Body();

    // A test alert is mailed, also with the channel off, and not kept.
    doc.m_bEmailAlerts = 0;
    doc.m_strEmailSubject = "$alert";
    doc.m_strEmailBody = "Test from $name\r\n";
    m_worker.ApplyDoc();
    m_worker.m_frm.Alerts().QueueTestAlert(AlertChannel::Email, m_tNow);
    ASSERT_TRUE(m_channel.RunPass());
    EXPECT_EQ(m_pServer->HeldMailsWith("Test from localhost").size(), 1u);
    EXPECT_EQ(StoreKeys().size(), 2u);
}

// The log lines written while fn runs.
template <class Fn>
std::vector<std::string> LogLinesOf(Fn fn)
{
    SetEventLogStdout(true);
    testing::internal::CaptureStdout();
    fn();
    std::istringstream in(testing::internal::GetCapturedStdout());
    std::vector<std::string> arr;
    for (std::string strLine; std::getline(in, strLine);)
        arr.push_back(strLine);
    return arr;
}

TEST_F(EmailChannel, LostMailsAreLoggedAndAlertsWaitForTheServer)
{
    Start(2820);
    CZandrelDoc& doc = m_worker.m_doc;
    doc.m_strSmtpServer = "localhost";
    doc.m_strSmtpUser = "alice";
    doc.m_arrEmailRecipients = {"ops@example.test"};
    struct Case {
        const char* pszName;
        const char* pszSecurity;
        int nMode;
        int nMechanism;
        bool bTrusted;      // the test's authority is in the channel's trust store
        const char* pszWhy; // part of the one line logged
    };
    const Case cases[] = {
        {"wrong password, LOGIN after STARTTLS", "TLS", CPostfixServer::StartTls, CPostfixServer::Login, true,
         "AUTH LOGIN: expected 235, the server said: 535 5.7.8"},
        {"wrong password, CRAM-MD5 in clear", "", CPostfixServer::Plain, CPostfixServer::CramMd5, true,
         "AUTH CRAM-MD5: expected 235, the server said: 535 5.7.8"},
        {"untrusted certificate", "SSL", CPostfixServer::Ssl, CPostfixServer::Login, false,
         "TLS: TLS handshake: unable to get local issuer certificate"},
        {"only logins that send the password, no TLS", "", CPostfixServer::Plain, CPostfixServer::PlainAuth, true,
         "AUTH: the server offers only logins that send the password"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszName);
        doc.m_strSmtpSecurity = k.pszSecurity;
        doc.m_strSmtpPort = std::to_string(m_pServer->Port(k.nMode, k.nMechanism));
        doc.m_strSmtpPassword = "Wrong-Pass^1";
        m_worker.ApplyDoc();
        m_channel.m_policy = SmtpPolicy {};
        if (k.bTrusted)
            m_channel.m_policy.strCaFile = m_pServer->CaFile();
        m_tNow += 120; // each case in a minute of its own
        // A test alert, as control code 136 queues it.
        const std::vector<std::string> arrLines = LogLinesOf([&] {
            m_worker.m_frm.TestEmailAlert();
            ASSERT_TRUE(m_channel.RunPass());
        });
        ASSERT_EQ(arrLines.size(), 1u) << testing::PrintToString(arrLines);
        const std::string& strLine = arrLines[0];
        EXPECT_NE(strLine.find("Alert mail not delivered (Test Alert) to ops@example.test: server localhost port "
                               + doc.m_strSmtpPort + ", "),
                  std::string::npos)
            << strLine;
        EXPECT_NE(strLine.find(k.pszWhy), std::string::npos) << strLine;
        EXPECT_EQ(strLine.find("Wrong-Pass"), std::string::npos) << strLine;
    }
    EXPECT_TRUE(m_pServer->HeldMails().empty());

    // Real alerts while the server refuses the login: the first waits with
    // the rest behind it and is tried again a minute later, or at once when
    // the server's settings change; the whole outage is one line, and one
    // more when it ends. Then every alert is mailed.
    doc.m_strSmtpSecurity = "";
    doc.m_strSmtpPort = std::to_string(m_pServer->Port(CPostfixServer::Plain, CPostfixServer::CramMd5));
    m_worker.ApplyDoc();
    m_tNow += 120;
    const std::string strSecond = std::to_string(m_tNow);
    std::vector<std::string> arrLines = LogLinesOf([&] {
        for (int i = 0; i < 5; ++i)
            Queue(strSecond + "." + std::to_string(i), "sw" + std::to_string(i));
        EXPECT_TRUE(m_channel.RunPass());
        m_tNow += 59;
        EXPECT_FALSE(m_channel.RunPass()); // not yet a minute: nothing is tried
        m_tNow += 2;
        EXPECT_TRUE(m_channel.RunPass()); // tried again, still refused
    });
    ASSERT_EQ(arrLines.size(), 1u) << testing::PrintToString(arrLines);
    EXPECT_NE(arrLines[0].find("Alert mail: the mail to ops@example.test could not be handed over (server localhost "
                               "port "
                               + doc.m_strSmtpPort + ", AUTH CRAM-MD5: expected 235, the server said: 535 5.7.8"),
              std::string::npos)
        << arrLines[0];
    EXPECT_EQ(arrLines[0].find("Wrong-Pass"), std::string::npos) << arrLines[0];
    EXPECT_EQ(m_worker.m_frm.Alerts().Queue(AlertChannel::Email).GetCount(), 4u);
    EXPECT_TRUE(m_pServer->HeldMails().empty());

    doc.m_strSmtpPassword = "Secret-1^x";
    m_worker.ApplyDoc();
    arrLines = LogLinesOf([&] {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(m_channel.RunPass()) << i; // the first within the minute: the settings changed
        EXPECT_FALSE(m_channel.RunPass());
    });
    EXPECT_EQ(arrLines,
              std::vector<std::string> {"Alert mail: the server localhost port " + doc.m_strSmtpPort
                                        + " takes mail again; the alerts that waited go out"});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_pServer->HeldMailsWith("Name: sw" + std::to_string(i) + "\n").size(), 1u) << i;
}

// A quoted-printable body as the server holds it (lines ended by "\n").
std::string DecodeHeldQuotedPrintable(const std::string& strBody)
{
    std::string strOut;
    for (size_t i = 0; i < strBody.size(); ++i) {
        if (strBody[i] != '=') {
            strOut += strBody[i];
        } else if (i + 1 < strBody.size() && strBody[i + 1] == '\n') {
            ++i; // a soft line break
        } else if (i + 2 < strBody.size()) {
            strOut += static_cast<char>(std::stoi(strBody.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return strOut;
}

TEST_F(EmailChannel, LongLinesAndInvalidUtf8ArriveWithinTheLimits)
{
    Start(2920);
    CZandrelDoc& doc = m_worker.m_doc;
    doc.m_arrEmailRecipients = {"ops@example.test"};
    std::string strLong;
    for (int i = 0; strLong.size() < 70000; ++i)
        strLong += "word" + std::to_string(i) + (i % 7 == 0 ? "  " : " ");
    doc.m_arrAlertDescriptions.assign(15, "long-" + strLong + "=end");
    m_worker.ApplyDoc();
    Queue(std::to_string(m_tNow) + ".0", "sw1");
    ASSERT_TRUE(m_channel.RunPass());
    std::vector<HeldMail> arrMails = m_pServer->HeldMailsWith("long-word0");
    ASSERT_EQ(arrMails.size(), 1u) << m_pServer->MailLog();
    EXPECT_TRUE(HasLine(arrMails[0].Headers(), "Content-type: text/plain; charset=\"US-ASCII\""));
    EXPECT_TRUE(HasLine(arrMails[0].Headers(), "Content-Transfer-Encoding: quoted-printable"));
    std::istringstream lines(arrMails[0].strContent);
    for (std::string strLine; std::getline(lines, strLine);)
        ASSERT_LE(strLine.size(), 998u);
    EXPECT_NE(DecodeHeldQuotedPrintable(arrMails[0].Body()).find("\nDescription: long-" + strLong + "=end\n"),
              std::string::npos);

    // A name that is not UTF-8 (Latin-1, a cut sequence) arrives as UTF-8.
    doc.m_arrAlertDescriptions.assign(15, "short");
    m_worker.ApplyDoc();
    Queue(std::to_string(m_tNow) + ".1", "K\xF6ln-\xC3");
    ASSERT_TRUE(m_channel.RunPass());
    arrMails = m_pServer->HeldMailsWith("Name: K=EF=BF=BDln-=EF=BF=BD");
    ASSERT_EQ(arrMails.size(), 1u) << m_pServer->MailLog();
    EXPECT_TRUE(HasLine(arrMails[0].Headers(), "Content-type: text/plain; charset=\"UTF-8\""));
    EXPECT_NE(arrMails[0].Headers().find("\nMessage-ID: <" + std::to_string(m_tNow) + "."), std::string::npos)
        << arrMails[0].Headers();
    const std::string strDecoded = DecodeHeldQuotedPrintable(arrMails[0].Body());
    EXPECT_EQ(RepairUtf8(strDecoded), strDecoded);
    EXPECT_NE(strDecoded.find("Name: K\uFFFDln-\uFFFD\n"), std::string::npos) << strDecoded;
}

// Local midnights, CET/CEST; 29 March 2026 is a Sunday of 23 hours.
constexpr int64_t kFri27Mar = 1774566000;
constexpr int64_t kSat28Mar = 1774652400;
constexpr int64_t kSun29Mar = 1774738800;
constexpr int64_t kMon30Mar = 1774821600;
constexpr int64_t kSat4Apr = 1775253600;
constexpr int64_t kSun5Apr = 1775340000;
constexpr int64_t kMon6Apr = 1775426400;

class EmailReports : public EmailChannel {
protected:
    void SetUp() override { SetTestZone("CET-1CEST,M3.5.0,M10.5.0/3"); }
    void TearDown() override { SetTestZone("UTC0"); }

    // Takes an alert for the report store (no recipient accepts it).
    void Add(int64_t t, const std::string& strName)
    {
        Queue(std::to_string(t) + ".0", strName);
        ASSERT_TRUE(m_channel.RunPass());
    }
    // One pass at the given time.
    void PassAt(int64_t t)
    {
        m_tNow = t;
        m_channel.RunPass();
    }
    // The report mails of a name and end, oldest first.
    std::vector<HeldMail> Reports(const std::string& strName, int64_t tEnd)
    {
        return m_pServer->HeldMailsWith(strName + " for " + FormatDateText(tEnd) + "<");
    }
    // The names in a report, in row order.
    static std::vector<std::string> Rows(const HeldMail& mail)
    {
        std::vector<std::string> arr;
        const std::string strBody = mail.Body();
        for (size_t n = strBody.find("&nbsp;alert-"); n != std::string::npos; n = strBody.find("&nbsp;alert-", n + 1))
            arr.push_back(strBody.substr(n + 6, strBody.find('<', n) - n - 6));
        return arr;
    }
    // The store as the report alerts file holds it.
    std::pair<size_t, std::string> StoreOnDisk()
    {
        CZandrelFrm frm;
        frm.m_strProgramFolder = m_worker.Folder();
        frm.LoadReportAlerts();
        std::lock_guard lock(frm.m_csReport);
        return {frm.m_pmapReportAlerts->GetCount(), frm.m_strNextWeeklyReport};
    }
};

TEST_F(EmailReports, DailyAndWeeklyAcrossMidnightsAndClockChanges)
{
    Start(2720);
    CZandrelDoc& doc = m_worker.m_doc;
    doc.m_bDailyReport = 1;
    doc.m_bWeeklyReport = 1;
    doc.m_bReportDate = 1;
    doc.m_bReportName = 1;
    doc.m_arrEmailRecipients = {"r@example.test|3/Nothing;"};
    m_worker.ApplyDoc();

    // The first pass sets both times; no report yet.
    m_tNow = kFri27Mar + 12 * 3600;
    Add(kFri27Mar + 10 * 3600, "alert-fri");
    Add(kSat28Mar, "alert-sat-midnight");
    Add(kSat28Mar + 23 * 3600 + 1800, "alert-sat-2330");
    EXPECT_TRUE(m_pServer->HeldMails().empty());
    m_worker.m_frm.SaveReportAlerts();
    EXPECT_EQ(StoreOnDisk().first, 3u);

    // Saturday: the daily report of Friday; the alert at midnight is not in it.
    PassAt(kSat28Mar + 1);
    std::vector<HeldMail> arr = Reports("daily report", kSat28Mar);
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(arr[0].arrRecipients, std::vector<std::string> {"r@example.test"});
    EXPECT_TRUE(HasLine(arr[0].Headers(), "Subject: Zandrel - daily report"));
    EXPECT_TRUE(HasLine(arr[0].Headers(), "Content-Type: text/html; charset=\"US-ASCII\""));
    EXPECT_EQ(Rows(arr[0]), std::vector<std::string> {"alert-fri"});
    PassAt(kSat28Mar + 60); // nothing more that day
    EXPECT_EQ(m_pServer->HeldMails().size(), 1u);

    // Sunday: the daily report of Saturday, newest first, then the weekly
    // one; the store is emptied, on disk too.
    PassAt(kSun29Mar + 2);
    const std::vector<HeldMail> arrDaily = Reports("daily report", kSun29Mar);
    const std::vector<HeldMail> arrWeekly = Reports("weekly report", kSun29Mar);
    ASSERT_EQ(arrDaily.size(), 1u);
    ASSERT_EQ(arrWeekly.size(), 1u);
    EXPECT_LT(arrDaily[0].nArrivalMicros, arrWeekly[0].nArrivalMicros);
    EXPECT_EQ(Rows(arrDaily[0]), (std::vector<std::string> {"alert-sat-2330", "alert-sat-midnight"}));
    EXPECT_EQ(Rows(arrWeekly[0]), (std::vector<std::string> {"alert-sat-2330", "alert-sat-midnight", "alert-fri"}));
    EXPECT_TRUE(HasLine(arrWeekly[0].Headers(), "Subject: Zandrel - weekly report"));
    EXPECT_TRUE(StoreKeys().empty());
    EXPECT_EQ(StoreOnDisk(), (std::pair<size_t, std::string> {0, std::to_string(kSun29Mar)}));

    // Monday after the 23-hour Sunday: its report holds Sunday from its
    // first minutes on, and nothing of Saturday.
    Add(kSun29Mar + 1800, "alert-sun-0030");
    PassAt(kMon30Mar + 3);
    arr = Reports("daily report", kMon30Mar);
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(Rows(arr[0]), std::vector<std::string> {"alert-sun-0030"});

    // The next Sunday: an alert taken at midnight, in the pass that sends
    // the weekly report, stays for Monday's report.
    Add(kSat4Apr + 12 * 3600, "alert-sat-4");
    m_tNow = kSun5Apr + 1;
    Add(kSun5Apr, "alert-sun-5-midnight");
    arr = Reports("weekly report", kSun5Apr);
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(Rows(arr[0]), (std::vector<std::string> {"alert-sat-4", "alert-sun-0030"}));
    EXPECT_EQ(StoreKeys(), std::vector<std::string> {std::to_string(kSun5Apr) + ".0"});
    PassAt(kMon6Apr + 1);
    arr = Reports("daily report", kMon6Apr);
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(Rows(arr[0]), std::vector<std::string> {"alert-sun-5-midnight"});
}

} // namespace
