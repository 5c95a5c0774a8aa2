/*
 * Turns route netlink messages into RouteEntry values with addresses in host byte order. A table
 * dump and a single-address query both pass their replies through ParseRouteMessage, which rejects
 * anything but IPv4 unicast routes. The dump further keeps just the main table, while the query
 * leaves the choice of table to the kernel.
 */
#include "platform/RouteTable.h"

#include <arpa/inet.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/NetlinkRoute.h"

namespace {

bool ReadAddress(const void* pAttribute, size_t nLength, uint32_t& nAddress)
{
    // On a missing or odd-sized attribute the output is left untouched, so the caller's default
    // stands.
    if (pAttribute == nullptr || nLength != 4)
        return false;
    uint32_t nNetwork = 0;
    std::memcpy(&nNetwork, pAttribute, 4);
    nAddress = ntohl(nNetwork);
    return true;
}

// Unlike addresses, these values travel in host byte order, so no ntohl here.
bool ReadNumber(const void* pAttribute, size_t nLength, uint32_t& nNumber)
{
    if (pAttribute == nullptr || nLength != 4)
        return false;
    std::memcpy(&nNumber, pAttribute, 4);
    return true;
}

} // namespace

uint32_t MaskOfPrefix(unsigned nPrefixLength)
{
    // Prefix 0 needs its own case because shifting a 32-bit value by 32 is undefined.
    if (nPrefixLength == 0)
        return 0;
    if (nPrefixLength >= 32)
        return 0xFFFFFFFFu;
    // For prefix 24 the shift gives 256, minus 1 is 0xFF, and the complement is 0xFFFFFF00.
    return ~((1u << (32 - nPrefixLength)) - 1);
}

bool ParseRouteMessage(const nlmsghdr& message, RouteEntry& entry)
{
    if (message.nlmsg_type != RTM_NEWROUTE || message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg)))
        return false;
    rtmsg route {};
    std::memcpy(&route, NLMSG_DATA(&message), sizeof(route));
    if (route.rtm_family != AF_INET || route.rtm_type != RTN_UNICAST || route.rtm_dst_len > 32)
        return false;
    const void* arrAttributes[RTA_MAX + 1];
    size_t arrLengths[RTA_MAX + 1];
    ParseRouteAttributes(message, sizeof(rtmsg), arrAttributes, RTA_MAX, arrLengths);

    // Clears values of an earlier parse, since attributes absent from this message write nothing.
    // A default route, for instance, carries no destination and keeps 0 with mask 0.
    entry = RouteEntry {};
    entry.nMask = MaskOfPrefix(route.rtm_dst_len);
    ReadAddress(arrAttributes[RTA_DST], arrLengths[RTA_DST], entry.nDestination);
    entry.nDestination &= entry.nMask;
    ReadAddress(arrAttributes[RTA_GATEWAY], arrLengths[RTA_GATEWAY], entry.nNextHop);
    ReadAddress(arrAttributes[RTA_PREFSRC], arrLengths[RTA_PREFSRC], entry.nSource);
    uint32_t nIfIndex = 0;
    if (ReadNumber(arrAttributes[RTA_OIF], arrLengths[RTA_OIF], nIfIndex))
        entry.nIfIndex = static_cast<int>(nIfIndex);
    ReadNumber(arrAttributes[RTA_PRIORITY], arrLengths[RTA_PRIORITY], entry.nMetric);
    // A gateway of 0 means none was read, so the type follows from the next hop alone.
    entry.nType = entry.nNextHop != 0 ? RouteType::Indirect : RouteType::Direct;
    return true;
}

bool ReadRouteTable(std::vector<RouteEntry>& arrEntries)
{
    arrEntries.clear();
    CNetlinkRoute netlink;
    rtmsg family {};
    family.rtm_family = AF_INET;
    // Entries are gathered apart, so a dump that fails midway leaves the caller an empty list, not
    // a partial one.
    std::vector<RouteEntry> arrRead;
    const bool bRead = netlink.Dump(RTM_GETROUTE, family, [&](const nlmsghdr& message) {
        if (message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg)))
            return;
        rtmsg route {};
        std::memcpy(&route, NLMSG_DATA(&message), sizeof(route));
        if (route.rtm_table != RT_TABLE_MAIN)
            return;
        RouteEntry entry;
        if (ParseRouteMessage(message, entry))
            arrRead.push_back(entry);
    });
    if (!bRead)
        return false;
    arrEntries = std::move(arrRead);
    return true;
}

bool GetBestRoute(uint32_t nDestination, RouteEntry& route)
{
    CNetlinkRoute netlink;
    return GetBestRoute(netlink, nDestination, route);
}

bool GetBestRoute(CNetlinkRoute& netlink, uint32_t nDestination, RouteEntry& route)
{
    // The request is sent as one block, so the members must lie in netlink order without gaps: 16
    // + 12 + 4 + 4 = 36 bytes, which is also nlmsg_len.
    struct {
        nlmsghdr header;
        rtmsg route;
        rtattr destination;
        uint32_t nAddress;
    } request {};
    request.header.nlmsg_len = sizeof(request);
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.route.rtm_family = AF_INET;
    request.route.rtm_dst_len = 32;
    request.destination.rta_type = RTA_DST;
    request.destination.rta_len = RTA_LENGTH(sizeof(uint32_t));
    request.nAddress = htonl(nDestination);
    bool bFound = false;
    const bool bRead =
        netlink.Query(request.header, [&](const nlmsghdr& message) { bFound = ParseRouteMessage(message, route); });
    return bRead && bFound;
}
