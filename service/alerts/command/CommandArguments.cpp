/*
 * Splits a command text in one scan from left to right: characters gather in the current argument,
 * and a blank outside quotes or the end of the text closes it.
 */
#include "service/alerts/command/CommandArguments.h"

std::optional<std::vector<std::string>> SplitCommandArguments(std::string_view strText)
{
    std::vector<std::string> arrArgs;
    std::string strArg;
    bool bInArg = false; // an argument has begun (it may still be empty: "")
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (bInArg)
                arrArgs.push_back(std::move(strArg));
            // A moved-from string has no specified content, so it is emptied before the next
            // argument.
            strArg.clear();
            bInArg = false;
            continue;
        }
        bInArg = true;
        if (c == '\'') {
            const size_t nEnd = strText.find('\'', i + 1);
            if (nEnd == std::string_view::npos)
                return std::nullopt;
            // For 'a b' with i = 0, nEnd is 4 and the three characters from 1 on are taken; the
            // loop's ++i then steps past the closing quote.
            strArg.append(strText.substr(i + 1, nEnd - i - 1));
            i = nEnd;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= strText.size())
                    return std::nullopt;
                if (strText[i] == '"')
                    break;
                if (strText[i] == '\\' && i + 1 < strText.size() && (strText[i + 1] == '"' || strText[i + 1] == '\\'))
                    ++i;
                strArg += strText[i];
            }
        } else if (c == '\\' && i + 1 < strText.size()) {
            strArg += strText[++i];
        } else {
            strArg += c;
        }
    }
    if (bInArg)
        arrArgs.push_back(std::move(strArg));
    return arrArgs;
}
