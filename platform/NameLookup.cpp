/*
 * Turns dotted IPv4 text into addresses and back, and asks the system resolver for names.
 * ResolveName and ResolveAddress both try ParseIpv4 first: the one needs an address to look up,
 * the other skips the resolver when it gets one. Addresses stay in network byte order throughout.
 */
#include "platform/NameLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zname {

std::optional<uint32_t> ParseIpv4(std::string_view strIp)
{
    std::string strText(strIp);
    in_addr addr {};
    // The length differs from size() when the text holds a NUL, where inet_aton would stop
    // reading.
    if (strText.empty() || strText.size() != std::char_traits<char>::length(strText.c_str())
        || inet_aton(strText.c_str(), &addr) == 0)
        return std::nullopt;
    return addr.s_addr;
}

std::string ResolveName(std::string_view strIp)
{
    auto dwAddress = ParseIpv4(strIp);
    if (!dwAddress)
        return {};
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = *dwAddress;
    char szHost[NI_MAXHOST];
    // Without NI_NAMEREQD, an address with no name would come back as its own digits.
    if (getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof(sa), szHost, sizeof(szHost), nullptr, 0, NI_NAMEREQD) != 0)
        return {};
    return szHost;
}

std::optional<uint32_t> ResolveAddress(std::string_view strTarget)
{
    if (auto dwAddress = ParseIpv4(strTarget))
        return dwAddress;
    std::string strName(strTarget);
    if (strName.empty() || strName.size() != std::char_traits<char>::length(strName.c_str()))
        return std::nullopt;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps an address from being listed once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pList = nullptr;
    if (getaddrinfo(strName.c_str(), nullptr, &hints, &pList) != 0 || !pList)
        return std::nullopt;
    uint32_t dwAddress = reinterpret_cast<sockaddr_in*>(pList->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(pList);
    return dwAddress;
}

std::string FormatIpv4(uint32_t dwAddress)
{
    in_addr addr {};
    addr.s_addr = dwAddress;
    char szText[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &addr, szText, sizeof(szText)) ? szText : "";
}

} // namespace zname
