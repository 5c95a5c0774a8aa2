/*
 * Checks the filters that decide which nodes and devices a scan leaves out or leaves unmanaged,
 * and which addresses use SNMPv3. The exclusion and unmanage tests take their settings from one
 * fixture, built once with the lists in force and once with them off, so the same entries must
 * match in the first and do nothing in the second.
 */
#include <gtest/gtest.h>

#include "common/settings/ZandrelDoc.h"
#include "service/scan/NodeFilters.h"

namespace {

// The lists are filled whatever bInForce says, so a false result from the "off" document comes
// from the switch and not from missing entries.
CZandrelDoc FilterDoc(bool bInForce)
{
    CZandrelDoc doc;
    doc.m_bNodesExcludeList = bInForce;
    doc.m_arrNodeExcludeMacs = {"0050C2******", "AABBCC"};
    doc.m_arrNodeExcludeNetworks = {"10.1.1.77/255.255.255.0", "no slash here"};
    doc.m_bNodesUnmanageList = bInForce;
    // Eleven wildcards leave just the twelfth character to compare: ABCDEF000001 matches,
    // ABCDEF000002 does not.
    doc.m_arrNodeUnmanageMacs = {"***********1"};
    doc.m_arrNodeUnmanageNetworks = {"192.168.5.0/255.255.255.128"};
    doc.m_bDevicesExcludeList = bInForce;
    doc.m_arrExcludedNetworks = {"172.16.0.0/255.255.0.0"};
    // The closing dot keeps the prefix to whole numbers: 1.3.6.1.4.1.9.1.516 matches, while
    // 1.3.6.1.4.1.99.1 and the bare 1.3.6.1.4.1.9 do not.
    doc.m_arrExcludedVendors = {"1.3.6.1.4.1.9."};
    return doc;
}

TEST(NodeFilters, NodeExclusion)
{
    struct {
        const char* pszMac;
        const char* pszIp;
        bool bExcluded;
        bool bMacExcluded;
    } const cases[] = {
        {"0050C2123456", "", true, true},
        {"0050C212345", "", false, false},  // the pattern runs past the MAC
        {"0050c2123456", "", false, false}, // patterns are case-sensitive
        {"AABBCC000001", "", true, true},   // a short pattern tests the leading characters
        {"001122334455", "10.1.1.77", true, false},
        {"001122334455", "10.1.1.255", true, false},
        {"001122334455", "10.1.1.76", false, false}, // the range starts at the address as written
        {"001122334455", "10.1.2.0", false, false},
        {"001122334455", "not an address", false, false},
    };
    CZandrelDoc on = FilterDoc(true), off = FilterDoc(false);
    for (const auto& c : cases) {
        EXPECT_EQ(IsNodeExcluded(on, c.pszMac, c.pszIp), c.bExcluded) << c.pszMac << " " << c.pszIp;
        EXPECT_EQ(IsMacExcluded(on, c.pszMac), c.bMacExcluded) << c.pszMac;
        EXPECT_FALSE(IsNodeExcluded(off, c.pszMac, c.pszIp)) << c.pszMac << " " << c.pszIp;
        EXPECT_FALSE(IsMacExcluded(off, c.pszMac)) << c.pszMac;
    }
    // An empty pattern excludes every node.
    on.m_arrNodeExcludeMacs = {""};
    EXPECT_TRUE(IsMacExcluded(on, "123456789ABC"));
}

TEST(NodeFilters, NodeUnmanaged)
{
    CZandrelDoc on = FilterDoc(true), off = FilterDoc(false);
    EXPECT_TRUE(IsNodeUnmanaged(on, "ABCDEF000001", ""));
    EXPECT_FALSE(IsNodeUnmanaged(on, "ABCDEF000002", "192.168.5.128"));
    EXPECT_TRUE(IsNodeUnmanaged(on, "ABCDEF000002", "192.168.5.127"));
    EXPECT_FALSE(IsNodeUnmanaged(off, "ABCDEF000001", "192.168.5.1"));
}

TEST(NodeFilters, DeviceExclusionAndSnmpV3)
{
    CZandrelDoc on = FilterDoc(true), off = FilterDoc(false);
    struct {
        const char* pszText;
        bool bAddress;
        bool bVendor;
    } const cases[] = {
        {"172.16.0.1", true, false},        {"172.17.0.1", false, false},    {"1.3.6.1.4.1.9.1.516", false, true},
        {"1.3.6.1.4.1.99.1", false, false}, {"1.3.6.1.4.1.9", false, false},
    };
    for (const auto& c : cases) {
        // Each text goes through both filters, so an address must also fail as a vendor and an
        // object identifier as an address.
        EXPECT_EQ(IsExcludedAddress(on, c.pszText), c.bAddress) << c.pszText;
        EXPECT_EQ(IsExcludedVendor(on, c.pszText), c.bVendor) << c.pszText;
        EXPECT_FALSE(IsExcludedAddress(off, c.pszText)) << c.pszText;
        EXPECT_FALSE(IsExcludedVendor(off, c.pszText)) << c.pszText;
    }
    on.m_arrExcludedVendors = {""};
    EXPECT_TRUE(IsExcludedVendor(on, "1.3.6.1.4.1.8072"));

    CZandrelDoc doc;
    EXPECT_TRUE(IsSnmpV3Address(doc, "10.0.0.1")); // an empty list takes every address
    doc.m_arrSnmpV3Networks = {"10.0.0.0/255.255.255.0"};
    EXPECT_TRUE(IsSnmpV3Address(doc, "10.0.0.1"));
    EXPECT_FALSE(IsSnmpV3Address(doc, "10.0.1.1"));
}

} // namespace
