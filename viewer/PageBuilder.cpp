/*
 * Builds HTML pages as strings by appending fixed markup and escaped text in document order. The
 * list page starts from the same head as the detail page, then adds the count line and the table.
 */
#include "viewer/PageBuilder.h"

#include "common/HtmlEscape.h"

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
    // Here str[n] is the first byte cut off. While it is a continuation byte the cut moves back,
    // so a three-byte character at bytes 1 to 3 with a limit of 2 is dropped whole and one byte
    // remains.
    size_t n = nMax;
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

std::string BuildListPrintPage(std::string_view strHeading, std::string_view strCountLine,
                               const std::vector<PrintColumn>& arrColumns,
                               const std::vector<std::vector<std::string>>& arrRows)
{
    std::string strOut = BuildDetailPageHead(strHeading);
    strOut += "<div><b>";
    AppendHtmlEscaped(strOut, strCountLine);
    strOut += "</b></div>\r\n";
    strOut += "<table cellspacing=\"0\" style=\"width:100%;border:2px solid black;font:normal normal normal 8pt "
              "tahoma;\"><tr>";
    for (const PrintColumn& column : arrColumns) {
        strOut += "<td style=\"width:" + std::to_string(column.nWidth) + ";border:1px solid black\">";
        // Cut before escaping, so that the limit counts the header's own bytes and cannot split an
        // entity.
        AppendHtmlEscaped(strOut, Cut(column.strHeader, kMaxHeader));
        strOut += "</td>";
    }
    strOut += "</tr>";
    for (const auto& arrRow : arrRows) {
        strOut += "<tr>";
        for (size_t i = 0; i < arrColumns.size(); ++i) {
            strOut += "<td style=\"border-left:1px solid black;border-right:1px solid black\">";
            // The columns decide the shape of the table: a row that is too short gets blank cells,
            // and cells beyond the last column are left out.
            const std::string_view strCell = i < arrRow.size() ? std::string_view(arrRow[i]) : std::string_view();
            if (strCell.empty())
                strOut += "&nbsp;";
            else
                AppendHtmlEscaped(strOut, strCell);
            strOut += "</td>";
        }
        strOut += "</tr>";
    }
    strOut += "</table></p>";
    return strOut;
}
