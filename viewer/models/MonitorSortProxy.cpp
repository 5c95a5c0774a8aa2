/*
 * Orders the rows of a monitor list by one 64-bit integer each, so that a sort need not read the
 * texts again for every comparison. Keys packs both levels into a number for column 5, takes the
 * address number for column 1 and leaves any other column to TextRanks. CompareItems orders two
 * rows directly, through the same SortKey, so LessWithoutKeys agrees with the keys on those two
 * columns.
 */
#include "viewer/models/MonitorSortProxy.h"

#include "common/text/DecimalText.h"
#include "common/text/IpToNumber.h"

#include <algorithm>
#include <climits>

namespace {

template <class T>
int Compare(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Levels are 0 to 5; any 32-bit value keeps its order in the key.
int64_t LevelsKey(const CListModel& list, int nRow)
{
    const int64_t nUsage = std::clamp<int64_t>(ReadDecimal(list.CellText(nRow, 3)), INT32_MIN, INT32_MAX);
    const int64_t nErrors = std::clamp<int64_t>(ReadDecimal(list.CellText(nRow, 4)), INT32_MIN, INT32_MAX);
    // Usage fills the upper half and errors, shifted to start at 0, the lower, so errors decide
    // only between equal usages: levels 2 and 3 give 2 * 4294967296 + 2147483651 = 10737418243.
    // The clamps above keep the sum within 64 bits.
    return nUsage * (int64_t(1) << 32) + (nErrors - INT32_MIN);
}

int64_t SortKey(const CListModel& list, int nRow, int nSortColumn)
{
    return nSortColumn == kSortByLevels ? LevelsKey(list, nRow) : int64_t(IpToNumber(list.CellText(nRow, 1)));
}

} // namespace

int CompareItems(const CListModel& list, int nRow1, int nRow2, int nSortColumn)
{
    if (nSortColumn == kSortByLevels || nSortColumn == 1)
        return Compare(SortKey(list, nRow1, nSortColumn), SortKey(list, nRow2, nSortColumn));
    return Compare(list.CellText(nRow1, nSortColumn), list.CellText(nRow2, nSortColumn));
}

std::vector<int64_t> CMonitorSortProxy::SortKeys(const CListModel& list, int nColumn) const
{
    return Keys(list, nColumn);
}

std::vector<int64_t> CMonitorSortProxy::Keys(const CListModel& list, int nColumn)
{
    if (nColumn != kSortByLevels && nColumn != 1)
        return TextRanks(list, nColumn);
    std::vector<int64_t> arrKeys(size_t(list.GetItemCount()));
    for (size_t r = 0; r < arrKeys.size(); ++r)
        arrKeys[r] = SortKey(list, int(r), nColumn);
    return arrKeys;
}

bool CMonitorSortProxy::LessWithoutKeys(const CListModel& list, int nLeft, int nRight) const
{
    return CompareItems(list, nLeft, nRight, SortedColumn()) < 0;
}
