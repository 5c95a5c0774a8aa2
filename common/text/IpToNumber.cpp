#include "common/text/IpToNumber.h"

#include <arpa/inet.h>
#include <string>

bool ParseIpNumber(std::string_view strIp, uint32_t& nNumber)
{
    // The parser needs a terminated text; an embedded zero ends it early,
    // which would accept "1.2.3.4\0junk", so refuse that outright.
    if (strIp.find('\0') != std::string_view::npos)
        return false;
    in_addr addr {};
    if (::inet_aton(std::string(strIp).c_str(), &addr) == 0)
        return false;
    nNumber = ntohl(addr.s_addr);
    return true;
}

uint32_t IpToNumber(std::string_view strIp)
{
    uint32_t nNumber = 0;
    return ParseIpNumber(strIp, nNumber) ? nNumber : 0xFFFFFFFFu;
}

bool IsUsableHostAddress(std::string_view strIp, std::string_view strMask)
{
    uint32_t nIp = 0;
    if (!ParseIpNumber(strIp, nIp))
        return false;
    const uint32_t nFirst = nIp >> 24;
    if (nFirst == 0 || nFirst == 127 || nFirst >= 224)
        return false;
    uint32_t nMask = 0;
    if (strMask.empty() || !ParseIpNumber(strMask, nMask))
        return true;
    if (nMask == 0)
        return false;
    const uint32_t nHost = ~nMask;
    // A /31 or /32 has no network or broadcast address of its own.
    if (nHost <= 1)
        return true;
    return (nIp & nHost) != 0 && (nIp & nHost) != nHost;
}
