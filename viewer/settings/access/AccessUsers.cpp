/*
 * Builds, takes apart and checks the strings that stand for users in the settings. An entry is a
 * head, ";" and the permission tokens; the head is the key, optionally followed by "/" and a
 * description. The lookups compare keys only, so a changed description does not hide a user. Token
 * texts come from the string table, and the group tables below fix their order.
 */
#include "viewer/settings/access/AccessUsers.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/resources/StringTable.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace access_users {

namespace {

constexpr unsigned kService[] = {PERM_START_SERVICE, PERM_STOP_SERVICE};
constexpr unsigned kMonitor[] = {PERM_NEW_SCAN_MONITOR, PERM_SCANNERS_MONITOR, PERM_DEVICES_MONITOR, PERM_NODES_MONITOR,
                                 PERM_STATUS_MONITOR};
constexpr unsigned kViews[] = {PERM_NETWORK_VIEW, PERM_PERFORMANCE_VIEW};
constexpr unsigned kReports[] = {PERM_ADD_REPORTS, PERM_BUILTIN_REPORTS, PERM_USER_DEFINE_REPORTS};
constexpr unsigned kAlerts[] = {PERM_STATE_ALERTS, PERM_THRESHOLD_ALERTS};
constexpr unsigned kSettings[] = {PERM_ACCESS_SETTINGS, PERM_SNMP_SETTINGS, PERM_DEVICES_SETTINGS, PERM_NODES_SETTINGS,
                                  PERM_ALERTS_SETTINGS};

// The spans point into the arrays above, which live as long as the program, so callers may keep
// what PermissionGroups returns.
constexpr PermissionGroup kGroups[] = {
    {PERM_GROUP_SERVICE, kService}, {PERM_GROUP_MONITOR, kMonitor}, {PERM_GROUP_VIEWS, kViews},
    {PERM_GROUP_REPORTS, kReports}, {PERM_GROUP_ALERTS, kAlerts},   {PERM_GROUP_SETTINGS, kSettings},
};

std::string_view Head(std::string_view strEntry)
{
    // Without a ";" find gives npos and substr returns the whole entry. The result is a view into
    // the caller's text.
    return strEntry.substr(0, strEntry.find(';'));
}

} // namespace

std::span<const PermissionGroup> PermissionGroups()
{
    return kGroups;
}

std::vector<std::string> AllTokens()
{
    std::vector<std::string> arr;
    for (const PermissionGroup& group : kGroups) {
        for (const unsigned nToken : group.arrTokens)
            arr.push_back(LoadString(nToken));
    }
    return arr;
}

std::string AccessSettingsToken()
{
    return LoadString(PERM_ACCESS_SETTINGS);
}

// The loaded account text already holds the key, "/" and description, so only the ";" after the
// head is added here.
std::string GuestEntry()
{
    std::string s = LoadString(IDS_GUEST_ACCOUNT) + ";";
    for (const std::string& strToken : AllTokens())
        s += strToken + ";";
    return s;
}

std::string GuestKey()
{
    return EntryKey(LoadString(IDS_GUEST_ACCOUNT));
}

std::string EntryKey(std::string_view strEntry)
{
    const std::string_view head = Head(strEntry);
    return std::string(head.substr(0, head.find('/')));
}

std::string EntryDescription(std::string_view strEntry)
{
    const std::string_view head = Head(strEntry);
    const size_t nSlash = head.find('/');
    return nSlash == std::string_view::npos ? std::string() : std::string(head.substr(nSlash + 1));
}

int FindUser(const std::vector<std::string>& arrUsers, std::string_view strKey)
{
    for (size_t i = 0; i < arrUsers.size(); ++i) {
        if (EntryKey(arrUsers[i]) == strKey)
            return int(i);
    }
    return -1;
}

bool OtherHoldsAccessSettings(const std::vector<std::string>& arrUsers, std::string_view strKey)
{
    const std::string strToken = AccessSettingsToken();
    for (const std::string& strEntry : arrUsers) {
        if (EntryKey(strEntry) == strKey)
            continue;
        // An entry that does not parse counts as not holding the token.
        const std::optional<UserAccessEntry> entry = ParseUserAccessEntry(strEntry);
        if (entry && std::find(entry->arrTokens.begin(), entry->arrTokens.end(), strToken) != entry->arrTokens.end())
            return true;
    }
    return false;
}

bool IsValidUserName(std::string_view strName)
{
    // An empty name also gives npos here and is refused.
    if (strName.find_first_not_of(". ") == std::string_view::npos)
        return false;
    return strName.find_first_of(kForbiddenNameCharacters) == std::string_view::npos;
}

bool IsValidMac(std::string_view strMac)
{
    // The cast matters: isxdigit is undefined for negative char values.
    return strMac.size() == 12
        && std::all_of(strMac.begin(), strMac.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })
        && strMac.find_first_not_of('0') != std::string_view::npos;
}

bool IsValidIp(std::string_view strIp)
{
    // inet_pton needs a terminated string, which a view does not promise, hence the copy.
    in_addr address {};
    return inet_pton(AF_INET, std::string(strIp).c_str(), &address) == 1 && address.s_addr != INADDR_NONE;
}

std::string NewUserKey(std::string_view strName, std::string_view strScope)
{
    std::string strKey(strName);
    std::string scope;
    for (const char c : strScope) {
        if (c != '@' && c != '/' && c != ';')
            scope += c;
    }
    if (!scope.empty())
        strKey += "@" + scope;
    return strKey;
}

} // namespace access_users
