#pragma once
// Running a step of a test as another user, in a child process.
#include <chrono>
#include <functional>
#include <sys/types.h>

namespace ztest {

// Runs fn in a forked child that has dropped to uid and gid (no other
// groups) and returns what fn returned (its exit status), 126 when the child
// could not drop, or -1 when it did not end within bound (it is killed).
// The caller must be root.
int RunAsUser(uid_t uid, gid_t gid, const std::function<int()>& fn,
              std::chrono::seconds bound = std::chrono::seconds(120));

} // namespace ztest
