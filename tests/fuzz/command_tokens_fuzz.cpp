// libFuzzer target for the alert command line: the program and parameters
// of a run-command entry with the alert's values put in for their tokens.
// The input is the program, the parameters, then the values of "$date",
// "$mac", "$ip", "$name", "$alert" and "$description" (a device's texts,
// which its owner chooses), each ended by a zero byte. A value never adds
// or removes an argument, the program's arguments take no value, and a
// device address or name that begins with "-" is never the start of an
// argument, where the program could read it as an option.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "platform/EventLog.h"
#include "service/alerts/command/CommandArguments.h"
#include "service/alerts/command/RunCommandLine.h"

namespace {

// True when the first parameter that holds the token begins with it: the
// value goes to the start of that argument.
bool StartsAnArgument(const std::vector<std::string>& arrParameters, std::string_view strToken)
{
    for (const std::string& strArg : arrParameters) {
        const size_t nAt = strArg.find(strToken);
        if (nAt != std::string::npos)
            return nAt == 0;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool bQuiet = (SetEventLogStdout(false), true);
    (void)bQuiet;
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    RunCommandEntry entry;
    entry.strProgram = NextFuzzText(strInput);
    entry.strParameters = NextFuzzText(strInput);
    RunCommandTokens tokens;
    for (std::string* pValue :
         {&tokens.strDate, &tokens.strMac, &tokens.strIp, &tokens.strName, &tokens.strAlert, &tokens.strDescription})
        *pValue = NextFuzzText(strInput);

    const std::vector<std::string> arrArgs = RunCommandArguments(entry, tokens);
    const auto program = SplitCommandArguments(entry.strProgram);
    const auto parameters = SplitCommandArguments(entry.strParameters);
    if (!program || program->empty() || !parameters) {
        if (!arrArgs.empty())
            std::abort();
        return 0;
    }
    if (arrArgs.empty()) {
        // Refused: only for a value that begins with "-".
        for (const std::string* pValue : {&tokens.strDate, &tokens.strMac, &tokens.strIp, &tokens.strName,
                                          &tokens.strAlert, &tokens.strDescription}) {
            if (pValue->starts_with('-'))
                return 0;
        }
        std::abort();
    }
    if (arrArgs.size() != program->size() + parameters->size()
        || !std::equal(program->begin(), program->end(), arrArgs.begin()))
        std::abort();
    if ((tokens.strIp.starts_with('-') && StartsAnArgument(*parameters, "$ip"))
        || (tokens.strName.starts_with('-') && StartsAnArgument(*parameters, "$name")))
        std::abort();
    return 0;
}
