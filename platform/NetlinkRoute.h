#pragma once
// A route netlink socket for the kernel's tables (neighbours, routes): one
// request, then every answer message, with a bounded wait. The message walk
// is kept apart from the socket so that it can be fed recorded bytes.
#include <linux/netlink.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

// What became of a walk over netlink answers.
enum class NetlinkWalk {
    More,  // every message was handed on; more datagrams follow
    Done,  // the end of a dump, or the acknowledgement of a single request
    Error, // the kernel answered an error, or the bytes are malformed
};

// Hands each message of one datagram with the sequence number nSeq to
// onMessage (other sequence numbers are skipped). A single answer (no
// NLM_F_MULTI) ends the walk with Done after it is handed on.
NetlinkWalk WalkNetlinkMessages(const uint8_t* pData, size_t nLength, uint32_t nSeq,
                                const std::function<void(const nlmsghdr&)>& onMessage);

class CNetlinkRoute {
public:
    CNetlinkRoute();
    ~CNetlinkRoute();
    CNetlinkRoute(const CNetlinkRoute&) = delete;
    CNetlinkRoute& operator=(const CNetlinkRoute&) = delete;

    bool IsOpen() const { return m_nSocket >= 0; }

    // Sends the request (its header's length, sequence and port are filled
    // here) and hands every answer message to onMessage until the answer
    // ends. False on any error, a kernel error or when no answer came
    // within the time-out.
    bool Query(nlmsghdr& request, const std::function<void(const nlmsghdr&)>& onMessage);

    // A dump of one kernel table: a request of type nType (RTM_GETNEIGH,
    // RTM_GETROUTE) with NLM_F_DUMP whose body is the given family message,
    // then Query.
    template <class Body>
    bool Dump(uint16_t nType, const Body& body, const std::function<void(const nlmsghdr&)>& onMessage)
    {
        struct {
            nlmsghdr header;
            Body body;
        } request {};
        request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Body));
        request.header.nlmsg_type = nType;
        request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        request.body = body;
        return Query(request.header, onMessage);
    }

    // The wait for each answer datagram.
    static constexpr std::chrono::milliseconds kTimeout {2000};

private:
    int m_nSocket = -1;
    uint32_t m_nSeq = 0;
};

// The attributes of a route netlink message after its fixed part of
// nFixedLength bytes, by type (the highest type kept is nMax); absent ones
// are null. Attributes that overrun the message end the walk.
void ParseRouteAttributes(const nlmsghdr& message, size_t nFixedLength, const void** arrAttributes, size_t nMax,
                          size_t* arrLengths);
