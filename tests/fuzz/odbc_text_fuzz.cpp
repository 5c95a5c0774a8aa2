// libFuzzer target for the database connection text of the SQL options
// (typed by the user, or read back from the settings): the input is the
// text held, then a zero byte and the text typed over the masked one.
// Every part is read from within the text, ";"-separated, and a value
// written by OdbcValue reads back as itself; the masked text shows no
// password (of any PWD part) and keeps every other part; typed back
// unchanged over the mask, it gives the held parts again.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/odbc/OdbcDataSource.h"

using namespace odbc_setup;

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

bool IsPasswordKey(std::string_view strKey)
{
    if (strKey.size() != 3)
        return false;
    return std::toupper(static_cast<unsigned char>(strKey[0])) == 'P'
        && std::toupper(static_cast<unsigned char>(strKey[1])) == 'W'
        && std::toupper(static_cast<unsigned char>(strKey[2])) == 'D';
}

// The parts as read, each checked against the text it was read from.
Parts CheckedParts(std::string_view strText)
{
    Parts parts;
    size_t nAfter = 0; // where the previous part ended
    for (const OdbcAttribute& part : ParseOdbcAttributes(strText)) {
        if (part.nStart < nAfter || part.nStart > part.nValueStart || part.nValueStart > part.nEnd
            || part.nEnd > strText.size())
            std::abort();
        // Only separators between the parts; a part ends at a ";" or the end.
        if (strText.substr(nAfter, part.nStart - nAfter).find_first_not_of(';') != std::string_view::npos
            || (part.nEnd < strText.size() && strText[part.nEnd] != ';'))
            std::abort();
        const std::string_view strPart = strText.substr(part.nStart, part.nEnd - part.nStart);
        if (!strPart.starts_with(part.strKey) || part.strKey.find_first_of(";=") != std::string::npos)
            std::abort();
        // A value not in braces is the text after "=" as it stands.
        if ((part.nValueStart == part.nEnd || strText[part.nValueStart] != '{')
            && strText.substr(part.nValueStart, part.nEnd - part.nValueStart) != part.strValue)
            std::abort();
        parts.emplace_back(part.strKey, part.strValue);
        nAfter = part.nEnd;
    }
    if (strText.substr(nAfter).find_first_not_of(';') != std::string_view::npos)
        std::abort();
    return parts;
}

Parts WithoutPasswords(Parts parts)
{
    std::erase_if(parts, [](const auto& part) { return IsPasswordKey(part.first); });
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const size_t nZero = strInput.find('\0');
    const std::string_view strHeld = strInput.substr(0, nZero);
    const std::string_view strTyped = nZero == std::string_view::npos ? std::string_view() : strInput.substr(nZero + 1);

    const Parts held = CheckedParts(strHeld);
    for (const auto& [strKey, strValue] : held) {
        const Parts again = CheckedParts("PWD=" + OdbcValue(strValue) + ";UID=u");
        if (again != Parts {{"PWD", strValue}, {"UID", "u"}})
            std::abort();
    }

    const std::string strShown = MaskPassword(strHeld);
    const Parts shown = CheckedParts(strShown);
    for (const auto& [strKey, strValue] : shown) {
        if (IsPasswordKey(strKey) && !strValue.empty() && strValue != kPasswordMask)
            std::abort();
    }
    if (WithoutPasswords(shown) != WithoutPasswords(held) || shown.size() != held.size())
        std::abort();
    if (CheckedParts(WithHeldPassword(strShown, strHeld)) != held)
        std::abort();

    // Typed over: the parts other than the password are as typed.
    const Parts typed = CheckedParts(strTyped);
    if (WithoutPasswords(CheckedParts(WithHeldPassword(strTyped, strHeld))) != WithoutPasswords(typed))
        std::abort();
    return 0;
}
