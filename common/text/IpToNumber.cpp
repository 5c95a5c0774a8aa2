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
