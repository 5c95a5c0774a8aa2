#pragma once
// A mail server played by the test: it accepts one connection on 127.0.0.1
// and runs the test's script on it, a line or a byte string at a time, with
// TLS when the script asks for it.
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

class CScriptedSmtpPeer {
public:
    class Connection {
    public:
        explicit Connection(int fd)
            : m_fd(fd)
        {
        }
        ~Connection()
        {
            if (m_pSsl != nullptr) {
                SSL_shutdown(m_pSsl);
                SSL_free(m_pSsl);
            }
            if (m_pContext != nullptr)
                SSL_CTX_free(m_pContext);
        }
        void Send(const std::string& strText)
        {
            if (m_pSsl != nullptr)
                SSL_write(m_pSsl, strText.data(), static_cast<int>(strText.size()));
            else
                (void)!::send(m_fd, strText.data(), strText.size(), MSG_NOSIGNAL);
        }
        // The next line without its CR LF; nothing at the end of the stream
        // or after five seconds of silence.
        std::optional<std::string> ReadLine()
        {
            for (;;) {
                const size_t nEnd = m_strPending.find("\r\n");
                if (nEnd != std::string::npos) {
                    std::string strLine = m_strPending.substr(0, nEnd);
                    m_strPending.erase(0, nEnd + 2);
                    m_strTranscript += strLine + "\n";
                    return strLine;
                }
                char szChunk[4096];
                const int n = m_pSsl != nullptr ? SSL_read(m_pSsl, szChunk, sizeof szChunk)
                                                : static_cast<int>(::recv(m_fd, szChunk, sizeof szChunk, 0));
                if (n <= 0)
                    return std::nullopt;
                m_strPending.append(szChunk, static_cast<size_t>(n));
            }
        }
        // Reads lines until one equals strLine; false when the stream ends first.
        bool Expect(const std::string& strLine)
        {
            while (auto strNext = ReadLine())
                if (*strNext == strLine)
                    return true;
            return false;
        }
        // Reads the data lines up to the "." line; the text with CR LF line ends.
        std::string ReadData()
        {
            std::string strData;
            while (auto strLine = ReadLine()) {
                if (*strLine == ".")
                    break;
                strData += *strLine + "\r\n";
            }
            return strData;
        }
        // Everything until the client closes (or five seconds of silence).
        std::string ReadRest()
        {
            std::string strRest = m_strPending;
            m_strPending.clear();
            char szChunk[4096];
            for (;;) {
                const int n = m_pSsl != nullptr ? SSL_read(m_pSsl, szChunk, sizeof szChunk)
                                                : static_cast<int>(::recv(m_fd, szChunk, sizeof szChunk, 0));
                if (n <= 0)
                    return strRest;
                strRest.append(szChunk, static_cast<size_t>(n));
            }
        }
        // The server side of a TLS handshake with the given certificate.
        bool AcceptTls(const std::string& strCert, const std::string& strKey)
        {
            m_pContext = SSL_CTX_new(TLS_server_method());
            if (SSL_CTX_use_certificate_chain_file(m_pContext, strCert.c_str()) != 1
                || SSL_CTX_use_PrivateKey_file(m_pContext, strKey.c_str(), SSL_FILETYPE_PEM) != 1)
                return false;
            m_pSsl = SSL_new(m_pContext);
            SSL_set_fd(m_pSsl, m_fd);
            return SSL_accept(m_pSsl) == 1;
        }
        // Every line read so far, each ended by "\n".
        const std::string& Transcript() const { return m_strTranscript; }

    private:
        int m_fd;
        SSL_CTX* m_pContext = nullptr;
        SSL* m_pSsl = nullptr;
        std::string m_strPending;
        std::string m_strTranscript;
    };

    explicit CScriptedSmtpPeer(std::function<void(Connection&)> fnScript)
    {
        m_fdListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sin {};
        sin.sin_family = AF_INET;
        sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fdListen, reinterpret_cast<sockaddr*>(&sin), sizeof sin);
        ::listen(m_fdListen, 1);
        socklen_t nLength = sizeof sin;
        ::getsockname(m_fdListen, reinterpret_cast<sockaddr*>(&sin), &nLength);
        m_nPort = ntohs(sin.sin_port);
        m_thread = std::thread([this, fnScript = std::move(fnScript)] {
            const int fd = ::accept(m_fdListen, nullptr, nullptr);
            if (fd < 0)
                return;
            timeval tv {5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            {
                Connection connection(fd);
                fnScript(connection);
                m_strTranscript = connection.Transcript();
            }
            ::close(fd);
        });
    }
    ~CScriptedSmtpPeer() { Join(); }

    int Port() const { return m_nPort; }
    // Waits for the script to end; then Transcript() holds every line read.
    void Join()
    {
        if (m_thread.joinable()) {
            ::shutdown(m_fdListen, SHUT_RDWR);
            m_thread.join();
        }
        if (m_fdListen >= 0) {
            ::close(m_fdListen);
            m_fdListen = -1;
        }
    }
    const std::string& Transcript() const { return m_strTranscript; }

private:
    int m_fdListen = -1;
    int m_nPort = 0;
    std::thread m_thread;
    std::string m_strTranscript;
};
