// libFuzzer target for the datagrams read from the raw ICMP socket of trace
// route: an answer is read or refused without reading past the datagram.
#include <cstdlib>

#include "platform/net/IcmpProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (const auto answer = zicmp::ReadIcmpAnswer(pData, nSize)) {
        // An IPv4 header and an ICMP header at least.
        if (nSize < 28)
            std::abort();
    }
    return 0;
}
