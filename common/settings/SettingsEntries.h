#pragma once
// The text forms of the entries of the settings lists: how each is read and
// how each is built. Readers never throw; an entry that cannot be read yields
// nothing and is skipped by its user.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// NetworkEntry: a dotted address, "/", a dotted mask. It covers the addresses
// from the address as written (not masked) to the address ORed with the
// complement of the mask: 10.1.1.77/255.255.255.0 covers 10.1.1.77 to
// 10.1.1.255. Used by the SNMPv3, discovery, exclusion and node network lists
// and inside the filters of community entries.
struct NetworkEntry {
    std::string strAddress;
    std::string strMask;
    uint32_t nLow = 0;  // first address covered (IpToNumber order)
    uint32_t nHigh = 0; // last address covered

    // True when strIp parses as an address and lies in the range.
    bool Contains(std::string_view strIp) const;
};

// Splits at the first "/". Nothing when there is no "/" or when the address
// or the mask does not parse as an address.
std::optional<NetworkEntry> ParseNetworkEntry(std::string_view strEntry);
std::string FormatNetworkEntry(std::string_view strAddress, std::string_view strMask);

// True when strIp lies in the range of one entry of the list (entries that
// cannot be read are skipped).
bool IsInNetworkList(const std::vector<std::string>& arrNetworks, std::string_view strIp);

// The address filter of a community entry: NetworkEntry items each ended by
// ";" (the last ";" may be missing). TRUE when the filter is not empty and
// no item covers the address; items without "/" are skipped, so a filter
// made only of such items refuses every address.
bool IsOutsideAddressFilter(std::string_view strAddress, std::string_view strFilter);
// Builds a filter from network entries, each followed by ";".
std::string FormatAddressFilter(const std::vector<NetworkEntry>& arrNetworks);

// ---------------------------------------------------------------------------
// CommunityEntry: a community, ";", the rights ("READ ONLY", "READ WRITE",
// "WRITE ONLY"), optionally "|" and an address filter. The service queries
// with an entry only when its text holds ";READ".
inline constexpr const char* COMMUNITY_READ_ONLY = "READ ONLY";
inline constexpr const char* COMMUNITY_READ_WRITE = "READ WRITE";
inline constexpr const char* COMMUNITY_WRITE_ONLY = "WRITE ONLY";

struct CommunityEntry {
    std::string strCommunity; // text before the first ";"
    std::string strRights;    // text after the first ";" up to the first "|"
    std::string strFilter;    // text after the first "|"; empty: every address
    bool bRead = false;       // the entry's text holds ";READ"
};

// Nothing when the text before the first "|" does not hold exactly one ";":
// such an entry was written from a community that held ";" or "|" (or was
// edited by hand), and no split of it gives the community that was meant.
std::optional<CommunityEntry> ParseCommunityEntry(std::string_view strEntry);
std::string FormatCommunityEntry(std::string_view strCommunity, std::string_view strRights, std::string_view strFilter);

// ---------------------------------------------------------------------------
// KeyValueEntry: a key, "/", a value (device and node notes, preferred
// addresses). The entry for a key is the first whose text begins with the
// key followed by "/".
struct KeyValueEntry {
    std::string strKey;
    std::string strValue;
};

// Splits at the first "/"; nothing when there is none.
std::optional<KeyValueEntry> ParseKeyValueEntry(std::string_view strEntry);
std::string FormatKeyValueEntry(std::string_view strKey, std::string_view strValue);
// The value (text after the first "/") of the first entry that begins with
// strKey + "/"; nothing when none does.
std::optional<std::string> FindKeyValue(const std::vector<std::string>& arrEntries, std::string_view strKey);
// Makes strValue the value of strKey: the first entry for the key is
// replaced by the new entry, or taken out when strValue is empty; when there
// is none, a non-empty value is appended. False when the list is unchanged.
bool SetKeyValue(std::vector<std::string>& arrEntries, std::string_view strKey, std::string_view strValue);

// ---------------------------------------------------------------------------
// VlanNameEntry: a VLAN number, ";", a name.
struct VlanNameEntry {
    std::string strVlan;
    std::string strName;
};

// Splits at the first ";"; nothing when there is none.
std::optional<VlanNameEntry> ParseVlanNameEntry(std::string_view strEntry);
std::string FormatVlanNameEntry(std::string_view strVlan, std::string_view strName);
// The name (text after the first ";") of the first entry that begins with
// strVlan + ";"; nothing when none does.
std::optional<std::string> FindVlanName(const std::vector<std::string>& arrEntries, std::string_view strVlan);

// ---------------------------------------------------------------------------
// RouterEntry: a router address followed by "/SEED ROOT" or "/STAND ALONE".
inline constexpr const char* ROUTER_SEED_ROOT = "SEED ROOT";
inline constexpr const char* ROUTER_STAND_ALONE = "STAND ALONE";

struct RouterEntry {
    std::string strAddress;
    bool bSeedRoot = false; // else stand-alone
};

// Nothing when the text after the first "/" is neither kind.
std::optional<RouterEntry> ParseRouterEntry(std::string_view strEntry);
std::string FormatRouterEntry(std::string_view strAddress, bool bSeedRoot);

// ---------------------------------------------------------------------------
// PermanentConnectionEntry: for a root device its key followed by "/"; for
// any other device its uplink port key (device key, "/", ifIndex), ";", and
// the parent's port key. A root has both port keys empty.
struct PermanentConnectionEntry {
    std::string strDevice;       // text before the first "/"
    std::string strUplinkPort;   // text before the ";"; empty for a root
    std::string strDownlinkPort; // text after the ";"; empty for a root
};

// Nothing for an empty device key.
std::optional<PermanentConnectionEntry> ParsePermanentConnectionEntry(std::string_view strEntry);
std::string FormatRootConnection(std::string_view strDevice);
std::string FormatPermanentConnection(std::string_view strUplinkPort, std::string_view strDownlinkPort);

// ---------------------------------------------------------------------------
// UserAccessEntry: a user name (or "Everyone"), optionally "@" and a scope,
// "/", a description, ";", then every granted permission word followed by
// ";".
struct UserAccessEntry {
    std::string strUser;  // empty when the head holds no "/": matches nobody
    std::string strScope; // empty: any computer
    std::string strDescription;
    std::string strRights; // text after the first ";": the tokens, each followed by ";"
    std::vector<std::string> arrTokens;
};

// Nothing when the entry holds no ";" (no head, no tokens).
std::optional<UserAccessEntry> ParseUserAccessEntry(std::string_view strEntry);
// Nothing when the user name holds "@", "/" or ";"; those characters are
// dropped from the scope and the description.
std::optional<std::string> FormatUserAccessEntry(std::string_view strUser, std::string_view strScope,
                                                 std::string_view strDescription,
                                                 const std::vector<std::string>& arrTokens);

// ---------------------------------------------------------------------------
// AlertDestinationEntry: a destination, optionally "|" and a filter of
// AlertFilterTerm items (a type digit, "/", a pattern, ";"). An entry
// without filter receives every alert; one with a filter receives an alert
// when one of its terms matches.
enum AlertFilterType : int {
    ALERT_FILTER_MAC = 0,
    ALERT_FILTER_IP = 1,
    ALERT_FILTER_NAME = 2,
    ALERT_FILTER_ALERT = 3,
    ALERT_FILTER_DESCRIPTION = 4,
};

struct AlertFilterTerm {
    AlertFilterType nType = ALERT_FILTER_MAC;
    std::string strPattern;
};

struct AlertDestinationEntry {
    std::string strDestination;
    std::string strFilter; // empty: no filter, every alert is received

    bool HasFilter() const { return !strFilter.empty(); }
};

// E-mail, trap and syslog entries: the filter follows the first "|".
AlertDestinationEntry ParseAlertDestination(std::string_view strEntry);
// Run-command entries: the filter follows the last "|", since the command's
// parameters may themselves hold one.
AlertDestinationEntry ParseRunCommandDestination(std::string_view strEntry);
// The destination, and "|" and the filter when the filter is not empty.
std::string FormatAlertDestination(std::string_view strDestination, std::string_view strFilter);

// The terms of a filter, cut at each ";" (a rest without ";" is a last
// term). Terms without "/" and terms whose type is not exactly "0" to "4"
// are left out: they never match, so a filter that holds only such terms
// receives nothing.
std::vector<AlertFilterTerm> ParseAlertFilter(std::string_view strFilter);
std::string FormatAlertFilter(const std::vector<AlertFilterTerm>& arrTerms);

// ---------------------------------------------------------------------------
// RunCommandEntry: the destination of a run-command entry, six parts each
// followed by ";": name, program, parameters, user name, domain name,
// password. A part with no ";" left after it, and every later part, is
// empty.
struct RunCommandEntry {
    std::string strName;
    std::string strProgram;
    std::string strParameters;
    std::string strUser;
    std::string strDomain;
    std::string strPassword;

    // The account is used only when user, domain and password are all set.
    bool HasAccount() const { return !strUser.empty() && !strDomain.empty() && !strPassword.empty(); }
};

RunCommandEntry ParseRunCommandEntry(std::string_view strDestination);
std::string FormatRunCommandEntry(const RunCommandEntry& entry);

// ---------------------------------------------------------------------------
// A text typed for a list entry, after leading and trailing blanks were
// dropped. It is refused when it holds one of the separators its entry
// format splits at, a control character (line breaks among them: the
// service's files and commands carry one line), or more than nMaxLength
// characters (UTF-8 code points).
enum class EntryTextFault {
    None,
    Separator,
    ControlCharacter,
    TooLong
};
inline constexpr size_t kMaxEntryName = 255;  // names, communities, patterns
inline constexpr size_t kMaxEntryPath = 4095; // file paths

bool HoldsAnyOf(std::string_view strText, std::string_view strSeparators);
EntryTextFault CheckEntryText(std::string_view strText, std::string_view strSeparators,
                              size_t nMaxLength = kMaxEntryName);

// ---------------------------------------------------------------------------
// MAC pattern (node exclude and unmanage lists): up to 12 characters compared
// position by position with a node MAC, case-sensitively; "*" matches any
// one character. A shorter pattern tests only the leading characters; an
// empty pattern matches every MAC; a position beyond the MAC never matches.
bool MacPatternMatches(std::string_view strPattern, std::string_view strMac);
