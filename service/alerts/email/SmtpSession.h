#pragma once
// One SMTP session that hands one message for one recipient to the mail
// server: connect, TLS from the start ("SSL") or after the first EHLO
// ("TLS"), greeting, EHLO, login with the best mechanism the server offers,
// envelope, data, QUIT. A session keeps nothing for the next one.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "service/alerts/email/SmtpConnection.h"
#include "service/alerts/email/SmtpPolicy.h"

// What the settings say of the mail server, copied for one session.
struct SmtpAccount {
    std::string strServer; // dotted IPv4 address or host name
    int nPort = 25;
    std::string strSecurity; // "SSL", "TLS", anything else: a plain session
    std::string strSender;
    std::string strUser; // no login when user or password is empty
    std::string strPassword;
    std::chrono::milliseconds timeout {60000}; // the longest wait of one reply, or of one command's send
};

class CSmtpSession {
public:
    CSmtpSession(const SmtpAccount& account, const SmtpPolicy& policy, std::function<bool()> fnKeepGoing = {});
    ~CSmtpSession();
    CSmtpSession(const CSmtpSession&) = delete;
    CSmtpSession& operator=(const CSmtpSession&) = delete;

    // Connect, TLS, greeting, EHLO, login: true when a message may follow.
    bool Open();
    // Envelope, DATA, the message and its end: true when the server took
    // it. strMessage is the header block and body; every line that begins
    // with "." is sent with one more "." in front.
    bool TransferMessage(const std::string& strRecipient, std::string_view strMessage);
    // QUIT when EHLO was sent and the connection is sound; then the socket
    // and the session's TLS objects are released.
    void Close();

    // Why the session failed (empty while it has not): the step ("EHLO",
    // "AUTH LOGIN", "MAIL FROM", ...), ": " and what went wrong there, the
    // server's reply code and text when it answered.
    const std::string& LastError() const { return m_strError; }
    // True when the server refused the message for good: it answered the
    // envelope, DATA or the message's end with a 5xx code. Any other
    // failure (no connection, a time-out, a refused login, a 4xx answer)
    // may pass; trying again later can deliver the message.
    bool Refused() const { return m_bRefused; }

    // The whole session, from the connect to the answer to the message's
    // end, takes at most this many time-outs: a server that answers each
    // step just within the time-out cannot hold the channel for long.
    static constexpr int kSessionTimeouts = 3;

private:
    bool SayHello();
    bool SayQuit();
    bool Authenticate();
    bool SendCommand(std::string_view strCommand);
    bool ReadReply(int nExpected);
    // The next step's wait: the time-out from now, within the session's
    // deadline.
    void StartStep();
    bool Fail(std::string strError);

    SmtpAccount m_account;
    SmtpPolicy m_policy;
    CSmtpConnection m_connection;
    std::string m_strInput; // received, not yet taken as a reply
    std::string m_strLastReply;
    std::string m_strError;
    std::string m_strStep; // the step under way, for the error text
    std::chrono::steady_clock::time_point m_sessionDeadline = std::chrono::steady_clock::time_point::max();
    bool m_bHelloSent = false;
    bool m_bMessageStep = false; // the envelope has begun
    bool m_bRefused = false;     // a 5xx answer to the message itself
    bool m_bBroken = false;      // the stream is out of step: no QUIT
};

// Adds one "." in front of every line that begins with "." (RFC 5321 4.5.2);
// a line begins at the start and after every line feed.
std::string DotStuff(std::string_view strText);

// The name this host greets with: the official name of the local host name
// when a look-up finds one, else the local host name.
std::string HelloName();

// One whole session: Open, TransferMessage, Close. True when the server took
// the message; otherwise *pstrError (when given) says why, and *pbRefused
// (when given) whether the server refused it for good.
bool SendSmtpMessage(const SmtpAccount& account, const SmtpPolicy& policy, const std::string& strRecipient,
                     std::string_view strMessage, const std::function<bool()>& fnKeepGoing = {},
                     std::string* pstrError = nullptr, bool* pbRefused = nullptr);
