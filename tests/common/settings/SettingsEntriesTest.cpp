// Reading and building the entries of the settings lists.
#include "common/text/IpToNumber.h"
#include "common/settings/SettingsEntries.h"

#include <gtest/gtest.h>

// Checks the text forms of the settings lists in both directions: a text is parsed into its parts,
// and parts are formatted back into text. Most tests walk a table of rows, each with an entry and
// the parts expected from it, and stop the test when a row parses although it should not, or the
// reverse. Where a text has one written form, the loop also rebuilds it from the parsed parts and
// compares it with the input. The address numbers tested first are the base of the network ranges
// and address filters after them. No state passes from one test to another.
TEST(IpToNumber, OrdersAddressesAndFlagsTextsThatDoNotParse)
{
    // The first octet goes into the highest byte, 10 << 24 plus 1 here, so comparing two numbers
    // orders them as addresses.
    EXPECT_EQ(IpToNumber("10.0.0.1"), 0x0A000001u);
    EXPECT_LT(IpToNumber("10.0.0.2"), IpToNumber("11.0.0.0"));
    EXPECT_LT(IpToNumber("127.255.255.255"), IpToNumber("128.0.0.0")); // compared without sign
    EXPECT_EQ(IpToNumber("not an address"), 0xFFFFFFFFu);
    EXPECT_EQ(IpToNumber(""), 0xFFFFFFFFu);
    uint32_t n = 0;
    // This address has the same number that IpToNumber returns for a text it cannot read. Only the
    // bool of ParseIpNumber tells the two apart, so code that must know whether a text parsed has
    // to use it.
    EXPECT_TRUE(ParseIpNumber("255.255.255.255", n));
    EXPECT_EQ(n, 0xFFFFFFFFu);
    // 300 does not fit in one octet, so the text is refused and not wrapped to 44.
    EXPECT_FALSE(ParseIpNumber("10.0.0.300", n));
    // The explicit length 9 keeps the zero byte and the "x" in the view: seven characters of
    // address, then two more. A reader that stopped at the zero byte would accept the text as
    // 1.2.3.4.
    EXPECT_FALSE(ParseIpNumber(std::string_view("1.2.3.4\0x", 9), n));
}

TEST(SettingsEntries, NetworkEntries)
{
    const struct {
        const char* pszEntry;
        bool bRead;
        // Both ends belong to the range. Rows with bRead false hold 0 here only as filler, because
        // the loop leaves them before the comparison.
        uint32_t nLow, nHigh;
    } kCases[] = {
        {"10.1.0.0/255.255.0.0", true, 0x0A010000, 0x0A01FFFF},
        {"10.1.1.77/255.255.255.0", true, 0x0A01014D, 0x0A0101FF}, // the address as written, not masked
        {"192.168.1.5/255.255.255.255", true, 0xC0A80105, 0xC0A80105},
        {"0.0.0.0/0.0.0.0", true, 0, 0xFFFFFFFF},
        {"10.0.0.0", false, 0, 0}, // no "/"
        {"", false, 0, 0},
        {"/", false, 0, 0},
        {"10.0.0.0/", false, 0, 0},
        {"bad/255.0.0.0", false, 0, 0},
        {"10.0.0.0/bad", false, 0, 0},
        {"10.0.0.0/255.0.0.0/8", false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszEntry);
        auto entry = ParseNetworkEntry(c.pszEntry);
        // A mismatch ends the test here, so past this line an empty entry is one the row expected
        // and can be skipped.
        ASSERT_EQ(entry.has_value(), c.bRead);
        if (!entry)
            continue;
        EXPECT_EQ(entry->nLow, c.nLow);
        EXPECT_EQ(entry->nHigh, c.nHigh);
        // The address and mask are kept as texts beside the numbers, so the entry can be written
        // back as it was typed, host bits included.
        EXPECT_EQ(FormatNetworkEntry(entry->strAddress, entry->strMask), c.pszEntry);
    }

    auto entry = ParseNetworkEntry("10.1.1.77/255.255.255.0");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->Contains("10.1.1.76"));
    EXPECT_TRUE(entry->Contains("10.1.1.77"));
    EXPECT_TRUE(entry->Contains("10.1.1.255"));
    EXPECT_FALSE(entry->Contains("10.1.2.0"));
    EXPECT_FALSE(entry->Contains("garbage"));

    // An address that does not parse lies in no range, not even the top one.
    auto top = ParseNetworkEntry("255.255.255.255/255.255.255.255");
    // Both ends of this range are 0xFFFFFFFF, which is also the number IpToNumber gives for a text
    // that does not parse. Comparing numbers alone would place "host.lab.test" inside.
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->Contains("255.255.255.255"));
    EXPECT_FALSE(top->Contains("host.lab.test"));

    const std::vector<std::string> list {"junk", "172.16.0.0/255.240.0.0", "10.0.0.0/255.0.0.0"};
    EXPECT_TRUE(IsInNetworkList(list, "172.31.4.4"));
    EXPECT_TRUE(IsInNetworkList(list, "10.9.9.9"));
    EXPECT_FALSE(IsInNetworkList(list, "192.168.0.1"));
    // An empty list contains no address. This is the opposite of an empty address filter, which
    // admits them all.
    EXPECT_FALSE(IsInNetworkList({}, "10.0.0.1"));
}

// A filter is a row of network entries, each ended by ";". An address is outside when no usable
// item contains it.
TEST(SettingsEntries, AddressFilters)
{
    const struct {
        const char* pszFilter;
        const char* pszAddress;
        // True means the address is shut out. Only the empty text means "no filter": ";;;" and
        // "noslash;" hold no usable item either, yet they shut out 10.0.0.1. A bad item does not
        // spoil the good ones beside it, as the last row shows.
        bool bOutside;
    } kCases[] = {
        {"", "10.20.30.40", false}, // no filter admits every address
        {"10.0.0.0/255.0.0.0;", "10.20.30.40", false},
        {"10.0.0.0/255.0.0.0;", "11.0.0.1", true},
        {"10.0.0.0/255.0.0.0", "10.0.0.1", false}, // the last ";" may be missing
        {"192.168.0.0/255.255.0.0;10.0.0.0/255.0.0.0;", "10.1.1.1", false},
        {"noslash;", "10.0.0.1", true}, // items without "/" are skipped
        {";;;", "10.0.0.1", true},
        {"bad/255.0.0.0;10.0.0.0/255.0.0.0;", "10.0.0.1", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pszFilter) + " " + c.pszAddress);
        EXPECT_EQ(IsOutsideAddressFilter(c.pszAddress, c.pszFilter), c.bOutside);
    }
    auto a = ParseNetworkEntry("10.0.0.0/255.0.0.0");
    auto b = ParseNetworkEntry("192.168.1.0/255.255.255.0");
    // Each item gets its ";", the last one too, although the reading side does without the final
    // one.
    EXPECT_EQ(FormatAddressFilter({*a, *b}), "10.0.0.0/255.0.0.0;192.168.1.0/255.255.255.0;");
}

// An entry is "community;rights", with "|filter" after it when there is a filter. The first bar
// ends the rights, so any ";" or "|" behind it belongs to the filter.
TEST(SettingsEntries, CommunityEntries)
{
    const struct {
        const char* pszEntry;
        // Says whether the text splits into parts at all, which is separate from bRead, whether
        // the rights allow reading. "setter;WRITE ONLY" splits well but does not read.
        bool bParsed;
        // "pub|lic;READ ONLY" fails because the cut at the first bar leaves "pub", which has no
        // rights. "a;READ WRITE;READ ONLY" fails too: it is refused rather than split at one of
        // its two separators by guess.
        const char *pszCommunity, *pszRights, *pszFilter;
        bool bRead;
    } kCases[] = {
        {"public;READ ONLY", true, "public", "READ ONLY", "", true},
        {"private;READ WRITE|10.0.0.0/255.0.0.0;", true, "private", "READ WRITE", "10.0.0.0/255.0.0.0;", true},
        {"setter;WRITE ONLY", true, "setter", "WRITE ONLY", "", false},
        {"odd;READ ONLY|a;b|c", true, "odd", "READ ONLY", "a;b|c", true}, // filter after the first "|"
        {";READ ONLY", true, "", "READ ONLY", "", true},
        {"nothing", false, "", "", "", false},
        {"", false, "", "", "", false},
        // Written from a community holding "|" or ";": no split gives it.
        {"pub|lic;READ ONLY", false, "", "", "", false},
        {"a;READ WRITE;READ ONLY", false, "", "", "", false},
        {"a;b;READ ONLY|10.0.0.0/255.0.0.0;", false, "", "", "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszEntry);
        auto entry = ParseCommunityEntry(c.pszEntry);
        ASSERT_EQ(entry.has_value(), c.bParsed);
        if (!entry)
            continue;
        EXPECT_EQ(entry->strCommunity, c.pszCommunity);
        EXPECT_EQ(entry->strRights, c.pszRights);
        EXPECT_EQ(entry->strFilter, c.pszFilter);
        EXPECT_EQ(entry->bRead, c.bRead);
        // With an empty filter no bar is written, so "public;READ ONLY" comes back without a
        // trailing "|".
        EXPECT_EQ(FormatCommunityEntry(entry->strCommunity, entry->strRights, entry->strFilter), c.pszEntry);
    }
}

// CheckEntryText tells why a typed text cannot be stored, or None. Each caller passes the
// separators of its own entry form and a length limit.
TEST(SettingsEntries, TypedEntryTexts)
{
    // Each accented letter takes two bytes in UTF-8. A limit counted in bytes would refuse this
    // text; counted in characters it just fits, and one more "e" makes it too long.
    const std::string strAccents = [] {
        std::string s;
        for (int i = 0; i < 255; ++i)
            s += "\xc3\xa9"; // 255 characters, 510 bytes
        return s;
    }();
    const struct {
        std::string strText;
        // Only the characters named here count as separators, so "a;b" passes with an empty set.
        // Control characters are refused whatever the set holds, a tab as well as a line break.
        const char* pszSeparators;
        size_t nMax;
        EntryTextFault nFault;
    } kCases[] = {
        {"public", ";|", kMaxEntryName, EntryTextFault::None},
        {"pub|lic", ";|", kMaxEntryName, EntryTextFault::Separator},
        {"a;b", "", kMaxEntryName, EntryTextFault::None},
        {"a\r\nb", "", kMaxEntryName, EntryTextFault::ControlCharacter},
        {"a\tb", "", kMaxEntryName, EntryTextFault::ControlCharacter},
        {strAccents, "", kMaxEntryName, EntryTextFault::None},
        {strAccents + "e", "", kMaxEntryName, EntryTextFault::TooLong},
        {std::string(300, 'a'), "", kMaxEntryPath, EntryTextFault::None},
    };
    for (const auto& c : kCases) {
        // The first 12 bytes are enough to tell the rows apart, and they cut the accented text
        // after six whole letters.
        SCOPED_TRACE(c.strText.substr(0, 12));
        EXPECT_EQ(CheckEntryText(c.strText, c.pszSeparators, c.nMax), c.nFault);
    }
}

TEST(SettingsEntries, KeyValueEntriesAndLookUp)
{
    // The first "/" ends the key. Later ones stay in the value, so a description such as "a/b
    // switch" needs no escaping.
    auto entry = ParseKeyValueEntry("0050C2AABBCC/rack 4, a/b switch");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->strKey, "0050C2AABBCC");
    EXPECT_EQ(entry->strValue, "rack 4, a/b switch");
    EXPECT_FALSE(ParseKeyValueEntry("no separator"));
    EXPECT_EQ(FormatKeyValueEntry("0050C2AABBCC", "10.0.0.2"), "0050C2AABBCC/10.0.0.2");

    // The longer key stands first on purpose: a search that compared only the leading characters
    // would return "longer key" for "0050C2AABBCC". The key must match whole, up to its "/".
    const std::vector<std::string> list {"0050C2AABBCCDD/longer key", "0050C2AABBCC/10.0.0.2", "0050C2AABBCC/10.0.0.3",
                                         "001122334455"};
    EXPECT_EQ(FindKeyValue(list, "0050C2AABBCC"), "10.0.0.2"); // the first entry for the key
    EXPECT_EQ(FindKeyValue(list, "0050C2AABBCCDD"), "longer key");
    EXPECT_EQ(FindKeyValue(list, "001122334455"), std::nullopt); // no "/" after the key
    EXPECT_EQ(FindKeyValue(list, "0050C2"), std::nullopt);
    EXPECT_EQ(FindKeyValue({}, "x"), std::nullopt);
}

// SetKeyValue edits the list in place and returns whether it changed, which lets a caller tell an
// edit from a call that did nothing.
TEST(SettingsEntries, SetKeyValueReplacesRemovesOrAppends)
{
    // Holds a longer key that begins with the tested one, and then the tested key twice. A
    // replacement must therefore match the whole key and stop after its first entry.
    const std::vector<std::string> base {"0050C2AABBCCDD/longer key", "0050C2AABBCC/old", "0050C2AABBCC/second"};
    const struct {
        const char* pszKey;
        // Written as given, with no escaping of "/", ";" or line breaks. An empty value means
        // removal, so an entry with an empty value cannot be made this way.
        const char* pszValue;
        bool bChanged;
        std::vector<std::string> arrAfter;
    } kCases[] = {
        // The first entry of the key is replaced where it stands.
        {"0050C2AABBCC",
         "new/a;b\r\nline 2",
         true,
         {"0050C2AABBCCDD/longer key", "0050C2AABBCC/new/a;b\r\nline 2", "0050C2AABBCC/second"}},
        // An empty value takes out the first entry only.
        {"0050C2AABBCC", "", true, {"0050C2AABBCCDD/longer key", "0050C2AABBCC/second"}},
        // A key without an entry gets one at the end; an empty value, none.
        {"001122334455",
         "rack 4",
         true,
         {"0050C2AABBCCDD/longer key", "0050C2AABBCC/old", "0050C2AABBCC/second", "001122334455/rack 4"}},
        {"001122334455", "", false, base},
        // The same value again changes nothing.
        {"0050C2AABBCC", "old", false, base},
    };
    for (const auto& c : kCases) {
        // Each row starts from its own copy, as the call alters the list it is given.
        std::vector<std::string> list = base;
        EXPECT_EQ(SetKeyValue(list, c.pszKey, c.pszValue), c.bChanged) << c.pszKey << " " << c.pszValue;
        EXPECT_EQ(list, c.arrAfter) << c.pszKey << " " << c.pszValue;
    }
}

// The id ends at the first ";", so "Sales;East" stays whole as a name. Ids are compared as texts
// and not as numbers.
TEST(SettingsEntries, VlanNames)
{
    auto entry = ParseVlanNameEntry("10;Sales;East");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->strVlan, "10");
    EXPECT_EQ(entry->strName, "Sales;East");
    EXPECT_FALSE(ParseVlanNameEntry("10 Sales"));
    EXPECT_EQ(FormatVlanNameEntry("10", "Accounting"), "10;Accounting");

    // "100" stands before "10" so that a match on the leading characters would give "Servers". For
    // the doubled id "10" the first entry wins.
    const std::vector<std::string> list {"100;Servers", "10;Sales", "10;Other", "x y;Imported"};
    EXPECT_EQ(FindVlanName(list, "10"), "Sales");
    EXPECT_EQ(FindVlanName(list, "100"), "Servers");
    EXPECT_EQ(FindVlanName(list, "x y"), "Imported"); // imported ids may hold anything
    EXPECT_EQ(FindVlanName(list, "30"), std::nullopt);
}

// The word after the "/" must be exactly "SEED ROOT" or "STAND ALONE". Other case or a trailing
// space gives no entry, and does not fall back to false for the root flag.
TEST(SettingsEntries, RouterEntries)
{
    const struct {
        const char* pszEntry;
        bool bParsed;
        const char* pszAddress;
        bool bSeedRoot;
    } kCases[] = {
        {"10.0.0.1/SEED ROOT", true, "10.0.0.1", true},
        {"10.0.0.254/STAND ALONE", true, "10.0.0.254", false},
        {"10.0.0.1/seed root", false, "", false},
        {"10.0.0.1/SEED ROOT ", false, "", false},
        {"10.0.0.1", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszEntry);
        auto entry = ParseRouterEntry(c.pszEntry);
        ASSERT_EQ(entry.has_value(), c.bParsed);
        if (!entry)
            continue;
        EXPECT_EQ(entry->strAddress, c.pszAddress);
        EXPECT_EQ(entry->bSeedRoot, c.bSeedRoot);
        EXPECT_EQ(FormatRouterEntry(entry->strAddress, entry->bSeedRoot), c.pszEntry);
    }
}

// The text before the first "/" is the device. When ports follow, a ";" parts the uplink port from
// the downlink port, and the uplink keeps the device in front: "001122334455/3" is both the source
// of the device and the uplink itself.
TEST(SettingsEntries, PermanentConnections)
{
    const struct {
        const char* pszEntry;
        bool bParsed;
        // Both ports are empty for a root. An entry with nothing before its "/" has no device and
        // is refused, even when ports follow.
        const char *pszDevice, *pszUplink, *pszDownlink;
    } kCases[] = {
        {"001122334455/", true, "001122334455", "", ""},
        {"001122334455/3;AABBCCDDEEFF/17", true, "001122334455", "001122334455/3", "AABBCCDDEEFF/17"},
        {"001122334455", true, "001122334455", "", ""}, // no "/": the whole text is the device, a root
        {"", false, "", "", ""},
        {"/3;AABBCCDDEEFF/17", false, "", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszEntry);
        auto entry = ParsePermanentConnectionEntry(c.pszEntry);
        ASSERT_EQ(entry.has_value(), c.bParsed);
        if (!entry)
            continue;
        EXPECT_EQ(entry->strDevice, c.pszDevice);
        EXPECT_EQ(entry->strUplinkPort, c.pszUplink);
        EXPECT_EQ(entry->strDownlinkPort, c.pszDownlink);
    }
    // A root is written with the closing "/", while reading also takes it without one. Two texts
    // therefore mean the same root, which is why the loop above does not compare with rewritten
    // text.
    EXPECT_EQ(FormatRootConnection("001122334455"), "001122334455/");
    EXPECT_EQ(FormatPermanentConnection("001122334455/3", "AABBCCDDEEFF/17"), "001122334455/3;AABBCCDDEEFF/17");
}

// The first ";" ends the head, "user@scope/description", and what follows are the rights. The
// scope is optional: "alice@LAB/Admin" gives all three parts, "Everyone/All users" leaves the
// scope empty.
TEST(SettingsEntries, UserAccessEntries)
{
    const struct {
        const char* pszEntry;
        bool bParsed;
        const char *pszUser, *pszScope, *pszDescription, *pszRights;
        // A token counts only when a ";" closes it. For "Network View;trailing" the list holds one
        // token, while strRights keeps the whole text with the unfinished end.
        std::vector<std::string> arrTokens;
    } kCases[] = {
        {"Everyone/All users;Network View;", true, "Everyone", "", "All users", "Network View;", {"Network View"}},
        {"alice@LAB/Admin;Start Service;Stop Service;",
         true,
         "alice",
         "LAB",
         "Admin",
         "Start Service;Stop Service;",
         {"Start Service", "Stop Service"}},
        {"bob@10.0.0.5/;", true, "bob", "10.0.0.5", "", "", {}},
        {"Guest/Built-in account for guest access to the selected Zandrel server;Devices Monitor;",
         true,
         "Guest",
         "",
         "Built-in account for guest access to the selected Zandrel server",
         "Devices Monitor;",
         {"Devices Monitor"}},
        {"carol;Network View;", true, "", "", "", "Network View;", {"Network View"}}, // no "/": matches nobody
        {"dave/x;Network View;trailing", true, "dave", "", "x", "Network View;trailing", {"Network View"}},
        {"erin/no tokens", false, "", "", "", "", {}}, // no ";": no head, no tokens
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszEntry);
        auto entry = ParseUserAccessEntry(c.pszEntry);
        // "carol;Network View;" still counts as parsed, with an empty user, whereas a text without
        // any ";" gives no entry at all.
        ASSERT_EQ(entry.has_value(), c.bParsed);
        if (!entry)
            continue;
        EXPECT_EQ(entry->strUser, c.pszUser);
        EXPECT_EQ(entry->strScope, c.pszScope);
        EXPECT_EQ(entry->strDescription, c.pszDescription);
        EXPECT_EQ(entry->strRights, c.pszRights);
        EXPECT_EQ(entry->arrTokens, c.arrTokens);
    }

    EXPECT_EQ(FormatUserAccessEntry("alice", "LAB", "Admin", {"Start Service", "Stop Service"}),
              "alice@LAB/Admin;Start Service;Stop Service;");
    // The "/" and the ";" are written even when nothing stands between them. Without the "/" the
    // user would read back empty, and without the ";" the entry would not parse.
    EXPECT_EQ(FormatUserAccessEntry("Everyone", "", "", {}), "Everyone/;");
    // Separators are dropped from scope and description, refused in the user.
    EXPECT_EQ(FormatUserAccessEntry("bob", "a@b/c;d", "x;y/z", {"Network View"}), "bob@abcd/xyz;Network View;");
    // Dropping the separator here, as is done for the scope, would turn "bo;b" into "bob" and give
    // the rights to another user. No text is returned instead.
    EXPECT_EQ(FormatUserAccessEntry("bo;b", "", "", {}), std::nullopt);
    EXPECT_EQ(FormatUserAccessEntry("bo/b", "", "", {}), std::nullopt);
    EXPECT_EQ(FormatUserAccessEntry("bo@b", "", "", {}), std::nullopt);
}

// An alert entry is a destination, then a bar and a filter. The filter is in turn a list of
// "type/pattern" terms, each ended by ";".
TEST(SettingsEntries, AlertDestinationsAndFilters)
{
    const struct {
        const char* pszEntry;
        // Chooses the parser, because the two cut at different bars. A run command may hold a bar
        // in its parameters, as in "-a x|y", so its filter is looked for from the end; other
        // destinations are cut at the first bar.
        bool bRunCommand;
        const char *pszDestination, *pszFilter;
    } kCases[] = {
        {"ops@lab.test", false, "ops@lab.test", ""},
        {"ops@lab.test|0/00AA*;3/Port State;", false, "ops@lab.test", "0/00AA*;3/Port State;"},
        {"10.0.0.9|4/a|b;", false, "10.0.0.9", "4/a|b;"}, // the first bar
        {"10.0.0.9|", false, "10.0.0.9", ""},
        {"page;/usr/bin/pager;-a x|y;;;;|2/core*;", true, "page;/usr/bin/pager;-a x|y;;;;", "2/core*;"},
        {"page;/usr/bin/pager;-a;;;;", true, "page;/usr/bin/pager;-a;;;;", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszEntry);
        auto entry = c.bRunCommand ? ParseRunCommandDestination(c.pszEntry) : ParseAlertDestination(c.pszEntry);
        EXPECT_EQ(entry.strDestination, c.pszDestination);
        EXPECT_EQ(entry.strFilter, c.pszFilter);
        EXPECT_EQ(entry.HasFilter(), *c.pszFilter != '\0');
    }
    EXPECT_EQ(FormatAlertDestination("ops@lab.test", ""), "ops@lab.test");
    EXPECT_EQ(FormatAlertDestination("ops@lab.test", "1/10.*;"), "ops@lab.test|1/10.*;");

    const struct {
        const char* pszFilter;
        // The terms expected, in the order of the text. Only the first "/" of a term is a
        // separator, so "4/link/down;" has the pattern "link/down". Terms with an unknown type or
        // no "/" are left out of the result.
        std::vector<std::pair<AlertFilterType, std::string>> arrTerms;
    } kFilters[] = {
        {"0/00AA*;3/Port State;", {{ALERT_FILTER_MAC, "00AA*"}, {ALERT_FILTER_ALERT, "Port State"}}},
        {"1/10.0.*;2/core", {{ALERT_FILTER_IP, "10.0.*"}, {ALERT_FILTER_NAME, "core"}}}, // last ";" missing
        {"4/link/down;", {{ALERT_FILTER_DESCRIPTION, "link/down"}}},
        {"9/x;", {}},           // unknown type: matches nothing
        {"00/x;a/y; 1/z;", {}}, // the type is compared whole
        {"noslash;;", {}},
        {"", {}},
    };
    for (const auto& f : kFilters) {
        SCOPED_TRACE(f.pszFilter);
        auto terms = ParseAlertFilter(f.pszFilter);
        // The sizes must agree before the loop below, which indexes both lists with the same i.
        ASSERT_EQ(terms.size(), f.arrTerms.size());
        for (size_t i = 0; i < terms.size(); ++i) {
            EXPECT_EQ(terms[i].nType, f.arrTerms[i].first);
            EXPECT_EQ(terms[i].strPattern, f.arrTerms[i].second);
        }
    }
    EXPECT_EQ(FormatAlertFilter({{ALERT_FILTER_MAC, "00AA*"}, {ALERT_FILTER_DESCRIPTION, "down"}}), "0/00AA*;4/down;");
}

// Six parts in a fixed order: name, program, parameters, user, domain and password, each closed by
// ";". Parts past the sixth are ignored.
TEST(SettingsEntries, RunCommandEntries)
{
    const struct {
        const char* pszDestination;
        // A part without its closing ";" is read as empty: "-x" at the end of the third row is
        // lost, and so is "only a name".
        RunCommandEntry expected;
    } kCases[] = {
        {"notify;/usr/bin/logger;-t zandrel $alert;svc;LAB;pa ss;",
         {"notify", "/usr/bin/logger", "-t zandrel $alert", "svc", "LAB", "pa ss"}},
        {"notify;/usr/bin/logger;;;;;", {"notify", "/usr/bin/logger", "", "", "", ""}},
        {"notify;/usr/bin/logger;-x", {"notify", "/usr/bin/logger", "", "", "", ""}}, // no ";" after: empty
        {"only a name", {"", "", "", "", "", ""}},
        {"", {"", "", "", "", "", ""}},
        {"a;b;c;d;e;f;g;h;", {"a", "b", "c", "d", "e", "f"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszDestination);
        RunCommandEntry entry = ParseRunCommandEntry(c.pszDestination);
        EXPECT_EQ(entry.strName, c.expected.strName);
        EXPECT_EQ(entry.strProgram, c.expected.strProgram);
        EXPECT_EQ(entry.strParameters, c.expected.strParameters);
        EXPECT_EQ(entry.strUser, c.expected.strUser);
        EXPECT_EQ(entry.strDomain, c.expected.strDomain);
        EXPECT_EQ(entry.strPassword, c.expected.strPassword);
    }
    RunCommandEntry entry {"notify", "/usr/bin/logger", "$mac", "svc", "", "secret"};
    // An empty part still writes its ";", seen as ";;" after the user. Leaving it out would move
    // the password into the domain's place on reading.
    EXPECT_EQ(FormatRunCommandEntry(entry), "notify;/usr/bin/logger;$mac;svc;;secret;");
    EXPECT_FALSE(entry.HasAccount()); // the domain is missing
    entry.strDomain = "LAB";
    EXPECT_TRUE(entry.HasAccount());

    // A whole run-command entry: name and command, then the filter after the last bar.
    const std::string text = FormatAlertDestination(FormatRunCommandEntry(entry), "0/00AA*;");
    // The text is the six closed parts, then "|0/00AA*;". Splitting off the filter comes first;
    // what is left can then go to ParseRunCommandEntry.
    auto dest = ParseRunCommandDestination(text);
    EXPECT_EQ(dest.strFilter, "0/00AA*;");
    EXPECT_EQ(ParseRunCommandEntry(dest.strDestination).strPassword, "secret");
}

// The pattern is compared with the MAC from the left, one character at a time, and "*" stands for
// exactly one character of any kind. A pattern shorter than the MAC leaves the rest open.
TEST(SettingsEntries, MacPatterns)
{
    const struct {
        // "*****2" matches because the sixth character of 0050C2123456 is "2". "****56" does not,
        // since the fifth and sixth are "C2": the pattern is never tried further along. Even a "*"
        // needs a character to stand on, so a thirteenth one fails.
        const char *pszPattern, *pszMac;
        bool bMatch;
    } kCases[] = {
        {"0050C2******", "0050C2123456", true},
        {"0050c2******", "0050C2123456", false}, // case-sensitive
        {"0050C2", "0050C2FFFFFF", true},        // leading characters only
        {"", "0050C2123456", true},              // empty matches every MAC
        {"****56", "0050C2123456", false},
        {"*****2", "0050C2123456", true},
        {"0050C21234567", "0050C2123456", false}, // beyond the twelfth character
        {"0050C2123456*", "0050C2123456", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pszPattern) + " " + c.pszMac);
        EXPECT_EQ(MacPatternMatches(c.pszPattern, c.pszMac), c.bMatch);
    }
}
