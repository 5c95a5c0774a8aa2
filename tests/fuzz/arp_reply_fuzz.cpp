// libFuzzer target for the ARP messages read from the packet socket: only
// an IPv4-over-Ethernet message of the full length is read.
#include <cstdlib>

#include "platform/net/ArpPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (const auto message = ParseArpMessage(pData, nSize)) {
        if (nSize < kArpMessageLength || pData[0] != 0 || pData[1] != 1 || pData[2] != 8 || pData[3] != 0
            || pData[4] != 6 || pData[5] != 4)
            std::abort();
    }
    return 0;
}
