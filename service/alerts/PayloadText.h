#pragma once
// The text that trap values and syslog messages carry: an alert's address
// and description, where a device's name or port description may have put
// line breaks and other control characters.
#include <string>
#include <string_view>

// strIp, ": " and strDescription, every control character (bytes 0 to 31
// and 127) replaced by a blank, so that a receiver sees one line.
std::string AlertPayloadText(std::string_view strIp, std::string_view strDescription);
