#pragma once
// The byte stream of a mail session: a TCP connection to the server, secured
// by TLS from the start or later (STARTTLS). Every wait is bounded by the
// session's time-out and by the deadline its owner sets; a stop request cuts
// it short.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "service/alerts/email/SmtpPolicy.h"

struct ssl_st;
struct ssl_ctx_st;

class CSmtpConnection {
public:
    // timeout: the longest wait of one send or receive without progress.
    // fnKeepGoing, when given, is asked about once a second during a wait;
    // false ends the wait as a failure.
    CSmtpConnection(std::chrono::milliseconds timeout, std::function<bool()> fnKeepGoing);
    ~CSmtpConnection();
    CSmtpConnection(const CSmtpConnection&) = delete;
    CSmtpConnection& operator=(const CSmtpConnection&) = delete;

    // No wait goes past this time (until it is set again); the time-out
    // still bounds each wait.
    void SetDeadline(std::chrono::steady_clock::time_point deadline) { m_deadline = deadline; }

    // Connects to the server: a dotted IPv4 address, else the first IPv4
    // address its name resolves to.
    bool Connect(const std::string& strServer, int nPort);
    // TLS 1.2 or later over the connection. Unless the policy opts out, the
    // certificate chain is checked against the trust store and the
    // certificate must be issued to strServer (a name, sent as SNI, or an
    // address).
    bool StartTls(const std::string& strServer, const SmtpPolicy& policy);
    bool IsTls() const { return m_pSsl != nullptr; }

    // Sends every byte, waiting as long as each bit of progress takes.
    bool SendAll(std::string_view strData);
    // Appends what one receive brings to strBuffer: its byte count, 0 on a
    // time-out, a closed connection or an error.
    size_t Receive(std::string& strBuffer);
    // True when bytes have arrived that nobody has read yet.
    bool HasUnreadInput() const;

    // The server's dotted address, as the connected socket reports it.
    std::optional<std::string> PeerAddress() const;

    // Shuts TLS down, frees the session's TLS objects and closes the socket.
    void Close();

    // Why the last failing call failed.
    const std::string& LastError() const { return m_strError; }

private:
    enum class Wait {
        Read,
        Write
    };
    bool WaitFor(Wait wait);
    // Runs one TLS call until it completes; false on failure or time-out.
    bool DriveTls(const std::function<int()>& fnCall, const char* pszWhat, size_t* pnDone = nullptr);
    bool Fail(std::string strError);

    std::chrono::milliseconds m_timeout;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
    std::function<bool()> m_fnKeepGoing;
    int m_fd = -1;
    ssl_ctx_st* m_pSslContext = nullptr;
    ssl_st* m_pSsl = nullptr;
    bool m_bTlsBroken = false;
    std::string m_strError;
};
