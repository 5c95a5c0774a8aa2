/*
 * Sends one request to the kernel over a route netlink socket and hands each matching answer to a
 * callback. Query numbers the request, then receives datagrams and passes them to
 * WalkNetlinkMessages, whose result says whether to read on, succeed or fail. The callback can use
 * ParseRouteAttributes to index a message's attributes. Messages are handed on as they arrive, so
 * a query that fails may already have delivered some.
 */
#include "platform/NetlinkRoute.h"

#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

NetlinkWalk WalkNetlinkMessages(const uint8_t* pData, size_t nLength, uint32_t nSeq,
                                const std::function<void(const nlmsghdr&)>& onMessage)
{
    // Messages are copied out to aligned storage: the datagram buffer is,
    // but recorded bytes handed in by a caller need not be.
    std::vector<uint8_t> message;
    size_t nOffset = 0;
    while (nOffset < nLength) {
        if (nLength - nOffset < sizeof(nlmsghdr))
            return NetlinkWalk::Error;
        nlmsghdr header {};
        std::memcpy(&header, pData + nOffset, sizeof(header));
        // Checked before the length is used: a length of 0 would never move nOffset on, and one
        // past the end would read outside the datagram.
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > nLength - nOffset)
            return NetlinkWalk::Error;
        // Steps are rounded up to 4 bytes but held to the bytes left. In a 146-byte datagram with
        // messages of 76 and 70 bytes, the second would step 72, is held to 70, and the loop ends
        // at 146.
        const size_t nMessageLength = header.nlmsg_len;
        // Late answers to an earlier request that timed out carry its old number and are skipped.
        if (header.nlmsg_seq == nSeq) {
            if (header.nlmsg_type == NLMSG_DONE)
                return NetlinkWalk::Done;
            if (header.nlmsg_type == NLMSG_ERROR) {
                if (nMessageLength < NLMSG_LENGTH(sizeof(nlmsgerr)))
                    return NetlinkWalk::Error;
                nlmsgerr error {};
                std::memcpy(&error, pData + nOffset + NLMSG_HDRLEN, sizeof(error));
                // An error code of 0 is the acknowledgement of a request.
                return error.error == 0 ? NetlinkWalk::Done : NetlinkWalk::Error;
            }
            message.assign(pData + nOffset, pData + nOffset + nMessageLength);
            // The storage is reused for the next message, so the callback must copy what it wants
            // to keep.
            onMessage(*reinterpret_cast<const nlmsghdr*>(message.data()));
            if ((header.nlmsg_flags & NLM_F_MULTI) == 0)
                return NetlinkWalk::Done;
        }
        // The last message of a datagram may lack its padding.
        nOffset += std::min<size_t>(NLMSG_ALIGN(nMessageLength), nLength - nOffset);
    }
    return NetlinkWalk::More;
}

void ParseRouteAttributes(const nlmsghdr& message, size_t nFixedLength, const void** arrAttributes, size_t nMax,
                          size_t* arrLengths)
{
    for (size_t i = 0; i <= nMax; ++i) {
        arrAttributes[i] = nullptr;
        arrLengths[i] = 0;
    }
    const size_t nStart = NLMSG_HDRLEN + NLMSG_ALIGN(nFixedLength);
    if (message.nlmsg_len < nStart)
        return;
    const auto* pBytes = reinterpret_cast<const uint8_t*>(&message);
    size_t nOffset = nStart;
    // nOffset stays at or below nlmsg_len, so the unsigned subtraction cannot wrap; the nAdvance
    // test below keeps it so.
    while (message.nlmsg_len - nOffset >= sizeof(rtattr)) {
        rtattr attribute {};
        std::memcpy(&attribute, pBytes + nOffset, sizeof(attribute));
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > message.nlmsg_len - nOffset)
            return;
        // The mask drops the nested and byte-order flag bits. Of two attributes with the same
        // type, the later one wins.
        const unsigned nType = attribute.rta_type & NLA_TYPE_MASK;
        if (nType <= nMax) {
            arrAttributes[nType] = pBytes + nOffset + RTA_LENGTH(0);
            arrLengths[nType] = attribute.rta_len - RTA_LENGTH(0);
        }
        const size_t nAdvance = RTA_ALIGN(attribute.rta_len);
        if (nAdvance >= message.nlmsg_len - nOffset)
            return;
        nOffset += nAdvance;
    }
}

CNetlinkRoute::CNetlinkRoute()
{
    m_nSocket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (m_nSocket < 0)
        return;
    sockaddr_nl local {};
    local.nl_family = AF_NETLINK;
    if (::bind(m_nSocket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        ::close(m_nSocket);
        m_nSocket = -1;
    }
}

CNetlinkRoute::~CNetlinkRoute()
{
    if (m_nSocket >= 0)
        ::close(m_nSocket);
}

bool CNetlinkRoute::Query(nlmsghdr& request, const std::function<void(const nlmsghdr&)>& onMessage)
{
    if (m_nSocket < 0)
        return false;
    request.nlmsg_seq = ++m_nSeq;
    request.nlmsg_pid = 0;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    // Sends nlmsg_len bytes starting at the header, so the body must follow it in memory, as Dump
    // lays it out.
    if (::sendto(m_nSocket, &request, request.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel))
        != static_cast<ssize_t>(request.nlmsg_len))
        return false;

    // Dumps come in datagrams of up to a page or so; 32 KiB holds any of them.
    std::vector<uint8_t> buffer(32768);
    for (;;) {
        pollfd fd {m_nSocket, POLLIN, 0};
        // Each wait gets the full 2000 ms, so a long dump may take longer in total.
        const int nReady = ::poll(&fd, 1, static_cast<int>(kTimeout.count()));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            return false;
        sockaddr_nl from {};
        socklen_t nFromLength = sizeof(from);
        // MSG_TRUNC makes recvfrom return the datagram's real length, which lets the size test
        // below notice one that did not fit.
        const ssize_t nRead = ::recvfrom(m_nSocket, buffer.data(), buffer.size(), MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &nFromLength);
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (static_cast<size_t>(nRead) > buffer.size())
            return false; // truncated: never expected with this buffer size
        if (from.nl_pid != 0)
            continue; // not from the kernel
        switch (WalkNetlinkMessages(buffer.data(), static_cast<size_t>(nRead), m_nSeq, onMessage)) {
        case NetlinkWalk::More:
            break;
        case NetlinkWalk::Done:
            return true;
        case NetlinkWalk::Error:
            return false;
        }
    }
}
