/*
 * Forks a child that gives up root and then calls the step, while the parent polls for its end and
 * kills it once the bound has passed.
 */
#include "tests/support/AsUser.h"

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ztest {

int RunAsUser(uid_t uid, gid_t gid, const std::function<int()>& fn, std::chrono::seconds bound)
{
    // Output still buffered here would be copied by the fork and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The groups and gid go first: after setuid the child may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
        const int rc = fn();
        std::fflush(nullptr);
        ::_exit(rc);
    }
    const auto tEnd = std::chrono::steady_clock::now() + bound;
    int ws = 0;
    while (::waitpid(pid, &ws, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > tEnd) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &ws, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

} // namespace ztest
