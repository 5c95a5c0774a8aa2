#pragma once
// Node files: plain text files that pair MAC addresses with addresses or
// host names, one pair per line: the MAC (any punctuation; only its
// hexadecimal digits count and exactly 12 must remain), a tab, blank, ";",
// "," or line end, and then the address or host name.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct NodeFileLine {
    std::string strMac;    // 12 upper-case hexadecimal digits
    std::string strTarget; // a dotted address or a host name
};

// The pair of one line; nothing when the line holds no MAC of 12 digits, or
// when what follows it (trimmed) is neither a dotted address nor a host name.
std::optional<NodeFileLine> ParseNodeFileLine(std::string_view strLine);

// A dotted IPv4 address of four decimal parts, or a host name: labels of
// letters, digits, "-" and "_" (at most 63 characters, not beginning or
// ending with "-"), at most 253 characters, not all labels numeric.
bool IsAddressOrHostName(std::string_view str);

// Reads the file in pieces of at most 1023 characters (a longer line gives
// several pieces) and hands each to fnLine. The file is opened with the
// service's own rights, only when it is a regular file reached without a
// symbolic link at its end. False when it cannot be opened so.
bool ReadNodeFile(const std::string& strPath, const std::function<void(std::string_view)>& fnLine);
