#pragma once
// Reading the answers of the DHCP server's control API: JSON objects (or an
// array of them, one per service asked) with a result code, a text and the
// command's arguments. Outside input: any malformed answer is an error,
// never a crash; nesting deeper than any answer needs is refused.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct DhcpLease {
    uint32_t nAddress = 0;            // first octet most significant
    std::vector<uint8_t> arrHardware; // empty when the lease holds none that reads
};

// The result codes of the control API.
inline constexpr int kDhcpResultSuccess = 0;
inline constexpr int kDhcpResultEmpty = 3;

// The result code of the first answer; nothing when the text is not an
// answer.
std::optional<int> ParseDhcpResult(std::string_view strBody);

enum class DhcpLeasePage {
    Leases, // a page of leases; the next page starts after the last one
    End,    // no more leases
    Error,  // a failed command or a malformed answer
};

// Reads one answer of "lease4-get-page". A lease without a readable
// address is skipped; one whose hardware address does not read keeps an
// empty one. nLast is the highest lease address read on a page.
DhcpLeasePage ParseDhcpLeasePage(std::string_view strBody, std::vector<DhcpLease>& arrLeases, uint32_t& nLast);

// "00:50:c2:aa:bb:cc" as bytes: groups of one or two hexadecimal digits
// joined by ":", at most 20; empty for anything else.
std::vector<uint8_t> ParseHardwareAddress(std::string_view strText);

// A dotted IPv4 address in the strict four-number form.
bool ParseDottedAddress(std::string_view strText, uint32_t& nAddress);
