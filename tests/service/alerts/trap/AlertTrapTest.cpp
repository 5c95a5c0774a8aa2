// What the trap channel sends: the identifier of each alert, and the
// community and enterprise base the settings choose.
#include "service/alerts/trap/AlertTrap.h"

#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"

#include <gtest/gtest.h>

namespace {

// Two table-driven tests check the trap's parts without sending anything. Each row fills a fresh
// alert or settings object and compares what the helpers return for it. The base from the settings
// followed by the alert's suffix makes the trap's identifier, so base 1.3.6.1.4.1.99999 and suffix
// .2.3 give 1.3.6.1.4.1.99999.2.3.
TEST(AlertTrap, SuffixFollowsKindTypeAndPort)
{
    struct Case {
        const char* pszKind;
        const char* pszType;
        const char* pszSource;
        const char* pszSuffix;
    };
    // A state suffix begins .1 and a threshold suffix .2. A device has no port and gets 0, while
    // types outside these get no suffix, which leaves the bare base as identifier.
    const Case cases[] = {
        {"State", "Device State", "00AABB001122", ".1.0"},
        {"State", "Port State", "00AABB001122/12", ".1.12"},
        {"State", "Port State", "00AABB001122/12/x", ".1.12/x"}, // after the first "/"
        {"State", "Port State", "12", ".1.12"},                  // no "/": the whole source
        {"Threshold", "Receive Threshold", "00AABB001122/3", ".2.3"},
        {"Threshold", "Broadcasts Threshold", "00AABB001122/7", ".2.7"},
        {"State", "Node Ip", "00AABB001122", ""},
        {"State", "Device Discover", "00AABB001122", ""},
        {"Test Alert", "Test Message", "", ""},
    };
    for (const Case& c : cases) {
        CAlertItem alert;
        alert.m_strKind = c.pszKind;
        alert.m_strType = c.pszType;
        alert.m_strSource = c.pszSource;
        EXPECT_EQ(TrapSuffix(alert), c.pszSuffix) << c.pszType << " " << c.pszSource;
    }
}

TEST(AlertTrap, CommunityAndBaseFollowTheSwitches)
{
    struct Case {
        int bEnterprise, bV1, bV3;
        const char* pszCommunity;
        const char* pszOid;
        const char* pszWantCommunity;
        const char* pszWantBase;
    };
    // A leading dot is dropped from the enterprise OID, so a lone "." leaves an empty base and
    // does not fall back to 1.3.6.1.3.
    const Case cases[] = {
        // Enterprise off: public and the experimental base whatever the rest says.
        {0, 1, 1, "secret", ".1.3.6.1.4.1.99999", "public", "1.3.6.1.3"},
        {1, 1, 0, "secret", ".1.3.6.1.4.1.99999", "secret", "1.3.6.1.4.1.99999"},
        {1, 1, 0, "", "1.3.6.1.4.1.99999", "public", "1.3.6.1.4.1.99999"},
        {1, 0, 0, "secret", "", "public", "1.3.6.1.3"},
        {1, 1, 1, "secret", "1.3.6.1.4.1.7", kSnmpV3Community, "1.3.6.1.4.1.7"}, // SNMPv3 wins
        {1, 0, 1, "", ".", kSnmpV3Community, ""},
    };
    for (const Case& c : cases) {
        CZandrelDoc doc;
        doc.m_bTrapEnterprise = c.bEnterprise;
        doc.m_bTrapV1 = c.bV1;
        doc.m_bTrapV3 = c.bV3;
        doc.m_strTrapCommunity = c.pszCommunity;
        doc.m_strTrapEnterpriseOid = c.pszOid;
        // The switches print without separators: a failure in the second row shows 110secret.
        EXPECT_EQ(TrapCommunity(doc), c.pszWantCommunity) << c.bEnterprise << c.bV1 << c.bV3 << c.pszCommunity;
        EXPECT_EQ(TrapBaseOid(doc), c.pszWantBase) << c.pszOid;
    }
}

} // namespace
