#include "viewer/core/service/DirectServiceBackend.h"

#include "platform/ControlClient.h"
#include "platform/ControlProtocol.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

CDirectServiceBackend::CDirectServiceBackend(std::string strProgram, std::string strControlSocket)
    : m_strProgram(std::move(strProgram)),
      m_strControlSocket(std::move(strControlSocket))
{
}

int64_t CDirectServiceBackend::Send(uint32_t nCode, const std::string& strControlSocket)
{
    uint32_t nStatus = 0;
    const int rc = zctl::SendControlCode(nCode, nStatus, strControlSocket);
    return rc == 0 ? int64_t(nStatus) : -int64_t(rc);
}

int CDirectServiceBackend::State()
{
    const int64_t nStatus = Send(zctl::SERVICE_CONTROL_INTERROGATE, m_strControlSocket);
    if (nStatus == zctl::kAccepted)
        return 1;
    if (nStatus == zctl::kNotReady)
        return 0;
    if (nStatus == -ENOENT || nStatus == -ECONNREFUSED)
        return ::access(m_strProgram.c_str(), X_OK) == 0 ? 0 : -1;
    return -1; // denied (by the daemon, or by the socket's mode), or broken
}

bool CDirectServiceBackend::IsStopped()
{
    const int64_t nStatus = Send(zctl::SERVICE_CONTROL_INTERROGATE, m_strControlSocket);
    return nStatus == -ENOENT || nStatus == -ECONNREFUSED;
}

void CDirectServiceBackend::RequestStart()
{
    // A second instance would take the control socket over.
    if (State() == 1 || m_strProgram.empty() || m_strProgram[0] != '/')
        return;

    // Everything the children use is made before fork: after it, a thread
    // of this process may hold a lock, so only async-signal-safe calls.
    std::vector<char*> argv {m_strProgram.data(), nullptr};
    int fdNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fdNull < 0)
        return;
    pid_t pid = ::fork();
    if (pid == 0) {
        // The first child starts a new session and leaves at once: the
        // service is nobody's child here and outlives the viewer.
        ::setsid();
        if (::fork() != 0)
            ::_exit(0);
        ::dup2(fdNull, 0);
        ::dup2(fdNull, 1);
        ::dup2(fdNull, 2);
        ::close_range(3, ~0U, 0); // nothing of the viewer's stays open in the service
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    ::close(fdNull);
    if (pid > 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }
}

void CDirectServiceBackend::RequestStop()
{
    Send(zctl::SERVICE_CONTROL_STOP, m_strControlSocket);
}
