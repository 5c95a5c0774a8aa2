// libFuzzer target for the ARP messages read from the packet socket: only
// an IPv4-over-Ethernet message of the full length is read, each field
// from its place in the message; a request built from the fields read
// reads back as them.
#include <cstdlib>
#include <cstring>

#include "platform/net/ArpPacket.h"

namespace {

uint32_t AddressAt(const uint8_t* p)
{
    return uint32_t {p[0]} << 24 | uint32_t {p[1]} << 16 | uint32_t {p[2]} << 8 | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const auto message = ParseArpMessage(pData, nSize);
    if (!message)
        return 0;
    if (nSize < kArpMessageLength || pData[0] != 0 || pData[1] != 1 || pData[2] != 8 || pData[3] != 0 || pData[4] != 6
        || pData[5] != 4)
        std::abort();
    if (message->nOperation != (pData[6] << 8 | pData[7]) || std::memcmp(message->senderMac.data(), pData + 8, 6) != 0
        || message->nSenderAddress != AddressAt(pData + 14)
        || std::memcmp(message->targetMac.data(), pData + 18, 6) != 0
        || message->nTargetAddress != AddressAt(pData + 24))
        std::abort();
    const auto request = BuildArpRequest(message->senderMac, message->nSenderAddress, message->nTargetAddress);
    const auto again = ParseArpMessage(request.data(), request.size());
    if (!again || again->nOperation != kArpRequest || again->senderMac != message->senderMac
        || again->nSenderAddress != message->nSenderAddress || again->targetMac != MacAddress {}
        || again->nTargetAddress != message->nTargetAddress)
        std::abort();
    return 0;
}
