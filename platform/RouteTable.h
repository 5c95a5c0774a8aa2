#pragma once
// The computer's IPv4 routes, read from the kernel over route netlink: the
// main table, the route the kernel would take to one address, and the
// default gateway.
#include <linux/netlink.h>

#include <cstdint>
#include <vector>

// The kind of a route, numbered as route tables number them: 3 direct (the
// destination is on a local link), 4 indirect (through a gateway).
enum class RouteType : int {
    Direct = 3,
    Indirect = 4,
};

struct RouteEntry {
    uint32_t nDestination = 0; // first octet most significant
    uint32_t nMask = 0;
    uint32_t nNextHop = 0; // 0 for a direct route
    uint32_t nSource = 0;  // preferred source address, 0 when none
    int nIfIndex = 0;
    uint32_t nMetric = 0;
    RouteType nType = RouteType::Direct;
};

// The mask of a prefix length (0 to 32).
uint32_t MaskOfPrefix(unsigned nPrefixLength);

// Reads one RTM_NEWROUTE message; false when it is not an IPv4 unicast route.
bool ParseRouteMessage(const nlmsghdr& message, RouteEntry& entry);

// The unicast routes of the main table; false when they cannot be read.
bool ReadRouteTable(std::vector<RouteEntry>& arrEntries);

class CNetlinkRoute;

// The unicast route the kernel takes to nDestination (its destination and
// mask are those of the address itself); false when there is none (no
// route, or the address is local, broadcast or otherwise not unicast).
bool GetBestRoute(uint32_t nDestination, RouteEntry& route);
// The same over a socket the caller keeps for many look-ups.
bool GetBestRoute(CNetlinkRoute& netlink, uint32_t nDestination, RouteEntry& route);
