#pragma once
// Where the service may send SNMP communities and SNMPv3 requests when it
// looks for devices: the subnets of this computer's own interfaces, the
// discovery networks of the settings and the configured routers. Addresses
// learnt elsewhere (route next hops, node addresses, other addresses of a
// device) are probed only when they lie in this scope.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/IpAddressTable.h"

class CZandrelDoc;

class CCredentialScope {
public:
    CCredentialScope(const CZandrelDoc& doc, const std::vector<IpAddressEntry>& arrLocal);
    bool Contains(std::string_view strAddress) const;

private:
    std::vector<std::pair<uint32_t, uint32_t>> m_arrRanges; // first and last address, IpToNumber order
};
