/*
 * Sends one message as a single IPv4 UDP datagram through a socket that lives for one call.
 */
#include "service/alerts/SyslogDatagram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

bool SendSyslogDatagram(std::string_view strListener, std::string_view strMessage)
{
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kSyslogPort);
    if (inet_pton(AF_INET, std::string(strListener).c_str(), &addr.sin_addr) != 1)
        return false;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ssize_t nSent =
        sendto(fd, strMessage.data(), strMessage.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    close(fd);
    // True means the kernel took the whole message; UDP does not tell whether a listener received
    // it.
    return nSent == static_cast<ssize_t>(strMessage.size());
}
