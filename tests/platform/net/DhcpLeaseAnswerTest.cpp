// The DHCP server's answers are outside input: pages of leases read with
// their addresses and hardware addresses, the end of the leases told from a
// failure, and malformed or hostile answers refused without a crash.
#include "platform/net/DhcpLeaseAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DhcpLeaseAnswer, PageOfLeasesReadsAddressesAndHardware)
{
    const std::string strAnswer = R"([ { "arguments": { "count": 3, "leases": [
        { "hw-address": "00:50:c2:aa:bb:cc", "ip-address": "10.1.2.3", "state": 0, "subnet-id": 1 },
        { "hw-address": "", "ip-address": "10.1.2.9", "state": 1 },
        { "hw-address": "02:00:00:00:08:02", "ip-address": "10.1.2.5" },
        { "hw-address": "02:00:00:00:08:03", "ip-address": "10.1.2.300" },
        { "hw-address": "02:00:00:00:08:04" },
        "not a lease" ] }, "result": 0, "text": "3 IPv4 lease(s) found." } ])";
    std::vector<DhcpLease> arrLeases;
    uint32_t nLast = 0;
    ASSERT_EQ(ParseDhcpLeasePage(strAnswer, arrLeases, nLast), DhcpLeasePage::Leases);
    ASSERT_EQ(arrLeases.size(), 3u);
    EXPECT_EQ(arrLeases[0].nAddress, 0x0A010203u);
    EXPECT_EQ(arrLeases[0].arrHardware, (std::vector<uint8_t> {0x00, 0x50, 0xC2, 0xAA, 0xBB, 0xCC}));
    EXPECT_TRUE(arrLeases[1].arrHardware.empty());
    EXPECT_EQ(nLast, 0x0A010209u);
}

// Result 3, or result 0 with an empty list, ends the leases. A list that has entries but no
// readable one is an error instead, since a broken answer would otherwise pass for the end and cut
// the leases short unnoticed. Both a bare object and one wrapped in a list are accepted, but an
// empty outer list is an error.
TEST(DhcpLeaseAnswer, EndAndFailuresAreToldApart)
{
    const struct {
        const char* pszAnswer;
        DhcpLeasePage nPage;
    } cases[] = {
        {R"([{"arguments": {"count": 0, "leases": []}, "result": 3, "text": "0 IPv4 lease(s) found."}])",
         DhcpLeasePage::End},
        {R"({"result": 3})", DhcpLeasePage::End},
        {R"({"result": 0, "arguments": {"leases": []}})", DhcpLeasePage::End},
        {R"([{"result": 2, "text": "'lease4-get-page' command not supported."}])", DhcpLeasePage::Error},
        {R"({"result": 401, "text": "Unauthorized"})", DhcpLeasePage::Error},
        {R"({"result": 0})", DhcpLeasePage::Error},
        {R"({"result": 0, "arguments": {"leases": {}}})", DhcpLeasePage::Error},
        {R"({"result": 0, "arguments": {"leases": [{"hw-address": "00:11:22:33:44:55"}]}})", DhcpLeasePage::Error},
        {R"({"result": "0", "arguments": {"leases": []}})", DhcpLeasePage::Error},
        {R"([])", DhcpLeasePage::Error},
        {R"([{"result": 0, "arguments": {"leases": [)", DhcpLeasePage::Error},
        {"", DhcpLeasePage::Error},
        {"<html>Bad gateway</html>", DhcpLeasePage::Error},
    };
    for (const auto& c : cases) {
        std::vector<DhcpLease> arrLeases;
        uint32_t nLast = 0;
        EXPECT_EQ(ParseDhcpLeasePage(c.pszAnswer, arrLeases, nLast), c.nPage) << c.pszAnswer;
    }
}

// The brackets of the first text balance, so only its depth of 100000 speaks against it; a parser
// that recurses once per level without a limit could run out of stack here. The second text is
// never closed and goes through the other entry point.
TEST(DhcpLeaseAnswer, DeepNestingIsRefused)
{
    const std::string strDeep =
        R"({"result": 0, "arguments": {"leases": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    std::vector<DhcpLease> arrLeases;
    uint32_t nLast = 0;
    EXPECT_EQ(ParseDhcpLeasePage(strDeep, arrLeases, nLast), DhcpLeasePage::Error);
    EXPECT_FALSE(ParseDhcpResult(std::string(100000, '[')));
}

// A failure reported by the server still yields a value, here 1; only a missing or non-integer
// result yields none. Callers therefore have to compare with 0, as having a value does not mean
// success.
TEST(DhcpLeaseAnswer, VersionResultReads)
{
    EXPECT_EQ(ParseDhcpResult(R"([ { "arguments": { "extended": "x" }, "result": 0, "text": "2.2.0" } ])"), 0);
    EXPECT_EQ(ParseDhcpResult(R"({ "result": 1, "text": "unable to forward command" })"), 1);
    EXPECT_FALSE(ParseDhcpResult(R"({ "text": "no result" })"));
    EXPECT_FALSE(ParseDhcpResult(R"({ "result": 1.5 })"));
}

// Groups may have one or two hex digits in either case, so "0:5:C2:a:B:c" reads as 00 05 C2 0A 0B
// 0C. One bad group empties the whole result: the trailing colon in "00:50:c2:aa:bb:" gives no
// bytes, not five. Empty and malformed texts thus look the same to the caller.
TEST(DhcpLeaseAnswer, HardwareAddressTexts)
{
    const struct {
        const char* pszText;
        std::vector<uint8_t> arrBytes;
    } cases[] = {
        {"00:50:c2:aa:bb:cc", {0x00, 0x50, 0xC2, 0xAA, 0xBB, 0xCC}},
        {"0:5:C2:a:B:c", {0x00, 0x05, 0xC2, 0x0A, 0x0B, 0x0C}},
        {"01:02", {1, 2}},
        {"", {}},
        {"00:50:c2:aa:bb:", {}},
        {"00::50", {}},
        {"005:50", {}},
        {"0g:50", {}},
        {"00-50-c2-aa-bb-cc", {}},
        {"00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00", {}}, // 21 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHardwareAddress(c.pszText), c.arrBytes) << c.pszText;
}

} // namespace
