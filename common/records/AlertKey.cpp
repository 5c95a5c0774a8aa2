/*
 * Builds alert keys and orders them by their numbers, so that "100.9" comes before "100.10", which
 * a plain text comparison would reverse.
 */
#include "common/records/AlertKey.h"

#include "common/text/DecimalText.h"

#include <tuple>

namespace {

std::string_view SeqText(std::string_view strKey)
{
    size_t nDot = strKey.find('.');
    return nDot == std::string_view::npos ? std::string_view() : strKey.substr(nDot + 1);
}

} // namespace

std::string MakeAlertKey(std::string_view strSeconds, int nSeq)
{
    std::string strKey(strSeconds);
    strKey += '.';
    strKey += FormatDecimal(nSeq);
    return strKey;
}

int64_t AlertKeySeconds(std::string_view strKey)
{
    return ReadDecimal(strKey.substr(0, strKey.find('.')));
}

bool AlertKeyLess(std::string_view strA, std::string_view strB)
{
    // The text comes last in the tuple so that two different keys never compare as equal.
    return std::make_tuple(AlertKeySeconds(strA), ReadDecimal(SeqText(strA)), strA)
        < std::make_tuple(AlertKeySeconds(strB), ReadDecimal(SeqText(strB)), strB);
}
