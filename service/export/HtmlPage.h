// One exported HTML page: the heading, the row count, a table of the columns
// that are on and one row per record, and a small script that sorts the
// table by the column whose caption is clicked (each click toggles the
// order; the first sorts descending). Every caption and cell is escaped;
// the script holds no data.
#pragma once

#include "common/text/HtmlEscape.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CHtmlPage {
public:
    // The captions of the columns that are on, in slot order.
    explicit CHtmlPage(std::vector<std::string> arrCaptions);

    // A row: BeginRow, one AddCell per column, EndRow.
    void BeginRow();
    void AddCell(std::string_view strValue);
    void EndRow();

    // The whole page: heading with the page name and the date text of the
    // pass, the row count, the table and the sort script.
    std::string Finish(std::string_view strPageName, std::string_view strDateText) const;

private:
    std::vector<std::string> m_arrCaptions;
    std::string m_strRows;
    size_t m_nRows = 0;
};
