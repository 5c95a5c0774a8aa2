#pragma once
// Name and address look-ups through the system's resolver (getnameinfo and
// getaddrinfo, both safe to call from several threads at once).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zname {

// The host name of a dotted IPv4 address by a reverse look-up: the official
// name the resolver gives, or an empty text when the text is not an address
// or the look-up finds no name.
std::string ResolveName(std::string_view strIp);

// A dotted IPv4 address (network byte order), or nothing. Accepts the forms
// of the platform's dotted-address parser (inet_aton).
std::optional<uint32_t> ParseIpv4(std::string_view strIp);

// strTarget as a dotted address, else the first IPv4 address its name
// resolves to (network byte order); nothing when neither works.
std::optional<uint32_t> ResolveAddress(std::string_view strTarget);

// An address (network byte order) as dotted text.
std::string FormatIpv4(uint32_t dwAddress);

} // namespace zname
