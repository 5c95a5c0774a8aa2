#pragma once
// Who may control the service: root, the service's own user, and members of
// the administrators' group.
#include <string>
#include <sys/types.h>

namespace zctl {

// True when uid is 0, equals the process's own uid, or the user is a member
// (primary or supplementary) of the group named groupName.
bool IsPeerAllowed(uid_t uid, gid_t gid, const char* groupName);

// True when the user uid (with primary group gid) belongs to groupName.
bool IsUserInGroup(uid_t uid, gid_t gid, const char* groupName);

// For the owner of a file: true when uid is 0, equals the process's own uid,
// or the user database makes that user a member of groupName. The file's
// group counts for nothing (in a set-group-id folder every file has it).
bool IsOwnerAllowed(uid_t uid, const char* groupName);

} // namespace zctl
