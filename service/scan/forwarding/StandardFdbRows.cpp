/*
 * Joins the cells of three columns into whole table rows. Step files each cell under its row index
 * in an ordered map, then takes rows from the front for as long as their fate is settled, so fnRow
 * sees them in index order. IndexLess both orders the map and tells whether a column has passed a
 * row.
 */
#include "service/scan/forwarding/StandardFdbRows.h"

#include <algorithm>

#include "service/scan/BridgeOids.h"
#include "service/scan/SnmpColumnWalk.h"

const std::array<const char*, 3>& CStandardFdbRows::Columns()
{
    static constexpr std::array<const char*, 3> kColumns {kFdbStatusColumn, kFdbPortColumn, kFdbAddressColumn};
    return kColumns;
}

bool CStandardFdbRows::IndexLess(std::string_view a, std::string_view b)
{
    // Arcs without leading zeros compare as numbers by length first, then by text, with no
    // conversion that could overflow: 1.9 comes before 1.10, and 1 before 1.9.
    while (!a.empty() && !b.empty()) {
        const size_t nA = std::min(a.find('.'), a.size());
        const size_t nB = std::min(b.find('.'), b.size());
        const std::string_view strArcA = a.substr(0, nA);
        const std::string_view strArcB = b.substr(0, nB);
        if (strArcA.size() != strArcB.size())
            return strArcA.size() < strArcB.size();
        if (strArcA != strArcB)
            return strArcA < strArcB;
        a.remove_prefix(std::min(nA + 1, a.size()));
        b.remove_prefix(std::min(nB + 1, b.size()));
    }
    return a.empty() && !b.empty();
}

bool CStandardFdbRows::Step(const SnmpWalkRow& row, const RowFn& fnRow)
{
    const auto& arrColumns = Columns();
    if (m_bFirst)
        m_bNoStatus = row.arrOids[0].empty();
    m_bFirst = false;
    for (size_t i = 0; i < arrColumns.size(); ++i) {
        m_arrMoved[i] = !row.arrOids[i].empty();
        std::string strIndex = CSnmpColumnWalk::IndexOf(row.arrOids[i], arrColumns[i]);
        if (strIndex.empty())
            continue;
        m_arrLast[i] = strIndex;
        m_mapWaiting[std::move(strIndex)][i] = row.arrValues[i];
    }
    // If the port column still walks and last gave 1.7, a row 1.5 without a port is dropped; had
    // it last given 1.4, the row would wait.
    while (!m_mapWaiting.empty()) {
        auto it = m_mapWaiting.begin();
        bool bComplete = true;
        bool bDecided = true;
        for (size_t i = m_bNoStatus ? 1 : 0; i < arrColumns.size(); ++i)
            if (!it->second[i]) {
                bComplete = false;
                // A column that still walks may give the cell until it passes it.
                bDecided = bDecided && (!m_arrMoved[i] || IndexLess(it->first, m_arrLast[i]));
            }
        // An undecided front row holds back those behind it, which keeps the index order; above
        // the limit it is dropped instead.
        if (!bDecided && m_mapWaiting.size() <= kMaxWaitingRows)
            return true;
        if (!bDecided || !bComplete) {
            m_mapWaiting.erase(it);
            continue;
        }
        const Cells cells = std::move(it->second);
        m_mapWaiting.erase(it);
        if (!fnRow(*cells[2], *cells[1], cells[0].value_or("")))
            return false;
    }
    return true;
}
