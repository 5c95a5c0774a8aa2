#pragma once
// The sort order of the monitor's lists: by the levels (usage, then errors),
// by address as a number, or by the bytes of a column's texts.
#include "viewer/models/ListModel.h"

#include <QSortFilterProxyModel>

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

class CMonitorSortProxy : public QSortFilterProxyModel {
public:
    explicit CMonitorSortProxy(QObject* pParent = nullptr);

    // Sorts the rows now, and keeps them in that order until the next call
    // (rows added or changed later are not moved).
    void SortBy(int nColumn, bool bAscending);
    // Shows the rows in fill order again, until the next sort.
    void Unsort();

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const CListModel* List() const;

    int m_nColumn = 0;
    // While a sort runs: the key of every row (address, levels or the rank
    // of its text), read once instead of at every comparison.
    std::vector<int64_t> m_arrKeys;
};
