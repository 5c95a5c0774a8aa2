#include "viewer/models/MonitorSortProxy.h"

#include "common/text/DecimalText.h"
#include "common/text/IpToNumber.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

template <class T>
int Compare(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Levels are 0 to 5; any 32-bit value keeps its order in the key.
int64_t LevelsKey(const CListModel& list, int nRow)
{
    const int64_t nUsage = std::clamp<int64_t>(ReadDecimal(list.ItemText(nRow, 3)), INT32_MIN, INT32_MAX);
    const int64_t nErrors = std::clamp<int64_t>(ReadDecimal(list.ItemText(nRow, 4)), INT32_MIN, INT32_MAX);
    return nUsage * (int64_t(1) << 32) + (nErrors - INT32_MIN);
}

int64_t SortKey(const CListModel& list, int nRow, int nSortColumn)
{
    return nSortColumn == kSortByLevels ? LevelsKey(list, nRow) : int64_t(IpToNumber(list.ItemText(nRow, 1)));
}

} // namespace

int CompareItems(const CListModel& list, int nRow1, int nRow2, int nSortColumn)
{
    if (nSortColumn == kSortByLevels || nSortColumn == 1)
        return Compare(SortKey(list, nRow1, nSortColumn), SortKey(list, nRow2, nSortColumn));
    return Compare(list.ItemText(nRow1, nSortColumn), list.ItemText(nRow2, nSortColumn));
}

CMonitorSortProxy::CMonitorSortProxy(QObject* pParent)
    : QSortFilterProxyModel(pParent)
{
    setDynamicSortFilter(false);
}

const CListModel* CMonitorSortProxy::List() const
{
    return dynamic_cast<const CListModel*>(sourceModel());
}

void CMonitorSortProxy::SortBy(int nColumn, bool bAscending)
{
    const CListModel* pList = List();
    if (!pList)
        return;
    m_nColumn = nColumn;
    const int nRows = pList->GetItemCount();
    m_arrKeys.resize(size_t(nRows));
    if (nColumn == kSortByLevels || nColumn == 1) {
        for (int r = 0; r < nRows; ++r)
            m_arrKeys[size_t(r)] = SortKey(*pList, r, nColumn);
    } else {
        // Texts: each row's rank among the texts, equal texts equal ranks.
        std::vector<int> arrOrder(static_cast<size_t>(nRows));
        std::iota(arrOrder.begin(), arrOrder.end(), 0);
        std::sort(arrOrder.begin(), arrOrder.end(),
                  [&](int a, int b) { return pList->ItemText(a, nColumn) < pList->ItemText(b, nColumn); });
        int64_t nRank = 0;
        for (size_t n = 0; n < arrOrder.size(); ++n) {
            if (n > 0 && pList->ItemText(arrOrder[n - 1], nColumn) != pList->ItemText(arrOrder[n], nColumn))
                nRank = int64_t(n);
            m_arrKeys[size_t(arrOrder[n])] = nRank;
        }
    }
    // The proxy sorts by its column 0 and asks lessThan, which compares by
    // m_nColumn; a sort by the same column and order must still run. The
    // proxy may sort only when its rows are next asked for: ask now, while
    // the keys are there.
    const Qt::SortOrder order = bAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (sortColumn() == 0 && sortOrder() == order)
        invalidate();
    else
        sort(0, order);
    (void)rowCount();
    m_arrKeys.clear();
}

void CMonitorSortProxy::Unsort()
{
    sort(-1);
}

bool CMonitorSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CListModel* pList = List();
    if (!pList)
        return false;
    const size_t nLeft = size_t(left.row());
    const size_t nRight = size_t(right.row());
    if (nLeft < m_arrKeys.size() && nRight < m_arrKeys.size())
        return m_arrKeys[nLeft] < m_arrKeys[nRight];
    return CompareItems(*pList, left.row(), right.row(), m_nColumn) < 0;
}
