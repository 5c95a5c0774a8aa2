#pragma once
// The sort order of the monitor's lists: by the levels (usage, then errors),
// by address as a number, or by the bytes of a column's texts.
#include "viewer/models/KeySortProxy.h"

#include <cstdint>
#include <vector>

// The sort column that stands for the two level columns together.
inline constexpr int kSortByLevels = 5;

// Compares two rows of the list in ascending order (<0, 0, >0). Column 5:
// the integer values of column 3 (usage level), then of column 4 (errors
// level). Column 1: the addresses as numbers, first octet most significant,
// an address that does not parse after every other. Any other column: the
// texts byte by byte.
int CompareItems(const CListModel& list, int nRow1, int nRow2, int nSortColumn);

class CMonitorSortProxy : public CKeySortProxy {
public:
    using CKeySortProxy::CKeySortProxy;

    // The keys of a sort by the column, one per row of the list; on any
    // thread.
    static std::vector<int64_t> Keys(const CListModel& list, int nColumn);

protected:
    std::vector<int64_t> SortKeys(const CListModel& list, int nColumn) const override;
    bool LessWithoutKeys(const CListModel& list, int nLeft, int nRight) const override;
};
