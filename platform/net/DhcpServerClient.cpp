/*
 * Talks to a DHCP control agent by running curl once per command. ParseDhcpServerEntry turns a
 * settings entry into an endpoint; the constructor then decides whether the account may go to that
 * server and, if so, puts it into a temporary file that lasts as long as the client. GetVersion
 * and GetLeasePage build the JSON text, Post carries it, and the parsers of DhcpLeaseAnswer judge
 * the body. To read all leases, call GetLeasePage with bFirst set, then with nFrom set to the last
 * nLast, until it returns End or Error.
 */
#include "platform/net/DhcpServerClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

#include "platform/ChildProcess.h"

namespace {

bool IsHostNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// An empty address, which leaves the name to be resolved later, does not parse and so counts as
// not loopback, even when the name is localhost.
bool IsLoopback(const std::string& strAddress)
{
    uint32_t nAddress = 0;
    return ParseDottedAddress(strAddress, nAddress) && (nAddress >> 24) == 127;
}

bool WriteAll(int fd, const std::string& strText)
{
    size_t nDone = 0;
    while (nDone < strText.size()) {
        const ssize_t n = ::write(fd, strText.data() + nDone, strText.size() - nDone);
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

// A quoted value of curl's configuration file.
std::string QuoteConfigValue(const std::string& strValue)
{
    std::string strQuoted = "\"";
    for (char c : strValue) {
        switch (c) {
        case '\\':
            strQuoted += "\\\\";
            break;
        case '"':
            strQuoted += "\\\"";
            break;
        case '\n':
            strQuoted += "\\n";
            break;
        case '\r':
            strQuoted += "\\r";
            break;
        case '\t':
            strQuoted += "\\t";
            break;
        case '\v':
            strQuoted += "\\v";
            break;
        default:
            strQuoted += c;
            break;
        }
    }
    return strQuoted + "\"";
}

std::string FormatAddress(uint32_t nAddress)
{
    return std::to_string(nAddress >> 24) + "." + std::to_string((nAddress >> 16) & 0xFF) + "."
        + std::to_string((nAddress >> 8) & 0xFF) + "." + std::to_string(nAddress & 0xFF);
}

// The largest answer read: a page of leases is far smaller.
constexpr size_t kMaxAnswer = 16 * 1024 * 1024;

} // namespace

std::optional<DhcpServerEndpoint> ParseDhcpServerEntry(std::string_view strEntry)
{
    DhcpServerEndpoint endpoint;
    if (strEntry.starts_with("https://")) {
        endpoint.bTls = true;
        strEntry.remove_prefix(8);
    } else if (strEntry.starts_with("http://")) {
        strEntry.remove_prefix(7);
    }
    const size_t nColon = strEntry.find(':');
    std::string_view host = strEntry.substr(0, nColon);
    if (nColon != std::string_view::npos) {
        const std::string_view port = strEntry.substr(nColon + 1);
        unsigned nPort = 0;
        const auto [pEnd, error] = std::from_chars(port.data(), port.data() + port.size(), nPort);
        // from_chars stops at the first character that is no digit, so pEnd must reach the end:
        // 80a is refused, as are an empty port, 0 and 65536.
        if (port.empty() || error != std::errc() || pEnd != port.data() + port.size() || nPort == 0 || nPort > 65535)
            return std::nullopt;
        endpoint.nPort = static_cast<uint16_t>(nPort);
    }
    // The host becomes part of the URL and of the --resolve value, so characters that separate
    // parts there, such as a slash or @, must not get through.
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.')
        return std::nullopt;
    for (char c : host) {
        if (!IsHostNameCharacter(c))
            return std::nullopt;
    }
    endpoint.strHost = std::string(host);
    return endpoint;
}

std::optional<std::string> FormatDhcpAccountFile(const DhcpAccount& account)
{
    if (account.strUser.find('\0') != std::string::npos || account.strPassword.find('\0') != std::string::npos)
        return std::nullopt;
    // curl splits the value at the first colon, so a colon in the user name would shift part of it
    // into the password; the password itself may hold colons. The cast keeps bytes above 0x7F, as
    // in UTF-8 names, from comparing as negative and being refused as control characters.
    for (char c : account.strUser) {
        if (c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    return "user = " + QuoteConfigValue(account.strUser + ":" + account.strPassword) + "\n";
}

CDhcpServerClient::CDhcpServerClient(const DhcpServerEndpoint& endpoint, const std::string& strAddress,
                                     const std::optional<DhcpAccount>& account)
    : m_endpoint(endpoint),
      m_strAddress(strAddress)
{
    if (!account)
        return;
    const auto strText = FormatDhcpAccountFile(*account);
    // Both checks come before a file is made, so an account refused here never reaches the disk.
    if (!strText || !(endpoint.bTls || IsLoopback(strAddress))) {
        m_bAccountWithheld = true;
        return;
    }
    const char* pszTmp = std::getenv("TMPDIR");
    std::string strPath = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/zandrel-dhcp-XXXXXX";
    // mkostemp replaces the six X in strPath with the characters it chose, so afterwards strPath
    // names the real file.
    const int fd = ::mkostemp(strPath.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) {
        m_bAccountWithheld = true;
        return;
    }
    const bool bWritten = WriteAll(fd, *strText);
    ::close(fd);
    // m_strAccountFile is still empty here, so the destructor would not remove the partly written
    // file.
    if (!bWritten) {
        ::unlink(strPath.c_str());
        m_bAccountWithheld = true;
        return;
    }
    m_strAccountFile = strPath;
}

CDhcpServerClient::~CDhcpServerClient()
{
    if (!m_strAccountFile.empty())
        ::unlink(m_strAccountFile.c_str());
}

// --data-binary makes the request a POST and would take a value starting with @ as a file name;
// the bodies passed by the callers start with a brace.
std::optional<std::string> CDhcpServerClient::Post(const std::string& strBody)
{
    const std::string strPort = std::to_string(m_endpoint.nPort);
    const std::string strUrl = (m_endpoint.bTls ? "https://" : "http://") + m_endpoint.strHost + ":" + strPort + "/";
    // -q first: no configuration of the user's is read.
    std::vector<std::string> arrArgs = {"curl",
                                        "-q",
                                        "--silent",
                                        "--proto",
                                        m_endpoint.bTls ? "=https" : "=http",
                                        "--noproxy",
                                        "*",
                                        "--connect-timeout",
                                        "5",
                                        "--max-time",
                                        std::to_string(m_bound.count() / 1000),
                                        "--max-filesize",
                                        std::to_string(kMaxAnswer),
                                        "--header",
                                        "Content-Type: application/json",
                                        "--data-binary",
                                        strBody,
                                        "--output",
                                        "-",
                                        "--write-out",
                                        "%{stderr}%{http_code}"};
    if (!m_strAddress.empty()) {
        // The address asked for is the one connected to, whatever the
        // system's resolver would say of the name.
        arrArgs.insert(arrArgs.end(), {"--resolve", m_endpoint.strHost + ":" + strPort + ":" + m_strAddress});
    }
    if (!m_strAccountFile.empty())
        arrArgs.insert(arrArgs.end(), {"--basic", "--config", m_strAccountFile});
    // The trust store: the system's, or what OpenSSL's own variables name.
    // Nothing of the environment goes to the program.
    if (const char* pszFile = std::getenv("SSL_CERT_FILE"); pszFile && *pszFile)
        arrArgs.insert(arrArgs.end(), {"--cacert", pszFile});
    if (const char* pszDir = std::getenv("SSL_CERT_DIR"); pszDir && *pszDir)
        arrArgs.insert(arrArgs.end(), {"--capath", pszDir});
    arrArgs.insert(arrArgs.end(), {"--", strUrl});
    const std::vector<std::string> arrEnvironment;
    // The outer limit is five seconds longer than the one given to curl, 35 against 30 by default,
    // so that curl normally ends by its own limit first.
    const auto result = zproc::RunProgram(m_strProgram, arrArgs, arrEnvironment, m_bound + std::chrono::seconds(5),
                                          kMaxAnswer, m_fnKeepGoing);
    // The write-out text sends the status code to standard error and leaves standard output to the
    // body. --silent keeps progress and error messages out of it, so the text can be compared
    // exactly. Redirects are not followed, and a 3xx code fails here.
    if (!result.bStarted || result.bTimedOut || result.nExitCode != 0 || result.strErrors != "200")
        return std::nullopt;
    return result.strOutput;
}

bool CDhcpServerClient::GetVersion()
{
    const auto strAnswer = Post(R"({"command":"version-get","service":["dhcp4"]})");
    if (!strAnswer)
        return false;
    const auto nResult = ParseDhcpResult(*strAnswer);
    return nResult && *nResult == kDhcpResultSuccess;
}

DhcpLeasePage CDhcpServerClient::GetLeasePage(bool bFirst, uint32_t nFrom, std::vector<DhcpLease>& arrLeases,
                                              uint32_t& nLast)
{
    // Cleared before the request, so that a failed one leaves no leases of the previous page;
    // nLast then keeps its value.
    arrLeases.clear();
    // The position is sent as the word start or as a dotted address: nFrom 0x0A0003E8 becomes
    // 10.0.3.232.
    const std::string strFrom = bFirst ? "start" : FormatAddress(nFrom);
    const auto strAnswer = Post(R"({"command":"lease4-get-page","service":["dhcp4"],"arguments":{"from":")" + strFrom
                                + R"(","limit":)" + std::to_string(kPageSize) + "}}");
    if (!strAnswer)
        return DhcpLeasePage::Error;
    return ParseDhcpLeasePage(*strAnswer, arrLeases, nLast);
}
