/*
 * Listens on a Unix stream socket and answers control requests one at a time on a thread of its
 * own. Start binds the socket, sets its group and mode and launches Serve, which waits on the
 * listener and on an eventfd that Stop signals. ServeOne reads a code, checks who sent it, passes
 * it to the handler and writes back the handler's result. Stop must join the thread before it
 * closes the descriptors, because Serve still uses them.
 */
#include "platform/ControlServer.h"

#include "platform/ControlProtocol.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "platform/PeerCheck.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zctl {
namespace {

bool ReadFull(int fd, void* p, size_t n)
{
    auto* c = static_cast<char*>(p);
    while (n > 0) {
        ssize_t r = ::recv(fd, c, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        c += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The send result is dropped because the peer may already be gone; MSG_NOSIGNAL keeps that from
// raising SIGPIPE. kDenied (13) goes out as the bytes 0d 00 00 00.
void WriteStatus(int fd, uint32_t nStatus)
{
    unsigned char b[4] = {static_cast<unsigned char>(nStatus), static_cast<unsigned char>(nStatus >> 8),
                          static_cast<unsigned char>(nStatus >> 16), static_cast<unsigned char>(nStatus >> 24)};
    (void)::send(fd, b, sizeof b, MSG_NOSIGNAL);
}

} // namespace

CControlServer::~CControlServer() { Stop(); }

int CControlServer::Start(const std::string& path, Handler handler)
{
    m_strPath = path;
    m_handler = std::move(handler);

    sockaddr_un addr {};
    // A path as long as sun_path is refused too, since its closing NUL must fit.
    if (path.size() >= sizeof addr.sun_path)
        return ENAMETOOLONG;
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        ::mkdir(path.substr(0, slash).c_str(), 0750);

    m_nListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_nListen < 0)
        return errno;
    addr.sun_family = AF_UNIX;
    // The unlink after this copy clears a socket file left by an earlier run; bind fails on a path
    // that exists.
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    if (::bind(m_nListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_nListen, 16) != 0) {
        int rc = errno;
        ::close(m_nListen);
        m_nListen = -1;
        return rc;
    }
    // Group access for the administrators, nobody else.
    struct group grp {};
    struct group* pGrp = nullptr;
    std::vector<char> buf(16384);
    if (getgrnam_r(zpath::kAdminGroup, &grp, buf.data(), buf.size(), &pGrp) == 0 && pGrp)
        (void)::chown(path.c_str(), static_cast<uid_t>(-1), pGrp->gr_gid);
    ::chmod(path.c_str(), 0660);

    m_nWake = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { Serve(); });
    return 0;
}

// Must not be called from the handler: that runs on m_thread, which would then join itself. A
// second call finds both descriptors at -1 and does nothing.
void CControlServer::Stop()
{
    if (m_thread.joinable()) {
        uint64_t one = 1;
        (void)::write(m_nWake, &one, sizeof one);
        m_thread.join();
    }
    if (m_nListen >= 0) {
        ::close(m_nListen);
        m_nListen = -1;
        ::unlink(m_strPath.c_str());
    }
    if (m_nWake >= 0) {
        ::close(m_nWake);
        m_nWake = -1;
    }
}

void CControlServer::Serve()
{
    for (;;) {
        pollfd fds[2] = {{m_nListen, POLLIN, 0}, {m_nWake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the listener, so a stop wins over a waiting connection.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ServeOne(fd);
        ::close(fd);
    }
}

void CControlServer::ServeOne(int fd)
{
    // A peer that connects and says nothing must not hold the channel.
    timeval tv {2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

    // The code is read before the peer is judged, so that a denied client
    // always gets its status rather than a reset connection.
    unsigned char b[4];
    if (!ReadFull(fd, b, sizeof b))
        return;
    uint32_t nCode = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;

    ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        LogEvent("Control request denied: peer credentials unavailable");
        WriteStatus(fd, kDenied);
        return;
    }
    if (!IsPeerAllowed(cred.uid, cred.gid, zpath::kAdminGroup)) {
        LogEvent("Control request %u denied for uid %u (pid %d)", nCode, static_cast<unsigned>(cred.uid),
                 static_cast<int>(cred.pid));
        WriteStatus(fd, kDenied);
        return;
    }
    // The status goes out only after the handler returns, so a long request keeps its client, and
    // the clients queued behind it, waiting.
    WriteStatus(fd, m_handler ? m_handler(nCode) : static_cast<uint32_t>(kNotReady));
}

} // namespace zctl
