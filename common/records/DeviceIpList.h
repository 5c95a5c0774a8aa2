#pragma once
// The address list of a device (CDbItem::m_strIpList): one address alone, or
// two or more addresses each followed by ";". The first usable host address
// is the one the scanners use and the pages show: the address the device
// last answered on, unless the settings name a preferred one.
#include <string>
#include <string_view>
#include <vector>

// The addresses of the list, in order (empty entries left out).
std::vector<std::string> SplitIpList(std::string_view strList);
// The first usable host address of the list (IsUsableHostAddress, without
// masks): the one the scanners use and the pages show. The first address when
// none is usable; empty for an empty list.
std::string FirstIpOfList(std::string_view strList);
// One row of a device's own address table: an address and its mask (empty
// when the table gives none).
struct OwnAddressRow {
    std::string strAddress;
    std::string strMask;
};
// A device's list from its own address table (rows in table order) and the
// address it answered on: the answered address first, so that the scanners
// and the pages use the address the device is reached on, then the table's
// other usable host addresses (with their masks).
std::string OwnIpList(const std::vector<OwnAddressRow>& arrTable, const std::string& strAnswered);
// The list with the address moved to its front; unchanged when the address
// is not a whole entry of it.
std::string LeadIpList(std::string_view strList, std::string_view strAddress);
// The list text of the addresses.
std::string FormatIpList(const std::vector<std::string>& arrAddresses);
// True when the address is a whole entry of the list.
bool IpListHolds(std::string_view strList, std::string_view strAddress);
// The list without the address (every whole entry of it); a list left with
// one address loses its ";".
std::string RemoveFromIpList(std::string_view strList, std::string_view strAddress);
