#pragma once
// Host names as RFC 1123 allows them, for names that come from the network
// (DNS, NetBIOS) before they are handed to another program.
#include <string_view>

namespace zname {

// True for a host name of 1 to 253 characters (a trailing dot allowed) made
// of dot-separated labels of 1 to 63 letters, digits and hyphens, no label
// beginning or ending with a hyphen. Dotted addresses pass too.
bool IsValidHostName(std::string_view strName);

} // namespace zname
