#pragma once
// What a process needs to run as a user: the ids, the groups, the home and
// the shell, looked up in the system's user database.
#include <string>
#include <sys/types.h>
#include <vector>

namespace zproc {

struct UserIdentity {
    std::string strName;
    uid_t nUid = 0;
    gid_t nGid = 0;
    std::vector<gid_t> arrGroups; // every group of the user, its own included
    std::string strHome;
    std::string strShell;
};

// False when the user database has no such user.
bool LookUpUser(const std::string& strName, UserIdentity& user);

} // namespace zproc
