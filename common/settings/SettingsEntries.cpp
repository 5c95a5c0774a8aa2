/*
 * Turns the one-line texts kept in the settings lists into structs and builds such texts again.
 * The parsers cut string views at a separator, mostly through SplitFirst and TakeItem, and copy
 * the pieces into strings, so a parsed entry does not depend on the text it came from. The
 * formatters join their parts as given; only FormatUserAccessEntry refuses or drops separators, so
 * other callers test typed text first with HoldsAnyOf or CheckEntryText. Lookups scan a list from
 * the front, so the first matching entry wins.
 */
#include "common/settings/SettingsEntries.h"

#include "common/text/IpToNumber.h"

#include <algorithm>

namespace {

// Text before and after the first occurrence of c; nothing when absent.
bool SplitFirst(std::string_view str, char c, std::string_view& before, std::string_view& after)
{
    auto pos = str.find(c);
    if (pos == std::string_view::npos)
        return false;
    before = str.substr(0, pos);
    after = str.substr(pos + 1);
    return true;
}

// Takes the text up to the next c from rest (the whole rest when there is no
// c) and drops it and its c from rest.
std::string_view TakeItem(std::string_view& rest, char c)
{
    auto pos = rest.find(c);
    // With no c, pos is npos, which substr clips to the end, so the item is the whole rest.
    std::string_view item = rest.substr(0, pos);
    // A c at the very end leaves rest empty, so a loop that runs until rest is empty sees no extra
    // item: "a;b;" gives "a" and "b", while "a;;b" gives an empty item between them.
    rest = pos == std::string_view::npos ? std::string_view() : rest.substr(pos + 1);
    return item;
}

std::string Concat(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (auto p : parts)
        s.append(p);
    return s;
}

// Drops the three characters at which ParseUserAccessEntry cuts, so that "a/b;c" becomes "abc" and
// cannot shift the later parts of an entry.
std::string WithoutSeparators(std::string_view str)
{
    std::string s;
    for (char c : str)
        if (c != '@' && c != '/' && c != ';')
            s.push_back(c);
    return s;
}

} // namespace

// --- NetworkEntry ----------------------------------------------------------

bool NetworkEntry::Contains(std::string_view strIp) const
{
    uint32_t n = 0;
    // An address that does not parse lies in no range; n is compared only after a successful
    // parse.
    return ParseIpNumber(strIp, n) && nLow <= n && n <= nHigh;
}

std::optional<NetworkEntry> ParseNetworkEntry(std::string_view strEntry)
{
    std::string_view address, mask;
    if (!SplitFirst(strEntry, '/', address, mask))
        return std::nullopt;
    uint32_t nAddress = 0, nMask = 0;
    if (!ParseIpNumber(address, nAddress) || !ParseIpNumber(mask, nMask))
        return std::nullopt;
    NetworkEntry entry;
    entry.strAddress = address;
    entry.strMask = mask;
    entry.nLow = nAddress;
    entry.nHigh = nAddress | ~nMask;
    return entry;
}

std::string FormatNetworkEntry(std::string_view strAddress, std::string_view strMask)
{
    return Concat({strAddress, "/", strMask});
}

bool IsInNetworkList(const std::vector<std::string>& arrNetworks, std::string_view strIp)
{
    for (const auto& str : arrNetworks) {
        auto entry = ParseNetworkEntry(str);
        if (entry && entry->Contains(strIp))
            return true;
    }
    return false;
}

bool IsOutsideAddressFilter(std::string_view strAddress, std::string_view strFilter)
{
    // No filter means no restriction. Without this return the empty text would skip the loop and
    // end at the refusal below.
    if (strFilter.empty())
        return false;
    while (!strFilter.empty()) {
        // TakeItem shortens strFilter on each pass, which is what ends the loop. An address that
        // does not parse is covered by no item, so any non-empty filter refuses it.
        auto entry = ParseNetworkEntry(TakeItem(strFilter, ';'));
        if (entry && entry->Contains(strAddress))
            return false;
    }
    return true;
}

std::string FormatAddressFilter(const std::vector<NetworkEntry>& arrNetworks)
{
    std::string s;
    // Written from the two texts; nLow and nHigh are not read, so changing only the numbers of an
    // entry has no effect here.
    for (const auto& entry : arrNetworks)
        s += Concat({entry.strAddress, "/", entry.strMask, ";"});
    return s;
}

// --- CommunityEntry --------------------------------------------------------

std::optional<CommunityEntry> ParseCommunityEntry(std::string_view strEntry)
{
    std::string_view community, rest;
    if (!SplitFirst(strEntry, ';', community, rest))
        return std::nullopt;
    if (community.find('|') != std::string_view::npos
        || rest.substr(0, rest.find('|')).find(';') != std::string_view::npos)
        return std::nullopt;
    CommunityEntry entry;
    entry.strCommunity = community;
    entry.strRights = rest.substr(0, rest.find('|'));
    // The community was found to hold no bar, so the first one in the whole entry is the one that
    // ended the rights above.
    auto bar = strEntry.find('|');
    if (bar != std::string_view::npos)
        entry.strFilter = strEntry.substr(bar + 1);
    // The match is case-sensitive and needs READ directly after a semicolon: "x;READ WRITE" sets
    // the flag, "x;WRITE ONLY" does not.
    entry.bRead = strEntry.find(";READ") != std::string_view::npos;
    return entry;
}

std::string FormatCommunityEntry(std::string_view strCommunity, std::string_view strRights, std::string_view strFilter)
{
    std::string s = Concat({strCommunity, ";", strRights});
    // The bar is left out with an empty filter; either way ParseCommunityEntry gives back an empty
    // strFilter.
    if (!strFilter.empty())
        s += Concat({"|", strFilter});
    return s;
}

// --- KeyValueEntry ---------------------------------------------------------

std::optional<KeyValueEntry> ParseKeyValueEntry(std::string_view strEntry)
{
    std::string_view key, value;
    // Only the first "/" divides, so the value may hold more of them: "a/b/c" gives key "a" and
    // value "b/c".
    if (!SplitFirst(strEntry, '/', key, value))
        return std::nullopt;
    return KeyValueEntry {std::string(key), std::string(value)};
}

std::string FormatKeyValueEntry(std::string_view strKey, std::string_view strValue)
{
    return Concat({strKey, "/", strValue});
}

std::optional<std::string> FindKeyValue(const std::vector<std::string>& arrEntries, std::string_view strKey)
{
    const std::string prefix = Concat({strKey, "/"});
    for (const auto& str : arrEntries)
        if (std::string_view(str).starts_with(prefix))
            return str.substr(str.find('/') + 1);
    return std::nullopt;
}

bool SetKeyValue(std::vector<std::string>& arrEntries, std::string_view strKey, std::string_view strValue)
{
    const std::string prefix = Concat({strKey, "/"});
    // Finds the entry FindKeyValue would find; later entries with the same key stay as they are.
    const auto it = std::find_if(arrEntries.begin(), arrEntries.end(),
                                 [&](const std::string& str) { return std::string_view(str).starts_with(prefix); });
    if (it == arrEntries.end()) {
        // Clearing a key that has no entry changes nothing.
        if (strValue.empty())
            return false;
        arrEntries.push_back(FormatKeyValueEntry(strKey, strValue));
        return true;
    }
    if (strValue.empty()) {
        arrEntries.erase(it);
        return true;
    }
    std::string strEntry = FormatKeyValueEntry(strKey, strValue);
    // An equal text counts as unchanged, so true means that the list really differs from before.
    if (*it == strEntry)
        return false;
    *it = std::move(strEntry);
    return true;
}

// --- VlanNameEntry ---------------------------------------------------------

std::optional<VlanNameEntry> ParseVlanNameEntry(std::string_view strEntry)
{
    std::string_view vlan, name;
    if (!SplitFirst(strEntry, ';', vlan, name))
        return std::nullopt;
    return VlanNameEntry {std::string(vlan), std::string(name)};
}

std::string FormatVlanNameEntry(std::string_view strVlan, std::string_view strName)
{
    return Concat({strVlan, ";", strName});
}

std::optional<std::string> FindVlanName(const std::vector<std::string>& arrEntries, std::string_view strVlan)
{
    // With the semicolon in the prefix, VLAN 1 does not pick up the entry "10;Office".
    const std::string prefix = Concat({strVlan, ";"});
    for (const auto& str : arrEntries)
        if (std::string_view(str).starts_with(prefix))
            return str.substr(str.find(';') + 1);
    return std::nullopt;
}

// --- RouterEntry -----------------------------------------------------------

std::optional<RouterEntry> ParseRouterEntry(std::string_view strEntry)
{
    std::string_view address, kind;
    if (!SplitFirst(strEntry, '/', address, kind))
        return std::nullopt;
    // The kind must match exactly, in case and with no blank after it. The address itself is not
    // checked.
    if (kind != ROUTER_SEED_ROOT && kind != ROUTER_STAND_ALONE)
        return std::nullopt;
    return RouterEntry {std::string(address), kind == ROUTER_SEED_ROOT};
}

std::string FormatRouterEntry(std::string_view strAddress, bool bSeedRoot)
{
    return Concat({strAddress, "/", bSeedRoot ? ROUTER_SEED_ROOT : ROUTER_STAND_ALONE});
}

// --- PermanentConnectionEntry ----------------------------------------------

std::optional<PermanentConnectionEntry> ParsePermanentConnectionEntry(std::string_view strEntry)
{
    PermanentConnectionEntry entry;
    // Without a "/" the whole text is the device key, as find gives npos and substr clips it.
    entry.strDevice = strEntry.substr(0, strEntry.find('/'));
    if (entry.strDevice.empty())
        return std::nullopt;
    std::string_view uplink, downlink;
    // "d1/3;d2/7" gives device "d1", uplink port "d1/3" and downlink port "d2/7"; a root such as
    // "d1/" has no semicolon and keeps both ports empty.
    if (SplitFirst(strEntry, ';', uplink, downlink)) {
        entry.strUplinkPort = uplink;
        entry.strDownlinkPort = downlink;
    }
    return entry;
}

std::string FormatRootConnection(std::string_view strDevice)
{
    return Concat({strDevice, "/"});
}

std::string FormatPermanentConnection(std::string_view strUplinkPort, std::string_view strDownlinkPort)
{
    return Concat({strUplinkPort, ";", strDownlinkPort});
}

// --- UserAccessEntry -------------------------------------------------------

std::optional<UserAccessEntry> ParseUserAccessEntry(std::string_view strEntry)
{
    std::string_view head, rights;
    // The semicolon is cut first, so a "/" or "@" among the tokens cannot be taken for part of the
    // head. "user@pc/desk;A;B;" gives user, pc, desk and the tokens A and B.
    if (!SplitFirst(strEntry, ';', head, rights))
        return std::nullopt;
    UserAccessEntry entry;
    // Copied before the loop below, which eats up the view.
    entry.strRights = rights;
    std::string_view userPart, description;
    if (SplitFirst(head, '/', userPart, description)) {
        entry.strDescription = description;
        std::string_view user, scope;
        // The "@" is looked for only before the "/", so a description may hold one.
        if (SplitFirst(userPart, '@', user, scope)) {
            entry.strUser = user;
            entry.strScope = scope;
        } else {
            entry.strUser = userPart;
        }
    }
    // Every token is followed by ";"; a rest without one is not a token.
    for (auto pos = rights.find(';'); pos != std::string_view::npos; pos = rights.find(';')) {
        entry.arrTokens.emplace_back(rights.substr(0, pos));
        rights.remove_prefix(pos + 1);
    }
    return entry;
}

std::optional<std::string> FormatUserAccessEntry(std::string_view strUser, std::string_view strScope,
                                                 std::string_view strDescription,
                                                 const std::vector<std::string>& arrTokens)
{
    // The name is refused instead of stripped, since a name with characters dropped would grant
    // the rights to a different user.
    if (strUser.find_first_of("@/;") != std::string_view::npos)
        return std::nullopt;
    std::string s(strUser);
    // Stripped before the test for empty, so a scope made only of separators leaves no lone "@".
    std::string scope = WithoutSeparators(strScope);
    if (!scope.empty())
        s += "@" + scope;
    // The "/" is written even for an empty description, because the parser takes the user only
    // from a head that has one.
    s += "/" + WithoutSeparators(strDescription) + ";";
    for (const auto& token : arrTokens)
        s += token + ";";
    return s;
}

// --- AlertDestinationEntry -------------------------------------------------

namespace {
// The caller picks the bar, the first or the last, or passes npos for none. A bar at the very end
// gives an empty filter, which HasFilter treats as none.
AlertDestinationEntry SplitDestination(std::string_view strEntry, size_t bar)
{
    if (bar == std::string_view::npos)
        return {std::string(strEntry), {}};
    return {std::string(strEntry.substr(0, bar)), std::string(strEntry.substr(bar + 1))};
}
} // namespace

AlertDestinationEntry ParseAlertDestination(std::string_view strEntry)
{
    return SplitDestination(strEntry, strEntry.find('|'));
}

AlertDestinationEntry ParseRunCommandDestination(std::string_view strEntry)
{
    return SplitDestination(strEntry, strEntry.rfind('|'));
}

std::string FormatAlertDestination(std::string_view strDestination, std::string_view strFilter)
{
    std::string s(strDestination);
    if (!strFilter.empty())
        s += Concat({"|", strFilter});
    return s;
}

std::vector<AlertFilterTerm> ParseAlertFilter(std::string_view strFilter)
{
    std::vector<AlertFilterTerm> arrTerms;
    while (!strFilter.empty()) {
        std::string_view type, pattern;
        // The item is already taken off strFilter when this test fails, so continue moves on to
        // the next one.
        if (!SplitFirst(TakeItem(strFilter, ';'), '/', type, pattern))
            continue;
        // Checking for one character from 0 to 4 keeps the cast below within the enumerators;
        // "10/x" fails by its length.
        if (type.size() != 1 || type[0] < '0' || type[0] > '4')
            continue;
        arrTerms.push_back({static_cast<AlertFilterType>(type[0] - '0'), std::string(pattern)});
    }
    return arrTerms;
}

std::string FormatAlertFilter(const std::vector<AlertFilterTerm>& arrTerms)
{
    std::string s;
    for (const auto& term : arrTerms)
        s += std::to_string(static_cast<int>(term.nType)) + "/" + term.strPattern + ";";
    return s;
}

// --- RunCommandEntry -------------------------------------------------------

RunCommandEntry ParseRunCommandEntry(std::string_view strDestination)
{
    RunCommandEntry entry;
    // The order here is the order of the parts in the text and must stay the same as in
    // FormatRunCommandEntry.
    std::string* fields[] = {&entry.strName, &entry.strProgram, &entry.strParameters,
                             &entry.strUser, &entry.strDomain,  &entry.strPassword};
    for (std::string* field : fields) {
        // "n;p;a;b" fills name, program and parameters; "b" has no semicolon after it and is
        // dropped. Text after the sixth semicolon is ignored.
        auto pos = strDestination.find(';');
        if (pos == std::string_view::npos)
            break;
        *field = strDestination.substr(0, pos);
        strDestination.remove_prefix(pos + 1);
    }
    return entry;
}

std::string FormatRunCommandEntry(const RunCommandEntry& entry)
{
    // The last semicolon is needed too: without it the parser would leave the password empty.
    return Concat({entry.strName, ";", entry.strProgram, ";", entry.strParameters, ";", entry.strUser, ";",
                   entry.strDomain, ";", entry.strPassword, ";"});
}

// --- Typed entry texts ----------------------------------------------------

bool HoldsAnyOf(std::string_view strText, std::string_view strSeparators)
{
    return strText.find_first_of(strSeparators) != std::string_view::npos;
}

EntryTextFault CheckEntryText(std::string_view strText, std::string_view strSeparators, size_t nMaxLength)
{
    if (HoldsAnyOf(strText, strSeparators))
        return EntryTextFault::Separator;
    size_t nLength = 0;
    // Read as unsigned, so that bytes from 0x80 up are not negative and taken for control
    // characters.
    for (unsigned char c : strText) {
        if (c < 0x20 || c == 0x7f)
            return EntryTextFault::ControlCharacter;
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the two bytes C3
        // A9 count as one character.
        if ((c & 0xc0) != 0x80)
            ++nLength;
    }
    return nLength > nMaxLength ? EntryTextFault::TooLong : EntryTextFault::None;
}

// --- MAC pattern -----------------------------------------------------------

bool MacPatternMatches(std::string_view strPattern, std::string_view strMac)
{
    // This test also keeps strMac[i] below within the MAC.
    if (strPattern.size() > strMac.size())
        return false;
    for (size_t i = 0; i < strPattern.size(); ++i)
        if (strPattern[i] != '*' && strPattern[i] != strMac[i])
            return false;
    return true;
}
