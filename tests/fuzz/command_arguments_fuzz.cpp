// libFuzzer target for the splitting of an alert command's text into its
// arguments: arguments quoted back each in single quotes split into the
// same arguments, and no argument comes from nothing.
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/alerts/command/CommandArguments.h"

namespace {

std::string SingleQuoted(std::string_view strArg)
{
    std::string strOut = "'";
    for (char c : strArg) {
        if (c == '\'')
            strOut += "'\\''";
        else
            strOut += c;
    }
    return strOut + "'";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strText(reinterpret_cast<const char*>(pData), nSize);
    const auto arrArgs = SplitCommandArguments(strText);
    if (!arrArgs)
        return 0;
    if (strText.find_first_not_of(" \t\r\n") == std::string_view::npos && !arrArgs->empty())
        std::abort();
    std::string strJoined;
    for (const std::string& strArg : *arrArgs)
        strJoined += SingleQuoted(strArg) + " ";
    const auto arrAgain = SplitCommandArguments(strJoined);
    if (!arrAgain || *arrAgain != *arrArgs)
        std::abort();
    return 0;
}
