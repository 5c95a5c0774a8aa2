/*
 * Builds numbered ICMP echo probes and recognises answers to them in raw datagrams.
 * NextProbeNumber gives a number, BuildEchoProbe writes it as both identifier and sequence number,
 * and ReadIcmpAnswer accepts only messages in which the two agree, returning the number. No list
 * of sent probes is kept, so matching an answer to its probe is up to the caller.
 */
#include "platform/net/IcmpProbe.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>

namespace zicmp {

namespace {

std::atomic<uint16_t> g_nProbeCounter {0};

uint16_t Load16(const uint8_t* p)
{
    uint16_t n;
    std::memcpy(&n, p, 2);
    return ntohs(n);
}

uint32_t LoadRaw32(const uint8_t* p)
{
    uint32_t n;
    std::memcpy(&n, p, 4);
    return n;
}

void Store16(uint8_t* p, uint16_t nHost)
{
    uint16_t n = htons(nHost);
    std::memcpy(p, &n, 2);
}

// An IPv4 header at p within n bytes: its length, or 0 when it is not one.
size_t Ipv4HeaderLength(const uint8_t* p, size_t n)
{
    if (n < 20 || (p[0] >> 4) != 4)
        return 0;
    // The low half of the first byte counts 4-byte words: 0x45 gives 20 bytes.
    size_t nLen = static_cast<size_t>(p[0] & 0x0F) * 4;
    if (nLen < 20 || nLen > n)
        return 0;
    return nLen;
}

} // namespace

uint16_t InternetChecksum(const uint8_t* pData, size_t nBytes)
{
    uint32_t nSum = 0;
    size_t i = 0;
    for (; i + 1 < nBytes; i += 2) {
        uint16_t w;
        std::memcpy(&w, pData + i, 2);
        nSum += w;
    }
    if (i < nBytes) {
        uint8_t last[2] = {pData[i], 0};
        uint16_t w;
        std::memcpy(&w, last, 2);
        nSum += w;
    }
    // The second fold takes up the carry that the first may make: 0x1FFFF becomes 0x10000, then
    // 0x10001, whose low 16 bits are 1, and the result is 0xFFFE.
    nSum = (nSum >> 16) + (nSum & 0xFFFF);
    nSum += nSum >> 16;
    return static_cast<uint16_t>(~nSum);
}

uint16_t NextProbeNumber()
{
    // 65535 wraps to 0, and the loop then takes 1. The atomic increment gives concurrent callers
    // different numbers until the counter comes round again.
    uint16_t n = ++g_nProbeCounter;
    while (n == 0)
        n = ++g_nProbeCounter;
    return n;
}

int BuildEchoProbe(uint16_t nId, uint8_t nTtl, uint32_t dwTarget, uint32_t dwSource, uint16_t nProbe, uint32_t nTick,
                   uint8_t* pBuffer)
{
    std::memset(pBuffer, 0, kProbeLength);
    uint8_t* ip = pBuffer;
    ip[0] = 0x45;
    Store16(ip + 2, kProbeLength);
    Store16(ip + 4, nId);
    ip[8] = nTtl;
    ip[9] = 1;
    std::memcpy(ip + 12, &dwSource, 4);
    std::memcpy(ip + 16, &dwTarget, 4);

    uint8_t* icmp = pBuffer + 20;
    icmp[0] = 8;
    Store16(icmp + 4, nProbe);
    Store16(icmp + 6, nProbe);
    std::memcpy(icmp + 8, &nTick, 4);
    static const char szHello[] = "Hello there!";
    std::memcpy(icmp + 12, szHello, sizeof(szHello));
    // The sum is taken once the other ICMP fields are in place and while the checksum bytes are
    // still zero from memset. It is already in the data's byte order, so it is copied without
    // Store16.
    uint16_t nSum = InternetChecksum(icmp, kProbeLength - 20);
    std::memcpy(icmp + 2, &nSum, 2);
    return kProbeLength;
}

std::optional<IcmpAnswer> ReadIcmpAnswer(const uint8_t* pData, size_t nBytes)
{
    size_t nIp = Ipv4HeaderLength(pData, nBytes);
    if (nIp == 0 || pData[9] != 1)
        return std::nullopt;
    // The datagram's own length, when it says less than what was read.
    size_t nTotal = Load16(pData + 2);
    if (nTotal >= nIp && nTotal < nBytes)
        nBytes = nTotal;
    const uint8_t* icmp = pData + nIp;
    size_t nIcmp = nBytes - nIp;
    if (nIcmp < 8)
        return std::nullopt;

    IcmpAnswer answer {};
    answer.dwSource = LoadRaw32(pData + 12);
    uint8_t nType = icmp[0];
    if (nType == 0) {
        if (icmp[1] != 0 || Load16(icmp + 4) != Load16(icmp + 6))
            return std::nullopt;
        answer.kind = IcmpAnswerKind::EchoReply;
        answer.dwTarget = answer.dwSource;
        answer.nProbe = Load16(icmp + 4);
        return answer;
    }
    if (nType != 11 && nType != 3)
        return std::nullopt;

    // The error quotes the probe's IPv4 header and the first 8 bytes after it.
    const uint8_t* quoted = icmp + 8;
    size_t nQuoted = nIcmp - 8;
    size_t nQuotedIp = Ipv4HeaderLength(quoted, nQuoted);
    // The quoted total length is not checked, since an error may quote only the start of the
    // datagram. The shortest error accepted is 20 + 8 + 20 + 8 = 56 bytes.
    if (nQuotedIp == 0 || quoted[9] != 1 || nQuoted - nQuotedIp < 8)
        return std::nullopt;
    const uint8_t* echo = quoted + nQuotedIp;
    if (echo[0] != 8 || echo[1] != 0 || Load16(echo + 4) != Load16(echo + 6))
        return std::nullopt;
    answer.kind = nType == 11 ? IcmpAnswerKind::TimeExceeded : IcmpAnswerKind::Unreachable;
    answer.dwTarget = LoadRaw32(quoted + 16);
    answer.nProbe = Load16(echo + 4);
    return answer;
}

} // namespace zicmp
