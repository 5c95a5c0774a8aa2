#pragma once
// Texts of SNMP identifiers and values as the scanners store them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct variable_list;

// Dotted decimal text to arcs: an optional leading ".", then 2 to 128 arcs of
// decimal digits (each below 2^32) joined by single dots. false otherwise.
bool ParseOidText(std::string_view text, std::vector<unsigned long>& arcs);

// Arcs to dotted decimal text without a leading dot.
std::string OidText(const unsigned long* pArcs, size_t nArcs);
// The same text written to pOut, cut to nSize - 1 characters and terminated
// (nSize above 0); its length.
size_t OidText(const unsigned long* pArcs, size_t nArcs, char* pOut, size_t nSize);

// The printable text of a value: integers in signed decimal; counters, gauges,
// unsigned integers and time ticks (hundredths of a second) in unsigned
// decimal; IP addresses and object identifiers in dotted decimal; octet
// strings as their characters when every byte is printable, a carriage return
// or a line feed, else (and always when bHex is set) as two upper-case
// hexadecimal digits per byte; other types as hexadecimal digits of their bytes.
std::string SnmpValueText(const variable_list& var, bool bHex);

// Two upper-case hexadecimal digits per byte.
std::string HexText(const unsigned char* p, size_t n);

// Hexadecimal text (an optional "0x", digits in either case, an even count)
// to bytes. false when the text is not such.
bool ParseHexText(std::string_view text, std::string& bytes);
