// The preferred address of a device: the one address the pages, reports,
// alerts and name look-ups show for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// With one address in the list (no ";"), the whole list, empty or not.
// Otherwise the value of the first preferred-address entry (the device MAC,
// "/", an address) for the MAC, and without one the list's first usable host
// address (FirstIpOfList).
std::string PreferredAddress(std::string_view strMac, std::string_view strIpList,
                             const std::vector<std::string>& arrPreferredAddresses);
