#include "viewer/models/KeySortProxy.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

CKeySortProxy::CKeySortProxy(QObject* pParent)
    : QSortFilterProxyModel(pParent)
{
    setDynamicSortFilter(false);
}

const CListModel* CKeySortProxy::List() const
{
    return dynamic_cast<const CListModel*>(sourceModel());
}

std::vector<int64_t> CKeySortProxy::TextRanks(const CListModel& list, int nColumn)
{
    // The column's texts are looked up once: the sort compares some million
    // pairs over 100,000 rows, and a look-up through the list at each would
    // cost more than the comparison.
    std::vector<std::string_view> arrTexts(static_cast<size_t>(std::max(list.GetItemCount(), 0)));
    for (size_t n = 0; n < arrTexts.size(); ++n)
        arrTexts[n] = list.CellText(int(n), nColumn);
    return Ranks(int(arrTexts.size()), [&](int a, int b) { return arrTexts[size_t(a)] < arrTexts[size_t(b)]; });
}

void CKeySortProxy::SortBy(int nColumn, bool bAscending)
{
    const CListModel* pList = List();
    if (!pList)
        return;
    SortBy(nColumn, bAscending, SortKeys(*pList, nColumn));
}

void CKeySortProxy::SortBy(int nColumn, bool bAscending, std::vector<int64_t> arrKeys)
{
    if (!List())
        return;
    m_nColumn = nColumn;
    m_arrKeys = std::move(arrKeys);
    // The proxy sorts by its column 0 and asks lessThan, which compares the
    // keys; a sort by the same column and order must still run. The proxy may
    // sort only when its rows are next asked for: ask now, while the keys are
    // there.
    const Qt::SortOrder order = bAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (sortColumn() == 0 && sortOrder() == order)
        invalidate();
    else
        sort(0, order);
    (void)rowCount();
    m_arrKeys.clear();
}

void CKeySortProxy::Unsort()
{
    sort(-1);
}

bool CKeySortProxy::LessWithoutKeys(const CListModel& /*list*/, int /*nLeft*/, int /*nRight*/) const
{
    return false;
}

bool CKeySortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const size_t nLeft = size_t(left.row());
    const size_t nRight = size_t(right.row());
    if (nLeft < m_arrKeys.size() && nRight < m_arrKeys.size())
        return m_arrKeys[nLeft] < m_arrKeys[nRight];
    const CListModel* pList = List();
    return pList && LessWithoutKeys(*pList, left.row(), right.row());
}
