/*
 * Builds the identifiers for one step of the interface table walk and interprets the answer. Both
 * functions take the last row's index, and ReadPortWalkStep rebuilds the same request list to see
 * which entries moved, so bWide and the index must equal those used for the request. The index
 * column decides whether there is a row, and the other columns count only if they answered that
 * same row.
 */
#include "service/scan/interfaces/PortWalkStep.h"

#include <array>
#include <string_view>

#include "common/text/DecimalText.h"
#include "service/scan/StandardOids.h"

namespace {

// The interface table's columns that one step reads, in the order of the
// row's texts.
constexpr std::array<const char*, 11> kColumns = {
    kIfIndexColumn,       kIfDescrColumn,       kIfTypeColumn,       kIfSpeedColumn,
    kIfPhysAddressColumn, kIfAdminStatusColumn, kIfOperStatusColumn, kIfLastChangeColumn,
    kIfInOctetsColumn,    kIfInErrorsColumn,    kIfOutOctetsColumn,
};
// The one extra entry is sysUpTime, which therefore sits at position kColumns.size().
static_assert(kPortWalkEntries == kColumns.size() + 1);

// The 64-bit counters of an SNMPv3 step, after sysUpTime.
constexpr std::array<const char*, 3> kWideColumns = {
    kIfHCInOctetsColumn,
    kIfHCOutOctetsColumn,
    kIfHCInBroadcastPktsColumn,
};
static_assert(kPortWalkWideEntries == kPortWalkEntries + kWideColumns.size());

// An empty index gives the bare column, which lies before its first row.
std::string ColumnRow(const char* pszColumn, const std::string& strIndex)
{
    return strIndex.empty() ? pszColumn : std::string(pszColumn) + "." + strIndex;
}

} // namespace

std::vector<std::string> PortWalkRequests(const std::string& strLastIndex, bool bWide)
{
    std::vector<std::string> arrRequests;
    arrRequests.reserve(bWide ? kPortWalkWideEntries : kPortWalkEntries);
    for (const char* pszColumn : kColumns)
        arrRequests.push_back(ColumnRow(pszColumn, strLastIndex));
    arrRequests.emplace_back(kSysUpTime);
    if (bWide)
        for (const char* pszColumn : kWideColumns)
            arrRequests.push_back(ColumnRow(pszColumn, strLastIndex));
    return arrRequests;
}

PortWalkStep ReadPortWalkStep(const std::string& strLastIndex, const std::vector<std::string>& arrOids,
                              const std::vector<std::string>& arrValues, bool bWide)
{
    const std::vector<std::string> arrRequests = PortWalkRequests(strLastIndex, bWide);
    // A missing identifier is replaced by the requested one, so the entry looks unmoved and counts
    // as unanswered.
    auto oidOf = [&](size_t i) -> const std::string& { return i < arrOids.size() ? arrOids[i] : arrRequests[i]; };
    auto valueOf = [&](size_t i) { return i < arrValues.size() ? arrValues[i] : std::string(); };
    PortWalkStep step;
    bool bAnswered = false;
    for (size_t i = 0; i < arrRequests.size(); ++i)
        bAnswered = bAnswered || oidOf(i) != arrRequests[i];
    if (!bAnswered)
        return step;
    // A row counts only when the index column moved on inside its column;
    // an answer from beyond the column is the end of the table.
    const std::string_view strOid0 = oidOf(0);
    const std::string strIndexColumn = std::string(kColumns[0]) + ".";
    if (strOid0 == arrRequests[0]) {
        step.nKind = PortWalkStep::kStuck;
        return step;
    }
    // The column is matched with its trailing dot, so that a column whose number merely begins
    // with the same digits does not pass. After a request ending in ".3", an answer ending in ".4"
    // gives index "4".
    if (!strOid0.starts_with(strIndexColumn) || strOid0.size() == strIndexColumn.size()) {
        step.nKind = PortWalkStep::kEnd;
        return step;
    }
    step.nKind = PortWalkStep::kRow;
    step.strIndex = std::string(strOid0.substr(strIndexColumn.size()));

    // Each column's value of this row; a column that answered another row
    // gives none.
    std::array<std::string, kColumns.size()> arrRow;
    // Where a column has no value for this row, the answer may belong to a later one. Matching the
    // full identifier leaves the text empty instead of mixing two rows.
    for (size_t i = 0; i < kColumns.size(); ++i)
        if (oidOf(i) == std::string(kColumns[i]) + "." + step.strIndex)
            arrRow[i] = valueOf(i);
    step.bPort = ReadDecimal(arrRow[0]) > 0;
    if (!step.bPort)
        return step;
    PortSample& sample = step.sample;
    sample.strIfIndex = arrRow[0];
    sample.strDescr = arrRow[1];
    sample.strType = arrRow[2];
    sample.strSpeed = arrRow[3];
    sample.strPhysAddress = arrRow[4];
    sample.strAdminStatus = arrRow[5];
    sample.strOperStatus = arrRow[6];
    sample.strLastChange = arrRow[7];
    sample.strInOctets = arrRow[8];
    sample.strInErrors = arrRow[9];
    sample.strOutOctets = arrRow[10];
    // Any other identifier leaves nUpTime at -1, which turns off the uptime checks in PortUpdate.
    if (oidOf(kColumns.size()) == kSysUpTimeValue)
        sample.nUpTime = ReadDecimal(valueOf(kColumns.size()));
    if (!bWide)
        return step;
    std::array<std::string, kWideColumns.size()> arrWide;
    for (size_t i = 0; i < kWideColumns.size(); ++i)
        if (oidOf(kPortWalkEntries + i) == std::string(kWideColumns[i]) + "." + step.strIndex)
            arrWide[i] = valueOf(kPortWalkEntries + i);
    // Both or neither, because bWideOctets covers the two counters together: a 32-bit counter
    // marked as wide would have its wraps taken for resets.
    if (!arrWide[0].empty() && !arrWide[1].empty()) {
        sample.strInOctets = arrWide[0];
        sample.strOutOctets = arrWide[1];
        sample.bWideOctets = true;
    }
    if (!arrWide[2].empty()) {
        sample.strBcastPkts = arrWide[2];
        sample.bWideBcast = true;
    }
    return step;
}
