#include "viewer/core/reporting/ReportRows.h"

#include "common/text/DateTimeText.h"
#include "common/text/DecimalText.h"

#include <algorithm>

std::string_view CReportRows::AddText(std::initializer_list<std::string_view> parts)
{
    size_t nSize = 0;
    for (std::string_view strPart : parts)
        nSize += strPart.size();
    if (nSize == 0)
        return {};
    if (!m_pTexts) {
        // Grows by whole blocks, never moving a text once written.
        m_pTexts = std::make_shared<std::pmr::monotonic_buffer_resource>(size_t(64) << 10);
        m_arrOwners.push_back(m_pTexts);
    }
    char* pText = static_cast<char*>(m_pTexts->allocate(nSize, 1));
    char* p = pText;
    for (std::string_view strPart : parts)
        p = std::copy(strPart.begin(), strPart.end(), p);
    return {pText, nSize};
}

std::string CReportRows::Text(size_t nRow, size_t nColumn) const
{
    const std::string_view strCell = Cell(nRow, nColumn);
    if (IsShownAsHeld(nColumn))
        return std::string(strCell);
    const std::optional<std::string>& strEmpty = *m_arrDates[nColumn];
    return strCell.empty() && strEmpty ? *strEmpty : FormatDateTimeText(ReadDecimal(strCell));
}

void CReportRows::ShowAsDates(size_t nColumn, std::optional<std::string> strEmpty)
{
    if (m_arrDates.size() <= nColumn)
        m_arrDates.resize(nColumn + 1);
    m_arrDates[nColumn] = std::move(strEmpty);
}

void CReportRows::Append(CReportRows&& other)
{
    if (m_nColumns == 0) {
        m_nColumns = other.m_nColumns;
        m_arrDates = other.m_arrDates;
    }
    // The cells go into the room these rows hold (Reserve made it for all
    // the slices to come): taking over the other's cells would drop that
    // room, and every later slice would move the whole again.
    m_arrCells.insert(m_arrCells.end(), other.m_arrCells.begin(), other.m_arrCells.end());
    m_arrOwners.insert(m_arrOwners.end(), std::make_move_iterator(other.m_arrOwners.begin()),
                       std::make_move_iterator(other.m_arrOwners.end()));
    other = CReportRows(other.m_nColumns);
}

void CReportRows::Reorder(std::span<const size_t> arrOrder)
{
    std::vector<std::string_view> arrCells;
    arrCells.reserve(arrOrder.size() * m_nColumns);
    for (size_t n : arrOrder) {
        const auto itRow = m_arrCells.begin() + std::ptrdiff_t(n * m_nColumns);
        arrCells.insert(arrCells.end(), itRow, itRow + std::ptrdiff_t(m_nColumns));
    }
    m_arrCells = std::move(arrCells);
}

std::vector<std::vector<std::string>> CReportRows::Texts() const
{
    std::vector<std::vector<std::string>> arrTexts;
    arrTexts.reserve(size());
    for (size_t r = 0; r < size(); ++r) {
        std::vector<std::string>& arrRow = arrTexts.emplace_back();
        arrRow.reserve(m_nColumns);
        for (size_t c = 0; c < m_nColumns; ++c)
            arrRow.push_back(Text(r, c));
    }
    return arrTexts;
}

bool operator==(const CReportRows& rows, const std::vector<std::vector<std::string>>& arrTexts)
{
    if (rows.size() != arrTexts.size())
        return false;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (arrTexts[r].size() != rows.ColumnCount())
            return false;
        for (size_t c = 0; c < rows.ColumnCount(); ++c) {
            if (rows.IsShownAsHeld(c) ? rows.Cell(r, c) != arrTexts[r][c] : rows.Text(r, c) != arrTexts[r][c])
                return false;
        }
    }
    return true;
}
