/*
 * Turns each row into one 64-bit number for the column being sorted. Dates and plain texts become
 * ranks, while addresses use their numeric value directly.
 */
#include "viewer/reports/alertlog/AlertSortProxy.h"

#include "common/records/AlertKey.h"
#include "common/text/IpToNumber.h"
#include "viewer/core/hub/AlertRows.h"
#include "viewer/models/ListModel.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace {

// A key's second and its number in that second.
std::pair<int64_t, int64_t> KeyNumbers(std::string_view strKey)
{
    int64_t nSeq = 0;
    // The part after the dot is compared as a number, so "100.9" comes before "100.12". Without a
    // dot or digits after it, nSeq stays 0.
    const size_t nDot = strKey.find('.');
    if (nDot != std::string_view::npos)
        std::from_chars(strKey.data() + nDot + 1, strKey.data() + strKey.size(), nSeq);
    return {AlertKeySeconds(strKey), nSeq};
}

} // namespace

std::vector<int64_t> CAlertSortProxy::SortKeys(const CListModel& list, int nColumn) const
{
    const int nRows = list.GetItemCount();
    // The order comes from the key column, not from the date text shown. A key is a pair of
    // numbers, so Ranks reduces it to a single one.
    if (nColumn == kAlertDateColumn) {
        std::vector<std::pair<int64_t, int64_t>> arrKeys(static_cast<size_t>(nRows));
        for (int r = 0; r < nRows; ++r)
            arrKeys[size_t(r)] = KeyNumbers(list.ItemText(r, kAlertKeyColumn));
        return Ranks(nRows, [&](int a, int b) { return arrKeys[size_t(a)] < arrKeys[size_t(b)]; });
    }
    if (nColumn == kAlertIpColumn) {
        std::vector<int64_t> arrNumbers(static_cast<size_t>(nRows));
        for (int r = 0; r < nRows; ++r)
            arrNumbers[size_t(r)] = IpToNumber(list.ItemText(r, kAlertIpColumn));
        return arrNumbers;
    }
    return TextRanks(list, nColumn);
}
