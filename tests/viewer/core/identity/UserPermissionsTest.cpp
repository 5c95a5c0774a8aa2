// What a server's users list grants the local user, and the check of a
// guarded command.
#include "viewer/core/identity/UserPermissions.h"

#include <gtest/gtest.h>

namespace {

// The domain, computer, address, DNS name and MAC address all differ, so a scope row in the table
// below can match through one field alone. "ws-17" and "ws-17.corp.example" share a beginning, and
// both are matched whole.
LocalIdentity Alice()
{
    LocalIdentity id;
    id.m_strUserName = "alice";
    id.m_strDomainName = "corp.example";
    id.m_strComputerName = "ws-17";
    id.m_strLocalAddress = "10.1.2.3";
    id.m_strDnsName = "ws-17.corp.example";
    id.m_strMacAddress = "0050C2AABBCC";
    return id;
}

// This is the guest entry's whole head up to and including its first ";", so a test appends the
// granted tokens directly. The head is compared with case, unlike user names: the row that starts
// with "guest/" grants nothing.
constexpr const char* kGuest = "Guest/Built-in account for guest access to the selected Zandrel server;";

// An entry reads as user, optional "@" scope, "/", free text, ";" and then the tokens.
// "alice@WS-17/x;A;" gives user alice, scope WS-17 and the grant "A;". List order decides between
// matching entries, but the guest entry is a fallback wherever it stands, so a later match still
// beats it.
TEST(UserPermissions, TheFirstMatchingEntryGrantsItsTokens)
{
    using List = std::vector<std::string>;
    const struct {
        const char* pszName;
        List arrUsers;
        const char* pszGranted;
    } kCases[] = {
        {"user", {"alice/Alice;Network View;"}, "Network View;"},
        {"user in another case", {"ALICE/Alice;Network View;"}, "Network View;"},
        {"another user", {"bob/Bob;Network View;"}, ""},
        {"everyone", {"Everyone/All;Network View;"}, "Network View;"},
        {"everyone in another case", {"eVeRyOnE/All;State Alerts;"}, "State Alerts;"},
        {"scope: domain", {"alice@CORP.EXAMPLE/x;A;"}, "A;"},
        {"scope: computer", {"alice@WS-17/x;A;"}, "A;"},
        {"scope: DNS name", {"alice@Ws-17.Corp.Example/x;A;"}, "A;"},
        {"scope: address", {"alice@10.1.2.3/x;A;"}, "A;"},
        {"scope: MAC address", {"alice@0050c2aabbcc/x;A;"}, "A;"},
        {"scope elsewhere", {"alice@ws-18/x;A;"}, ""},
        {"everyone, scoped", {"Everyone@corp.example/x;B;"}, "B;"},
        {"first match wins", {"bob/x;C;", "Everyone/x;A;", "alice/x;B;"}, "A;"},
        {"guest entry when nothing matches", {"bob/x;C;", std::string(kGuest) + "Network View;"}, "Network View;"},
        {"a matching entry before the guest", {std::string(kGuest) + "G;", "alice/x;A;"}, "A;"},
        {"guest head must be exact", {"guest/Built-in account for guest access to the selected Zandrel server;G;"}, ""},
        {"no match, no guest", {"bob/x;C;"}, ""},
        {"entry without \"/\" matches nobody", {"alice;A;"}, ""},
        {"entry without \";\" has no head", {"alice/x"}, ""},
        {"empty list", {}, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(GetUserPermissions(c.arrUsers, Alice()), c.pszGranted);
    }

    // Nothing of an unknown identity matches an empty user part.
    EXPECT_EQ(GetUserPermissions({"/x;A;"}, LocalIdentity()), "");
}

// The users list is passed beside the granted text because an empty grant means two things: with
// no list everything is permitted, with a list nothing is. An empty token is refused even where
// something is granted.
TEST(UserPermissions, TheCheckWantsTheTokenFollowedByItsSeparator)
{
    const std::vector<std::string> arrNone;
    const std::vector<std::string> arrSome {"alice/x;Network View;"};
    EXPECT_TRUE(IsPermitted(arrNone, "", "Stop Service")); // no list: everything
    EXPECT_TRUE(IsPermitted(arrSome, "Network View;", "Network View"));
    EXPECT_FALSE(IsPermitted(arrSome, "Network View;", "Performance View"));
    EXPECT_FALSE(IsPermitted(arrSome, "Network View", "Network View")); // no ";"
    EXPECT_FALSE(IsPermitted(arrSome, "", "Network View"));
    EXPECT_FALSE(IsPermitted(arrSome, "Network View;", ""));
}

} // namespace
