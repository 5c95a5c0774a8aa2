/*
 * Builds HTML pages by appending pieces to one string that the caller owns. A page is assembled in
 * reading order: head, section caption, table start, rows, table end, page end; nothing checks
 * that order, so each opened table or paragraph needs its matching end call. Plain text is escaped
 * as it is appended, while AppendTableRowHtml takes its value as ready markup. BuildListPrintPage
 * runs the head and table steps itself, fetching rows through a callback, and PageFileText
 * prepares finished text for a file.
 */
#include "viewer/utils/PageBuilder.h"

#include "common/text/HtmlEscape.h"

namespace {

constexpr std::string_view kBaseStyleHead =
    "<style type=\"text/css\">body{font-size:70%;font-family:tahoma;}h1{font-size:120%;font-family:tahoma;}"
    "</style>\r\n<body><h1>";
constexpr size_t kMaxHeader = 255;

// At most nMax bytes, never ending inside a UTF-8 sequence.
std::string_view Cut(std::string_view str, size_t nMax)
{
    if (str.size() <= nMax)
        return str;
    size_t n = nMax;
    // str[n] is the first byte left out. While it is a continuation byte the cut would split a
    // character, so the cut moves back to that character's lead byte. For the bytes 61 C3 A9 and
    // nMax 2, n goes from 2 to 1 and only 61 is kept.
    while (n > 0 && (static_cast<unsigned char>(str[n]) & 0xC0) == 0x80)
        --n;
    return str.substr(0, n);
}

} // namespace

std::string BuildDetailPageHead(std::string_view strHeading)
{
    std::string strOut(kBaseStyleHead);
    AppendHtmlEscaped(strOut, strHeading);
    strOut += "</h1>\r\n";
    return strOut;
}

std::string ReportHeading(std::string_view strName, std::string_view strIp, std::string_view strMac)
{
    // The first label that is not empty wins, in the order name, IP address, MAC address.
    const std::string_view strLabel = !strName.empty() ? strName : !strIp.empty() ? strIp : strMac;
    if (strLabel.empty())
        return {};
    return "Zandrel - report for " + std::string(strLabel);
}

void AppendReportHead(std::string& strPage, std::string_view strHeading)
{
    if (!strHeading.empty())
        strPage += BuildDetailPageHead(strHeading);
}

void EscapeHtmlValue(std::string& strValue)
{
    for (const char ch : {'"', '\'', ';'}) {
        // After the insertion the character found sits at nAt + 1, so the search resumes at nAt +
        // 2; from nAt + 1 it would find the same one for ever. In a;b the ";" at 1 gives a\;b and
        // the search goes on at 3. Backslashes already present are not doubled, and a second call
        // on the same value adds another backslash.
        for (size_t nAt = strValue.find(ch); nAt != std::string::npos; nAt = strValue.find(ch, nAt + 2))
            strValue.insert(nAt, 1, '\\');
    }
}

void AppendSectionCaption(std::string& strPage, std::string_view strCaption, bool bParagraph)
{
    // The paragraph form leaves its "<p>" open; AppendTableEnd with bParagraph true closes it
    // after the table.
    strPage += bParagraph ? "<p><b>" : "<br><b>";
    AppendHtmlEscaped(strPage, strCaption);
    strPage += "</b><br>\r\n";
}

void AppendTableStart(std::string& strPage, PageTable table)
{
    switch (table) {
    case PageTable::Narrow:
        strPage +=
            "<table cellspacing=\"0\" width=\"400\" style=\"border:2px solid black;font:normal normal normal 8pt "
            "tahoma;\">";
        break;
    case PageTable::Wide:
        strPage += "<table cellspacing=\"0\" style=\"width:594px;border:2px solid black;font:normal normal normal 8pt "
                   "tahoma;\">";
        break;
    case PageTable::FullWidth:
        strPage += "<table cellspacing=\"0\" style=\"width:100%;border:2px solid black;font:normal normal normal 8pt "
                   "tahoma;\">";
        break;
    }
}

void AppendTableEnd(std::string& strPage, bool bParagraph)
{
    strPage += bParagraph ? "</table></p>" : "</table>";
}

RowAlign DefaultRowAlign(PageTable table)
{
    return table == PageTable::Narrow ? RowAlign::Key : RowAlign::None;
}

void AppendTableRowHtml(std::string& strPage, std::string_view strKey, std::string_view strValueHtml, RowAlign align,
                        bool bSpan)
{
    strPage += align == RowAlign::Key ? "<tr><td style=\"width:100;border:1px solid black;vertical-align:top\">"
                                      : "<tr><td style=\"width:100;border:1px solid black\">";
    AppendHtmlEscaped(strPage, strKey);
    // The style attribute is left open here on purpose: the next append adds the vertical
    // alignment if asked for, then closes both the quote and the tag.
    strPage +=
        bSpan ? "</td><td colspan=\"3\" style=\"border:1px solid black" : "</td><td style=\"border:1px solid black";
    strPage += align == RowAlign::Value ? ";vertical-align:top\">" : "\">";
    strPage += strValueHtml.empty() ? std::string_view("&nbsp;") : strValueHtml;
    strPage += "</td></tr>";
}

void AppendTableRow(std::string& strPage, std::string_view strKey, std::string_view strValue, RowAlign align,
                    bool bSpan)
{
    // Escapes the value alone. The key is escaped in AppendTableRowHtml, and doing it here as well
    // would show "&" as "&amp;" on the page.
    AppendTableRowHtml(strPage, strKey, HtmlEscape(strValue), align, bSpan);
}

void AppendColumnHeaderRow(std::string& strPage, const std::vector<std::string>& arrCaptions)
{
    strPage += "<tr>";
    for (const std::string& strCaption : arrCaptions) {
        strPage += "<td style=\"border:1px solid black\"><b>";
        AppendHtmlEscaped(strPage, strCaption);
        strPage += "</b></td>";
    }
    strPage += "</tr>";
}

void AppendColumnRow(std::string& strPage, const std::vector<std::string>& arrCells)
{
    strPage += "<tr>";
    for (const std::string& strCell : arrCells) {
        // Unlike the key/value rows, an empty cell stays empty here, with no "&nbsp;" put in.
        strPage += "<td style=\"border:1px solid black\">";
        AppendHtmlEscaped(strPage, strCell);
        strPage += "</td>";
    }
    strPage += "</tr>";
}

void AppendNoResultsRow(std::string& strPage)
{
    strPage +=
        "<tr><td colspan=\"5\" style=\"border:1px solid black\">There are currently no available results.</td></tr>";
}

void AppendPageEnd(std::string& strPage)
{
    strPage += "\r\n</body>";
}

std::string PageFileText(std::string_view strPage)
{
    constexpr std::string_view kDoctype = "<!DOCTYPE html>\r\n";
    constexpr std::string_view kCharset = "<meta charset=\"utf-8\">\r\n";
    // The match is exact, line break included. When it succeeds nAt is 17 and the charset line
    // goes in after the doctype; a doctype in another spelling counts as none, and the charset
    // line then comes first.
    const size_t nAt = strPage.starts_with(kDoctype) ? kDoctype.size() : 0;
    std::string strOut;
    strOut.reserve(strPage.size() + kCharset.size());
    strOut.append(strPage.substr(0, nAt)).append(kCharset).append(strPage.substr(nAt));
    return strOut;
}

std::string BuildListPrintPage(std::string_view strHeading, std::string_view strCountLine,
                               const std::vector<PrintColumn>& arrColumns,
                               const std::vector<std::vector<std::string>>& arrRows)
{
    // Adapts stored rows to the callback form. The cells are views into arrRows, which outlives
    // the call, so no text is copied on the way.
    return BuildListPrintPage(strHeading, strCountLine, arrColumns, arrRows.size(),
                              [&arrRows](size_t nRow, std::vector<std::string_view>& arrCells) {
                                  arrCells.assign(arrRows[nRow].begin(), arrRows[nRow].end());
                              });
}

std::string BuildListPrintPage(std::string_view strHeading, std::string_view strCountLine,
                               const std::vector<PrintColumn>& arrColumns, size_t nRows,
                               const std::function<void(size_t, std::vector<std::string_view>&)>& fnRow)
{
    std::string strOut = BuildDetailPageHead(strHeading);
    strOut += "<div><b>";
    AppendHtmlEscaped(strOut, strCountLine);
    strOut += "</b></div>\r\n";
    AppendTableStart(strOut, PageTable::FullWidth);
    strOut += "<tr>";
    for (const PrintColumn& column : arrColumns) {
        strOut += "<td style=\"width:" + std::to_string(column.nWidth) + ";border:1px solid black\">";
        // Cut before escaping, so the limit counts bytes of the original header and cannot split
        // an escape such as "&amp;".
        AppendHtmlEscaped(strOut, Cut(column.strHeader, kMaxHeader));
        strOut += "</td>";
    }
    strOut += "</tr>";
    // One vector serves all rows and is cleared before each callback, so a callback may simply
    // append its cells.
    std::vector<std::string_view> arrRow;
    for (size_t nRow = 0; nRow < nRows; ++nRow) {
        arrRow.clear();
        fnRow(nRow, arrRow);
        strOut += "<tr>";
        // The columns decide how many cells are written: a row with fewer cells is filled up with
        // "&nbsp;", and cells beyond the last column are ignored.
        for (size_t i = 0; i < arrColumns.size(); ++i) {
            strOut += "<td style=\"border-left:1px solid black;border-right:1px solid black\">";
            const std::string_view strCell = i < arrRow.size() ? arrRow[i] : std::string_view();
            if (strCell.empty())
                strOut += "&nbsp;";
            else
                AppendHtmlEscaped(strOut, strCell);
            strOut += "</td>";
        }
        strOut += "</tr>";
    }
    AppendTableEnd(strOut, true);
    return strOut;
}
