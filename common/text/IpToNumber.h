#pragma once
// Dotted IPv4 addresses as numbers, for address ranges and address sorts.
#include <cstdint>
#include <string_view>

// The address as a 32-bit number, first octet most significant, so that
// 10.0.0.1 < 10.0.0.2 < 11.0.0.0 compared without sign. Accepts what the
// platform's dotted-address parser accepts; a text that does not parse yields
// 0xFFFFFFFF (as does 255.255.255.255).
uint32_t IpToNumber(std::string_view strIp);

// As IpToNumber, but tells a text that does not parse (false) from
// 255.255.255.255.
bool ParseIpNumber(std::string_view strIp, uint32_t& nNumber);
