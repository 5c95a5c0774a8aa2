/*
 * Reads the table of an exported page back into plain cell texts, so that tests can compare values
 * instead of markup. The body is cut into lines at each row's end, each line into cells, and each
 * cell has its character references undone. A page without a table body gives no rows.
 */
#include "ExportFixture.h"

namespace {

std::string Unescape(std::string_view str)
{
    static const std::pair<std::string_view, char> kRefs[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string strOut;
    for (size_t i = 0; i < str.size();) {
        bool bRef = false;
        for (const auto& [strRef, ch] : kRefs)
            if (str.substr(i).starts_with(strRef)) {
                // The character produced is not looked at again, so "&amp;lt;" becomes "&lt;" and
                // not "<".
                strOut += ch;
                i += strRef.size();
                bRef = true;
                break;
            }
        if (!bRef)
            strOut += str[i++];
    }
    return strOut;
}

} // namespace

std::vector<std::vector<std::string>> TableRows(const std::string& strPage)
{
    std::vector<std::vector<std::string>> rows;
    size_t nAt = strPage.find("<tbody>\r\n");
    const size_t nEnd = strPage.find("</tbody>");
    if (nAt == std::string::npos || nEnd == std::string::npos)
        return rows;
    // Skips the 9 characters of "<tbody>" and its line end; the 7 added below do the same for
    // "</tr>".
    nAt += 9;
    while (nAt < nEnd) {
        const size_t nLineEnd = strPage.find("</tr>\r\n", nAt);
        std::string_view strLine(strPage.data() + nAt, nLineEnd - nAt);
        std::vector<std::string> cells;
        for (size_t n = strLine.find("<td>"); n != std::string_view::npos; n = strLine.find("<td>", n)) {
            const size_t nClose = strLine.find("</td>", n);
            cells.push_back(Unescape(strLine.substr(n + 4, nClose - n - 4)));
            n = nClose;
        }
        rows.push_back(std::move(cells));
        nAt = nLineEnd + 7;
    }
    return rows;
}
