// Test helpers for building and comparing archive bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/records/ArchiveClasses.h"

// Bytes from a text of hexadecimal pairs, blanks ignored: "FF FE 03".
inline std::string HexBytes(std::string_view strHex)
{
    std::string strBytes;
    int nHigh = -1;
    for (char ch : strHex) {
        int n = ch >= '0' && ch <= '9' ? ch - '0'
            : ch >= 'A' && ch <= 'F'   ? ch - 'A' + 10
            : ch >= 'a' && ch <= 'f'   ? ch - 'a' + 10
                                       : -1;
        if (n < 0)
            continue;
        if (nHigh < 0) {
            nHigh = n;
        } else {
            strBytes += static_cast<char>(nHigh << 4 | n);
            nHigh = -1;
        }
    }
    return strBytes;
}

// The bytes as hexadecimal pairs separated by blanks, for readable failures.
inline std::string ToHex(std::string_view strBytes)
{
    static const char achHex[] = "0123456789ABCDEF";
    std::string strHex;
    for (char ch : strBytes) {
        auto c = static_cast<unsigned char>(ch);
        if (!strHex.empty())
            strHex += ' ';
        strHex += achHex[c >> 4];
        strHex += achHex[c & 15];
    }
    return strHex;
}

// Every class of both programs, as a test process may read any file.
inline void RegisterAllClasses()
{
    RegisterServiceClasses();
    RegisterViewerClasses();
}
