/*
 * Carries the bytes of a mail session over a non-blocking IPv4 socket, in the clear or through
 * OpenSSL. Connect opens the socket, StartTls may then wrap it, and SendAll and Receive choose the
 * plain or the TLS path by whether m_pSsl is set. A call that would block goes to WaitFor, which
 * polls in short slices so that the deadline and a stop request are noticed. Failures leave their
 * reason in m_strError, which outlasts Close until the next Connect or failure.
 */
#include "service/alerts/email/SmtpConnection.h"

#include "platform/NameLookup.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// OpenSSL is set up once per process and never torn down: the SNMP library
// uses it on other threads at the same time.
void InitTlsLibrary()
{
    // Callers that arrive while the first one is still setting up wait for it to finish.
    static std::once_flag s_once;
    std::call_once(s_once,
                   [] { OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr); });
}

// Takes the oldest entry of this thread's OpenSSL error queue, usually the root cause, and drops
// the rest so that they cannot be blamed on a later call. Empty when nothing was queued.
std::string TlsErrorText()
{
    const unsigned long nError = ERR_get_error();
    ERR_clear_error();
    if (nError == 0)
        return std::string();
    char szText[256];
    ERR_error_string_n(nError, szText, sizeof szText);
    return szText;
}

} // namespace

CSmtpConnection::CSmtpConnection(std::chrono::milliseconds timeout, std::function<bool()> fnKeepGoing)
    : m_timeout(timeout),
      m_fnKeepGoing(std::move(fnKeepGoing))
{
}

CSmtpConnection::~CSmtpConnection()
{
    Close();
}

// Returns false so that callers can record the reason and leave in one statement.
bool CSmtpConnection::Fail(std::string strError)
{
    m_strError = std::move(strError);
    return false;
}

// Waits until the socket is ready, the time runs out or the owner asks to stop. With 2500 ms left
// it polls for 1000, 1000 and 500 ms, then once more with 0 before it gives up, so a socket that
// is ready at the last moment still counts.
bool CSmtpConnection::WaitFor(Wait wait)
{
    const auto deadline = std::min(std::chrono::steady_clock::now() + m_timeout, m_deadline);
    pollfd pfd {m_fd, static_cast<short>(wait == Wait::Read ? POLLIN : POLLOUT), 0};
    for (;;) {
        // Rounded up, so that a remaining fraction of a millisecond is still waited for instead of
        // counting as a time-out.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int nSlice = static_cast<int>(std::clamp<int64_t>(left.count(), 0, 1000));
        const int n = ::poll(&pfd, 1, nSlice);
        // An error or a hang-up also wakes the poll; the caller's next socket call then reports
        // it.
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return Fail(std::string("poll: ") + std::strerror(errno));
        if (m_fnKeepGoing && !m_fnKeepGoing())
            return Fail("stopped");
        if (left.count() <= 0)
            return Fail("the server did not answer in time");
    }
}

bool CSmtpConnection::Connect(const std::string& strServer, int nPort)
{
    // A connection object can be used again: an earlier socket and its TLS objects go first.
    Close();
    m_strError.clear();
    if (nPort <= 0 || nPort > 65535)
        return Fail("bad port");
    const auto address = zname::ResolveAddress(strServer);
    if (!address)
        return Fail("the server's name does not resolve to an IPv4 address");
    // Non-blocking, so that connect, send and receive never stall outside WaitFor, where the time
    // limits apply.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return Fail(std::string("socket: ") + std::strerror(errno));
    sockaddr_in sin {};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(static_cast<uint16_t>(nPort));
    // The resolved address is already in network byte order, unlike the port.
    sin.sin_addr.s_addr = *address;
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
        if (errno != EINPROGRESS)
            return Fail(std::string("connect: ") + std::strerror(errno));
        if (!WaitFor(Wait::Write))
            return false;
        // A writable socket only means that the attempt has ended; SO_ERROR tells whether it
        // succeeded.
        int nError = 0;
        socklen_t nLength = sizeof nError;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &nError, &nLength) != 0 || nError != 0)
            return Fail(std::string("connect: ") + std::strerror(nError != 0 ? nError : errno));
    }
    return true;
}

// The call is repeated with the same arguments after each wait, as OpenSSL demands of an
// unfinished write. m_bTlsBroken stays set on each way out but success, and Close then skips the
// TLS shutdown.
bool CSmtpConnection::DriveTls(const std::function<int()>& fnCall, const char* pszWhat, size_t* pnDone)
{
    // A TLS call left half done is not resumed: the connection is only closed.
    m_bTlsBroken = true;
    for (;;) {
        // SSL_get_error also looks at the thread's error queue, so a stale entry would turn a
        // plain "want read" into a fatal error.
        ERR_clear_error();
        const int nResult = fnCall();
        if (nResult == 1) {
            m_bTlsBroken = false;
            return true;
        }
        const int nError = SSL_get_error(m_pSsl, nResult);
        // The direction follows what OpenSSL asks for, not the kind of call: a handshake needs
        // both, and a send may have to read first.
        if (nError == SSL_ERROR_WANT_READ) {
            if (!WaitFor(Wait::Read))
                return false;
        } else if (nError == SSL_ERROR_WANT_WRITE) {
            if (!WaitFor(Wait::Write))
                return false;
        } else if (nError == SSL_ERROR_ZERO_RETURN) {
            return Fail("the server closed the connection");
        } else {
            std::string strText = TlsErrorText();
            // A failed certificate check has a more telling reason than the queue's general
            // handshake error, so it replaces that text.
            const long nVerify = SSL_get_verify_result(m_pSsl);
            if (nVerify != X509_V_OK)
                strText = X509_verify_cert_error_string(nVerify);
            if (strText.empty())
                strText = nError == SSL_ERROR_SYSCALL ? "the connection broke" : "failed";
            if (pnDone != nullptr)
                *pnDone = 0;
            return Fail(std::string(pszWhat) + ": " + strText);
        }
    }
}

// Needs a connected socket that has no TLS yet. What is set on the context must come before
// SSL_new, which copies it into the session. Whatever is created before a failure stays in the
// members until Close frees it.
bool CSmtpConnection::StartTls(const std::string& strServer, const SmtpPolicy& policy)
{
    if (m_fd < 0 || m_pSsl != nullptr)
        return Fail("no connection for TLS");
    InitTlsLibrary();
    ERR_clear_error();
    m_pSslContext = SSL_CTX_new(TLS_client_method());
    if (m_pSslContext == nullptr || SSL_CTX_set_min_proto_version(m_pSslContext, TLS1_2_VERSION) != 1)
        return Fail("TLS set-up: " + TlsErrorText());
    if (!policy.bNoCertificateCheck) {
        const int nLoaded = policy.strCaFile.empty()
            ? SSL_CTX_set_default_verify_paths(m_pSslContext)
            : SSL_CTX_load_verify_locations(m_pSslContext, policy.strCaFile.c_str(), nullptr);
        if (nLoaded != 1)
            return Fail("TLS trust store: " + TlsErrorText());
        // Without this a client's handshake completes even when the chain does not verify.
        SSL_CTX_set_verify(m_pSslContext, SSL_VERIFY_PEER, nullptr);
    }
    // SSL_set_fd does not take the socket over; Close still closes m_fd itself.
    m_pSsl = SSL_new(m_pSslContext);
    if (m_pSsl == nullptr || SSL_set_fd(m_pSsl, m_fd) != 1)
        return Fail("TLS set-up: " + TlsErrorText());
    // SNI carries host names only, so for a dotted address it is left out, and the certificate is
    // matched against its IP entries instead.
    const bool bAddress = zname::ParseIpv4(strServer).has_value();
    if (!bAddress && SSL_set_tlsext_host_name(m_pSsl, strServer.c_str()) != 1)
        return Fail("TLS server name: " + TlsErrorText());
    if (!policy.bNoCertificateCheck) {
        X509_VERIFY_PARAM* pParam = SSL_get0_param(m_pSsl);
        // A wildcard must be a whole label: "*.example.org" can match, "m*.example.org" cannot.
        X509_VERIFY_PARAM_set_hostflags(pParam, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        const int nSet = bAddress ? X509_VERIFY_PARAM_set1_ip_asc(pParam, strServer.c_str())
                                  : X509_VERIFY_PARAM_set1_host(pParam, strServer.c_str(), strServer.size());
        if (nSet != 1)
            return Fail("TLS server name: " + TlsErrorText());
    }
    return DriveTls([this] { return SSL_connect(m_pSsl); }, "TLS handshake");
}

bool CSmtpConnection::SendAll(std::string_view strData)
{
    if (m_fd < 0)
        return Fail("not connected");
    // If send takes 4000 of 10000 bytes, the view shrinks to the other 6000 and the loop goes on;
    // empty data succeeds without a call.
    while (!strData.empty()) {
        size_t nSent = 0;
        if (m_pSsl != nullptr) {
            if (!DriveTls([&] { return SSL_write_ex(m_pSsl, strData.data(), strData.size(), &nSent); }, "TLS send"))
                return false;
        } else {
            // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; the SIGPIPE
            // signal would by default end the process.
            const ssize_t n = ::send(m_fd, strData.data(), strData.size(), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    return Fail(std::string("send: ") + std::strerror(errno));
                if (!WaitFor(Wait::Write))
                    return false;
                continue;
            }
            nSent = static_cast<size_t>(n);
        }
        strData.remove_prefix(nSent);
    }
    return true;
}

// Reads first and waits only when nothing is there: OpenSSL may already hold decrypted bytes that
// a poll of the socket would not show.
size_t CSmtpConnection::Receive(std::string& strBuffer)
{
    if (m_fd < 0) {
        Fail("not connected");
        return 0;
    }
    char szChunk[16384];
    if (m_pSsl != nullptr) {
        size_t nRead = 0;
        if (!DriveTls([&] { return SSL_read_ex(m_pSsl, szChunk, sizeof szChunk, &nRead); }, "TLS receive", &nRead))
            return 0;
        strBuffer.append(szChunk, nRead);
        return nRead;
    }
    for (;;) {
        const ssize_t n = ::recv(m_fd, szChunk, sizeof szChunk, 0);
        if (n > 0) {
            strBuffer.append(szChunk, static_cast<size_t>(n));
            return static_cast<size_t>(n);
        }
        if (n == 0) {
            Fail("the server closed the connection");
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail(std::string("receive: ") + std::strerror(errno));
            return 0;
        }
        if (!WaitFor(Wait::Read))
            return 0;
    }
}

bool CSmtpConnection::HasUnreadInput() const
{
    if (m_fd < 0)
        return false;
    // Decrypted bytes have already left the socket, so both places are asked. MSG_PEEK leaves the
    // byte there for the next Receive.
    if (m_pSsl != nullptr && SSL_pending(m_pSsl) > 0)
        return true;
    char c;
    return ::recv(m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

std::optional<std::string> CSmtpConnection::PeerAddress() const
{
    sockaddr_in sin {};
    socklen_t nLength = sizeof sin;
    if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&sin), &nLength) != 0 || sin.sin_family != AF_INET)
        return std::nullopt;
    return zname::FormatIpv4(sin.sin_addr.s_addr);
}

// Can be called repeatedly and at any stage, since each handle is reset once released. The TLS
// shutdown needs the socket still open, so the socket is closed after it.
void CSmtpConnection::Close()
{
    if (m_pSsl != nullptr) {
        // One attempt at a clean close: the socket does not wait for the
        // server's answer.
        ERR_clear_error();
        // OpenSSL forbids a shutdown after a fatal error, and a half-finished call leaves the
        // stream in an unknown state.
        if (!m_bTlsBroken)
            SSL_shutdown(m_pSsl);
        SSL_free(m_pSsl);
        m_pSsl = nullptr;
        m_bTlsBroken = false;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_pSslContext != nullptr) {
        SSL_CTX_free(m_pSslContext);
        m_pSslContext = nullptr;
    }
    ERR_clear_error();
}
