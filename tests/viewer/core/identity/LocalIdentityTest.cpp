// The local identity, read on a machine whose name, addresses and name
// look-ups identity_test.sh makes in a namespace of its own.
#include "viewer/core/identity/LocalIdentity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

TEST(LocalIdentity, ReadsTheMachineOfItsNamespace)
{
    if (!std::getenv("ZANDREL_IDENTITY_NAMESPACE"))
        GTEST_SKIP() << "run by identity_test.sh inside a namespace of its own";
    const LocalIdentity id = ReadLocalIdentity();
    EXPECT_EQ(id.m_strUserName, ::getpwuid(::geteuid())->pw_name);
    EXPECT_EQ(id.m_strComputerName, "zandrelworkstat"); // cut to 15
    EXPECT_EQ(id.m_strDomainName, "lab.example");
    // The name maps to 127.0.1.1: the default route's interface stands in.
    EXPECT_EQ(id.m_strLocalAddress, "10.77.3.14");
    EXPECT_EQ(id.m_strMacAddress, "02005E10770E");
    EXPECT_EQ(id.m_strDnsName, "zandrel-ws.lab.example");
}

} // namespace
