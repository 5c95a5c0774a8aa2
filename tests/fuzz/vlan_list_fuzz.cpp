// libFuzzer target for the VLAN list of a port (CDbItem::m_strPortVlans: the
// VLAN numbers or names a switch gave, ";"-separated), as the network map
// splits it: no entry holds a ";", one more entry than there are ";", each
// entry a piece of the list, and the entries joined by ";" give the list
// back.
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/views/network/MapLayerRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strList(reinterpret_cast<const char*>(pData), nSize);
    const auto arrEntries = SplitVlanList(strList);
    size_t nSeparators = 0;
    for (char c : strList)
        nSeparators += c == ';';
    if (arrEntries.size() != nSeparators + 1)
        std::abort();
    std::string strJoined;
    for (size_t i = 0; i < arrEntries.size(); ++i) {
        const std::string_view strEntry = arrEntries[i];
        if (strEntry.find(';') != std::string_view::npos
            || (!strEntry.empty()
                && (strEntry.data() < strList.data() || strEntry.data() + strEntry.size() > strList.data() + nSize)))
            std::abort();
        if (i > 0)
            strJoined += ';';
        strJoined += strEntry;
    }
    if (strJoined != strList)
        std::abort();
    return 0;
}
