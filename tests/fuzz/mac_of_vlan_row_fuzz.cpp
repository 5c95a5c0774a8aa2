// libFuzzer target for the MAC in a VLAN-aware forwarding row's identifier
// (CForwardingTable::MacOfVlanRow): the result is refused, empty, or twelve
// upper-case hexadecimal digits; twelve digits are the six arcs after the
// fourteenth, each an octet, read back; it is refused only when one of those
// arcs is a number over 255.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/scan/forwarding/ForwardingTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strOid(reinterpret_cast<const char*>(pData), nSize);
    const std::optional<std::string> mac = CForwardingTable::MacOfVlanRow(strOid);

    std::vector<std::string_view> arrArcs;
    for (size_t pos = 0; !strOid.empty() && pos <= strOid.size();) {
        size_t dot = strOid.find('.', pos);
        if (dot == std::string::npos)
            dot = strOid.size();
        arrArcs.push_back(std::string_view(strOid).substr(pos, dot - pos));
        pos = dot + 1;
    }
    bool bOverOctet = false;
    for (size_t i = 14; i < arrArcs.size(); ++i) {
        const std::string_view a = arrArcs[i];
        const size_t nDigits =
            a.find_first_not_of('0') == std::string_view::npos ? 0 : a.size() - a.find_first_not_of('0');
        if (!a.empty() && a.find_first_not_of("0123456789") == std::string_view::npos
            && (nDigits > 3 || std::atoi(std::string(a).c_str()) > 255))
            bOverOctet = true;
    }
    if (!mac) {
        if (!bOverOctet)
            std::abort();
        return 0;
    }
    if (mac->empty())
        return 0;
    if (mac->size() != 12 || mac->find_first_not_of("0123456789ABCDEF") != std::string::npos || arrArcs.size() != 20)
        std::abort();
    for (size_t i = 0; i < 6; ++i)
        if (std::strtoul(mac->substr(2 * i, 2).c_str(), nullptr, 16)
            != std::strtoul(std::string(arrArcs[14 + i]).c_str(), nullptr, 10))
            std::abort();
    return 0;
}
