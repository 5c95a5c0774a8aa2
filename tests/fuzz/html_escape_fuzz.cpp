// libFuzzer target for the escapes of the HTML pages, whose values are a
// device's, a name service's or a user's texts. The input is one value.
// Escaped for markup it holds no "<", ">" or quote, and every "&" begins
// one of the five references, so that it reads back as the value; as a
// script string it is one single-quoted literal with no quote, "<", ">",
// "&" or control character inside (so neither the string nor a "</script>"
// can end there) whose escapes read back as the value.
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/text/HtmlEscape.h"

namespace {

std::string ReadReferences(std::string_view str)
{
    static constexpr std::pair<std::string_view, char> kReferences[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string strOut;
    for (size_t i = 0; i < str.size(); ++i) {
        if (std::string_view("<>\"'").find(str[i]) != std::string_view::npos)
            std::abort();
        if (str[i] != '&') {
            strOut.push_back(str[i]);
            continue;
        }
        bool bKnown = false;
        for (const auto& [strRef, ch] : kReferences) {
            if (str.substr(i).starts_with(strRef)) {
                strOut.push_back(ch);
                i += strRef.size() - 1;
                bKnown = true;
                break;
            }
        }
        if (!bKnown)
            std::abort();
    }
    return strOut;
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    std::abort();
}

std::string ReadScriptString(std::string_view str)
{
    if (str.size() < 2 || str.front() != '\'' || str.back() != '\'')
        std::abort();
    str = str.substr(1, str.size() - 2);
    std::string strOut;
    for (size_t i = 0; i < str.size(); ++i) {
        const auto ch = static_cast<unsigned char>(str[i]);
        if (ch < 0x20 || ch == 0x7F || std::string_view("'\"<>&").find(str[i]) != std::string_view::npos)
            std::abort();
        if (str.substr(i).starts_with("\xE2\x80\xA8") || str.substr(i).starts_with("\xE2\x80\xA9"))
            std::abort(); // a line end for older script engines
        if (ch != '\\') {
            strOut.push_back(str[i]);
            continue;
        }
        if (!str.substr(i).starts_with("\\u") || i + 6 > str.size())
            std::abort();
        int nCode = 0;
        for (size_t k = i + 2; k < i + 6; ++k)
            nCode = nCode * 16 + HexDigit(str[k]);
        if (nCode == 0x2028 || nCode == 0x2029)
            strOut += nCode == 0x2028 ? "\xE2\x80\xA8" : "\xE2\x80\xA9";
        else if (nCode < 0x80)
            strOut.push_back(static_cast<char>(nCode));
        else
            std::abort();
        i += 5;
    }
    return strOut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strValue(reinterpret_cast<const char*>(pData), nSize);

    std::string strHtml = "<td>";
    AppendHtmlEscaped(strHtml, strValue);
    if (ReadReferences(std::string_view(strHtml).substr(4)) != strValue || HtmlEscape(strValue) != strHtml.substr(4))
        std::abort();

    std::string strScript = "x=";
    AppendScriptString(strScript, strValue);
    if (!strScript.starts_with("x=") || ReadScriptString(std::string_view(strScript).substr(2)) != strValue)
        std::abort();
    return 0;
}
