#include "viewer/core/reporting/ReportRows.h"

#include "common/text/DateTimeText.h"
#include "common/text/DecimalText.h"

#include <algorithm>
#include <mutex>

namespace {

using RowCells = std::vector<std::string_view>;

// The cell room of rows that are gone, for the next rows to reserve. Only
// long reports' room is kept (smaller blocks come from the heap's own free
// lists anyway), and no more than a few: the reports shown at once.
class CKeptRoom {
public:
    static constexpr size_t kLeastCells = size_t(64) << 10; // 1 MB of cells
    static constexpr size_t kMostKept = 4;

    // The smallest kept room of at least nCells, empty; none: a new vector.
    RowCells Take(size_t nCells)
    {
        std::lock_guard lock(m_mutex);
        auto itBest = m_arrKept.end();
        for (auto it = m_arrKept.begin(); it != m_arrKept.end(); ++it) {
            if (it->capacity() >= nCells && (itBest == m_arrKept.end() || it->capacity() < itBest->capacity()))
                itBest = it;
        }
        if (itBest == m_arrKept.end())
            return {};
        RowCells arrCells = std::move(*itBest);
        m_arrKept.erase(itBest);
        return arrCells;
    }
    // Keeps the room of arrCells when it is large, dropping the smallest
    // kept once there are too many.
    void Give(RowCells&& arrCells)
    {
        if (arrCells.capacity() < kLeastCells)
            return;
        arrCells.clear();
        std::lock_guard lock(m_mutex);
        m_arrKept.push_back(std::move(arrCells));
        if (m_arrKept.size() > kMostKept) {
            m_arrKept.erase(
                std::min_element(m_arrKept.begin(), m_arrKept.end(),
                                 [](const RowCells& a, const RowCells& b) { return a.capacity() < b.capacity(); }));
        }
    }

private:
    std::mutex m_mutex;
    std::vector<RowCells> m_arrKept;
};

CKeptRoom& KeptRoom()
{
    // Never destroyed: rows of static lifetime may go after it would.
    static CKeptRoom& room = *new CKeptRoom;
    return room;
}

} // namespace

CReportRows::~CReportRows()
{
    KeptRoom().Give(std::move(m_arrCells));
}

CReportRows& CReportRows::operator=(CReportRows&& other) noexcept
{
    if (this != &other) {
        KeptRoom().Give(std::move(m_arrCells));
        m_nColumns = other.m_nColumns;
        m_arrCells = std::move(other.m_arrCells);
        other.m_arrCells.clear();
        m_arrDates = std::move(other.m_arrDates);
        m_arrOwners = std::move(other.m_arrOwners);
        m_pTexts = std::move(other.m_pTexts);
    }
    return *this;
}

void CReportRows::Reserve(size_t nRows)
{
    const size_t nCells = nRows * m_nColumns;
    if (nCells <= m_arrCells.capacity())
        return;
    RowCells arrRoom = nCells >= CKeptRoom::kLeastCells ? KeptRoom().Take(nCells) : RowCells();
    if (arrRoom.capacity() < nCells)
        arrRoom.reserve(nCells);
    arrRoom.insert(arrRoom.end(), m_arrCells.begin(), m_arrCells.end());
    KeptRoom().Give(std::move(m_arrCells));
    m_arrCells = std::move(arrRoom);
}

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
    other = CReportRows(other.m_nColumns); // its room goes to the kept room
}

void CReportRows::Reorder(std::span<const size_t> arrOrder)
{
    const size_t nCells = arrOrder.size() * m_nColumns;
    RowCells arrCells = nCells >= CKeptRoom::kLeastCells ? KeptRoom().Take(nCells) : RowCells();
    arrCells.reserve(nCells);
    for (size_t n : arrOrder) {
        const auto itRow = m_arrCells.begin() + std::ptrdiff_t(n * m_nColumns);
        arrCells.insert(arrCells.end(), itRow, itRow + std::ptrdiff_t(m_nColumns));
    }
    KeptRoom().Give(std::move(m_arrCells));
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
