// The ARP scanner. Address generation: every sweep asks each address of its
// range once, a /23 included (the host number is added, not OR-ed into
// byte-swapped octets), local subnets wider than 256 addresses are cut to
// the 24-bit subnet of the interface. The lab's part is ScanArpLabTest.cpp.
#include "service/scan/forwarding/ScanArpThread.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/text/IpToNumber.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/worker/ZandrelFrm.h"

namespace {

std::string Dotted(uint32_t n)
{
    return std::to_string(n >> 24) + "." + std::to_string((n >> 16) & 0xFF) + "." + std::to_string((n >> 8) & 0xFF)
        + "." + std::to_string(n & 0xFF);
}

std::vector<std::string> Addresses(const CScanArpThread::SweepPlan& plan)
{
    std::vector<std::string> arr;
    for (uint32_t k = 0; k < plan.nRequests; ++k)
        arr.push_back(Dotted(plan.nStart + 1 + k));
    return arr;
}

TEST(ScanArpSweep, SlashTwentyThreeAsksEveryAddressOnce)
{
    const auto plan = CScanArpThread::PlanSweep("10.77.4.0", CScanArpThread::NodeNetworkCount("255.255.254.0"));
    const auto arr = Addresses(plan);
    ASSERT_EQ(arr.size(), 510u);
    std::map<std::string, int> mapAsked;
    for (const auto& strAddress : arr)
        ++mapAsked[strAddress];
    EXPECT_EQ(mapAsked.size(), 510u); // no address twice
    EXPECT_EQ(arr.front(), "10.77.4.1");
    EXPECT_EQ(arr[253], "10.77.4.254");
    EXPECT_EQ(arr[254], "10.77.4.255"); // inside a /23, .4.255 and .5.0 are hosts
    EXPECT_EQ(arr[255], "10.77.5.0");
    EXPECT_EQ(arr.back(), "10.77.5.254");
}

TEST(ScanArpSweep, NodeNetworkCounts)
{
    const struct {
        const char* pszMask;
        uint32_t nCount;
    } cases[] = {
        {"255.255.255.0", 255},
        {"255.255.0.0", 65535},
        {"255.255.255.252", 3},
        {"255.255.254.0", 511},
        {"255.255.128.0", 32767},
        {"255.255.255.255", 2},
        {"255.0.0.0", 16777215},
        {"254.0.0.0", 33554431},
        {"0.0.0.0", 0xFFFFFFFFu},
        {"255.0.255.0", 0} /* not contiguous */,
        {"", 0},
        {"mask", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScanArpThread::NodeNetworkCount(c.pszMask), c.nCount) << c.pszMask;
}

TEST(ScanArpSweep, RangesAndTheirLimits)
{
    // A node network of a /16 sends 65534 requests, each address once.
    auto plan = CScanArpThread::PlanSweep("10.20.0.0", 65535);
    EXPECT_EQ(plan.nRequests, 65534u);
    EXPECT_EQ(Dotted(plan.nStart + 1), "10.20.0.1");
    EXPECT_EQ(Dotted(plan.nStart + 1 + 255), "10.20.1.0");
    EXPECT_EQ(Dotted(plan.nStart + plan.nRequests), "10.20.255.254");

    // A single address (count 2) asks the one after it.
    EXPECT_EQ(Addresses(CScanArpThread::PlanSweep("10.0.0.4", 2)), std::vector<std::string> {"10.0.0.5"});

    // Nothing for counts of 0 and 1, a start that does not parse, ranges
    // wider than a /8, and ranges that would run past the last address.
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", 0).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", 1).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.x", 255).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", CScanArpThread::kMaxSweepCount).nRequests, 16777214u);
    EXPECT_EQ(CScanArpThread::PlanSweep("10.0.0.0", CScanArpThread::kMaxSweepCount + 1).nRequests, 0u);
    EXPECT_EQ(CScanArpThread::PlanSweep("255.255.255.0", 511).nRequests, 0u);
}

TEST(ScanArpSweep, LocalSubnetRanges)
{
    const struct {
        const char* pszAddress;
        const char* pszMask;
        const char* pszStart;
        uint32_t nCount;
    } cases[] = {
        {"10.1.2.3", "255.255.0.0", "10.1.2.0", 255}, // wider than /24: the /24 of the address
        {"10.77.5.9", "255.255.254.0", "10.77.5.0", 255},
        {"192.168.5.9", "255.255.255.252", "192.168.5.8", 3}, // asks .9 and .10
        {"192.168.1.77", "255.255.255.0", "192.168.1.0", 255},
        {"192.168.1.77", "255.255.255.128", "192.168.1.0", 127},
        {"10.9.9.9", "255.255.255.255", "10.9.9.9", 0},
    };
    for (const auto& c : cases) {
        uint32_t nStart = 0, nCount = 0;
        CScanArpThread::LocalSubnetRange(IpToNumber(c.pszAddress), IpToNumber(c.pszMask), nStart, nCount);
        EXPECT_EQ(Dotted(nStart), c.pszStart) << c.pszAddress << "/" << c.pszMask;
        EXPECT_EQ(nCount, c.nCount) << c.pszAddress << "/" << c.pszMask;
    }
    uint32_t nStart = 0, nCount = 0;
    CScanArpThread::LocalSubnetRange(IpToNumber("192.168.5.9"), IpToNumber("255.255.255.252"), nStart, nCount);
    EXPECT_EQ(Addresses(CScanArpThread::PlanSweep(Dotted(nStart), nCount)),
              (std::vector<std::string> {"192.168.5.9", "192.168.5.10"}));
}

TEST(ScanArpSweep, MacTextIsTheFirstSixBytesInUpperCase)
{
    const uint8_t bytes[8] = {0x00, 0x50, 0xc2, 0xaa, 0xbb, 0xcc, 0x11, 0x22};
    EXPECT_EQ(CScanArpThread::MacText(bytes, 8), "0050C2AABBCC");
    EXPECT_EQ(CScanArpThread::MacText(bytes, 6), "0050C2AABBCC");
    EXPECT_EQ(CScanArpThread::MacText(bytes, 4), "0050C2AA"); // too short: ReportNode drops it
    EXPECT_EQ(CScanArpThread::MacText(bytes, 0), "");
}

} // namespace
