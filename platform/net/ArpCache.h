#pragma once
// The computer's own ARP cache (IPv4 neighbours of every interface), read
// from the kernel over route netlink.
#include <linux/netlink.h>

#include <cstdint>
#include <vector>

// The kind of an entry, numbered as address tables number them: 1 other,
// 2 invalid, 3 dynamic, 4 static.
enum class ArpEntryType : int {
    Other = 1,
    Invalid = 2,
    Dynamic = 3,
    Static = 4,
};

struct ArpCacheEntry {
    uint32_t nAddress = 0;               // first octet most significant
    std::vector<uint8_t> arrPhysAddress; // empty when the kernel holds none
    int nIfIndex = 0;
    uint16_t nState = 0; // the kernel's NUD_* state bits
    ArpEntryType nType = ArpEntryType::Other;
};

// Permanent and no-ARP entries are static; reachable, stale, delay and probe
// dynamic; incomplete and failed invalid; anything else other.
ArpEntryType ArpTypeOfState(uint16_t nState);

// Reads one RTM_NEWNEIGH message; false when it is not an IPv4 neighbour
// with an address.
bool ParseNeighbourMessage(const nlmsghdr& message, ArpCacheEntry& entry);

// The whole cache, in the kernel's order; false when it cannot be read.
bool ReadArpCache(std::vector<ArpCacheEntry>& arrEntries);
