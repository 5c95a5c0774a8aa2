#pragma once
// A sort proxy over a list model that reads one key per row once, when a sort
// is asked for, and then orders the rows by those keys. Subclasses say how a
// column's keys are made; equal keys keep the rows' fill order.
#include "viewer/models/ListModel.h"

#include <QSortFilterProxyModel>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

class CKeySortProxy : public QSortFilterProxyModel {
public:
    explicit CKeySortProxy(QObject* pParent = nullptr);

    // Sorts the rows now, and keeps them in that order until the next call
    // (rows added or changed later are not moved).
    void SortBy(int nColumn, bool bAscending);
    // The same with the keys of the column read already (off the GUI
    // thread), one per row of the list.
    void SortBy(int nColumn, bool bAscending, std::vector<int64_t> arrKeys);
    // Shows the rows in fill order again, until the next sort.
    void Unsort();

protected:
    const CListModel* List() const;
    // The column of the last SortBy.
    int SortedColumn() const { return m_nColumn; }

    // One key per row of the list for sorting by the column.
    virtual std::vector<int64_t> SortKeys(const CListModel& list, int nColumn) const = 0;
    // Compares two source rows when no keys are there (a sort the proxy runs
    // by itself); by default rows keep their order.
    virtual bool LessWithoutKeys(const CListModel& list, int nLeft, int nRight) const;

    // Ranks of the rows by less (a strict weak order over row numbers):
    // rows that compare equal get equal ranks.
    template <class FLess>
    static std::vector<int64_t> Ranks(int nRows, FLess&& fnLess);
    // Ranks of the rows by the bytes of their texts in the column.
    static std::vector<int64_t> TextRanks(const CListModel& list, int nColumn);

    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_nColumn = 0;
    // While a sort runs: the key of every row, read once instead of at every
    // comparison.
    std::vector<int64_t> m_arrKeys;
};

template <class FLess>
std::vector<int64_t> CKeySortProxy::Ranks(int nRows, FLess&& fnLess)
{
    std::vector<int> arrOrder(static_cast<size_t>(nRows));
    std::iota(arrOrder.begin(), arrOrder.end(), 0);
    std::sort(arrOrder.begin(), arrOrder.end(), fnLess);
    std::vector<int64_t> arrRanks(arrOrder.size());
    int64_t nRank = 0;
    for (size_t n = 0; n < arrOrder.size(); ++n) {
        if (n > 0 && fnLess(arrOrder[n - 1], arrOrder[n]))
            nRank = int64_t(n);
        arrRanks[size_t(arrOrder[n])] = nRank;
    }
    return arrRanks;
}
