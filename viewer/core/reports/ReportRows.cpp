/*
 * Builds, joins and compares report rows whose cells are views into memory held by the rows'
 * owners. Whatever moves cells from one set of rows to another must therefore move the owners with
 * them, or the views would dangle.
 */
#include "viewer/core/reports/ReportRows.h"

#include <algorithm>

std::string_view CReportRows::AddText(std::initializer_list<std::string_view> parts)
{
    size_t nSize = 0;
    for (std::string_view strPart : parts)
        nSize += strPart.size();
    // An empty text needs no room, so no buffer is made for it.
    if (nSize == 0)
        return {};
    if (!m_pTexts) {
        // Grows by whole blocks, never moving a text once written.
        m_pTexts = std::make_shared<std::pmr::monotonic_buffer_resource>(size_t(64) << 10);
        // The buffer is listed as an owner too: Append hands over the owners but not m_pTexts, and
        // this entry keeps the moved cells' texts alive.
        m_arrOwners.push_back(m_pTexts);
    }
    char* pText = static_cast<char*>(m_pTexts->allocate(nSize, 1));
    char* p = pText;
    for (std::string_view strPart : parts)
        p = std::copy(strPart.begin(), strPart.end(), p);
    return {pText, nSize};
}

void CReportRows::Append(CReportRows&& other)
{
    if (m_nColumns == 0)
        m_nColumns = other.m_nColumns;
    if (m_arrCells.empty())
        m_arrCells = std::move(other.m_arrCells);
    else
        m_arrCells.insert(m_arrCells.end(), other.m_arrCells.begin(), other.m_arrCells.end());
    m_arrOwners.insert(m_arrOwners.end(), std::make_move_iterator(other.m_arrOwners.begin()),
                       std::make_move_iterator(other.m_arrOwners.end()));
    // The moved-from rows are reset to an empty set with the same columns, without the old text
    // buffer, so later texts of theirs go into a new one.
    other = CReportRows(other.m_nColumns);
}

std::vector<std::vector<std::string>> CReportRows::Texts() const
{
    std::vector<std::vector<std::string>> arrTexts;
    arrTexts.reserve(size());
    for (size_t r = 0; r < size(); ++r) {
        const std::span<const std::string_view> row = Row(r);
        arrTexts.emplace_back(row.begin(), row.end());
    }
    return arrTexts;
}

bool operator==(const CReportRows& rows, const std::vector<std::vector<std::string>>& arrTexts)
{
    if (rows.size() != arrTexts.size())
        return false;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::span<const std::string_view> row = rows.Row(r);
        // Given both ends of each range, equal also compares the lengths, so a row with more or
        // fewer cells is unequal and is not read past its end.
        if (!std::equal(row.begin(), row.end(), arrTexts[r].begin(), arrTexts[r].end()))
            return false;
    }
    return true;
}
