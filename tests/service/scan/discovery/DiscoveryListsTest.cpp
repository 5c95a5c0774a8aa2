// The lists discovery works from: communities in their trial order and
// device address lists.
#include <gtest/gtest.h>

#include "common/text/IpToNumber.h"
#include "common/settings/ZandrelDoc.h"
#include "service/scan/discovery/CommunityTable.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/discovery/DiscoveryRange.h"
#include "common/settings/SettingsEntries.h"

namespace {

// Joins each table entry into "community|filter", in table order, so one comparison covers both
// the order and the filters; a trailing bar means no filter.
std::vector<std::string> Communities(const CZandrelDoc& doc)
{
    std::vector<std::string> arr;
    for (const auto& c : BuildCommunityTable(doc))
        arr.push_back(c.strCommunity + "|" + c.strFilter);
    return arr;
}

TEST(CommunityTable, TrialOrder)
{
    CZandrelDoc doc;
    doc.m_bSnmpPublic = 1;
    doc.m_bSnmpV3 = 1;
    // Buckets: "SNMP/V3" 6, "public" 8, "private" 16, "a" 12, "r" 12.
    EXPECT_EQ(Communities(doc), (std::vector<std::string> {"SNMP/V3|", "public|"}));

    doc.m_bSnmpCommunities = 1;
    // The entries cover a community given twice, two that share a bucket, one without read access
    // and one with no rights field.
    doc.m_arrSnmpCommunities = {"private;READ ONLY|10.0.0.0/255.0.0.0;",
                                "a;READ WRITE",
                                "nowrite;WRITE ONLY",
                                "r;READ ONLY",
                                "private;READ ONLY",
                                "public;READ ONLY|10.1.0.0/255.255.0.0;",
                                "no rights at all"};
    // Lower buckets come first, and of two in one bucket the later entry leads: "a" and "r" share
    // 12, so "r" precedes "a". "private" keeps the filter of its first entry, and "public" stays
    // unfiltered although the list repeats it with a filter. The write-only entry and the one
    // without rights are left out.
    EXPECT_EQ(Communities(doc),
              (std::vector<std::string> {"SNMP/V3|", "public|", "r|", "a|", "private|10.0.0.0/255.0.0.0;"}));
    // The list itself stays filled, so this shows that the switch alone takes its communities out
    // of the table.
    doc.m_bSnmpCommunities = 0;
    doc.m_bSnmpPublic = 0;
    doc.m_bSnmpV3 = 0;
    EXPECT_TRUE(Communities(doc).empty());
}

TEST(CommunityTable, BroadcastOnlyWhereTheFilterAdmitsTheWholeSubnet)
{
    const uint32_t nLow = IpToNumber("10.1.1.0"), nHigh = IpToNumber("10.1.1.255");
    EXPECT_TRUE(FilterAdmitsRange("", nLow, nHigh));
    EXPECT_TRUE(FilterAdmitsRange("10.1.0.0/255.255.0.0;", nLow, nHigh));
    EXPECT_TRUE(FilterAdmitsRange("192.168.0.0/255.255.0.0;10.1.1.0/255.255.255.0", nLow, nHigh));
    // One entry must hold the whole range: these two halves cover .0 to .255 together, but neither
    // does so alone.
    EXPECT_FALSE(FilterAdmitsRange("10.1.1.0/255.255.255.128;10.1.1.128/255.255.255.128;", nLow, nHigh));
    EXPECT_FALSE(FilterAdmitsRange("10.1.1.5/255.255.255.0;", nLow, nHigh));
    EXPECT_FALSE(FilterAdmitsRange("no slash", nLow, nHigh));
}

// Discovery probes only inside an entry's range: from the address as
// written, never past the range's end, never the subnet's network or
// broadcast address.
TEST(DiscoveryRange, ProbedAddresses)
{
    struct {
        const char* pszEntry;
        const char* pszFirst; // nullptr: nothing is probed
        const char* pszLast;
    } const cases[] = {
        {"10.1.1.0/255.255.255.0", "10.1.1.1", "10.1.1.254"}, {"10.1.1.77/255.255.255.0", "10.1.1.77", "10.1.1.254"},
        {"10.1.1.255/255.255.255.0", nullptr, nullptr},       {"10.1.1.4/255.255.255.252", "10.1.1.5", "10.1.1.6"},
        {"10.1.1.4/255.255.255.254", nullptr, nullptr},       {"10.1.1.9/255.255.255.255", "10.1.1.9", "10.1.1.9"},
        {"10.0.0.0/255.255.0.0", "10.0.0.1", "10.0.255.254"}, {"0.0.0.0/0.0.0.0", "0.0.0.1", "255.255.255.254"},
    };
    for (const auto& c : cases) {
        auto network = ParseNetworkEntry(c.pszEntry);
        ASSERT_TRUE(network) << c.pszEntry;
        ProbeRange range = ProbeRangeOf(*network);
        // Such rows have no addresses to convert, so the loop must move on before IpToNumber gets
        // a null pointer.
        if (c.pszFirst == nullptr) {
            EXPECT_TRUE(range.IsEmpty()) << c.pszEntry;
            continue;
        }
        EXPECT_EQ(range.nFirst, IpToNumber(c.pszFirst)) << c.pszEntry;
        EXPECT_EQ(range.nLast, IpToNumber(c.pszLast)) << c.pszEntry;
    }
}

TEST(DeviceIpList, Forms)
{
    struct {
        const char* pszList;
        const char* pszRemove;
        const char* pszAfter;
    } const cases[] = {
        {"10.0.0.1", "10.0.0.1", ""},
        {"10.0.0.1;10.0.0.2;", "10.0.0.1", "10.0.0.2"},
        {"10.0.0.1;10.0.0.2;10.0.0.3;", "10.0.0.2", "10.0.0.1;10.0.0.3;"},
        {"110.0.0.1;10.0.0.11;", "10.0.0.1", "110.0.0.1;10.0.0.11;"}, // whole entries only
        {"10.0.0.1", "10.0.0.2", "10.0.0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveFromIpList(c.pszList, c.pszRemove), c.pszAfter) << c.pszList;
        // The list holds the address exactly when removing it changed the text, so one table
        // serves both functions.
        EXPECT_EQ(IpListHolds(c.pszList, c.pszRemove), std::string(c.pszList) != c.pszAfter) << c.pszList;
    }
    // A single address stands bare, while two or more each end in a semicolon; splitting must not
    // turn the last semicolon into an empty entry.
    EXPECT_EQ(FormatIpList({"10.0.0.1"}), "10.0.0.1");
    EXPECT_EQ(FormatIpList({"10.0.0.1", "10.0.0.2"}), "10.0.0.1;10.0.0.2;");
    EXPECT_EQ(SplitIpList("10.0.0.1;10.0.0.2;"), (std::vector<std::string> {"10.0.0.1", "10.0.0.2"}));
}

} // namespace
