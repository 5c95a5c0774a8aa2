#pragma once
// The HTML pages the viewer shows and prints: the frame every page builder
// shares (the base style head and heading, section captions, key/value and
// column tables, the page end) and the list print page. Every heading,
// caption, key and value given as text is HTML-escaped where it is inserted.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The style line and the body's heading that start every page:
// "<style ...>...</style>\r\n<body><h1>" + heading + "</h1>\r\n".
std::string BuildDetailPageHead(std::string_view strHeading);

// The heading of a detail page about one device or node: "Zandrel - report
// for " + the name, else the IP address, else the MAC address; empty when
// all three are empty (such a page has no head at all).
std::string ReportHeading(std::string_view strName, std::string_view strIp, std::string_view strMac);

// Appends the head of that heading, or nothing when the heading is empty.
void AppendReportHead(std::string& strPage, std::string_view strHeading);

// A backslash before every double quote, every single quote and every ";"
// of the value; nothing else changes. Labels pass through it where a page
// asks for it; the page still escapes the result as HTML.
void EscapeHtmlValue(std::string& strValue);

// A section caption: "<br><b>" + caption + "</b><br>\r\n", or with "<p>" in
// place of the first "<br>".
void AppendSectionCaption(std::string& strPage, std::string_view strCaption, bool bParagraph = false);

enum class PageTable {
    Narrow,    // 400 pixels, key cells aligned to the top
    Wide,      // 594 pixels
    FullWidth, // the page's width
};
void AppendTableStart(std::string& strPage, PageTable table);
// "</table>", or "</table></p>" after a paragraph caption.
void AppendTableEnd(std::string& strPage, bool bParagraph = false);

// Where a key/value row puts "vertical-align:top": on the key cell (the
// narrow tables' rows), on the value cell, or nowhere (the wide tables').
enum class RowAlign {
    Key,
    Value,
    None
};
// The default of the table kind.
RowAlign DefaultRowAlign(PageTable table);

// A key/value row; an empty value shows "&nbsp;". bSpan gives the value
// cell a colspan of 3.
void AppendTableRow(std::string& strPage, std::string_view strKey, std::string_view strValue, RowAlign align,
                    bool bSpan = false);
// The same with a value that is markup the builder made itself (each of
// its texts escaped already).
void AppendTableRowHtml(std::string& strPage, std::string_view strKey, std::string_view strValueHtml, RowAlign align,
                        bool bSpan = false);

// A column table's header row, a data row, and the one row a table without
// data rows shows ("There are currently no available results.").
void AppendColumnHeaderRow(std::string& strPage, const std::vector<std::string>& arrCaptions);
void AppendColumnRow(std::string& strPage, const std::vector<std::string>& arrCells);
void AppendNoResultsRow(std::string& strPage);

// "\r\n</body>", the end of every detail page.
void AppendPageEnd(std::string& strPage);

// The bytes of a page as a file the browser opens: the page, UTF-8, with a
// "<meta charset=\"utf-8\">" line before it, or after its doctype line when
// it has one (the doctype must stay first).
std::string PageFileText(std::string_view strPage);

struct PrintColumn {
    std::string strHeader; // at most 255 bytes are printed
    int nWidth = 0;        // pixels
};

// A list as a printable page: the heading, the count line in bold, and a
// table of the columns and rows ("&nbsp;" in an empty cell).
std::string BuildListPrintPage(std::string_view strHeading, std::string_view strCountLine,
                               const std::vector<PrintColumn>& arrColumns,
                               const std::vector<std::vector<std::string>>& arrRows);
// The same with rows that are read one at a time, as views: fnRow(n, cells)
// fills cells (cleared first) with the texts of row n of nRows, which last
// until the next call.
std::string BuildListPrintPage(std::string_view strHeading, std::string_view strCountLine,
                               const std::vector<PrintColumn>& arrColumns, size_t nRows,
                               const std::function<void(size_t, std::vector<std::string_view>&)>& fnRow);
