#pragma once
// A report's rows as views: a cell that shows a record's text points into
// the snapshot that holds the record, and a text the report works out (a
// device title) is written once into a text buffer of the rows. A column of
// dates holds the records' seconds and is written as dates only when shown
// (Text). The rows keep alive the snapshots and buffers their cells point
// into, so they stay valid for as long as the rows (or a copy of them) live.
//
// The room of a long report's cells (tens of megabytes) is kept when its
// rows go and handed to the next rows that reserve as much: memory new to
// the process costs far more to touch than memory it already holds.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CReportRows {
public:
    CReportRows() = default;
    explicit CReportRows(size_t nColumns)
        : m_nColumns(nColumns)
    {
    }
    ~CReportRows();
    CReportRows(const CReportRows&) = default;
    CReportRows(CReportRows&&) = default;
    CReportRows& operator=(const CReportRows&) = default;
    CReportRows& operator=(CReportRows&& other) noexcept;

    size_t size() const { return m_nColumns == 0 ? 0 : m_arrCells.size() / m_nColumns; }
    bool empty() const { return m_arrCells.empty(); }
    size_t ColumnCount() const { return m_nColumns; }
    // A cell as held: for a column of dates, the seconds.
    std::string_view Cell(size_t nRow, size_t nColumn) const { return m_arrCells[nRow * m_nColumns + nColumn]; }
    // A cell as shown.
    std::string Text(size_t nRow, size_t nColumn) const;
    // Whether a column's cells are shown as held (else they are dates).
    bool IsShownAsHeld(size_t nColumn) const { return nColumn >= m_arrDates.size() || !m_arrDates[nColumn]; }
    // The column's cells (seconds since 1970) are shown as local dates and
    // times; an empty cell as strEmpty when given, else as the moment 0.
    void ShowAsDates(size_t nColumn, std::optional<std::string> strEmpty = std::nullopt);
    std::span<const std::string_view> Row(size_t nRow) const
    {
        return {m_arrCells.data() + nRow * m_nColumns, m_nColumns};
    }

    // Adds a row of ColumnCount() cells; each must point into what these
    // rows keep (Keep, AddText) or into constant text.
    void AddRow(std::initializer_list<std::string_view> cells) { AddRow(std::span(cells.begin(), cells.size())); }
    void AddRow(std::span<const std::string_view> cells)
    {
        m_arrCells.insert(m_arrCells.end(), cells.begin(), cells.end());
    }
    // Room for nRows rows in all, taken from the room earlier rows left
    // when there is enough.
    void Reserve(size_t nRows);
    // Keeps pOwner (a snapshot) alive while the rows live.
    void Keep(std::shared_ptr<const void> pOwner) { m_arrOwners.push_back(std::move(pOwner)); }
    // The parts joined, written into the rows' text buffer; the view lasts
    // as long as the rows. Rows being built are not copied.
    std::string_view AddText(std::initializer_list<std::string_view> parts);
    std::string_view AddText(std::string_view str) { return AddText({str}); }
    // Moves the other rows (of as many columns) to the end of these, into
    // the room Reserve made: rows reserved for the whole are not moved.
    void Append(CReportRows&& other);
    // Puts the rows in the order given: row n becomes row arrOrder[n] of
    // the rows as they were (each row once).
    void Reorder(std::span<const size_t> arrOrder);

    // Every cell as shown, one text per column of each row.
    std::vector<std::vector<std::string>> Texts() const;
    operator std::vector<std::vector<std::string>>() const { return Texts(); }
    friend bool operator==(const CReportRows& rows, const std::vector<std::vector<std::string>>& arrTexts);

private:
    size_t m_nColumns = 0;
    std::vector<std::string_view> m_arrCells; // row by row
    // By column: a column of dates, with the text of an empty cell if any.
    std::vector<std::optional<std::optional<std::string>>> m_arrDates;
    std::vector<std::shared_ptr<const void>> m_arrOwners;
    std::shared_ptr<std::pmr::monotonic_buffer_resource> m_pTexts; // the buffer AddText writes into
};
