/*
 * Exchanges one request at a time over an unconnected UDP socket. Exchange builds the packet once,
 * then on each try sends it and alternates Receive and Parse until a datagram matches the request
 * id or the try's deadline passes. Parse offers a datagram to m_answer first and to the library's
 * parser when that declines. Both work in buffers the channel owns, so a channel serves one thread
 * and one exchange at a time.
 */
#include "service/snmp/SnmpV1Channel.h"

#include "service/snmp/SnmpAnswerMatch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/snmp_impl.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr size_t kFirstSendSize = SNMP_MAX_MSG_SIZE; // the library grows it for longer requests

// Splits the wait because tv_usec must stay below one million: 2500000 gives 2 seconds and 500000
// microseconds.
timeval TimevalOf(long nMicroseconds)
{
    return {nMicroseconds / 1000000, static_cast<suseconds_t>(nMicroseconds % 1000000)};
}

} // namespace

CSnmpV1Channel::CSnmpV1Channel(int fd, const sockaddr_storage& peer, long nTimeout)
    : m_fd(fd),
      m_peer(peer),
      m_nPeerLength(peer.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in)),
      m_nTimeout(nTimeout),
      m_nReceiveTimeout(0),
      m_arrReceive(SNMP_MAX_RCV_MSG_SIZE)
{
}

std::unique_ptr<CSnmpV1Channel> CSnmpV1Channel::Open(const sockaddr_storage& peer, long nTimeout)
{
    if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6)
        return nullptr;
    const int fd = socket(peer.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<CSnmpV1Channel>(new CSnmpV1Channel(fd, peer, std::max(nTimeout, 0L)));
}

CSnmpV1Channel::~CSnmpV1Channel()
{
    close(m_fd);
    std::free(m_pSend);
}

long CSnmpV1Channel::Receive(long nWait)
{
    int nFlags = 0;
    // A zero SO_RCVTIMEO means waiting without limit, so a wait of zero has to use MSG_DONTWAIT
    // instead. The option is set only when the wait differs from the one in force, which saves a
    // system call when successive waits are equal.
    if (nWait <= 0)
        nFlags = MSG_DONTWAIT;
    else if (nWait != m_nReceiveTimeout) {
        const timeval tv = TimevalOf(nWait);
        if (setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
            return -1;
        m_nReceiveTimeout = nWait;
    }
    const ssize_t n = recv(m_fd, m_arrReceive.data(), m_arrReceive.size(), nFlags);
    if (n >= 0)
        return static_cast<long>(n);
    // An interrupted receive counts as no datagram, not as a failure: Exchange then works out the
    // time left and waits again.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

const snmp_pdu* CSnmpV1Channel::Parse(size_t nLength, long nRequestId)
{
    m_pLibraryAnswer.reset();
    const snmp_pdu* pAnswer = nullptr;
    // Read takes the length by value, so the library's path below still starts with the full
    // length. There, snmp_comstr_parse reduces nLength to what follows the community, which is the
    // length snmp_pdu_parse needs.
    if (m_answer.Read(m_arrReceive.data(), nLength))
        pAnswer = &m_answer.Pdu();
    else {
        u_char community[COMMUNITY_MAX_LEN];
        size_t nCommunity = sizeof community;
        long nVersion = -1;
        u_char* pData = snmp_comstr_parse(m_arrReceive.data(), &nLength, community, &nCommunity, &nVersion);
        if (!pData || (nVersion != SNMP_VERSION_1 && nVersion != SNMP_VERSION_2c))
            return nullptr;
        // Zeroed memory matters here: when the parse fails halfway, snmp_free_pdu later walks the
        // structure and must find null pointers in the fields that were not reached.
        m_pLibraryAnswer.reset(static_cast<netsnmp_pdu*>(std::calloc(1, sizeof(netsnmp_pdu))));
        if (!m_pLibraryAnswer)
            return nullptr;
        m_pLibraryAnswer->version = nVersion;
        if (snmp_pdu_parse(m_pLibraryAnswer.get(), pData, &nLength) != 0)
            return nullptr;
        pAnswer = m_pLibraryAnswer.get();
    }
    // A stray or late datagram: the wait goes on.
    return IsAnswerTo(*pAnswer, nRequestId) ? pAnswer : nullptr;
}

const snmp_pdu* CSnmpV1Channel::Exchange(int nCommand, std::string_view community,
                                         const std::vector<unsigned long>* pNames, size_t nNames, int nRetries)
{
    // Allocated with malloc because the library may reallocate the buffer while it builds. The
    // pointer and size are kept, so a grown buffer serves later requests too.
    if (!m_pSend) {
        m_pSend = static_cast<u_char*>(std::malloc(kFirstSendSize));
        if (!m_pSend)
            return nullptr;
        m_nSendSize = kFirstSendSize;
    }
    const long nRequestId = snmp_get_next_reqid();
    size_t nLength = 0;
    if (!BuildSnmpV1Request(m_pSend, m_nSendSize, nLength, nCommand, nRequestId, community, pNames, nNames)
        || nLength == 0 || nLength > m_nSendSize)
        return nullptr;
    // The request sits at the end of the buffer, and its start can be computed only after the
    // build, which may have changed both pointer and size. A 43-byte request in 1500 bytes starts
    // at offset 1457.
    const u_char* pPacket = m_pSend + m_nSendSize - nLength;

    // Each try sends the same bytes with the same request id, so a slow answer to the first try is
    // accepted during the second.
    for (int nTry = 0; nTry <= std::max(nRetries, 0); ++nTry) {
        if (sendto(m_fd, pPacket, nLength, 0, reinterpret_cast<const sockaddr*>(&m_peer), m_nPeerLength) < 0)
            return nullptr;
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::microseconds(m_nTimeout);
        for (long nWait = m_nTimeout;;) {
            const long nReceived = Receive(nWait);
            if (nReceived == -2)
                return nullptr; // the socket itself failed
            if (nReceived >= 0)
                if (const snmp_pdu* pAnswer = Parse(static_cast<size_t>(nReceived), nRequestId))
                    return pAnswer;
            // The wait shrinks towards a fixed deadline, so stray datagrams cannot prolong a try:
            // with one second allowed, a stray after 300 ms leaves 700 ms.
            nWait =
                std::chrono::duration_cast<std::chrono::microseconds>(tEnd - std::chrono::steady_clock::now()).count();
            if (nWait <= 0)
                break; // this try timed out
        }
    }
    return nullptr;
}
