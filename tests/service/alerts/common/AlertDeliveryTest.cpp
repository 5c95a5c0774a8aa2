// The channels' alert texts and destination filters.
#include "service/alerts/common/AlertDelivery.h"

#include <gtest/gtest.h>

namespace {

// Both tests start from this alert, so the wanted texts and filter results below depend on its
// values.
CAlertItem PortAlert()
{
    CAlertItem alert;
    alert.m_strMac = "00AABB001122";
    alert.m_strIp = "192.168.1.10";
    alert.m_strName = "core-sw";
    alert.m_strType = "Port State";
    // The value holds a token itself, so replacing tokens again in text already put in would show
    // up in the title.
    alert.m_strPort = "uplink $port";
    alert.m_strBefore = "up";
    alert.m_strCurrent = "down";
    return alert;
}

TEST(AlertDelivery, TokensAreReplacedOnce)
{
    const AlertTexts texts = FillAlertTexts("Port $port is $current", "$severity: was $before, now $current on $port",
                                            "Normal", PortAlert());
    EXPECT_EQ(texts.strTitle, "Port uplink $port is down");
    EXPECT_EQ(texts.strDescription, "Normal: was up, now down on uplink $port");
    EXPECT_EQ(texts.strSeverity, "Normal");
}

TEST(AlertDelivery, Filters)
{
    struct Case {
        const char* pszEntry;
        const char* pszType;
        bool bAccepted;
    };
    // One matching term is enough: "0/11*;3/Port State;" fails on the MAC 00AABB001122 but accepts
    // through the type. A filter whose terms are all unusable refuses the alert, while an empty
    // one accepts it.
    const Case cases[] = {
        {"ops@test", "Device State", true},                       // no filter
        {"ops@test|", "Device State", true},                      // empty filter
        {"ops@test|9/x;", "Port State", false},                   // unknown type only
        {"ops@test|nothing;", "Port State", false},               // term without "/"
        {"ops@test|0/00aa*;3/Port State;", "Device State", true}, // MAC, any case
        {"ops@test|0/11*;3/Port State;", "Port State", true},     // type
        {"ops@test|0/11*;3/Port State;", "Device State", false},
        {"ops@test|1/192.168.1.*", "Device State", true}, // last ";" missing
        {"ops@test|2/*SW", "Device State", true},
        {"ops@test|4/*now down*;", "Device State", true}, // description as built
        {"ops@test|4/*was down*;", "Device State", false},
    };
    for (const Case& c : cases) {
        CAlertItem alert = PortAlert();
        alert.m_strType = c.pszType;
        // The description is passed in ready-made, so "*now down*" matches its end and "*was
        // down*" finds nothing, since the text says "was up".
        EXPECT_EQ(DestinationAccepts(ParseAlertDestination(c.pszEntry), alert, "Normal: was up, now down"), c.bAccepted)
            << c.pszEntry << " / " << c.pszType;
    }
    // Run-command entries: the filter follows the last bar.
    const auto entry = ParseRunCommandDestination("n;prog;a|b;;;;|3/Port State");
    // Splitting at the first bar would cut the parameters "a|b" and leave only "n;prog;a".
    EXPECT_EQ(entry.strDestination, "n;prog;a|b;;;;");
    // The description can be empty because the only term tests the type, which PortAlert sets to
    // "Port State".
    EXPECT_TRUE(DestinationAccepts(entry, PortAlert(), ""));
}

} // namespace
