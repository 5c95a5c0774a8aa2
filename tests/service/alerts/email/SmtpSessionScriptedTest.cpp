// The mail session against servers played by the test: replies in pieces,
// silence, refusals, STARTTLS with more than its answer, certificates for
// another name, and the choice of login.
#include "service/alerts/email/SmtpSession.h"

#include "MailTestFolder.h"
#include "ScriptedSmtpPeer.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Connection = CScriptedSmtpPeer::Connection;
using namespace std::chrono_literals;

// Runs the mail session against a peer thread that plays fixed server replies, then checks the
// error text, the delivered data and the lines the client sent. A test builds a CScriptedSmtpPeer,
// which already listens when its constructor returns, points Account() at its port and calls
// SendSmtpMessage on its own thread. Scripts that let a mail through end in TakeMessage(). The
// variables a script fills and the peer's transcript are written on the peer's thread, so a test
// calls Join() before it reads them.
const std::string kEhloPlain = "250-test.server\r\n250 SIZE 1000\r\n";

SmtpAccount Account(int nPort, const std::string& strSecurity = "", const std::string& strUser = "",
                    const std::string& strPassword = "")
{
    SmtpAccount account;
    account.strServer = "127.0.0.1";
    account.nPort = nPort;
    account.strSecurity = strSecurity;
    account.strSender = "zandrel@test";
    account.strUser = strUser;
    account.strPassword = strPassword;
    // Shorter than the five seconds of silence after which the peer gives up, so the session's own
    // bound runs out first.
    account.timeout = 3s;
    return account;
}

// The server's side of an envelope and message after the login; the data
// lines as they arrived.
std::string TakeMessage(Connection& c)
{
    // Expect() skips lines that differ, so a stray command before MAIL does not fail here; it only
    // stays in the transcript. The "no ..." texts turn up in a test's comparison of the data and
    // tell at which step the client stopped.
    if (!c.Expect("MAIL FROM:<zandrel@test>"))
        return "no MAIL";
    c.Send("250 ok\r\n");
    if (!c.Expect("RCPT TO:<ops@test>"))
        return "no RCPT";
    c.Send("250 ok\r\n");
    if (!c.Expect("DATA"))
        return "no DATA";
    c.Send("354 go\r\n");
    std::string strData = c.ReadData();
    c.Send("250 queued\r\n");
    if (c.Expect("QUIT"))
        c.Send("221 bye\r\n");
    return strData;
}

// The certificates are made once for the suite. Scripts call the static helpers from the peer's
// thread, which works because the folder stays the same from set-up to tear-down.
class SmtpScripted : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pFolder = new CMailTestFolder;
        ASSERT_EQ(s_pFolder->RunScript("make_test_certs.sh"), 0);
    }
    static void TearDownTestSuite()
    {
        delete s_pFolder;
        s_pFolder = nullptr;
    }
    static std::string Cert() { return *s_pFolder / "server.crt"; }
    static std::string Key() { return *s_pFolder / "server.key"; }
    static SmtpPolicy TrustTestCa()
    {
        SmtpPolicy policy;
        policy.strCaFile = *s_pFolder / "ca.crt";
        return policy;
    }

    static CMailTestFolder* s_pFolder;
};
CMailTestFolder* SmtpScripted::s_pFolder = nullptr;

TEST_F(SmtpScripted, MultiLineAndSplitRepliesAreReadWhole)
{
    std::string strData;
    CScriptedSmtpPeer peer([&](Connection& c) {
        // The cuts fall inside a line's text ("220-sec" + "ond line") and inside a reply code
        // ("22" + "0 ready"). The pauses keep TCP from joining the pieces, so a client that took
        // each receive for a whole line would fail here.
        c.Send("220-first line\r\n220-sec");
        std::this_thread::sleep_for(50ms);
        c.Send("ond line\r\n22");
        std::this_thread::sleep_for(50ms);
        c.Send("0 ready\r\n");
        if (!c.ReadLine())
            return;
        c.Send("250-test.server\r\n25");
        std::this_thread::sleep_for(50ms);
        c.Send("0 SIZE 1000\r\n");
        strData = TakeMessage(c);
    });
    std::string strError;
    // Three cases of dot stuffing: a lone ".", which would end the data early if sent as it is, a
    // line that already begins with two dots, and a last "." without a line end. They arrive as
    // "..", "...two" and "..".
    const std::string strMessage = "Subject: s\r\n\r\nline one\r\n.\r\n..two\r\n.";
    EXPECT_TRUE(SendSmtpMessage(Account(peer.Port()), {}, "ops@test", strMessage, {}, &strError)) << strError;
    // The script writes strData on the peer's thread; only after the join is that write complete
    // and visible here.
    peer.Join();
    // Lines that begin with "." carry one more; the message ends with CR LF
    // before the final dot.
    EXPECT_EQ(strData, "Subject: s\r\n\r\nline one\r\n..\r\n...two\r\n..\r\n");
    EXPECT_NE(peer.Transcript().find("EHLO "), std::string::npos);
}

TEST_F(SmtpScripted, SilentServerTimesOut)
{
    CScriptedSmtpPeer peer([](Connection& c) { c.ReadRest(); });
    SmtpAccount account = Account(peer.Port());
    // Well below the peer's five seconds, after which it would close the connection and the
    // session would no longer be facing mere silence.
    account.timeout = 300ms;
    std::string strError;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendSmtpMessage(account, {}, "ops@test", "x", {}, &strError));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Not before the bound; the error says the bound ended it (a session
    // without one would wait on the silent server for good).
    EXPECT_GE(elapsed, 290ms);
    EXPECT_EQ(strError, "greeting: the server did not answer in time");
}

// A server that sends its greeting a byte at a time, each byte well within
// the time-out, for far longer than the time-out: the reply as a whole is
// bounded, so the session ends when the time-out has passed since the
// connect, not when the server has finished.
TEST_F(SmtpScripted, TricklingServerIsBoundByTheReply)
{
    CScriptedSmtpPeer peer([](Connection& c) {
        // 4 + 36 + 2 = 42 bytes at 100 ms each take about 4.2 s, against a time-out of 500 ms. A
        // time-out that started anew with each byte would not run out, as the gaps are only 100
        // ms.
        for (char ch : std::string("220 ") + std::string(36, 'x') + "\r\n") {
            c.Send(std::string(1, ch));
            std::this_thread::sleep_for(100ms);
        }
        c.ReadRest();
    });
    SmtpAccount account = Account(peer.Port());
    account.timeout = 500ms;
    std::string strError;
    EXPECT_FALSE(SendSmtpMessage(account, {}, "ops@test", "x", {}, &strError));
    EXPECT_EQ(strError, "greeting: the server did not answer in time");
}

// Reply lines of at most 512 bytes with their CR LF, at most 100 lines to
// a reply: a server past either ends the session at once, without waiting
// for the rest of its reply.
TEST_F(SmtpScripted, RepliesBeyondTheProtocolsBoundsEndTheSession)
{
    std::string strHundredLines;
    // 99 lines, not 100, because each row adds its own ending: "220 end" makes 100 lines,
    // "220-line" and "220 end" make 101.
    for (int i = 0; i < 99; ++i)
        strHundredLines += "220-line\r\n";
    struct Case {
        const char* pszWhat;
        std::string strGreeting; // the peer then waits for EHLO
        bool bDelivered;
    };
    // Lengths include the code, the space and CR LF: 4 + 506 + 2 = 512 is still accepted, 4 + 507
    // + 2 = 513 is not. The line that never ends has 604 bytes and no CR LF, so the session has to
    // give up before it finds a line end.
    const Case cases[] = {
        {"a line of 512 bytes", "220 " + std::string(506, 'x') + "\r\n", true},
        {"a reply of 100 lines", strHundredLines + "220 end\r\n", true},
        {"a line of 513 bytes", "220 " + std::string(507, 'x') + "\r\n", false},
        {"a line that never ends", "220 " + std::string(600, 'x'), false},
        {"a reply of 101 lines", strHundredLines + "220-line\r\n220 end\r\n", false},
    };
    for (const Case& k : cases) {
        // Capturing k by reference works because the peer's destructor joins the thread before the
        // loop moves on.
        CScriptedSmtpPeer peer([&](Connection& c) {
            c.Send(k.strGreeting);
            if (!c.ReadLine())
                return;
            c.Send(kEhloPlain);
            TakeMessage(c);
        });
        SmtpAccount account = Account(peer.Port());
        account.timeout = 60s; // a session that waits for more would outlast the test
        std::string strError;
        EXPECT_EQ(SendSmtpMessage(account, {}, "ops@test", "x", {}, &strError), k.bDelivered)
            << k.pszWhat << ": " << strError;
        if (!k.bDelivered) {
            EXPECT_EQ(strError, "greeting: the server's reply has a line longer than 512 bytes or more than 100 lines")
                << k.pszWhat;
        }
    }
}

// A 5xx answer to the envelope or the message refuses the mail for good;
// a 4xx answer, or a refusal before the envelope, may pass.
TEST_F(SmtpScripted, OnlyA5xxAnswerToTheMessageRefusesItForGood)
{
    struct Case {
        const char* pszGreeting;
        const char* pszRcptReply;
        bool bRefused;
    };
    // The first two rows differ only in the answer to RCPT. In the third the 5xx is the greeting,
    // before any envelope, so it says nothing about this message and the script does not get as
    // far as RCPT.
    const Case cases[] = {
        {"220 ready\r\n", "550 5.1.1 no such user\r\n", true},
        {"220 ready\r\n", "450 4.2.0 mailbox busy\r\n", false},
        {"554 5.3.2 not now\r\n", "", false},
    };
    for (const Case& k : cases) {
        CScriptedSmtpPeer peer([&](Connection& c) {
            c.Send(k.pszGreeting);
            if (!c.ReadLine())
                return;
            c.Send(kEhloPlain);
            if (!c.Expect("MAIL FROM:<zandrel@test>"))
                return;
            c.Send("250 ok\r\n");
            if (!c.Expect("RCPT TO:<ops@test>"))
                return;
            c.Send(k.pszRcptReply);
            if (c.Expect("QUIT"))
                c.Send("221 bye\r\n");
        });
        std::string strError;
        // Starts as the opposite of the expected value, so the check fails if the session leaves
        // it unset.
        bool bRefused = !k.bRefused;
        EXPECT_FALSE(SendSmtpMessage(Account(peer.Port()), {}, "ops@test", "x", {}, &strError, &bRefused));
        EXPECT_EQ(bRefused, k.bRefused) << k.pszGreeting << k.pszRcptReply << strError;
    }
}

TEST_F(SmtpScripted, StopRequestEndsTheWait)
{
    CScriptedSmtpPeer peer([](Connection& c) { c.ReadRest(); });
    SmtpAccount account = Account(peer.Port());
    account.timeout = std::chrono::minutes(30); // only the stop can end it within the wait limit
    const auto start = std::chrono::steady_clock::now();
    // A false from this callback asks the session to stop; the tests that pass {} run without one.
    EXPECT_FALSE(SendSmtpMessage(account, {}, "ops@test", "x", [] { return false; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kWaitLimit);
}

TEST_F(SmtpScripted, RefusedLoginSendsNoMail)
{
    CScriptedSmtpPeer peer([](Connection& c) {
        c.Send("220 ready\r\n");
        c.ReadLine();
        c.Send("250-test.server\r\n250 AUTH CRAM-MD5\r\n");
        if (!c.Expect("AUTH CRAM-MD5"))
            return;
        // The client's answer to this challenge is read and dropped, since the 535 refuses it
        // whatever it holds.
        c.Send("334 PDEyMzQ1QHRlc3Q+\r\n");
        c.ReadLine();
        c.Send("535 5.7.8 Authentication failed\r\n");
        if (c.Expect("QUIT"))
            c.Send("221 bye\r\n");
    });
    std::string strError;
    EXPECT_FALSE(SendSmtpMessage(Account(peer.Port(), "", "alice", "pw"), {}, "ops@test", "x", {}, &strError));
    peer.Join();
    EXPECT_NE(strError.find("535"), std::string::npos) << strError;
    EXPECT_EQ(peer.Transcript().find("MAIL FROM"), std::string::npos);
    EXPECT_NE(peer.Transcript().find("QUIT"), std::string::npos);
}

TEST_F(SmtpScripted, StartTlsWithPipelinedLinesFails)
{
    std::string strAfter;
    CScriptedSmtpPeer peer([&](Connection& c) {
        c.Send("220 ready\r\n");
        c.ReadLine();
        c.Send("250-test.server\r\n250 STARTTLS\r\n");
        if (!c.Expect("STARTTLS"))
            return;
        // The two extra replies go out with the 220, before any handshake. A client that kept them
        // in its buffer would later take these plain-text lines for the answer to its EHLO inside
        // TLS, login offer included.
        c.Send("220 go ahead\r\n250-injected\r\n250 AUTH PLAIN\r\n");
        strAfter = c.ReadRest();
    });
    std::string strError;
    EXPECT_FALSE(SendSmtpMessage(Account(peer.Port(), "TLS"), TrustTestCa(), "ops@test", "x", {}, &strError));
    peer.Join();
    EXPECT_EQ(strError, "STARTTLS: the server sent more than its answer to STARTTLS");
    EXPECT_EQ(strAfter, ""); // no handshake, no command
}

TEST_F(SmtpScripted, StartTlsForgetsTheCapabilitiesOfThePlainSession)
{
    std::string strData;
    CScriptedSmtpPeer peer([&](Connection& c) {
        c.Send("220 ready\r\n");
        c.ReadLine();
        c.Send("250-test.server\r\n250-AUTH PLAIN\r\n250 STARTTLS\r\n");
        if (!c.Expect("STARTTLS"))
            return;
        c.Send("220 go ahead\r\n");
        // From here on the same Connection reads and writes through TLS, so the second EHLO and
        // the message are encrypted.
        if (!c.AcceptTls(Cert(), Key()))
            return;
        c.ReadLine();
        c.Send(kEhloPlain); // no AUTH any more
        strData = TakeMessage(c);
    });
    SmtpAccount account = Account(peer.Port(), "TLS", "alice", "pw");
    account.strServer = "localhost";
    std::string strError;
    EXPECT_TRUE(SendSmtpMessage(account, TrustTestCa(), "ops@test", "body", {}, &strError)) << strError;
    peer.Join();
    EXPECT_EQ(strData, "body\r\n");
    // The transcript holds only the client's lines, so the server's own "250-AUTH PLAIN" cannot
    // match. The account has a user, yet the mail goes out without a login because the EHLO reply
    // inside TLS offers none.
    EXPECT_EQ(peer.Transcript().find("AUTH"), std::string::npos);
}

TEST_F(SmtpScripted, StartTlsNotOfferedSendsNoMail)
{
    CScriptedSmtpPeer peer([](Connection& c) {
        c.Send("220 ready\r\n");
        c.ReadLine();
        // This reply offers only SIZE. With "TLS" set the session must not go on in clear, so it
        // leaves with QUIT.
        c.Send(kEhloPlain);
        if (c.Expect("QUIT"))
            c.Send("221 bye\r\n");
    });
    std::string strError;
    EXPECT_FALSE(SendSmtpMessage(Account(peer.Port(), "TLS"), TrustTestCa(), "ops@test", "x", {}, &strError));
    peer.Join();
    EXPECT_EQ(strError, "STARTTLS: the server does not offer STARTTLS");
    EXPECT_NE(peer.Transcript().find("QUIT"), std::string::npos);
}

TEST_F(SmtpScripted, CertificateChecks)
{
    struct Case {
        const char* pszName;
        const char* pszServer;
        bool bTestCa;
        bool bNoCheck;
        bool bDelivered;
    };
    // Rows one and two differ only in the server's name, rows one and three only in the trusted
    // CA. The last row has neither a fitting name nor the CA, so it is delivered only because the
    // checks are off.
    const Case cases[] = {
        {"issued to the name", "localhost", true, false, true},
        {"issued to another name", "127.0.0.1", true, false, false},
        {"issuer not trusted", "localhost", false, false, false},
        {"checks switched off", "127.0.0.1", false, true, true},
    };
    for (const Case& k : cases) {
        std::string strData;
        CScriptedSmtpPeer peer([&](Connection& c) {
            // With "SSL" the handshake comes before the greeting. When the client rejects the
            // certificate this fails and strData stays empty.
            if (!c.AcceptTls(Cert(), Key()))
                return;
            c.Send("220 ready\r\n");
            c.ReadLine();
            c.Send(kEhloPlain);
            strData = TakeMessage(c);
        });
        SmtpAccount account = Account(peer.Port(), "SSL");
        account.strServer = k.pszServer;
        SmtpPolicy policy = k.bTestCa ? TrustTestCa() : SmtpPolicy();
        policy.bNoCertificateCheck = k.bNoCheck;
        std::string strError;
        EXPECT_EQ(SendSmtpMessage(account, policy, "ops@test", "x", {}, &strError), k.bDelivered)
            << k.pszName << ": " << strError;
        peer.Join();
        EXPECT_EQ(strData, k.bDelivered ? "x\r\n" : "") << k.pszName;
        if (!k.bDelivered) {
            EXPECT_NE(strError.find("TLS handshake"), std::string::npos) << k.pszName << ": " << strError;
        }
    }
}

TEST_F(SmtpScripted, LoginChoice)
{
    struct Case {
        const char* pszName;
        const char* pszAuth; // the EHLO line that offers logins
        const char* pszUser;
        bool bAllowClear;
        const char* pszCommand; // the first command after EHLO
    };
    // The client's preference counts, not the order of the offer: CRAM-MD5, then DIGEST-MD5, then
    // LOGIN, which is taken although PLAIN is listed first. If only clear-text logins are offered
    // and not allowed, the session quits; if no offered mechanism is known, it sends the mail
    // without a login.
    const Case cases[] = {
        {"no account: no login", "250 AUTH PLAIN LOGIN CRAM-MD5\r\n", "", false, "MAIL FROM:<zandrel@test>"},
        {"in clear, hashed logins first", "250 AUTH LOGIN PLAIN DIGEST-MD5 CRAM-MD5\r\n", "alice", true,
         "AUTH CRAM-MD5"},
        {"in clear, DIGEST-MD5 before LOGIN", "250 AUTH LOGIN DIGEST-MD5\r\n", "alice", true, "AUTH DIGEST-MD5"},
        {"in clear, LOGIN when allowed", "250 AUTH PLAIN LOGIN\r\n", "alice", true, "AUTH LOGIN"},
        {"in clear, LOGIN and PLAIN refused", "250 AUTH PLAIN LOGIN\r\n", "alice", false, "QUIT"},
        {"no mechanism known", "250 AUTH NTLM\r\n", "alice", false, "MAIL FROM:<zandrel@test>"},
    };
    for (const Case& k : cases) {
        std::string strFirst;
        CScriptedSmtpPeer peer([&](Connection& c) {
            c.Send("220 ready\r\n");
            c.ReadLine();
            c.Send(std::string("250-test.server\r\n") + k.pszAuth);
            strFirst = c.ReadLine().value_or("");
            // Ends the session once the choice is known, so no login has to be played to its end;
            // the result of the send does not matter here.
            c.Send("421 closing\r\n");
        });
        SmtpPolicy policy;
        policy.bAllowClearLogin = k.bAllowClear;
        SendSmtpMessage(Account(peer.Port(), "", k.pszUser, "pw"), policy, "ops@test", "x");
        peer.Join();
        EXPECT_EQ(strFirst, k.pszCommand) << k.pszName;
    }
}

TEST_F(SmtpScripted, DigestMd5ServerMustProveThePassword)
{
    CScriptedSmtpPeer peer([](Connection& c) {
        c.Send("220 ready\r\n");
        c.ReadLine();
        c.Send("250-test.server\r\n250 AUTH DIGEST-MD5\r\n");
        if (!c.Expect("AUTH DIGEST-MD5"))
            return;
        // realm="test",nonce="abc",qop="auth"
        c.Send("334 cmVhbG09InRlc3QiLG5vbmNlPSJhYmMiLHFvcD0iYXV0aCI=\r\n");
        c.ReadLine();
        // rspauth=00000000000000000000000000000000
        c.Send("334 cnNwYXV0aD0wMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMA==\r\n");
        // A client cancels an AUTH exchange with a "*" line and waits for the reply to it, so the
        // 501 has to come before QUIT can.
        if (c.Expect("*"))
            c.Send("501 cancelled\r\n");
        if (c.Expect("QUIT"))
            c.Send("221 bye\r\n");
    });
    std::string strError;
    EXPECT_FALSE(SendSmtpMessage(Account(peer.Port(), "", "alice", "pw"), {}, "ops@test", "x", {}, &strError));
    peer.Join();
    EXPECT_EQ(strError, "AUTH DIGEST-MD5: the server's DIGEST-MD5 answer does not prove it knows the password");
    // The transcript ends each client line with "\n", so this matches only a cancel followed
    // directly by QUIT, with no MAIL between them.
    EXPECT_NE(peer.Transcript().find("\n*\nQUIT\n"), std::string::npos) << peer.Transcript();
}

TEST_F(SmtpScripted, OverlongReplyFails)
{
    CScriptedSmtpPeer peer([](Connection& c) {
        c.Send("220 ready\r\n");
        c.ReadLine();
        // Each line has 4 + 1000 + 2 = 1006 bytes, so the first one already breaks the 512-byte
        // bound. The "EHLO:" in the error shows that the bounds hold for replies after the
        // greeting too.
        for (int i = 0; i < 100; ++i)
            c.Send("250-" + std::string(1000, 'x') + "\r\n");
        c.ReadRest();
    });
    std::string strError;
    EXPECT_FALSE(SendSmtpMessage(Account(peer.Port()), {}, "ops@test", "x", {}, &strError));
    peer.Join();
    EXPECT_EQ(strError, "EHLO: the server's reply has a line longer than 512 bytes or more than 100 lines");
}

} // namespace
