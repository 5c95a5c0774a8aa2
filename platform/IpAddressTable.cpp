/*
 * Copies the IPv4 entries of the system's interface address list into a vector, with addresses and
 * masks in host byte order. The vector is cleared first, so a failed read leaves it empty.
 */
#include "platform/IpAddressTable.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool ReadIpAddressTable(std::vector<IpAddressEntry>& arrEntries)
{
    arrEntries.clear();
    ifaddrs* pList = nullptr;
    if (::getifaddrs(&pList) != 0)
        return false;
    for (const ifaddrs* p = pList; p != nullptr; p = p->ifa_next) {
        if (p->ifa_addr == nullptr || p->ifa_addr->sa_family != AF_INET)
            continue;
        IpAddressEntry entry;
        entry.nAddress = ntohl(reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr);
        if (p->ifa_netmask != nullptr && p->ifa_netmask->sa_family == AF_INET)
            entry.nMask = ntohl(reinterpret_cast<const sockaddr_in*>(p->ifa_netmask)->sin_addr.s_addr);
        entry.strInterface = p->ifa_name;
        // An address with a label ("eth0:1") belongs to the interface named
        // before the colon.
        const std::string strDevice = entry.strInterface.substr(0, entry.strInterface.find(':'));
        // if_nametoindex gives 0 when no interface has that name.
        entry.nIfIndex = static_cast<int>(::if_nametoindex(strDevice.c_str()));
        arrEntries.push_back(std::move(entry));
    }
    ::freeifaddrs(pList);
    return true;
}
