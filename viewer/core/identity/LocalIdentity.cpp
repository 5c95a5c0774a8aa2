/*
 * Gathers the user, host and network names of the running process in one pass, each step feeding
 * the next. The host name gives the computer name and is looked up for a canonical name and an
 * IPv4 address. That address, exchanged for a routed one when it is loopback, leads to the reverse
 * name and the MAC address. Helpers that fail return an empty value or false, so the identity can
 * come back partly filled.
 */
#include "viewer/core/identity/LocalIdentity.h"

#include "platform/IpAddressTable.h"
#include "platform/NameLookup.h"
#include "platform/RouteTable.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr size_t kComputerNameLength = 15;

std::string UserName()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* pEntry = nullptr;
    // A user without an entry gives return value 0 and a null pEntry, so both are tested. pw_name
    // points into buffer and is copied out before that goes.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &pEntry) != 0 || !pEntry)
        return {};
    return pEntry->pw_name;
}

std::string HostName()
{
    // Zeroed, with the last byte held back from gethostname, so a cut name still ends with a null.
    char szName[256] = {};
    if (::gethostname(szName, sizeof szName - 1) != 0)
        return {};
    return szName;
}

// The canonical name and the first IPv4 address (host order) of a host
// name.
bool LookUp(const std::string& strHost, std::string& strCanonical, uint32_t& nAddress)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* pResult = nullptr;
    if (strHost.empty() || ::getaddrinfo(strHost.c_str(), nullptr, &hints, &pResult) != 0 || !pResult)
        return false;
    if (pResult->ai_canonname)
        strCanonical = pResult->ai_canonname;
    nAddress = ntohl(reinterpret_cast<const sockaddr_in*>(pResult->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(pResult);
    return true;
}

// The address of the default route's interface (host order).
std::optional<uint32_t> DefaultRouteAddress()
{
    std::vector<RouteEntry> arrRoutes;
    if (!ReadRouteTable(arrRoutes))
        return std::nullopt;
    const RouteEntry* pDefault = nullptr;
    for (const RouteEntry& route : arrRoutes) {
        // Mask 0 marks a default route. The lowest metric wins, and the first listed wins a tie:
        // of metrics 600, 100, 100 the second route is taken.
        if (route.nMask == 0 && (!pDefault || route.nMetric < pDefault->nMetric))
            pDefault = &route;
    }
    if (!pDefault)
        return std::nullopt;
    if (pDefault->nSource != 0)
        return pDefault->nSource;
    std::vector<IpAddressEntry> arrAddresses;
    if (!ReadIpAddressTable(arrAddresses))
        return std::nullopt;
    for (const IpAddressEntry& entry : arrAddresses) {
        if (entry.nIfIndex == pDefault->nIfIndex)
            return entry.nAddress;
    }
    return std::nullopt;
}

// "%02X" per byte of the hardware address of the interface that holds
// nAddress; empty when it has none (loopback).
std::string MacOfAddress(uint32_t nAddress)
{
    std::vector<IpAddressEntry> arrAddresses;
    if (!ReadIpAddressTable(arrAddresses))
        return {};
    std::string strInterface;
    for (const IpAddressEntry& entry : arrAddresses) {
        if (entry.nAddress == nAddress) {
            strInterface = entry.strInterface;
            break;
        }
    }
    if (strInterface.empty())
        return {};
    ifaddrs* pList = nullptr;
    if (::getifaddrs(&pList) != 0)
        return {};
    std::string strMac;
    for (const ifaddrs* p = pList; p; p = p->ifa_next) {
        // The AF_PACKET entry of an interface carries its hardware address; ifa_addr may be null.
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET || strInterface != p->ifa_name)
            continue;
        const auto* pLink = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
        bool bZero = true;
        // sll_addr holds 8 bytes, while sll_halen can be larger on some link types.
        for (int i = 0; i < pLink->sll_halen && i < 8; ++i) {
            char szByte[3];
            std::snprintf(szByte, sizeof szByte, "%02X", pLink->sll_addr[i]);
            strMac += szByte;
            bZero = bZero && pLink->sll_addr[i] == 0;
        }
        if (bZero)
            strMac.clear();
        break;
    }
    ::freeifaddrs(pList);
    return strMac;
}

} // namespace

LocalIdentity ReadLocalIdentity()
{
    LocalIdentity id;
    id.m_strUserName = UserName();
    const std::string strHost = HostName();
    // Cut at the first dot, then to length: "build-server-node7.lan" becomes "build-server-node7",
    // then "build-server-no".
    id.m_strComputerName = strHost.substr(0, strHost.find('.')).substr(0, kComputerNameLength);

    std::string strCanonical;
    uint32_t nAddress = 0;
    if (!LookUp(strHost, strCanonical, nAddress))
        return id;
    const size_t nDot = strCanonical.find('.');
    if (nDot != std::string::npos)
        id.m_strDomainName = strCanonical.substr(nDot + 1);

    if ((nAddress >> 24) == 127) {
        if (std::optional<uint32_t> nRouted = DefaultRouteAddress())
            nAddress = *nRouted;
    }
    id.m_strLocalAddress = zname::FormatIpv4(htonl(nAddress));
    id.m_strDnsName = zname::ResolveName(id.m_strLocalAddress);
    id.m_strMacAddress = MacOfAddress(nAddress);
    return id;
}
