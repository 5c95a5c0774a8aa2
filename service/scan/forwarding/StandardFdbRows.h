#pragma once
// The standard forwarding table (dot1dTpFdbTable) read row by row: its
// status, port and address columns are walked side by side, in this order
// (the address column, which every row needs, leads the walk), and put
// together by row index. A column that lacks a row of the others runs
// ahead, and its cells wait until the others reach or pass them. A row is
// complete with an address, a port and, where the agent has a status column
// (the walk's first step gives a status), a status; a row that can no longer
// be completed is dropped. So a table costs the memory of a few rows
// whatever its length, and a reader that stops (at a bound) has had every
// complete row before. At most kMaxWaitingRows rows wait: an agent whose columns
// drift apart without end loses the oldest.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct SnmpWalkRow;

class CStandardFdbRows {
public:
    // The columns to walk, in this order.
    static const std::array<const char*, 3>& Columns();
    static constexpr size_t kMaxWaitingRows = 4096;

    // (address, port, status; the status empty without a status column):
    // false ends the rows.
    using RowFn = std::function<bool(const std::string&, const std::string&, const std::string&)>;

    // One step of the walk: fnRow for every row it completes, in index
    // order; false once fnRow returned false.
    bool Step(const SnmpWalkRow& row, const RowFn& fnRow);

    bool HasStatusColumn() const { return !m_bNoStatus; }
    // The rows that wait for a column (none is complete: a complete row
    // never waits behind one that a column may still give).
    size_t WaitingRows() const { return m_mapWaiting.size(); }

    // Whether row index a comes before b (arc by arc, as numbers).
    static bool IndexLess(std::string_view a, std::string_view b);

private:
    using Cells = std::array<std::optional<std::string>, 3>; // by column
    struct IndexOrder {
        bool operator()(const std::string& a, const std::string& b) const { return IndexLess(a, b); }
    };

    std::map<std::string, Cells, IndexOrder> m_mapWaiting;
    std::array<std::string, 3> m_arrLast; // each column's last index
    std::array<bool, 3> m_arrMoved {};    // whether each column gave a row in the last step
    bool m_bFirst = true;
    bool m_bNoStatus = false;
};
