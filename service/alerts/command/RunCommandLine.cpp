#include "service/alerts/command/RunCommandLine.h"

#include "service/alerts/command/CommandArguments.h"

#include "platform/EventLog.h"

#include <string_view>

namespace {

// Replaces the first occurrence of the token among the arguments; false
// when there is none.
bool ReplaceFirst(std::vector<std::string>& arrArgs, size_t nFirst, std::string_view strToken,
                  std::string_view strValue)
{
    for (size_t i = nFirst; i < arrArgs.size(); ++i) {
        const size_t nPos = arrArgs[i].find(strToken);
        if (nPos != std::string::npos) {
            arrArgs[i].replace(nPos, strToken.size(), strValue);
            return true;
        }
    }
    return false;
}

// A device's address or name that begins with "-" could be read as an
// option by the program: true (logged) when such a value went in.
bool PlacedAsOption(const std::vector<std::string>& arrArgs, bool bPlaced, const std::string& strValue,
                    const char* pszWhat)
{
    if (!bPlaced || strValue.empty() || strValue.front() != '-')
        return false;
    LogEvent("Alert command %s not started: the device %s \"%s\" begins with \"-\"", arrArgs[0].c_str(), pszWhat,
             strValue.c_str());
    return true;
}

} // namespace

std::vector<std::string> RunCommandArguments(const RunCommandEntry& entry, const RunCommandTokens& tokens)
{
    auto program = SplitCommandArguments(entry.strProgram);
    auto parameters = SplitCommandArguments(entry.strParameters);
    if (!program || program->empty() || !parameters)
        return {};
    std::vector<std::string> arrArgs = std::move(*program);
    const size_t nFirst = arrArgs.size();
    arrArgs.insert(arrArgs.end(), std::make_move_iterator(parameters->begin()),
                   std::make_move_iterator(parameters->end()));
    ReplaceFirst(arrArgs, nFirst, "$date", tokens.strDate);
    ReplaceFirst(arrArgs, nFirst, "$mac", tokens.strMac);
    if (PlacedAsOption(arrArgs, ReplaceFirst(arrArgs, nFirst, "$ip", tokens.strIp), tokens.strIp, "address")
        || PlacedAsOption(arrArgs, ReplaceFirst(arrArgs, nFirst, "$name", tokens.strName), tokens.strName, "name"))
        return {};
    ReplaceFirst(arrArgs, nFirst, "$alert", tokens.strAlert);
    ReplaceFirst(arrArgs, nFirst, "$description", tokens.strDescription);
    return arrArgs;
}
