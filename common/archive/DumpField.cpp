/*
 * Formats dump lines, with text passing through QuoteText and numbers printed bare.
 */
#include "common/archive/DumpField.h"

#include <ostream>

std::string QuoteText(std::string_view str)
{
    static const char achHex[] = "0123456789ABCDEF";
    std::string strOut = "\"";
    for (char ch : str) {
        // Unsigned, so that bytes from 0x80 up are not taken for control characters and pass
        // unchanged where char is signed.
        auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            strOut += '\\';
            strOut += ch;
        } else if (c < 0x20 || c == 0x7F) {
            // Two digits each time: a line feed, 0x0A, becomes \x0A.
            strOut += "\\x";
            strOut += achHex[c >> 4];
            strOut += achHex[c & 15];
        } else {
            strOut += ch;
        }
    }
    strOut += '"';
    return strOut;
}

void DumpField(std::ostream& out, const char* pszName, std::string_view str)
{
    out << "  " << pszName << " = " << QuoteText(str) << '\n';
}

void DumpField(std::ostream& out, const char* pszName, int32_t n)
{
    out << "  " << pszName << " = " << n << '\n';
}
