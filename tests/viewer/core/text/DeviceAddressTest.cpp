// Only a dotted IPv4 address goes from the data files to another program.
#include "viewer/core/text/DeviceAddress.h"

#include <gtest/gtest.h>

namespace {

// Puts each string through both IsDottedIpv4 and TelnetCommand, since the command must be empty
// for whatever the check refuses, be it shell syntax, an option, a blank, a hex octet or 256.
TEST(DeviceAddress, OnlyADottedAddressPasses)
{
    for (const char* pszBad : {"10.77.1.1; id", "-e", "host.example", "", "10.77.1", "10.77.1.256", " 10.77.1.1",
                               "10.77.1.1 ", "0x0a.1.1.1", "10.77.1.1\n", "$(id)"}) {
        SCOPED_TRACE(pszBad);
        EXPECT_FALSE(IsDottedIpv4(pszBad));
        EXPECT_TRUE(TelnetCommand(pszBad).empty());
    }
    EXPECT_TRUE(IsDottedIpv4("10.77.1.1"));
    EXPECT_EQ(TelnetCommand("10.77.1.1"),
              (std::vector<std::string> {"x-terminal-emulator", "-e", "telnet", "10.77.1.1"}));
    // "a b" stays one argument: the command is a list, not a line to be split.
    EXPECT_EQ(TelnetCommand("10.77.1.1", {"xterm", "-T", "a b", "-e"}),
              (std::vector<std::string> {"xterm", "-T", "a b", "-e", "telnet", "10.77.1.1"}));
}

} // namespace
