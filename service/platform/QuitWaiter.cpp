/*
 * Turns SIGTERM, SIGINT and a posted quit into readable descriptors that a single poll waits on.
 * BlockStopSignals and the constructor both use StopSet, because a signal that the signalfd names
 * but no mask blocks would still take its default action. PostQuit adds one to the eventfd
 * counter, which wakes Wait from another thread.
 */
#include "service/platform/QuitWaiter.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace zsig {
namespace {
sigset_t StopSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}
} // namespace

void BlockStopSignals()
{
    sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // A closed peer of a socket or pipe must not end the service.
    std::signal(SIGPIPE, SIG_IGN);
}

CQuitWaiter::CQuitWaiter()
{
    sigset_t set = StopSet();
    m_nSignalFd = ::signalfd(-1, &set, SFD_CLOEXEC);
    m_nEventFd = ::eventfd(0, EFD_CLOEXEC);
}

CQuitWaiter::~CQuitWaiter()
{
    if (m_nSignalFd >= 0)
        ::close(m_nSignalFd);
    if (m_nEventFd >= 0)
        ::close(m_nEventFd);
}

void CQuitWaiter::PostQuit()
{
    uint64_t one = 1;
    (void)!::write(m_nEventFd, &one, sizeof one);
}

int CQuitWaiter::Wait()
{
    for (;;) {
        pollfd fds[2] = {{m_nSignalFd, POLLIN, 0}, {m_nEventFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        // The signal is looked at first: when both are ready its number is returned, and the
        // posted quit stays in the counter for a later Wait.
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo si {};
            if (::read(m_nSignalFd, &si, sizeof si) == static_cast<ssize_t>(sizeof si))
                return static_cast<int>(si.ssi_signo);
        }
        if (fds[1].revents & POLLIN) {
            // One read resets the counter to zero, so several posts made before it end a single
            // Wait.
            uint64_t v = 0;
            (void)!::read(m_nEventFd, &v, sizeof v);
            return 0;
        }
    }
}

} // namespace zsig
