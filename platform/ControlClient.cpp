#include "platform/ControlClient.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zctl {

int SendControlCode(uint32_t nCode, uint32_t& nStatus, const std::string& socketPath)
{
    sockaddr_un addr {};
    if (socketPath.size() >= sizeof addr.sun_path)
        return ENAMETOOLONG;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // A request like a database reset may take the service a while.
    timeval tv {60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        int rc = errno;
        ::close(fd);
        return rc;
    }
    unsigned char b[4] = {static_cast<unsigned char>(nCode), static_cast<unsigned char>(nCode >> 8),
                          static_cast<unsigned char>(nCode >> 16), static_cast<unsigned char>(nCode >> 24)};
    if (::send(fd, b, sizeof b, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof b)) {
        // The service answers a denied peer and closes at once, maybe before
        // the code went out: its status may still be waiting to be read.
        int rc = errno ? errno : EIO;
        if (rc != EPIPE && rc != ECONNRESET) {
            ::close(fd);
            return rc;
        }
    }
    size_t got = 0;
    while (got < sizeof b) {
        ssize_t r = ::recv(fd, b + got, sizeof b - got, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            int rc = r == 0 ? ECONNRESET : errno;
            ::close(fd);
            return rc;
        }
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    nStatus = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return 0;
}

} // namespace zctl
