#pragma once
// ARP messages for IPv4 over Ethernet (the 28 bytes after the link header).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

using MacAddress = std::array<uint8_t, 6>;

struct ArpMessage {
    uint16_t nOperation = 0; // 1 request, 2 reply
    MacAddress senderMac {};
    uint32_t nSenderAddress = 0; // first octet most significant
    MacAddress targetMac {};
    uint32_t nTargetAddress = 0;
};

inline constexpr size_t kArpMessageLength = 28;
inline constexpr uint16_t kArpRequest = 1;
inline constexpr uint16_t kArpReply = 2;

// A request from (senderMac, nSenderAddress) for nTargetAddress.
std::array<uint8_t, kArpMessageLength> BuildArpRequest(const MacAddress& senderMac, uint32_t nSenderAddress,
                                                       uint32_t nTargetAddress);

// Reads an IPv4-over-Ethernet ARP message; nothing for anything else.
std::optional<ArpMessage> ParseArpMessage(const uint8_t* pData, size_t nLength);
