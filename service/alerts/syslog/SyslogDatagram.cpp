/*
 * Sends one message over a short-lived UDP socket: the address is parsed before a socket is
 * opened, so a bad listener leaves nothing to close.
 */
#include "service/alerts/syslog/SyslogDatagram.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

bool SendSyslogDatagram(std::string_view strListener, std::string_view strMessage, std::string* pstrError)
{
    const auto fail = [pstrError](std::string strWhy) {
        if (pstrError != nullptr)
            *pstrError = std::move(strWhy);
        return false;
    };
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kSyslogPort);
    // inet_pton needs a terminated string, which a string_view doesn't promise, hence the copy.
    if (inet_pton(AF_INET, std::string(strListener).c_str(), &addr.sin_addr) != 1)
        return fail("the listener is not a dotted IPv4 address");
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(std::string("socket: ") + std::strerror(errno));
    ssize_t nSent =
        sendto(fd, strMessage.data(), strMessage.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Saved before close, which may overwrite errno and so change the reason given below.
    const int nErrno = errno;
    close(fd);
    if (nSent < 0)
        return fail(std::string("send: ") + std::strerror(nErrno));
    if (nSent != static_cast<ssize_t>(strMessage.size()))
        return fail("send: only part of the message went out");
    return true;
}
