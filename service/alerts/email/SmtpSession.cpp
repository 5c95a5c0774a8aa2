/*
 * Runs one SMTP conversation for one message: connect, optional TLS, EHLO, login, envelope, text
 * and QUIT. SendSmtpMessage drives it through Open, TransferMessage and Close, in that order. Each
 * step names itself in m_strStep, sends with SendCommand and checks the answer with ReadReply,
 * which leaves the reply in m_strLastReply for the steps that search it. m_bBroken marks a stream
 * that can no longer be used, so that Close sends no QUIT on it; m_bRefused marks a message the
 * server turned down for good.
 */
#include "service/alerts/email/SmtpSession.h"

#include "platform/HostName.h"
#include "service/alerts/email/Base64.h"
#include "service/alerts/email/SaslMechanisms.h"
#include "service/alerts/email/SmtpReply.h"

#include <algorithm>
#include <netdb.h>
#include <span>
#include <unistd.h>

namespace {

enum class Mechanism {
    Login,
    Plain,
    CramMd5,
    DigestMd5
};

struct MechanismName {
    Mechanism mechanism;
    const char* pszKeyword;
};

// The server's keyword for each mechanism, in the order they are preferred
// on a TLS session. Without TLS the two that never send the password come
// first, and the other two only when the daemon's configuration allows it.
constexpr MechanismName kTlsOrder[] = {{Mechanism::Login, "LOGIN"},
                                       {Mechanism::Plain, "PLAIN"},
                                       {Mechanism::CramMd5, "CRAM-MD5"},
                                       {Mechanism::DigestMd5, "DIGEST-MD5"}};
constexpr MechanismName kClearOrder[] = {{Mechanism::CramMd5, "CRAM-MD5"},
                                         {Mechanism::DigestMd5, "DIGEST-MD5"},
                                         {Mechanism::Login, "LOGIN"},
                                         {Mechanism::Plain, "PLAIN"}};

// Makes a reply fit for an error text: its first line, at most 200 bytes, with control characters
// shown as "?" so that they cannot break up a log line.
std::string ReplyText(const std::string& strReply)
{
    std::string strLine = strReply.substr(0, strReply.find("\r\n"));
    if (strLine.size() > 200)
        strLine.resize(200);
    for (char& c : strLine)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return strLine;
}

} // namespace

// A line with a single dot ends the message, so a dot that begins a line is doubled and the server
// takes the extra one off again: ".a" goes out as "..a". The text's first character counts as a
// line start because it follows the line break of the DATA command.
std::string DotStuff(std::string_view strText)
{
    std::string strOut;
    strOut.reserve(strText.size() + 16);
    bool bLineStart = true;
    for (char c : strText) {
        if (bLineStart && c == '.')
            strOut += '.';
        strOut += c;
        bLineStart = c == '\n';
    }
    return strOut;
}

// The name given in EHLO: the resolver's canonical name if it is valid, else the bare host name,
// else "localhost".
std::string HelloName()
{
    // The buffer starts zeroed and its last byte is not offered, so even a name that was cut short
    // is terminated.
    char szHost[256] = {};
    if (::gethostname(szHost, sizeof szHost - 1) != 0 || !zname::IsValidHostName(szHost))
        return "localhost";
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* pList = nullptr;
    std::string strName = szHost;
    if (::getaddrinfo(szHost, nullptr, &hints, &pList) == 0) {
        if (pList != nullptr && pList->ai_canonname != nullptr && zname::IsValidHostName(pList->ai_canonname))
            strName = pList->ai_canonname;
        ::freeaddrinfo(pList);
    }
    return strName;
}

CSmtpSession::CSmtpSession(const SmtpAccount& account, const SmtpPolicy& policy, std::function<bool()> fnKeepGoing)
    : m_account(account),
      m_policy(policy),
      m_connection(account.timeout, std::move(fnKeepGoing))
{
}

CSmtpSession::~CSmtpSession()
{
    Close();
}

// Keeps the first error only, since later ones tend to be its consequences. The step goes in
// front, as in "RCPT TO: expected 250, the server said: ...".
bool CSmtpSession::Fail(std::string strError)
{
    if (m_strError.empty())
        m_strError = m_strStep.empty() ? std::move(strError) : m_strStep + ": " + strError;
    return false;
}

// Gives the step one time-out, but never more than the session has left: with a time-out of 30
// seconds and 10 left, the step gets 10.
void CSmtpSession::StartStep()
{
    m_connection.SetDeadline(std::min(std::chrono::steady_clock::now() + m_account.timeout, m_sessionDeadline));
}

// Expects strCommand to end with CR LF, as its last two bytes are left out of the check. A
// rejected command has sent nothing, so the stream stays usable and m_bBroken stays unset.
bool CSmtpSession::SendCommand(std::string_view strCommand)
{
    // A command is one line: a CR or LF inside a value would start another.
    if (strCommand.substr(0, strCommand.size() - 2).find_first_of("\r\n") != std::string_view::npos)
        return Fail("a command holds a line break");
    StartStep();
    if (!m_connection.SendAll(strCommand)) {
        m_bBroken = true;
        return Fail(m_connection.LastError());
    }
    return true;
}

bool CSmtpSession::ReadReply(int nExpected)
{
    // The whole reply within one time-out, however the server spreads it.
    StartStep();
    for (;;) {
        // Checked before the reply's end is looked for, which also bounds how much an endless
        // reply can make m_strInput hold.
        if (ReplyOverLimits(m_strInput)) {
            m_bBroken = true;
            return Fail("the server's reply has a line longer than " + std::to_string(kMaxReplyLine)
                        + " bytes or more than " + std::to_string(kMaxReplyLines) + " lines");
        }
        if (const auto end = FindReplyEnd(m_strInput)) {
            // Kept even when the code is not the expected one. Bytes past the reply's end stay in
            // m_strInput for the next call.
            m_strLastReply = m_strInput.substr(0, end->nLength);
            m_strInput.erase(0, end->nLength);
            if (end->nCode == nExpected)
                return true;
            // 550 / 100 is 5, a lasting refusal; 451 / 100 is 4 and may pass. Outside the message
            // steps a 5xx, such as a rejected login, says nothing about the message itself.
            if (end->nCode / 100 == 5 && m_bMessageStep)
                m_bRefused = true;
            return Fail("expected " + std::to_string(nExpected) + ", the server said: " + ReplyText(m_strLastReply));
        }
        if (m_connection.Receive(m_strInput) == 0) {
            m_bBroken = true;
            return Fail(m_connection.LastError());
        }
    }
}

bool CSmtpSession::SayHello()
{
    m_strStep = "EHLO";
    if (!SendCommand("EHLO " + HelloName() + "\r\n"))
        return false;
    m_bHelloSent = true;
    // A refused EHLO does not end the session: the reply is only read.
    if (!ReadReply(250) && m_bBroken)
        return false;
    // Fail keeps the first error, so a refused EHLO left here would hide the reason of a later
    // failure.
    m_strError.clear();
    return true;
}

bool CSmtpSession::SayQuit()
{
    m_strStep = "QUIT";
    // A 5xx answer to QUIT must not count as a refusal of the message.
    m_bMessageStep = false;
    return SendCommand("QUIT\r\n") && ReadReply(221);
}

// "SSL" secures the connection before the greeting, "TLS" upgrades it after the first EHLO, and
// any other value leaves it in the clear. True means that the session is ready for
// TransferMessage, logged in or not.
bool CSmtpSession::Open()
{
    const bool bSsl = m_account.strSecurity == "SSL";
    const bool bStartTls = m_account.strSecurity == "TLS";
    const auto now = std::chrono::steady_clock::now();
    // Fixed once for the whole session; StartStep cuts each step's own time-out to it.
    m_sessionDeadline = now + kSessionTimeouts * m_account.timeout;
    m_strStep = "connect";
    StartStep();
    if (!m_connection.Connect(m_account.strServer, m_account.nPort))
        return Fail(m_connection.LastError());
    m_strStep = "TLS";
    StartStep();
    if (bSsl && !m_connection.StartTls(m_account.strServer, m_policy)) {
        m_bBroken = true;
        return Fail(m_connection.LastError());
    }
    m_strStep = "greeting";
    if (!ReadReply(220) || !SayHello())
        return false;

    if (bStartTls) {
        m_strStep = "STARTTLS";
        // Ends the session instead of going on unencrypted when the settings ask for TLS.
        if (!HasKeyword(m_strLastReply, "STARTTLS"))
            return Fail("the server does not offer STARTTLS");
        if (!SendCommand("STARTTLS\r\n") || !ReadReply(220))
            return false;
        // Nothing the server sent before the handshake may be read after
        // it: a server (or someone in between) that sends more than the
        // answer is refused.
        if (!m_strInput.empty() || m_connection.HasUnreadInput()) {
            // Replies can no longer be matched to commands, so Close must not try a QUIT.
            m_bBroken = true;
            return Fail("the server sent more than its answer to STARTTLS");
        }
        m_strStep = "TLS";
        StartStep();
        if (!m_connection.StartTls(m_account.strServer, m_policy)) {
            m_bBroken = true;
            return Fail(m_connection.LastError());
        }
        // The capabilities of the plain session are forgotten.
        m_strLastReply.clear();
        // The server may offer other extensions once the session is encrypted, often AUTH only
        // then, so Authenticate must see this second reply.
        if (!SayHello())
            return false;
    }
    return Authenticate();
}

// Picks the first mechanism of our own order that the server offers and runs its exchange. With
// PLAIN and CRAM-MD5 on offer, a TLS session uses PLAIN and a clear one CRAM-MD5. True also when
// no login is attempted.
bool CSmtpSession::Authenticate()
{
    // A copy, because each ReadReply of the exchange overwrites m_strLastReply.
    const std::string strReply = m_strLastReply;
    m_strStep = "AUTH";
    if (!HasKeyword(strReply, "AUTH"))
        return true;
    const bool bOffered = HasKeyword(strReply, "LOGIN") || HasKeyword(strReply, "PLAIN")
        || HasKeyword(strReply, "CRAM-MD5") || HasKeyword(strReply, "DIGEST-MD5");
    // Without an account the mail goes out without a login; a server that
    // insists says so when the envelope is sent.
    if (!bOffered || m_account.strUser.empty() || m_account.strPassword.empty())
        return true;

    const bool bTls = m_connection.IsTls();
    const MechanismName* pChosen = nullptr;
    // Both tables must have the same length, as a span of an array carries its size in its type.
    // They are static, so pChosen stays valid after the loop.
    for (const MechanismName& name : bTls ? std::span(kTlsOrder) : std::span(kClearOrder)) {
        const bool bSendsPassword = name.mechanism == Mechanism::Login || name.mechanism == Mechanism::Plain;
        if (!bTls && bSendsPassword && !m_policy.bAllowClearLogin)
            continue;
        if (HasKeyword(strReply, name.pszKeyword)) {
            pChosen = &name;
            break;
        }
    }
    if (pChosen == nullptr)
        return Fail("the server offers only logins that send the password, on a session without TLS");

    const std::string& strUser = m_account.strUser;
    const std::string& strPassword = m_account.strPassword;
    m_strStep = std::string("AUTH ") + pChosen->pszKeyword;
    switch (pChosen->mechanism) {
    case Mechanism::Login:
        // The server asks twice with 334, first for the user, then for the password; the text of
        // its prompts is not looked at.
        return SendCommand("AUTH LOGIN\r\n") && ReadReply(334) && SendCommand(EncodeBase64(strUser) + "\r\n")
            && ReadReply(334) && SendCommand(EncodeBase64(strPassword) + "\r\n") && ReadReply(235);
    case Mechanism::Plain:
        return SendCommand("AUTH PLAIN " + EncodeBase64(PlainMessage(strUser, strPassword)) + "\r\n") && ReadReply(235);
    case Mechanism::CramMd5: {
        if (!SendCommand("AUTH CRAM-MD5\r\n") || !ReadReply(334))
            return false;
        // Must be read before the next ReadReply replaces the reply it comes from.
        const std::string strChallenge = ReplyChallenge(m_strLastReply);
        return SendCommand(EncodeBase64(CramMd5Answer(strUser, strPassword, strChallenge)) + "\r\n") && ReadReply(235);
    }
    case Mechanism::DigestMd5: {
        if (!SendCommand("AUTH DIGEST-MD5\r\n") || !ReadReply(334))
            return false;
        const std::string strChallenge = ReplyChallenge(m_strLastReply);
        const auto strPeer = m_connection.PeerAddress();
        const std::string strCnonce = MakeDigestMd5Cnonce();
        if (!strPeer || strCnonce.empty())
            return Fail("no server address or no random client nonce for DIGEST-MD5");
        // The service name carries the address the socket is really connected to, not the
        // configured server name.
        const auto answer = BuildDigestMd5Answer(strUser, strPassword, strChallenge, strCnonce, "smtp/" + *strPeer);
        if (!answer)
            return Fail("the DIGEST-MD5 challenge has no nonce");
        if (!SendCommand(EncodeBase64(answer->strResponse) + "\r\n") || !ReadReply(334))
            return false;
        // The second 334 carries the server's own proof, computed from the same password. Only
        // when it matches the expected value does the empty line below finish the exchange.
        if (!CheckDigestMd5RspAuth(ReplyChallenge(m_strLastReply), answer->strRspAuth)) {
            // The server did not prove it knows the password: abandon the
            // exchange and send nothing more of it.
            SendCommand("*\r\n");
            return Fail("the server's DIGEST-MD5 answer does not prove it knows the password");
        }
        return SendCommand("\r\n") && ReadReply(235);
    }
    }
    return false;
}

// Needs a successful Open. True only when the server has confirmed the whole message with 250
// after the final dot.
bool CSmtpSession::TransferMessage(const std::string& strRecipient, std::string_view strMessage)
{
    // From here on a 5xx answer is a lasting refusal. An empty sender fails before anything is
    // sent and so does not count as one.
    m_bMessageStep = true;
    m_strStep = "MAIL FROM";
    if (m_account.strSender.empty())
        return Fail("no sender address");
    if (!SendCommand("MAIL FROM:<" + m_account.strSender + ">\r\n") || !ReadReply(250))
        return false;
    m_strStep = "RCPT TO";
    if (!SendCommand("RCPT TO:<" + strRecipient + ">\r\n") || !ReadReply(250))
        return false;
    m_strStep = "DATA";
    if (!SendCommand("DATA\r\n") || !ReadReply(354))
        return false;
    m_strStep = "end of data";
    // The message may be long: each send waits at most the time-out for
    // progress, the whole of it goes within the session's deadline.
    m_connection.SetDeadline(m_sessionDeadline);
    // The end mark goes out separately so that DotStuff does not double its dot, and its leading
    // CR LF puts the dot on its own line even if the text ends without a break. After a partial
    // send a QUIT would be taken as message text, hence m_bBroken.
    if (!m_connection.SendAll(DotStuff(strMessage)) || !m_connection.SendAll("\r\n.\r\n")) {
        m_bBroken = true;
        return Fail(m_connection.LastError());
    }
    return ReadReply(250);
}

void CSmtpSession::Close()
{
    if (m_bHelloSent && !m_bBroken) {
        // The outcome of QUIT does not matter to the mail: the error from before it is put back,
        // even when that is empty.
        const std::string strError = m_strError;
        SayQuit();
        m_strError = strError;
    }
    // Makes a second call, such as the destructor's after SendSmtpMessage, send no second QUIT.
    m_bHelloSent = false;
    m_connection.Close();
}

// Open and TransferMessage stop at the first failure, while Close runs in each case. Both result
// pointers may be null; the error text is empty after a success.
bool SendSmtpMessage(const SmtpAccount& account, const SmtpPolicy& policy, const std::string& strRecipient,
                     std::string_view strMessage, const std::function<bool()>& fnKeepGoing, std::string* pstrError,
                     bool* pbRefused)
{
    CSmtpSession session(account, policy, fnKeepGoing);
    const bool bSent = session.Open() && session.TransferMessage(strRecipient, strMessage);
    session.Close();
    if (pstrError != nullptr)
        *pstrError = session.LastError();
    if (pbRefused != nullptr)
        *pbRefused = !bSent && session.Refused();
    return bSent;
}
