#pragma once
// The addresses that discovery probes for one entry of the discovery
// networks list.
#include <cstdint>

struct NetworkEntry;

struct ProbeRange {
    uint32_t nFirst = 1; // IpToNumber order, both ends included;
    uint32_t nLast = 0;  // empty when nFirst > nLast
    bool IsEmpty() const { return nFirst > nLast; }
};

// The entry's range, from its address as written to that address ORed with
// the complement of the mask, without the subnet's own network and broadcast
// addresses; a mask of 255.255.255.255 names the one address.
ProbeRange ProbeRangeOf(const NetworkEntry& network);
