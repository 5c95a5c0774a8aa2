/*
 * Packs bytes into a 24-bit group held in a 32-bit integer: three bytes go in from the top and
 * leave as four 6-bit indexes into the alphabet, and decoding runs the same shifts backwards.
 * Neither direction keeps state between calls. Decoding reports no error: it stops at the first
 * character that does not belong and returns what it has so far, so a caller that must reject bad
 * text has to test the characters with IsBase64Char itself.
 */
#include "service/alerts/email/Base64.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet for a character IsBase64Char has accepted. What is not a letter, a
// digit or "+" comes out as 63, so that test must come first.
uint32_t SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint32_t>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<uint32_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0' + 52);
    return c == '+' ? 62 : 63;
}

} // namespace

bool IsBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string EncodeBase64(std::string_view strData)
{
    std::string strOut;
    // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, the padding
    // included.
    strOut.reserve((strData.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= strData.size(); i += 3) {
        // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended over its
        // neighbours' bits. "Man" gives 0x4D616E, the indexes 19, 22, 5 and 46, and so "TWFu".
        const uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(strData[i])) << 16
            | static_cast<uint32_t>(static_cast<uint8_t>(strData[i + 1])) << 8 | static_cast<uint8_t>(strData[i + 2]);
        strOut += kAlphabet[n >> 18 & 63];
        strOut += kAlphabet[n >> 12 & 63];
        strOut += kAlphabet[n >> 6 & 63];
        strOut += kAlphabet[n & 63];
    }
    const size_t nRest = strData.size() - i;
    if (nRest > 0) {
        // Missing bytes count as zero bits: "M" alone gives 0x4D0000, the indexes 19 and 16, and
        // so "TQ==".
        uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(strData[i])) << 16;
        if (nRest == 2)
            n |= static_cast<uint32_t>(static_cast<uint8_t>(strData[i + 1])) << 8;
        strOut += kAlphabet[n >> 18 & 63];
        strOut += kAlphabet[n >> 12 & 63];
        strOut += nRest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        strOut += '=';
    }
    return strOut;
}

std::string DecodeBase64(std::string_view strText)
{
    std::string strOut;
    uint32_t nGroup = 0;
    int nChars = 0;
    for (char c : strText) {
        if (c == '=' || !IsBase64Char(c))
            break;
        nGroup = nGroup << 6 | SextetOf(c);
        if (++nChars == 4) {
            strOut += static_cast<char>(nGroup >> 16 & 0xFF);
            strOut += static_cast<char>(nGroup >> 8 & 0xFF);
            strOut += static_cast<char>(nGroup & 0xFF);
            nGroup = 0;
            nChars = 0;
        }
    }
    // Two characters hold 12 bits, whose low 4 are filler, and three hold 18, whose low 2 are.
    // "TQ" gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 77, "M".
    if (nChars == 2) {
        strOut += static_cast<char>(nGroup >> 4 & 0xFF);
    } else if (nChars == 3) {
        strOut += static_cast<char>(nGroup >> 10 & 0xFF);
        strOut += static_cast<char>(nGroup >> 2 & 0xFF);
    }
    return strOut;
}
