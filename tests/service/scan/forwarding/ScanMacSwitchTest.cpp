// The parts of the forwarding-table reader that decide what to read and how
// to read a row: the community list, the MAC of a VLAN-aware row and the
// models with the vendor table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "service/scan/forwarding/ForwardingTable.h"
#include "service/scan/forwarding/ScanMacSwitch.h"

namespace {

TEST(ScanMacSwitch, CommunityList)
{
    const std::map<std::string, std::vector<std::string>> columns = {
        {"1.3.6.1.4.1.9.9.68.1.2.2.1.2", {"1", "10", "10", "0", "abc", "-3", ""}},
        {"1.3.6.1.4.1.9.5.1.9.2.1.1", {"20", "1"}},
        {"1.3.6.1.4.1.43.10.1.14.1.2.1.4", {"30", "0"}},
    };
    const struct {
        const char* pszCommunity;
        const char* pszSysObjectId;
        std::vector<std::string> arrExpected;
        std::vector<std::string> arrExpectedWalks;
    } cases[] = {
        {"public",
         "1.3.6.1.4.1.9.1.1208",
         {"public@1", "public@10", "public@20", "public"},
         {"1.3.6.1.4.1.9.9.68.1.2.2.1.2", "1.3.6.1.4.1.9.5.1.9.2.1.1"}},
        // A text prefix: 1.3.6.1.4.1.94 begins with 1.3.6.1.4.1.9.
        {"public",
         "1.3.6.1.4.1.94.2",
         {"public@1", "public@10", "public@20", "public"},
         {"1.3.6.1.4.1.9.9.68.1.2.2.1.2", "1.3.6.1.4.1.9.5.1.9.2.1.1"}},
        {"c",
         "1.3.6.1.4.1.11.2.3.7.11.88",
         {"c@1", "c@10", "c@20", "c"},
         {"1.3.6.1.4.1.9.9.68.1.2.2.1.2", "1.3.6.1.4.1.9.5.1.9.2.1.1"}},
        {"public", "1.3.6.1.4.1.43.10.27.4.1.2.11", {"public@30", "public"}, {"1.3.6.1.4.1.43.10.1.14.1.2.1.4"}},
        {"public", "1.3.6.1.4.1.8072.3.2.10", {"public"}, {}},
        // SNMPv3 devices get no variants: the query object would send
        // "SNMP/V3@1" as an SNMPv1 community.
        {"SNMP/V3", "1.3.6.1.4.1.9.1.1208", {"SNMP/V3"}, {}},
        {"", "1.3.6.1.4.1.9.1.1208", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arrWalks;
        const std::vector<std::string> arrList =
            CScanMacSwitch::BuildCommunityList(c.pszCommunity, c.pszSysObjectId, [&](const std::string& strColumn) {
                arrWalks.push_back(strColumn);
                return columns.at(strColumn);
            });
        EXPECT_EQ(arrList, c.arrExpected) << c.pszCommunity << " " << c.pszSysObjectId;
        EXPECT_EQ(arrWalks, c.arrExpectedWalks) << c.pszCommunity << " " << c.pszSysObjectId;
    }
}

TEST(ScanMacSwitch, MacOfVlanRow)
{
    // nullptr: the row is refused.
    const struct {
        const char* pszOid;
        const char* pszMac;
    } cases[] = {
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.20.0.22.227.11.0.1", "0016E30B0001"},
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.4094.255.255.255.255.255.254", "FFFFFFFFFFFE"},
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.1.0.22.227.11.0", ""},     // five octets
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.1.0.22.227.11.0.1.7", ""}, // seven
        {"", ""},
        // Arcs over 255 name no address, whatever digits they would give.
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.1.0.22.227.11.0.256", nullptr},
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.1.4095.4095.4095.4095", nullptr}, // "FFF" four times
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.1.4294967295.0.0.0.0.1", nullptr},
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.1.99999999999999999999.0.0.0.0.1", nullptr},
        {"1.3.6.1.2.1.17.7.1.2.2.1.2.1.0.22.x.11.0.1", ""}, // no identifier
    };
    for (const auto& c : cases) {
        const std::optional<std::string> mac = CForwardingTable::MacOfVlanRow(c.pszOid);
        if (c.pszMac == nullptr)
            EXPECT_FALSE(mac.has_value()) << c.pszOid << " gave " << mac.value_or("");
        else
            EXPECT_EQ(mac, std::optional<std::string>(c.pszMac)) << c.pszOid;
    }
}

TEST(ScanMacSwitch, VendorRows)
{
    // Rows of the vendor table (unit, port, addresses), read into one table.
    const struct {
        const char* pszUnit;
        const char* pszPort;
        const char* pszMacs;
    } rows[] = {
        {"1", "3", "0016E31500010016E3150002"},
        {"2", "1", "0016E3150003"},
        {"2", "2", ""},
        {"1", "3", "0016E31500020016E3150004"}, // one address again: once per port
        {"3", "1", "0016E31500050016"},         // a piece short of twelve is no address
        {"9007199254740991", "1023", ""},       // the largest port number
        // A product past 64 bits that a negative port brings back: the
        // smallest port number.
        {"-9007199254740993", "1024", "0016E3150009"},
        // Texts no agent's integer holds: the number is beyond 64 bits and
        // names no port.
        {"99999999999999999999", "1", "0016E3150006"},
        {"9007199254740991", "1024", "0016E3150007"},
        {"-99999999999999999999", "0", "0016E3150008"},
    };
    CForwardingTable table;
    for (const auto& row : rows)
        CScanMacSwitch::AddVendorRow(row.pszUnit, row.pszPort, row.pszMacs, table);
    std::map<std::string, std::vector<std::string>> mapPorts;
    for (const CForwardingTable::Port& port : table.GetPorts()) {
        EXPECT_EQ(port.strIfIndex, port.strBridgePort);
        mapPorts[port.strBridgePort] = port.arrMacs;
    }
    EXPECT_EQ(mapPorts,
              (std::map<std::string, std::vector<std::string>> {
                  {"1027", {"0016E3150001", "0016E3150002", "0016E3150004"}},
                  {"2049", {"0016E3150003"}},
                  {"2050", {}},
                  {"3073", {"0016E3150005"}},
                  {"9223372036854775807", {}},
                  {"-9223372036854775808", {"0016E3150009"}},
              }));
}

TEST(ScanMacSwitch, VendorTableModels)
{
    EXPECT_TRUE(CScanMacSwitch::HasVendorTable("1.3.6.1.4.1.81.17.1.1.5"));
    EXPECT_TRUE(CScanMacSwitch::HasVendorTable("1.3.6.1.4.1.81.17.1.1.1.2"));
    EXPECT_FALSE(CScanMacSwitch::HasVendorTable("1.3.6.1.4.1.81.17.1.1.7"));
    EXPECT_FALSE(CScanMacSwitch::HasVendorTable("1.3.6.1.4.1.81.17.1.1"));
    EXPECT_FALSE(CScanMacSwitch::HasVendorTable("1.3.6.1.4.1.81.17.2.1.5"));
}

} // namespace
