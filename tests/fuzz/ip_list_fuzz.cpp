// libFuzzer target for a device's address list (CDbItem::m_strIpList, from
// the device's own address table or a settings entry): the addresses read
// are the non-empty ";"-separated pieces in order; the list written back
// from them reads as the same addresses; the first usable address is one
// of them; an address taken out is no longer held and the others stay in
// order.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/DeviceIpList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strList(reinterpret_cast<const char*>(pData), nSize);
    const std::vector<std::string> arrAddresses = SplitIpList(strList);
    std::string strPieces;
    for (const std::string& strAddress : arrAddresses) {
        if (strAddress.empty() || strAddress.find(';') != std::string::npos || !IpListHolds(strList, strAddress))
            std::abort();
        strPieces += strAddress;
    }
    // Nothing but the separators is left out.
    std::string strWithout(strList);
    std::erase(strWithout, ';');
    if (strPieces != strWithout)
        std::abort();

    const std::string strWritten = FormatIpList(arrAddresses);
    if (SplitIpList(strWritten) != arrAddresses || (arrAddresses.size() > 1 && !strWritten.ends_with(';')))
        std::abort();

    const std::string strFirst = FirstIpOfList(strList);
    if (arrAddresses.empty() ? !strFirst.empty()
                             : std::find(arrAddresses.begin(), arrAddresses.end(), strFirst) == arrAddresses.end())
        std::abort();

    if (!arrAddresses.empty()) {
        const std::string& strGone = arrAddresses[nSize % arrAddresses.size()];
        const std::string strLeft = RemoveFromIpList(strList, strGone);
        std::vector<std::string> arrLeft = arrAddresses;
        std::erase(arrLeft, strGone);
        if (IpListHolds(strLeft, strGone) || SplitIpList(strLeft) != arrLeft)
            std::abort();
    }
    return 0;
}
