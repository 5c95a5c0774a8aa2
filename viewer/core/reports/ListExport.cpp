/*
 * Turns a list into tab-separated or comma-separated text and writes it to a file. ExportSeparator
 * picks the separator, BuildListExport joins the cells after ExportCell has escaped each one for
 * that separator, and WriteListExport hands over the finished text. The same separator must reach
 * every cell of an export, because the escaping depends on it.
 */
#include "viewer/core/reports/ListExport.h"

#include "platform/AtomicFile.h"

#include <cctype>
#include <charconv>

namespace {

bool EndsWithNoCase(std::string_view str, std::string_view strEnd)
{
    if (str.size() < strEnd.size())
        return false;
    str.remove_prefix(str.size() - strEnd.size());
    for (size_t i = 0; i < str.size(); ++i) {
        // Only str is lowered, so strEnd has to be given in lower case. The cast keeps bytes above
        // 127 from reaching tolower as negative values.
        if (std::tolower(static_cast<unsigned char>(str[i])) != strEnd[i])
            return false;
    }
    return true;
}

// A decimal number as a whole ("-5", "+3.25", "1e3"), which a spreadsheet
// reads as a number, not a formula.
bool IsNumber(std::string_view str)
{
    // from_chars takes a leading minus but no plus, so the plus is dropped first. The number must
    // reach the end of the text: "-5-3" stops after "-5" and is no number.
    if (!str.empty() && str.front() == '+')
        str.remove_prefix(1);
    double d = 0;
    const auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), d);
    return !str.empty() && ec == std::errc() && p == str.data() + str.size();
}

} // namespace

char ExportSeparator(std::string_view strChosenFilter, std::string_view strPath)
{
    if (strChosenFilter.find("*.txt") != std::string_view::npos)
        return '\t';
    if (strChosenFilter.find("*.csv") != std::string_view::npos)
        return ',';
    // The path decides only when the filter names neither pattern; any other ending gives commas.
    return EndsWithNoCase(strPath, ".txt") ? '\t' : ',';
}

std::string ExportCell(std::string_view strCell, char chSeparator)
{
    std::string str;
    str.reserve(strCell.size() + 1);
    // The apostrophe makes a spreadsheet take the cell as text: "=A1" becomes "'=A1", while "-5"
    // stays a number. It is added before the quoting below, so that it ends up inside the quotes.
    if (!strCell.empty() && std::string_view("=+-@").find(strCell.front()) != std::string_view::npos
        && !IsNumber(strCell))
        str.push_back('\'');
    str.append(strCell);

    if (chSeparator == '\t') {
        // Tab-separated cells are not quoted, so a tab or line break inside one would split the
        // row; each becomes a space.
        for (char& ch : str) {
            if (ch == '\t' || ch == '\r' || ch == '\n')
                ch = ' ';
        }
        return str;
    }
    if (str.find_first_of(",\"\r\n") == std::string::npos)
        return str;
    std::string strQuoted;
    strQuoted.reserve(str.size() + 2);
    strQuoted.push_back('"');
    for (char ch : str) {
        // A quote inside a quoted cell is doubled: a"b is written as "a""b".
        if (ch == '"')
            strQuoted.push_back('"');
        strQuoted.push_back(ch);
    }
    strQuoted.push_back('"');
    return strQuoted;
}

std::string BuildListExport(const std::vector<std::string>& arrHeader,
                            const std::vector<std::vector<std::string>>& arrRows, char chSeparator)
{
    std::string strOut;
    auto AppendLine = [&](const std::vector<std::string>& arrCells) {
        for (size_t i = 0; i < arrCells.size(); ++i) {
            if (i > 0)
                strOut += chSeparator;
            strOut += ExportCell(arrCells[i], chSeparator);
        }
        strOut += "\r\n";
    };
    AppendLine(arrHeader);
    for (const auto& arrRow : arrRows)
        AppendLine(arrRow);
    return strOut;
}

int WriteListExport(const std::string& strPath, const std::string& strText)
{
    return zfile::WriteAtomic(strPath, strText, 0644);
}
