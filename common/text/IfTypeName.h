#pragma once
// Interface type labels and the port kind that the threshold alerts and the
// viewer derive from them.
#include <string>
#include <string_view>

// The label of an ifType value 1 to 234 ("ethernet-csmacd" for 6); any other
// value gives an empty text.
std::string GetIfTypeName(int nType);

enum class PortKind {
    Ethernet,
    Wireless,
    Virtual,
    Other
};

// The kind of a port by a case-sensitive search of its type label:
// "csmacd" or "thernet" ethernet, "80211" or "ireless" wireless, "irtual"
// virtual, anything else (the empty label too) other. The tests run in that
// order, so "fastEther" is of the other kind.
PortKind GetPortKind(std::string_view strLabel);
