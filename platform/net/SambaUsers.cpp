/*
 * Asks a host for its logged-on users by running rpcclient and reading its output. The constructor
 * writes a given account to a temporary file, which GetLoggedOnUsers names on the command line and
 * the destructor removes. m_bReady guards the queries: when an account was given but could not be
 * stored, they return nothing instead of going on without it.
 */
#include "platform/net/SambaUsers.h"

#include "platform/ChildProcess.h"
#include "platform/HostName.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace zsmb {

namespace {

constexpr size_t kMaxOutput = 1 << 20;

bool CanCarry(std::string_view strField)
{
    // A leading blank would merge with the one that FormatAuthFile writes after the equals sign,
    // and a line break would start another setting.
    if (!strField.empty() && (strField.front() == ' ' || strField.front() == '\t'))
        return false;
    // The length is given because the set itself holds a zero byte, at which a plain literal would
    // end.
    return strField.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool WriteText(int fd, const std::string& strText)
{
    size_t nDone = 0;
    while (nDone < strText.size()) {
        ssize_t n = write(fd, strText.data() + nDone, strText.size() - nDone);
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::vector<LoggedOnUser> ParseEnumeratedUsers(std::string_view strOutput)
{
    std::vector<LoggedOnUser> arrUsers;
    while (!strOutput.empty()) {
        size_t nEnd = strOutput.find('\n');
        std::string_view strLine = strOutput.substr(0, nEnd);
        strOutput = nEnd == std::string_view::npos ? std::string_view() : strOutput.substr(nEnd + 1);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.remove_suffix(1);
        // A line counts only with exactly one backslash and text on both sides: OFFICE\scanner
        // gives the user scanner in the domain OFFICE.
        size_t nSep = strLine.find('\\');
        if (nSep == std::string_view::npos || nSep == 0 || nSep + 1 == strLine.size()
            || strLine.find('\\', nSep + 1) != std::string_view::npos)
            continue;
        if (strLine.find(':') != std::string_view::npos)
            continue; // neither user nor domain names hold ":": a message
        arrUsers.push_back({std::string(strLine.substr(nSep + 1)), std::string(strLine.substr(0, nSep))});
    }
    return arrUsers;
}

std::optional<std::string> FormatAuthFile(const SambaAccount& account)
{
    if (!CanCarry(account.strUser) || !CanCarry(account.strDomain) || !CanCarry(account.strPassword))
        return std::nullopt;
    return "username = " + account.strUser + "\npassword = " + account.strPassword + "\ndomain = " + account.strDomain
        + "\n";
}

CSambaUsers::CSambaUsers(const std::optional<SambaAccount>& account)
{
    if (!account)
        return;
    m_bReady = false;
    auto strText = FormatAuthFile(*account);
    if (!strText)
        return;
    const char* pszTmp = std::getenv("TMPDIR");
    std::string strPath = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/zandrel-auth-XXXXXX";
    int fd = mkostemp(strPath.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return;
    // The path is kept before the write, so that the destructor removes the file even when writing
    // fails.
    m_strAuthFile = strPath;
    m_bReady = WriteText(fd, *strText) && fsync(fd) == 0;
    close(fd);
}

CSambaUsers::~CSambaUsers()
{
    if (!m_strAuthFile.empty())
        unlink(m_strAuthFile.c_str());
}

std::optional<std::vector<LoggedOnUser>> CSambaUsers::GetLoggedOnUsers(const std::string& strHost) const
{
    if (!m_bReady || !zname::IsValidHostName(strHost))
        return std::nullopt;
    std::vector<std::string> arrArgs = {"rpcclient"};
    // An empty path means here that no account was given, since m_bReady has ruled out one that
    // failed; the query then uses an empty user name and password.
    if (m_strAuthFile.empty()) {
        arrArgs.push_back("--no-pass");
        arrArgs.push_back("--user=%");
    } else {
        arrArgs.push_back("--authentication-file=" + m_strAuthFile);
    }
    arrArgs.push_back("--command=wkssvc_enumerateusers 1");
    arrArgs.push_back("--");
    arrArgs.push_back(strHost);
    zproc::ChildResult result =
        zproc::RunProgram(m_strProgram, arrArgs, {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C.UTF-8"}, m_bound,
                          kMaxOutput, m_fnKeepGoing);
    // Nothing means that the query failed; an empty list means that it ran but printed no line
    // that reads as a user.
    if (!result.bStarted || result.bTimedOut || result.nExitCode != 0)
        return std::nullopt;
    return ParseEnumeratedUsers(result.strOutput);
}

} // namespace zsmb
