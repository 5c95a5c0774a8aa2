// Server entries of the settings name a scheme, a host and a port, and
// nothing else reaches the program's command line; the account is quoted
// into its file and withheld wherever it could be read on the way.
#include "platform/net/DhcpServerClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Without a scheme or port an entry means plain HTTP on port 8000. A colon demands a port from 1
// to 65535; 65536 must be refused, not cut to 16 bits, where it would become 0. A leading dash is
// refused because a command line could take such a host for an option.
TEST(DhcpServerEntry, EntriesGiveSchemeHostAndPort)
{
    const struct {
        const char* pszEntry;
        bool bValid;
        bool bTls;
        const char* pszHost;
        uint16_t nPort;
    } cases[] = {
        {"10.0.0.2", true, false, "10.0.0.2", 8000},
        {"dhcp1.example.org", true, false, "dhcp1.example.org", 8000},
        {"https://dhcp1:8443", true, true, "dhcp1", 8443},
        {"http://127.0.0.1:8001", true, false, "127.0.0.1", 8001},
        {"", false, false, "", 0},
        {"https://", false, false, "", 0},
        {"10.0.0.2:", false, false, "", 0},
        {"10.0.0.2:0", false, false, "", 0},
        {"10.0.0.2:65536", false, false, "", 0},
        {"10.0.0.2:80x", false, false, "", 0},
        {"user@10.0.0.2", false, false, "", 0},
        {"10.0.0.2/leases", false, false, "", 0},
        {"-K/etc/shadow", false, false, "", 0},
        {"ftp://10.0.0.2", false, false, "", 0},
        {"dhcp 1", false, false, "", 0},
    };
    for (const auto& c : cases) {
        const auto endpoint = ParseDhcpServerEntry(c.pszEntry);
        // Stops the test on a mismatch, so the fields below are compared only for entries expected
        // to be valid; the empty host and port 0 of the refused rows are never looked at.
        ASSERT_EQ(endpoint.has_value(), c.bValid) << c.pszEntry;
        if (!endpoint)
            continue;
        EXPECT_EQ(endpoint->bTls, c.bTls) << c.pszEntry;
        EXPECT_EQ(endpoint->strHost, c.pszHost) << c.pszEntry;
        EXPECT_EQ(endpoint->nPort, c.nPort) << c.pszEntry;
    }
}

// Quotes and backslashes gain a backslash and a newline becomes the two characters \n, so the
// entry stays on one line. A colon may stand in the password but not in the user name, because the
// first colon separates the two.
TEST(DhcpServerEntry, AccountFileQuotesThePassword)
{
    EXPECT_EQ(FormatDhcpAccountFile({"zandrel", "s3cret"}), "user = \"zandrel:s3cret\"\n");
    EXPECT_EQ(FormatDhcpAccountFile({"zandrel", "a\"b\\c:d\ne"}), "user = \"zandrel:a\\\"b\\\\c:d\\ne\"\n");
    EXPECT_FALSE(FormatDhcpAccountFile({"zan:drel", "x"}));
    EXPECT_FALSE(FormatDhcpAccountFile({"zan\ndrel", "x"}));
    // The explicit length 3 keeps the zero byte inside the password; built from the literal alone,
    // the string would end after "a".
    EXPECT_FALSE(FormatDhcpAccountFile({"zandrel", std::string("a\0b", 3)}));
}

TEST(DhcpServerEntry, AccountIsWithheldFromPlainHttpToAnotherComputer)
{
    const DhcpAccount account {"zandrel", "s3cret"};
    const struct {
        const char* pszEntry;
        const char* pszAddress;
        bool bWithheld;
    } cases[] = {
        {"10.77.3.10", "10.77.3.10", true},          {"dhcp1", "", true},
        {"localhost", "127.0.0.1", false},           {"127.0.0.5", "127.0.0.5", false},
        {"https://10.77.3.10", "10.77.3.10", false}, {"https://dhcp1", "", false},
    };
    for (const auto& c : cases) {
        CDhcpServerClient client(*ParseDhcpServerEntry(c.pszEntry), c.pszAddress, account);
        EXPECT_EQ(client.IsAccountWithheld(), c.bWithheld) << c.pszEntry;
    }
    // Same server as the first withheld row, but with no account there is nothing to withhold, so
    // false does not imply that an account is in use.
    CDhcpServerClient noAccount(*ParseDhcpServerEntry("10.77.3.10"), "10.77.3.10", std::nullopt);
    EXPECT_FALSE(noAccount.IsAccountWithheld());
}

} // namespace
