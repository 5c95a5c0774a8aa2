// The probe datagram, the checksum, and which received datagrams count as an
// answer to a probe.
#include "platform/net/IcmpProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <vector>

namespace {

using namespace zicmp;

uint32_t Addr(const char* psz)
{
    in_addr a {};
    inet_pton(AF_INET, psz, &a);
    return a.s_addr;
}

TEST(InternetChecksum, KnownSumsAndOddLength)
{
    // RFC 1071's example words 0001 f203 f4f5 f6f7 sum to ddf2 (one's
    // complement 220d), independent of byte order.
    const uint8_t data[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    uint16_t n = InternetChecksum(data, sizeof(data));
    uint8_t bytes[2];
    std::memcpy(bytes, &n, 2);
    EXPECT_EQ(bytes[0], 0x22);
    EXPECT_EQ(bytes[1], 0x0d);
    // An odd last byte counts as followed by a zero byte.
    const uint8_t odd[] = {0x12, 0x34, 0x56};
    const uint8_t even[] = {0x12, 0x34, 0x56, 0x00};
    EXPECT_EQ(InternetChecksum(odd, 3), InternetChecksum(even, 4));
}

TEST(EchoProbe, LayoutAndChecksum)
{
    uint8_t buffer[kProbeLength + 4];
    std::memset(buffer, 0xAA, sizeof(buffer));
    ASSERT_EQ(BuildEchoProbe(0x1234, 7, Addr("10.0.0.9"), 0, 0x0102, 0xDEADBEEF, buffer), 68);
    EXPECT_EQ(buffer[0], 0x45);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 68);
    EXPECT_EQ(buffer[4], 0x12);
    EXPECT_EQ(buffer[5], 0x34);
    EXPECT_EQ(buffer[8], 7);
    EXPECT_EQ(buffer[9], 1);
    uint32_t src, dst;
    std::memcpy(&src, buffer + 12, 4);
    std::memcpy(&dst, buffer + 16, 4);
    EXPECT_EQ(src, 0u); // the kernel chooses the source
    EXPECT_EQ(dst, Addr("10.0.0.9"));
    const uint8_t* icmp = buffer + 20;
    EXPECT_EQ(icmp[0], 8);
    EXPECT_EQ(icmp[4], 0x01);
    EXPECT_EQ(icmp[5], 0x02);
    EXPECT_EQ(icmp[6], 0x01);
    EXPECT_EQ(icmp[7], 0x02);
    EXPECT_STREQ(reinterpret_cast<const char*>(icmp + 12), "Hello there!");
    EXPECT_EQ(InternetChecksum(icmp, 48), 0); // a correct checksum sums to zero
    EXPECT_EQ(buffer[68], 0xAA);              // nothing written past the probe
}

TEST(ProbeNumbers, CountUpAndSkipZero)
{
    uint16_t a = NextProbeNumber();
    uint16_t b = NextProbeNumber();
    EXPECT_NE(a, 0);
    EXPECT_EQ(static_cast<uint16_t>(a + 1 == 0 ? 1 : a + 1), b);
}

// A received datagram: IPv4 header from nSource, then an ICMP message.
std::vector<uint8_t> Datagram(uint32_t nSource, const std::vector<uint8_t>& icmp, uint8_t nIhl = 5)
{
    std::vector<uint8_t> d(nIhl * 4u, 0);
    d[0] = static_cast<uint8_t>(0x40 | nIhl);
    uint16_t nTotal = htons(static_cast<uint16_t>(d.size() + icmp.size()));
    std::memcpy(&d[2], &nTotal, 2);
    d[8] = 60;
    d[9] = 1;
    std::memcpy(&d[12], &nSource, 4);
    d.insert(d.end(), icmp.begin(), icmp.end());
    return d;
}

std::vector<uint8_t> Echo(uint8_t nType, uint16_t nId, uint16_t nSeq)
{
    std::vector<uint8_t> m(16, 0);
    m[0] = nType;
    m[4] = static_cast<uint8_t>(nId >> 8);
    m[5] = static_cast<uint8_t>(nId);
    m[6] = static_cast<uint8_t>(nSeq >> 8);
    m[7] = static_cast<uint8_t>(nSeq);
    return m;
}

// An ICMP error of nType quoting a probe to nTarget; nQuoted bytes of the
// probe after its IPv4 header are kept.
std::vector<uint8_t> Error(uint8_t nType, uint32_t nTarget, uint16_t nId, uint16_t nSeq, size_t nQuoted = 8)
{
    uint8_t probe[kProbeLength];
    BuildEchoProbe(1, 1, nTarget, Addr("10.0.0.1"), 0, 0, probe);
    probe[20 + 4] = static_cast<uint8_t>(nId >> 8);
    probe[20 + 5] = static_cast<uint8_t>(nId);
    probe[20 + 6] = static_cast<uint8_t>(nSeq >> 8);
    probe[20 + 7] = static_cast<uint8_t>(nSeq);
    std::vector<uint8_t> m(8 + 20 + nQuoted, 0);
    m[0] = nType;
    std::memcpy(m.data() + 8, probe, 20 + nQuoted);
    return m;
}

TEST(IcmpAnswer, WhatCountsAsAnAnswer)
{
    const uint32_t router = Addr("10.77.4.1"), target = Addr("10.78.0.5");
    struct Case {
        const char* pszName;
        std::vector<uint8_t> datagram;
        bool bAnswer;
        IcmpAnswerKind kind;
        uint32_t dwSource, dwTarget;
        uint16_t nProbe;
    };
    std::vector<Case> cases = {
        {"echo reply", Datagram(target, Echo(0, 77, 77)), true, IcmpAnswerKind::EchoReply, target, target, 77},
        {"time exceeded", Datagram(router, Error(11, target, 78, 78)), true, IcmpAnswerKind::TimeExceeded, router,
         target, 78},
        {"unreachable", Datagram(router, Error(3, target, 79, 79)), true, IcmpAnswerKind::Unreachable, router, target,
         79},
        {"header with options", Datagram(router, Error(11, target, 80, 80), 6), true, IcmpAnswerKind::TimeExceeded,
         router, target, 80},
        // Not ours: identifier and sequence differ (another program's ping).
        {"echo reply of other id", Datagram(target, Echo(0, 4321, 77)), false, {}, 0, 0, 0},
        {"error quoting other id", Datagram(router, Error(11, target, 4321, 80)), false, {}, 0, 0, 0},
        {"echo request", Datagram(target, Echo(8, 5, 5)), false, {}, 0, 0, 0},
        {"redirect", Datagram(router, Error(5, target, 81, 81)), false, {}, 0, 0, 0},
        // Lengths that cannot hold what must be read.
        {"quote cut short", Datagram(router, Error(11, target, 82, 82, 4)), false, {}, 0, 0, 0},
        {"icmp cut short", Datagram(target, std::vector<uint8_t>(7, 0)), false, {}, 0, 0, 0},
        {"empty", {}, false, {}, 0, 0, 0},
        {"ip header only", Datagram(target, {}), false, {}, 0, 0, 0},
    };
    // A header-length field larger than the datagram.
    std::vector<uint8_t> bad = Datagram(target, Echo(0, 1, 1));
    bad[0] = 0x4F;
    cases.push_back({"header length past end", bad, false, {}, 0, 0, 0});
    std::vector<uint8_t> v6 = Datagram(target, Echo(0, 1, 1));
    v6[0] = 0x65;
    cases.push_back({"not IPv4", v6, false, {}, 0, 0, 0});
    std::vector<uint8_t> udp = Datagram(target, Echo(0, 1, 1));
    udp[9] = 17;
    cases.push_back({"not ICMP", udp, false, {}, 0, 0, 0});
    // A quoted header whose length field runs past the quote.
    std::vector<uint8_t> q = Datagram(router, Error(11, target, 83, 83));
    q[20 + 8] = 0x4F;
    cases.push_back({"quoted header length past end", q, false, {}, 0, 0, 0});

    for (const Case& c : cases) {
        auto answer = ReadIcmpAnswer(c.datagram.data(), c.datagram.size());
        ASSERT_EQ(answer.has_value(), c.bAnswer) << c.pszName;
        if (!answer)
            continue;
        EXPECT_EQ(answer->kind, c.kind) << c.pszName;
        EXPECT_EQ(answer->dwSource, c.dwSource) << c.pszName;
        EXPECT_EQ(answer->dwTarget, c.dwTarget) << c.pszName;
        EXPECT_EQ(answer->nProbe, c.nProbe) << c.pszName;
    }
}

} // namespace
