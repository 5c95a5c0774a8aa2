#pragma once
// The users logged on at a host, asked of its workstation service with
// Samba's rpcclient. The program runs without a shell, the host name is
// checked first and passed after "--", and the account travels in an
// authentication file of mode 0600 that only this process can read, never on
// the command line.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zsmb {

struct SambaAccount {
    std::string strUser;
    std::string strDomain;
    std::string strPassword;
};

struct LoggedOnUser {
    std::string strUser;
    std::string strDomain; // the logon domain
};

// The users of rpcclient's "wkssvc_enumerateusers 1" output: one line per
// logon, the logon domain, "\" and the user name. Other lines are skipped.
std::vector<LoggedOnUser> ParseEnumeratedUsers(std::string_view strOutput);

// The text of an authentication file for the account; nothing when a field
// holds a line break or a zero byte, or begins with a blank (the file format
// cannot carry those).
std::optional<std::string> FormatAuthFile(const SambaAccount& account);

class CSambaUsers {
public:
    // With an account, writes its authentication file; without one the
    // questions are asked anonymously.
    explicit CSambaUsers(const std::optional<SambaAccount>& account);
    ~CSambaUsers();
    CSambaUsers(const CSambaUsers&) = delete;
    CSambaUsers& operator=(const CSambaUsers&) = delete;

    // False when an account was given but its file could not be written.
    bool IsReady() const { return m_bReady; }

    // The users logged on at strHost; nothing when the name is not a valid
    // host name or the host could not be asked (no answer, access denied,
    // no such host, time-out).
    std::optional<std::vector<LoggedOnUser>> GetLoggedOnUsers(const std::string& strHost) const;

    // The program and the bound of one question (tests may change them).
    std::string m_strProgram = "/usr/bin/rpcclient";
    std::chrono::milliseconds m_bound {30000};
    // Asked while a question runs: false ends it (no list).
    std::function<bool()> m_fnKeepGoing;

private:
    std::string m_strAuthFile;
    bool m_bReady = true;
};

} // namespace zsmb
