#pragma once
// The text that trap values and syslog messages carry: an alert's address
// and description, where a device's name or port description may have put
// line breaks and other control characters.
#include <cstddef>
#include <string>
#include <string_view>

// The longest trap value and syslog message, in bytes: the trap's value
// field, which also keeps a syslog datagram within what receivers take.
inline constexpr size_t kMaxAlertPayload = 1407;

// The text cut to kMaxAlertPayload bytes at most, between two UTF-8
// characters.
std::string_view CutAlertPayload(std::string_view strText);

// strIp, ": " and strDescription, every control character (bytes 0 to 31
// and 127) replaced by a blank, so that a receiver sees one line.
std::string AlertPayloadText(std::string_view strIp, std::string_view strDescription);
