/*
 * Reduces a device's address list to one address, by configured entry or by fallback.
 */
#include "common/settings/PreferredAddress.h"

#include "common/records/DeviceIpList.h"
#include "common/settings/SettingsEntries.h"

std::string PreferredAddress(std::string_view strMac, std::string_view strIpList,
                             const std::vector<std::string>& arrPreferredAddresses)
{
    // Returns before the entries are searched, so a preferred entry cannot override a lone
    // address.
    if (strIpList.find(';') == std::string_view::npos)
        return std::string(strIpList);
    if (auto strPreferred = FindKeyValue(arrPreferredAddresses, strMac))
        return *strPreferred;
    return FirstIpOfList(strIpList);
}
