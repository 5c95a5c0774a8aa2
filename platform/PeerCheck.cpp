/*
 * Decides whether a local peer, given by uid and gid, is accepted: root and the process's own real
 * or effective user pass without a lookup, others need the named group. A lookup that fails counts
 * as no membership.
 */
#include "platform/PeerCheck.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zctl {

bool IsUserInGroup(uid_t uid, gid_t gid, const char* groupName)
{
    struct group grp {};
    struct group* pGrp = nullptr;
    std::vector<char> buf(16384);
    if (getgrnam_r(groupName, &grp, buf.data(), buf.size(), &pGrp) != 0 || !pGrp)
        return false;
    const gid_t adminGid = pGrp->gr_gid;
    if (gid == adminGid)
        return true;

    struct passwd pw {};
    struct passwd* pPw = nullptr;
    std::vector<char> pwbuf(16384);
    if (getpwuid_r(uid, &pw, pwbuf.data(), pwbuf.size(), &pPw) != 0 || !pPw)
        return false;
    int n = 64;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    // When the array is too small, the call fails and stores the needed count in n, hence the
    // resize and second try.
    if (getgrouplist(pPw->pw_name, pPw->pw_gid, groups.data(), &n) < 0) {
        groups.resize(static_cast<size_t>(n));
        if (getgrouplist(pPw->pw_name, pPw->pw_gid, groups.data(), &n) < 0)
            return false;
    }
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<size_t>(i)] == adminGid)
            return true;
    return false;
}

bool IsPeerAllowed(uid_t uid, gid_t gid, const char* groupName)
{
    if (uid == 0 || uid == ::getuid() || uid == ::geteuid())
        return true;
    return IsUserInGroup(uid, gid, groupName);
}

} // namespace zctl
