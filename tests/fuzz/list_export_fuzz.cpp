// libFuzzer target for the list export, whose cells are a device's texts and
// a page's text. The first byte's low bit chooses the separator (TAB when
// set, else ","); the rest is a cell and, after a zero byte, a page's text.
// No cell written ever begins a formula for a spreadsheet (read as a
// spreadsheet reads the file), a cell reads back as its value with at most
// a "'" in front, and a page gives one line for each of its lines.
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "viewer/core/reporting/ListExport.h"

namespace {

// What a spreadsheet takes for a number rather than a formula.
bool IsPlainNumber(const std::string& str)
{
    static const std::regex kNumber(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+))");
    return std::regex_match(str, kNumber);
}

// A field's value as a spreadsheet reads it: its quoting taken off (a TAB
// separated file has none of its own, but leading quotes are still read as
// quoting).
std::string ReadField(std::string_view strField, char chSeparator)
{
    if (chSeparator == '\t') {
        const size_t nText = strField.find_first_not_of('"');
        return std::string(strField.substr(nText == std::string_view::npos ? strField.size() : nText));
    }
    if (strField.size() < 2 || strField.front() != '"' || strField.back() != '"')
        std::abort(); // every CSV cell is quoted
    std::string str;
    for (size_t i = 1; i + 1 < strField.size(); ++i) {
        if (strField[i] == '"' && strField[++i] != '"')
            std::abort(); // a lone quote inside
        str.push_back(strField[i]);
    }
    return str;
}

void CheckNoFormula(std::string_view strField, char chSeparator)
{
    const std::string str = ReadField(strField, chSeparator);
    if (!str.empty() && std::string_view("=+-@\t\r").find(str.front()) != std::string_view::npos && !IsPlainNumber(str))
        std::abort();
}

// The fields of one line (without its CR LF).
std::vector<std::string_view> SplitLine(std::string_view strLine, char chSeparator)
{
    std::vector<std::string_view> arrFields;
    size_t nStart = 0;
    bool bQuoted = false;
    for (size_t i = 0; i < strLine.size(); ++i) {
        if (chSeparator == ',' && strLine[i] == '"')
            bQuoted = !bQuoted;
        else if (strLine[i] == chSeparator && !bQuoted) {
            arrFields.push_back(strLine.substr(nStart, i - nStart));
            nStart = i + 1;
        }
    }
    if (bQuoted)
        std::abort();
    arrFields.push_back(strLine.substr(nStart));
    return arrFields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const char chSeparator = (pData[0] & 1) != 0 ? '\t' : ',';
    std::string_view strInput(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    const std::string strCell = NextFuzzText(strInput);
    const std::string strPage = NextFuzzText(strInput);

    const std::string strWritten = ExportCell(strCell, chSeparator);
    CheckNoFormula(strWritten, chSeparator);
    std::string strBack = chSeparator == ',' ? ReadField(strWritten, ',') : strWritten;
    if (strBack != strCell && strBack != "'" + strCell) {
        // A TAB-separated cell has its TAB, CR and LF as blanks.
        if (chSeparator != '\t' || strBack.size() < strCell.size())
            std::abort();
        if (strBack.size() > strCell.size())
            strBack.erase(0, 1);
        for (size_t i = 0; i < strCell.size(); ++i) {
            const bool bBlanked = strCell[i] == '\t' || strCell[i] == '\r' || strCell[i] == '\n';
            if (strBack[i] != (bBlanked ? ' ' : strCell[i]))
                std::abort();
        }
    }

    const std::string strFile = BuildTextExport(strPage, chSeparator);
    size_t nLines = 0;
    for (std::string_view strRest = strFile; !strRest.empty(); ++nLines) {
        // Inside a quoted CSV field a CR LF is part of the value.
        size_t nEnd = 0;
        for (bool bQuoted = false; nEnd < strRest.size(); ++nEnd) {
            if (chSeparator == ',' && strRest[nEnd] == '"')
                bQuoted = !bQuoted;
            else if (!bQuoted && strRest.substr(nEnd).starts_with("\r\n"))
                break;
        }
        if (nEnd == strRest.size())
            std::abort(); // every line ends with CR LF
        const std::string_view strLine = strRest.substr(0, nEnd);
        strRest.remove_prefix(nEnd + 2);
        if (strLine.empty())
            continue;
        for (std::string_view strField : SplitLine(strLine, chSeparator))
            CheckNoFormula(strField, chSeparator);
    }
    size_t nPageLines = 0;
    for (std::string_view strRest = strPage; !strRest.empty(); ++nPageLines) {
        const size_t nEnd = strRest.find('\n');
        strRest.remove_prefix(nEnd == std::string_view::npos ? strRest.size() : nEnd + 1);
    }
    if (nLines != nPageLines)
        std::abort();
    return 0;
}
