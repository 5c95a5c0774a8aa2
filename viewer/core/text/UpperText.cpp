/*
 * Upper-cases texts and searches them without regard to letter case, byte by byte for ASCII and
 * through Qt for anything else.
 */
#include "viewer/core/text/UpperText.h"

#include <QString>

#include <algorithm>

namespace {

bool IsAscii(std::string_view str)
{
    return std::all_of(str.begin(), str.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

char AsciiUpper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}

} // namespace

std::string UpperText(std::string_view str)
{
    if (IsAscii(str)) {
        std::string strUpper(str);
        std::transform(strUpper.begin(), strUpper.end(), strUpper.begin(), AsciiUpper);
        return strUpper;
    }
    return QString::fromUtf8(str.data(), qsizetype(str.size())).toUpper().toStdString();
}

bool ContainsUpper(std::string_view strText, std::string_view strUpperValue)
{
    if (strUpperValue.empty())
        return true;
    // Both sides must be ASCII for the search without a copy; strText is upper-cased a character
    // at a time, while strUpperValue is compared as given, so a lower-case letter in it never
    // matches.
    if (IsAscii(strText) && IsAscii(strUpperValue)) {
        const auto it = std::search(strText.begin(), strText.end(), strUpperValue.begin(), strUpperValue.end(),
                                    [](char a, char b) { return AsciiUpper(a) == b; });
        return it != strText.end();
    }
    return UpperText(strText).find(strUpperValue) != std::string::npos;
}
