#include "common/text/AlertTokens.h"

std::string ReplaceToken(std::string_view strText, std::string_view strToken, std::string_view strValue)
{
    if (strToken.empty())
        return std::string(strText);
    std::string strOut;
    strOut.reserve(strText.size());
    size_t nFrom = 0;
    for (size_t nAt; (nAt = strText.find(strToken, nFrom)) != std::string_view::npos; nFrom = nAt + strToken.size()) {
        strOut.append(strText, nFrom, nAt - nFrom);
        strOut.append(strValue);
    }
    strOut.append(strText, nFrom);
    return strOut;
}

std::string ExpandAlertTokens(std::string_view strText, std::string_view strPort, std::string_view strBefore,
                              std::string_view strCurrent, std::string_view strSeverity)
{
    std::string str = ReplaceToken(strText, "$port", strPort);
    str = ReplaceToken(str, "$before", strBefore);
    str = ReplaceToken(str, "$current", strCurrent);
    return ReplaceToken(str, "$severity", strSeverity);
}
