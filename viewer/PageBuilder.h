#pragma once
// The HTML pages the viewer shows and prints. Every heading, header and
// cell is HTML-escaped where it is inserted.
#include <string>
#include <string_view>
#include <vector>

// The style line and the body's heading that start every page:
// "<style ...>...</style>\r\n<body><h1>" + heading + "</h1>\r\n".
std::string BuildDetailPageHead(std::string_view strHeading);

struct PrintColumn {
    std::string strHeader; // at most 255 bytes are printed
    int nWidth = 0;        // pixels
};

// A list as a printable page: the heading, the count line in bold, and a
// table of the columns and rows ("&nbsp;" in an empty cell).
std::string BuildListPrintPage(std::string_view strHeading, std::string_view strCountLine,
                               const std::vector<PrintColumn>& arrColumns,
                               const std::vector<std::vector<std::string>>& arrRows);
