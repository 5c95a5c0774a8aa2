#include "service/scan/SnmpTable.h"

#include <algorithm>

#include "service/scan/WalkBound.h"
#include "service/snmp/SnmpRequester.h"

CSnmpTable::CSnmpTable(CSnmpRequester& snmp, std::string strAddress, std::string strCommunity, int nTimeout,
                       int nRetries)
    : m_snmp(snmp),
      m_strAddress(std::move(strAddress)),
      m_strCommunity(std::move(strCommunity)),
      m_nTimeout(nTimeout),
      m_nRetries(nRetries)
{
}

bool CSnmpTable::Get(const std::vector<std::string>& arrOids, const std::vector<std::string*>& arrOut, bool bHex)
{
    std::vector<SnmpQueryEntry> arrTable(arrOids.size());
    for (size_t i = 0; i < arrOids.size(); ++i) {
        arrTable[i].SetOid(arrOids[i]);
        arrTable[i].m_bHexValue = bHex;
    }
    bool bResult = m_snmp.Query(SNMP_QUERY_GET, m_strAddress.c_str(), m_strCommunity.c_str(), m_nTimeout, m_nRetries,
                                static_cast<int>(arrTable.size()), 0, arrTable.data());
    for (size_t i = 0; i < arrOut.size() && i < arrTable.size(); ++i)
        *arrOut[i] = arrTable[i].m_szValue;
    return bResult;
}

void CSnmpTable::Walk(const std::vector<std::string>& arrColumns,
                      const std::function<bool(const std::vector<std::string>&)>& fnRow, std::vector<bool> arrHex)
{
    // The walk stays within the column: as many leading arcs as the column has.
    const int nDepth = static_cast<int>(std::count(arrColumns.front().begin(), arrColumns.front().end(), '.')) + 1;
    arrHex.resize(arrColumns.size(), false);
    std::vector<SnmpQueryEntry> arrTable(arrColumns.size());
    for (size_t i = 0; i < arrColumns.size(); ++i) {
        arrTable[i].SetOid(arrColumns[i]);
        arrTable[i].m_bHexValue = arrHex[i];
    }
    std::vector<std::string> arrRow(arrColumns.size());
    CWalkBound bound(m_strAddress, arrColumns.front());
    for (int64_t nRow = 0; bound.Next(nRow)
         && m_snmp.Query(SNMP_QUERY_GETNEXT, m_strAddress.c_str(), m_strCommunity.c_str(), m_nTimeout, m_nRetries,
                         static_cast<int>(arrTable.size()), nDepth, arrTable.data());
         ++nRow) {
        for (size_t i = 0; i < arrTable.size(); ++i)
            arrRow[i] = arrTable[i].m_szValue;
        if (!fnRow(arrRow))
            break;
    }
}
