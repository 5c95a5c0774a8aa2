// ARP requests go out in the wire layout, and only IPv4-over-Ethernet ARP
// messages are read back.
#include "platform/net/ArpPacket.h"

#include <gtest/gtest.h>

namespace {

TEST(ArpPacket, RequestHasTheWireLayoutAndReadsBack)
{
    const MacAddress mac = {0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};
    const auto request = BuildArpRequest(mac, 0x0A4D0001u, 0x0A4D040Bu);
    const uint8_t expected[kArpMessageLength] = {
        0x00, 0x01, 0x08, 0x00, 6,    4,    0x00, 0x01,        // Ethernet, IPv4, request
        0x02, 0x00, 0x5E, 0x10, 0x20, 0x30, 10,   77,   0, 1,  // sender
        0,    0,    0,    0,    0,    0,    10,   77,   4, 11, // target
    };
    EXPECT_TRUE(std::equal(request.begin(), request.end(), expected));

    const auto message = ParseArpMessage(request.data(), request.size());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->nOperation, kArpRequest);
    EXPECT_EQ(message->senderMac, mac);
    EXPECT_EQ(message->nSenderAddress, 0x0A4D0001u);
    EXPECT_EQ(message->nTargetAddress, 0x0A4D040Bu);
}

TEST(ArpPacket, OtherMessagesAreNotRead)
{
    const auto good = BuildArpRequest({}, 1, 2);
    struct {
        size_t nByte;
        uint8_t nValue;
    } changes[] = {{1, 6} /* hardware type */, {2, 0x86} /* protocol */, {4, 8} /* hardware length */, {5, 16}};
    // Each change starts from a fresh copy, so a refusal can be put down to that single byte: {4,
    // 8} turns hardware length 6 into 8 and leaves the rest intact.
    for (const auto& change : changes) {
        auto bytes = good;
        bytes[change.nByte] = change.nValue;
        EXPECT_FALSE(ParseArpMessage(bytes.data(), bytes.size())) << "byte " << change.nByte;
    }
    EXPECT_FALSE(ParseArpMessage(good.data(), good.size() - 1));
}

} // namespace
