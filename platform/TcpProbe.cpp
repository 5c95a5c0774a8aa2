/*
 * Tests whether a TCP port accepts connections by starting a non-blocking connect, so that poll,
 * not the kernel's much longer connect timeout, limits the wait.
 */
#include "platform/TcpProbe.h"

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zname {

bool TcpConnects(uint32_t dwAddress, uint16_t nPort, std::chrono::milliseconds bound)
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return false;
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(nPort);
    to.sin_addr.s_addr = dwAddress;
    bool bConnected = false;
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0) {
        bConnected = true;
    } else if (errno == EINPROGRESS) {
        // POLLOUT shows just that the attempt has ended; SO_ERROR tells how, with 0 for connected
        // and ECONNREFUSED for a refusal.
        pollfd pfd {s, POLLOUT, 0};
        int nError = 0;
        socklen_t nLen = sizeof(nError);
        bConnected = poll(&pfd, 1, static_cast<int>(bound.count())) == 1
            && getsockopt(s, SOL_SOCKET, SO_ERROR, &nError, &nLen) == 0 && nError == 0;
    }
    close(s);
    return bConnected;
}

} // namespace zname
