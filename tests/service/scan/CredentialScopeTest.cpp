// The scope in which discovery and the router scan may send credentials.
#include <gtest/gtest.h>

#include "common/text/IpToNumber.h"
#include "common/settings/ZandrelDoc.h"
#include "service/scan/CredentialScope.h"

namespace {

TEST(CredentialScope, LocalSubnetsDiscoveryNetworksAndRouters)
{
    CZandrelDoc doc;
    doc.m_arrDiscoveryNetworks = {"10.1.1.77/255.255.255.0"};
    doc.m_arrRouters = {"172.20.0.1/SEED ROOT"};
    std::vector<IpAddressEntry> arrLocal = {
        {IpToNumber("127.0.0.1"), IpToNumber("255.0.0.0"), 1, "lo"},
        {IpToNumber("192.168.7.10"), IpToNumber("255.255.255.0"), 2, "eth0"},
    };
    CCredentialScope scope(doc, arrLocal);
    struct {
        const char* pszAddress;
        bool bIn;
    } const cases[] = {
        {"192.168.7.1", true}, {"192.168.7.255", true}, {"192.168.8.1", false}, {"127.0.0.2", false},
        {"10.1.1.77", true},   {"10.1.1.76", false},    {"172.20.0.1", true},   {"172.20.0.2", false},
        {"8.8.8.8", false},    {"junk", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scope.Contains(c.pszAddress), c.bIn) << c.pszAddress;
}

} // namespace
