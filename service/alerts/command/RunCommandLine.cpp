#include "service/alerts/command/RunCommandLine.h"

#include "service/alerts/command/CommandArguments.h"

#include "platform/EventLog.h"

#include <iterator>
#include <string_view>

namespace {

struct Token {
    std::string_view strToken;
    const std::string& strValue;
    const char* pszWhat; // for the log
    bool bDevice;        // a device's own text: never begins with "-" anywhere
};

// A value that begins with "-" where the program could read it as an option:
// at the start of an argument, or anywhere for a device's own text (the
// program may hand it on). True (logged) when the command must not run.
bool LooksLikeOption(const std::string& strProgram, const Token& token, bool bArgumentStart)
{
    if (token.strValue.empty() || token.strValue.front() != '-' || !(bArgumentStart || token.bDevice))
        return false;
    LogEvent("Alert command %s not started: the %s \"%s\" begins with \"-\"", strProgram.c_str(), token.pszWhat,
             token.strValue.c_str());
    return true;
}

} // namespace

std::vector<std::string> RunCommandArguments(const RunCommandEntry& entry, const RunCommandTokens& tokens)
{
    auto program = SplitCommandArguments(entry.strProgram);
    auto parameters = SplitCommandArguments(entry.strParameters);
    if (!program || program->empty() || !parameters)
        return {};
    const Token aTokens[] = {
        {"$date", tokens.strDate, "alert time", false},
        {"$mac", tokens.strMac, "device MAC", true},
        {"$ip", tokens.strIp, "device address", true},
        {"$name", tokens.strName, "device name", true},
        {"$alert", tokens.strAlert, "alert title", false},
        {"$description", tokens.strDescription, "alert description", false},
    };
    bool abUsed[std::size(aTokens)] = {};
    std::vector<std::string> arrArgs = std::move(*program);
    // One pass over the parameters as written: a value put in is never
    // searched for tokens, so it cannot move another value elsewhere.
    for (const std::string& strParameter : *parameters) {
        std::string strArg;
        size_t nFrom = 0;
        for (size_t nAt; (nAt = strParameter.find('$', nFrom)) != std::string::npos;) {
            strArg.append(strParameter, nFrom, nAt - nFrom);
            const std::string_view strRest = std::string_view(strParameter).substr(nAt);
            size_t i = 0;
            while (i < std::size(aTokens) && (abUsed[i] || !strRest.starts_with(aTokens[i].strToken)))
                ++i;
            if (i == std::size(aTokens)) {
                strArg += '$';
                nFrom = nAt + 1;
                continue;
            }
            if (LooksLikeOption(arrArgs[0], aTokens[i], strArg.empty()))
                return {};
            abUsed[i] = true;
            strArg += aTokens[i].strValue;
            nFrom = nAt + aTokens[i].strToken.size();
        }
        strArg.append(strParameter, nFrom);
        arrArgs.push_back(std::move(strArg));
    }
    return arrArgs;
}
