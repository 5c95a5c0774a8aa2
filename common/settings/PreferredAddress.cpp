#include "common/settings/PreferredAddress.h"

#include "common/settings/SettingsEntries.h"

std::string PreferredAddress(std::string_view strMac, std::string_view strIpList,
                             const std::vector<std::string>& arrPreferredAddresses)
{
    const size_t nSemi = strIpList.find(';');
    if (nSemi == std::string_view::npos)
        return std::string(strIpList);
    if (auto strPreferred = FindKeyValue(arrPreferredAddresses, strMac))
        return *strPreferred;
    return std::string(strIpList.substr(0, nSemi));
}
