#pragma once
// The password check of an account, through PAM: what stands in for a logon
// with a user name and a password.
#include <string>

namespace zlogon {

// The PAM service whose rules the daemon's checks follow:
// /etc/pam.d/zandrelsrv, or the system's "other" rules when it is missing.
inline constexpr const char* kPamService = "zandrelsrv";

// Authenticates strUser with strPassword and checks that the account may be
// used now (not expired, not locked, no password change due). An empty
// password is refused. strError gets PAM's reason when the check fails; it
// never holds the password.
bool CheckPassword(const std::string& strUser, const std::string& strPassword, std::string& strError,
                   const char* pszService = kPamService);

} // namespace zlogon
