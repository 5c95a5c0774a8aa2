#pragma once
// The users list as the Access area edits it: the permission tree (six
// groups of the 19 tokens), the guest entry, entry keys, and the checks of
// a new user's name and scope.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace access_users {

struct PermissionGroup {
    unsigned nCaption;                   // string id of the group's caption (never stored)
    std::span<const unsigned> arrTokens; // string ids of its tokens
};
std::span<const PermissionGroup> PermissionGroups();
// The 19 token texts in tree order.
std::vector<std::string> AllTokens();
// The text of the "Access Settings" token.
std::string AccessSettingsToken();

// "Guest/<description>;" and the 19 tokens.
std::string GuestEntry();
// The guest's key, "Guest".
std::string GuestKey();

// The key of an entry: the text before the first "/" of its head.
std::string EntryKey(std::string_view strEntry);
// The description of an entry: its head after the first "/".
std::string EntryDescription(std::string_view strEntry);
// The first entry with the key; -1 when none.
int FindUser(const std::vector<std::string>& arrUsers, std::string_view strKey);
// Whether an entry other than those keyed strKey grants "Access Settings"
// (as a token, not as any text of its head).
bool OtherHoldsAccessSettings(const std::vector<std::string>& arrUsers, std::string_view strKey);

// A user name may not be only periods and blanks nor hold any of these.
inline constexpr const char* kForbiddenNameCharacters = "\\/\"[]:|<>+=;,?*@";
bool IsValidUserName(std::string_view strName);
// A MAC scope: twelve hexadecimal digits, not all zero.
bool IsValidMac(std::string_view strMac);
// An IP scope: a dotted IPv4 address other than 255.255.255.255.
bool IsValidIp(std::string_view strIp);

// The key of a new user: the name, and "@" and the scope when the scope
// without "@", "/" and ";" is not empty.
std::string NewUserKey(std::string_view strName, std::string_view strScope);

} // namespace access_users
