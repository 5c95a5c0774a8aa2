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

// True for an address a host can be reached on: not in 0.0.0.0/8, not a
// loopback (127.0.0.0/8), multicast or reserved address (224.0.0.0 and up,
// 255.255.255.255 among them), and a text that parses. With the address's
// mask (a device's own address table gives one): not an entry whose mask is
// 0.0.0.0, nor, in a subnet of more than two addresses, its network or
// broadcast address. An empty or unreadable mask is not looked at.
bool IsUsableHostAddress(std::string_view strIp, std::string_view strMask = {});
