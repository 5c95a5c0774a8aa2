#pragma once
// The address list of a device (CDbItem::m_strIpList): one address alone, or
// two or more addresses each followed by ";". The first is the address the
// scanners use.
#include <string>
#include <string_view>
#include <vector>

// The addresses of the list, in order (empty entries left out).
std::vector<std::string> SplitIpList(std::string_view strList);
// The first address of the list (the one the scanners use); empty for an
// empty list.
std::string FirstIpOfList(std::string_view strList);
// The list text of the addresses.
std::string FormatIpList(const std::vector<std::string>& arrAddresses);
// True when the address is a whole entry of the list.
bool IpListHolds(std::string_view strList, std::string_view strAddress);
// The list without the address (every whole entry of it); a list left with
// one address loses its ";".
std::string RemoveFromIpList(std::string_view strList, std::string_view strAddress);
