/*
 * Walks several SNMP columns side by side with GETNEXT, handing one row per step to a callback.
 * Walk wraps WalkWhile with a callback that never ends the walk. The query table carries the
 * position: each answer overwrites the identifiers in it, and the next step asks from there.
 * Bounds on the rows, a failed query, the callback or a service stop seen by Pace end the loop.
 */
#include "service/scan/SnmpColumnWalk.h"

#include <algorithm>
#include <thread>

#include "service/core/RunState.h"
#include "service/scan/WalkBound.h"
#include "service/snmp/SnmpRequester.h"

CSnmpColumnWalk::CSnmpColumnWalk(CSnmpRequester& snmp, std::string strAddress, std::string strCommunity, int nTimeout,
                                 int nRetries, int nRate)
    : m_snmp(snmp),
      m_strAddress(std::move(strAddress)),
      m_strCommunity(std::move(strCommunity)),
      m_nTimeout(nTimeout),
      m_nRetries(nRetries),
      m_nRate(nRate),
      m_bPaced(true)
{
}

CSnmpColumnWalk::CSnmpColumnWalk(CSnmpRequester& snmp, std::string strAddress, std::string strCommunity, int nTimeout,
                                 int nRetries)
    : CSnmpColumnWalk(snmp, std::move(strAddress), std::move(strCommunity), nTimeout, nRetries, 0)
{
    // Rate 0 alone would still hold each row to a millisecond and watch for a stop; clearing the
    // flag leaves Pace out altogether.
    m_bPaced = false;
}

std::string CSnmpColumnWalk::IndexOf(std::string_view strOid, std::string_view strColumn)
{
    // The dot test keeps column 1.3.1 from claiming 1.3.10.5. For 1.3.1.7.2 the index is 7.2, and
    // an identifier with nothing after the dot gives an empty text.
    if (strOid.size() <= strColumn.size() + 1 || !strOid.starts_with(strColumn) || strOid[strColumn.size()] != '.')
        return {};
    return std::string(strOid.substr(strColumn.size() + 1));
}

bool CSnmpColumnWalk::Pace(int nRate, long long nRow, std::chrono::steady_clock::time_point tRowStart)
{
    // With a rate of 50 the one-second pause falls on rows 0, 50, 100 and so on; the rows between
    // last at least a millisecond, counted from their start.
    if (nRate > 0 && nRow % nRate == 0)
        return CRunState::SleepWhileRunning(std::chrono::milliseconds(1000));
    std::this_thread::sleep_until(tRowStart + std::chrono::milliseconds(1));
    return CRunState::IsRunning();
}

bool CSnmpColumnWalk::Walk(const std::vector<std::string>& arrColumns, const std::vector<bool>& arrHex,
                           const std::function<void(const SnmpWalkRow&)>& fnRow)
{
    return WalkWhile(arrColumns, arrHex, [&fnRow](const SnmpWalkRow& row) {
        fnRow(row);
        return true;
    });
}

bool CSnmpColumnWalk::WalkWhile(const std::vector<std::string>& arrColumns, const std::vector<bool>& arrHex,
                                const std::function<bool(const SnmpWalkRow&)>& fnRow)
{
    if (arrColumns.empty())
        return false;
    // The number of parts in the first column, 11 for 1.3.6.1.2.1.17.4.3.1.2, is used for the
    // whole query, so the columns of one walk should be equally deep.
    const int nDepth = static_cast<int>(std::count(arrColumns.front().begin(), arrColumns.front().end(), '.')) + 1;
    std::vector<SnmpQueryEntry> table(arrColumns.size());
    for (size_t i = 0; i < arrColumns.size(); ++i) {
        table[i].SetOid(arrColumns[i]);
        // arrHex may be shorter than the columns; those without an entry are not read as hex.
        table[i].m_bHexValue = i < arrHex.size() && arrHex[i];
    }
    // One row object is refilled at each step, so a callback must copy what it wants to keep.
    SnmpWalkRow row;
    row.arrOids.resize(arrColumns.size());
    row.arrValues.resize(arrColumns.size());
    std::vector<std::string> arrRequests(arrColumns.size());
    bool bAnswered = false;
    CWalkBound bound(m_strAddress, arrColumns.front());
    for (long long nRow = 0; bound.Next(nRow) && (m_pScanBound == nullptr || m_pScanBound->NextRow()); ++nRow) {
        const auto tRowStart = std::chrono::steady_clock::now();
        // The identifiers asked for are saved first, because Query writes its answers over them.
        for (size_t i = 0; i < table.size(); ++i)
            arrRequests[i] = table[i].m_szOid;
        if (!m_snmp.Query(SNMP_QUERY_GETNEXT, m_strAddress.c_str(), m_strCommunity.c_str(), m_nTimeout, m_nRetries,
                          static_cast<int>(table.size()), nDepth, table.data()))
            break;
        bAnswered = true;
        // A column whose identifier did not move gave no row in this step.
        for (size_t i = 0; i < table.size(); ++i) {
            const bool bMoved = arrRequests[i] != table[i].m_szOid;
            row.arrOids[i] = bMoved ? table[i].m_szOid : "";
            row.arrValues[i] = bMoved ? table[i].m_szValue : "";
        }
        // The callback sees the row before any pause, and its refusal ends the walk without one.
        if (!fnRow(row) || (m_bPaced && !Pace(m_nRate, nRow, tRowStart)))
            break;
    }
    // True once a single query succeeded, even if a later one failed, so it does not say that the
    // walk was complete.
    return bAnswered;
}
