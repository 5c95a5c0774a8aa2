#pragma once
// The IPv4 addresses of the computer's own interfaces, with their masks.
#include <cstdint>
#include <string>
#include <vector>

struct IpAddressEntry {
    uint32_t nAddress = 0; // first octet most significant
    uint32_t nMask = 0;    // likewise
    int nIfIndex = 0;
    std::string strInterface;
};

// Every IPv4 address of every interface (up or not, loopback included), in
// the system's order; false when the table cannot be read.
bool ReadIpAddressTable(std::vector<IpAddressEntry>& arrEntries);
