/*
 * Escapes text in one pass, copying unchanged stretches whole and putting a reference in place of
 * each special character.
 */
#include "common/HtmlEscape.h"

void AppendHtmlEscaped(std::string& strOut, std::string_view str)
{
    // Start of the stretch not yet copied. For "a<b", i = 1 appends "a" and "&lt;" and moves this
    // to 2; the final append adds "b".
    size_t nFrom = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        std::string_view strRef;
        switch (str[i]) {
        case '&': strRef = "&amp;"; break;
        case '<': strRef = "&lt;"; break;
        case '>': strRef = "&gt;"; break;
        case '"': strRef = "&quot;"; break;
        case '\'': strRef = "&#39;"; break;
        default: continue;
        }
        strOut.append(str, nFrom, i - nFrom);
        strOut.append(strRef);
        nFrom = i + 1;
    }
    strOut.append(str, nFrom);
}

std::string HtmlEscape(std::string_view str)
{
    std::string strOut;
    // Room for the unescaped length only; the string grows when references are added.
    strOut.reserve(str.size());
    AppendHtmlEscaped(strOut, str);
    return strOut;
}
