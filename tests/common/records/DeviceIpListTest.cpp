// A device's address list from its own address table, and the address shown
// for it: the address it answered on, which leads the list.
#include "common/records/DeviceIpList.h"
#include "common/settings/PreferredAddress.h"

#include <gtest/gtest.h>

namespace {

// The list made from an address table (address, mask) and the address the
// device answered on, and the address then shown for the device.
TEST(DeviceIpList, OwnTableGivesAUsableShownAddress)
{
    const struct {
        const char* pszCase;
        std::vector<OwnAddressRow> arrTable;
        const char* pszAnswered;
        const char* pszList;
        const char* pszShown;
    } kCases[] = {
        {"a table entry with mask 0.0.0.0 in 0.0.0.0/8, the answered address missing from the table",
         {{"0.255.255.1", "0.0.0.0"}, {"10.50.20.200", "255.255.255.0"}},
         "10.77.1.5",
         "10.77.1.5;10.50.20.200;",
         "10.77.1.5"},
        {"a usable address with mask 0.0.0.0",
         {{"192.0.2.7", "0.0.0.0"}, {"10.1.1.1", "255.255.0.0"}},
         "10.1.1.1",
         "10.1.1.1",
         "10.1.1.1"},
        {"loopback, multicast, limited broadcast and 0.0.0.0",
         {{"127.0.0.1", "255.0.0.0"},
          {"224.0.0.5", "255.255.255.255"},
          {"255.255.255.255", ""},
          {"0.0.0.0", ""},
          {"10.2.0.1", "255.255.255.0"}},
         "10.2.0.1",
         "10.2.0.1",
         "10.2.0.1"},
        {"the subnet's network and broadcast addresses",
         {{"10.3.0.0", "255.255.255.0"}, {"10.3.0.255", "255.255.255.0"}, {"10.3.1.9", "255.255.255.0"}},
         "10.3.1.9",
         "10.3.1.9",
         "10.3.1.9"},
        {"a /31 and a /32 keep both ends",
         {{"10.4.0.0", "255.255.255.254"}, {"10.4.0.9", "255.255.255.255"}},
         "10.4.0.9",
         "10.4.0.9;10.4.0.0;",
         "10.4.0.9"},
        {"no mask read: the address alone decides",
         {{"10.5.0.255", ""}, {"10.5.0.1", ""}},
         "10.5.0.1",
         "10.5.0.1;10.5.0.255;",
         "10.5.0.1"},
        {"an empty table", {}, "10.6.0.1", "10.6.0.1", "10.6.0.1"},
        {"only unusable entries: the answered address alone",
         {{"0.255.255.1", "0.0.0.0"}, {"127.0.0.1", "255.0.0.0"}},
         "10.7.0.1",
         "10.7.0.1",
         "10.7.0.1"},
    };
    for (const auto& c : kCases) {
        const std::string strList = OwnIpList(c.arrTable, c.pszAnswered);
        EXPECT_EQ(strList, c.pszList) << c.pszCase;
        EXPECT_EQ(PreferredAddress("0016E3000100", strList, {}), c.pszShown) << c.pszCase;
    }
}

// Lists stored before their unusable entries were left out: the pages and
// the scanners take the first usable address all the same, and a preferred
// address still wins.
TEST(DeviceIpList, StoredListShowsItsFirstUsableAddress)
{
    const struct {
        const char* pszList;
        std::vector<std::string> arrPreferred;
        const char* pszShown;
    } kCases[] = {
        {"0.255.255.1;10.50.20.200;10.77.1.5;", {}, "10.50.20.200"},
        {"127.0.0.1;239.1.1.1;255.255.255.255;10.9.0.1;", {}, "10.9.0.1"},
        {"0.255.255.1;10.50.20.200;10.77.1.5;", {"0016E3000100/10.77.1.5"}, "10.77.1.5"},
        {"0.1.2.3;255.255.255.255;", {}, "0.1.2.3"},
        {"0.255.255.1", {}, "0.255.255.1"},
        {"", {}, ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(PreferredAddress("0016E3000100", c.pszList, c.arrPreferred), c.pszShown) << c.pszList;
        if (c.arrPreferred.empty()) {
            EXPECT_EQ(FirstIpOfList(c.pszList), c.pszShown) << c.pszList;
        }
    }
}

// The address a device answered on moves to the front of its list; an
// address the list does not hold changes nothing.
TEST(DeviceIpList, LeadMovesAnEntryToTheFront)
{
    const struct {
        const char* pszList;
        const char* pszAddress;
        const char* pszLed;
    } kCases[] = {
        {"10.50.20.200;10.77.1.5;", "10.77.1.5", "10.77.1.5;10.50.20.200;"},
        {"10.0.0.1;10.0.0.2;10.0.0.3;", "10.0.0.3", "10.0.0.3;10.0.0.1;10.0.0.2;"},
        {"10.0.0.1;10.0.0.2;", "10.0.0.1", "10.0.0.1;10.0.0.2;"},
        {"10.0.0.1;10.0.0.2;", "10.0.0.9", "10.0.0.1;10.0.0.2;"},
        {"10.0.0.1;10.0.0.2;", "10.0.0", "10.0.0.1;10.0.0.2;"},
        {"10.0.0.1", "10.0.0.1", "10.0.0.1"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(LeadIpList(c.pszList, c.pszAddress), c.pszLed) << c.pszList << " " << c.pszAddress;
}

} // namespace
