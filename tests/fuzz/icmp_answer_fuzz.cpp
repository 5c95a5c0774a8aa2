// libFuzzer target for the datagrams read from the raw ICMP socket of trace
// route: an answer is read or refused without reading past the datagram,
// and each field of an answer read comes from its place: the sender from
// the IPv4 header, and for an echo reply the probe number from the echo,
// for time exceeded and unreachable the probe's destination and number
// from the IPv4 header and echo request the error quotes.
#include <cstdlib>

#include "platform/net/IcmpProbe.h"

namespace {

uint16_t WordAt(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// As the answer holds addresses: in network order.
uint32_t RawAt(const uint8_t* p)
{
    uint32_t n;
    __builtin_memcpy(&n, p, 4);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using namespace zicmp;
    const auto answer = ReadIcmpAnswer(pData, nSize);
    if (!answer)
        return 0;
    // An IPv4 header of protocol 1 and an ICMP header at least.
    const size_t nIp = (pData[0] & 0x0F) * 4u;
    if (nSize < 28 || pData[0] >> 4 != 4 || nIp < 20 || nSize < nIp + 8 || pData[9] != 1
        || answer->dwSource != RawAt(pData + 12))
        std::abort();
    // Read within the datagram's own length, where that is less.
    const size_t nTotal = WordAt(pData + 2);
    const size_t nLength = nTotal >= nIp && nTotal < nSize ? nTotal : nSize;
    if (nLength < nIp + 8)
        std::abort();
    const uint8_t* icmp = pData + nIp;
    if (answer->kind == IcmpAnswerKind::EchoReply) {
        if (icmp[0] != 0 || answer->dwTarget != answer->dwSource || answer->nProbe != WordAt(icmp + 4)
            || answer->nProbe != WordAt(icmp + 6))
            std::abort();
        return 0;
    }
    if (icmp[0] != (answer->kind == IcmpAnswerKind::TimeExceeded ? 11 : 3))
        std::abort();
    const uint8_t* quoted = icmp + 8;
    const size_t nQuoted = (quoted[0] & 0x0F) * 4u;
    if (nLength < nIp + 8 + nQuoted + 8 || quoted[0] >> 4 != 4 || quoted[9] != 1
        || answer->dwTarget != RawAt(quoted + 16))
        std::abort();
    const uint8_t* echo = quoted + nQuoted;
    if (echo[0] != 8 || answer->nProbe != WordAt(echo + 4) || answer->nProbe != WordAt(echo + 6))
        std::abort();
    return 0;
}
