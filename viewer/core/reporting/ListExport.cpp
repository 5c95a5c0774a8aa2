#include "viewer/core/reporting/ListExport.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>

namespace {

bool EndsWithNoCase(std::string_view str, std::string_view strEnd)
{
    if (str.size() < strEnd.size())
        return false;
    str.remove_prefix(str.size() - strEnd.size());
    for (size_t i = 0; i < str.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(str[i])) != strEnd[i])
            return false;
    }
    return true;
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// A plain decimal number as a whole ("-5", "+3.25", "-.5"): a sign, digits
// and at most one point between or before them. Nothing else a number
// conversion takes ("-inf", "-nan(x)", exponents, hexadecimal) counts.
bool IsPlainNumber(std::string_view str)
{
    if (!str.empty() && (str.front() == '+' || str.front() == '-'))
        str.remove_prefix(1);
    bool bDigit = false;
    bool bPoint = false;
    for (const char ch : str) {
        if (IsDigit(ch))
            bDigit = true;
        else if (ch == '.' && !bPoint)
            bPoint = true;
        else
            return false;
    }
    return bDigit;
}

// What a spreadsheet would run as a formula: a cell beginning with "=",
// "+", "-", "@", TAB or CR that is not a plain number. A tab-separated file
// has no quoting of its own, but spreadsheets still take a cell's leading
// double quotes as quoting: what follows them counts as the beginning.
bool IsFormula(std::string_view strCell, char chSeparator)
{
    if (chSeparator == '\t') {
        const size_t nText = strCell.find_first_not_of('"');
        if (nText != 0)
            return nText != std::string_view::npos && IsFormula(strCell.substr(nText), ',');
    }
    return !strCell.empty() && std::string_view("=+-@\t\r").find(strCell.front()) != std::string_view::npos
        && !IsPlainNumber(strCell);
}

// The page's empty-value marker: a single no-break space.
constexpr std::string_view kEmptyMarker = "\xC2\xA0";

// A cell of a page's text as the value it shows: the empty-value marker is
// an empty value, and the backslashes the page puts before double quotes,
// single quotes and ";" go.
std::string PageCellValue(std::string_view strCell)
{
    std::string strValue;
    if (strCell == kEmptyMarker)
        return strValue;
    strValue.reserve(strCell.size());
    for (size_t i = 0; i < strCell.size(); ++i) {
        if (strCell[i] == '\\' && i + 1 < strCell.size()
            && std::string_view("\"';").find(strCell[i + 1]) != std::string_view::npos)
            ++i;
        strValue.push_back(strCell[i]);
    }
    return strValue;
}

} // namespace

char ExportSeparator(std::string_view strChosenFilter, std::string_view strPath)
{
    if (strChosenFilter.find("*.txt") != std::string_view::npos)
        return '\t';
    if (strChosenFilter.find("*.csv") != std::string_view::npos)
        return ',';
    return EndsWithNoCase(strPath, ".txt") ? '\t' : ',';
}

std::string ExportCell(std::string_view strCell, char chSeparator)
{
    std::string str;
    str.reserve(strCell.size() + 3);
    if (IsFormula(strCell, chSeparator))
        str.push_back('\'');
    str.append(strCell);

    if (chSeparator == '\t') {
        for (char& ch : str) {
            if (ch == '\t' || ch == '\r' || ch == '\n')
                ch = ' ';
        }
        return str;
    }
    std::string strQuoted;
    strQuoted.reserve(str.size() + 2);
    strQuoted.push_back('"');
    for (char ch : str) {
        if (ch == '"')
            strQuoted.push_back('"');
        strQuoted.push_back(ch);
    }
    strQuoted.push_back('"');
    return strQuoted;
}

namespace {

// One line of cells, each as ExportCell writes it, ending with CR LF.
template <class Cells>
void AppendLine(std::string& strOut, const Cells& cells, char chSeparator)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            strOut += chSeparator;
        strOut += ExportCell(cells[i], chSeparator);
    }
    strOut += "\r\n";
}

} // namespace

std::string BuildListExport(const std::vector<std::string>& arrHeader,
                            const std::vector<std::vector<std::string>>& arrRows, char chSeparator)
{
    return BuildListExport(
        arrHeader, arrRows.size(),
        [&arrRows](size_t nRow, std::vector<std::string_view>& arrCells) {
            arrCells.assign(arrRows[nRow].begin(), arrRows[nRow].end());
        },
        chSeparator);
}

std::string BuildListExport(const std::vector<std::string>& arrHeader, size_t nRows,
                            const std::function<void(size_t, std::vector<std::string_view>&)>& fnRow, char chSeparator)
{
    std::string strOut;
    AppendLine(strOut, arrHeader, chSeparator);
    std::vector<std::string_view> arrCells;
    for (size_t i = 0; i < nRows; ++i) {
        arrCells.clear();
        fnRow(i, arrCells);
        AppendLine(strOut, arrCells, chSeparator);
    }
    return strOut;
}

std::string BuildTextExport(std::string_view strText, char chSeparator)
{
    std::string strOut;
    strOut.reserve(strText.size() + strText.size() / 4);
    std::vector<std::string> arrCells;
    while (!strText.empty()) {
        const size_t nEnd = strText.find('\n');
        std::string_view strLine = strText.substr(0, nEnd);
        strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);
        if (strLine.ends_with('\r'))
            strLine.remove_suffix(1);
        // The page's own markers part cells as the TABs between the cells
        // of its tables do.
        arrCells.clear();
        for (size_t nStart = 0; !strLine.empty();) {
            const size_t nTab = strLine.find('\t', nStart);
            const size_t nCut = std::min(nTab, strLine.find("[sep]", nStart));
            arrCells.push_back(PageCellValue(strLine.substr(nStart, nCut - nStart)));
            if (nCut == std::string_view::npos)
                break;
            nStart = nCut + (nCut == nTab ? 1 : 5);
        }
        AppendLine(strOut, arrCells, chSeparator);
    }
    return strOut;
}

int WriteListExport(const std::string& strPath, const std::string& strText)
{
    return zfile::WriteAtomic(strPath, strText, 0644);
}
