/*
 * Finds the entry of a users list that applies to an identity, and tests a token against granted
 * ones. GetUserPermissions passes over the list twice, first for an entry Matches accepts, then
 * for the guest entry, so a guest entry placed earlier does not win.
 */
#include "viewer/core/identity/UserPermissions.h"

#include "viewer/resources/StringTable.h"

#include <strings.h>

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Views need not end with a null, so the equal size bounds the comparison.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool Matches(std::string_view strEntry, const LocalIdentity& id)
{
    const size_t nSemi = strEntry.find(';');
    if (nSemi == std::string_view::npos)
        return false; // no head, no tokens
    const std::string_view strHead = strEntry.substr(0, nSemi);
    const size_t nSlash = strHead.find('/');
    // An entry without "/" has an empty user part and matches nobody.
    const std::string_view strUserPart =
        nSlash == std::string_view::npos ? std::string_view() : strHead.substr(0, nSlash);
    std::string_view strUser = strUserPart;
    std::string_view strScope;
    const size_t nAt = strUserPart.find('@');
    if (nAt != std::string_view::npos) {
        strUser = strUserPart.substr(0, nAt);
        strScope = strUserPart.substr(nAt + 1);
    }
    if (strUser.empty())
        return false;
    static const std::string strEveryone = LoadString(IDS_EVERYONE);
    if (!EqualsNoCase(strUser, id.m_strUserName) && !EqualsNoCase(strUser, strEveryone))
        return false;
    if (strScope.empty())
        return true;
    // The scope is not empty here, so identity fields left empty cannot match it.
    for (const std::string* p :
         {&id.m_strLocalAddress, &id.m_strMacAddress, &id.m_strDnsName, &id.m_strComputerName, &id.m_strDomainName}) {
        if (EqualsNoCase(strScope, *p))
            return true;
    }
    return false;
}

std::string TokensOf(const std::string& strEntry)
{
    return strEntry.substr(strEntry.find(';') + 1);
}

} // namespace

std::string GetUserPermissions(const std::vector<std::string>& arrUsers, const LocalIdentity& identity)
{
    for (const std::string& strEntry : arrUsers) {
        // The first match decides, even when it grants no tokens.
        if (Matches(strEntry, identity))
            return TokensOf(strEntry);
    }
    static const std::string strGuest = LoadString(IDS_GUEST_ACCOUNT);
    for (const std::string& strEntry : arrUsers) {
        const size_t nSemi = strEntry.find(';');
        // The whole head must equal the guest name, letter case included.
        if (nSemi != std::string::npos && std::string_view(strEntry).substr(0, nSemi) == strGuest)
            return TokensOf(strEntry);
    }
    return {};
}

bool IsPermitted(const std::vector<std::string>& arrUsers, std::string_view strPermissions, std::string_view strToken)
{
    if (arrUsers.empty())
        return true;
    // An empty token would search for ";" alone and be found in any list of granted tokens.
    if (strToken.empty())
        return false;
    return strPermissions.find(std::string(strToken) + ";") != std::string_view::npos;
}
