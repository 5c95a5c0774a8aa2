#pragma once
// GETs and walks of one agent through the SNMP query object, with the
// agent's community and the settings' time-out and retries.
#include <functional>
#include <string>
#include <vector>

class CSnmpRequester;

class CSnmpTable {
public:
    CSnmpTable(CSnmpRequester& snmp, std::string strAddress, std::string strCommunity, int nTimeout, int nRetries);

    // One GET of the identifiers. Each text of arrOut gets the value of its
    // identifier, or becomes empty when the agent gave none. bHex asks for
    // octet strings as hexadecimal digits (MAC addresses). True when the
    // last identifier answered.
    bool Get(const std::vector<std::string>& arrOids, const std::vector<std::string*>& arrOut, bool bHex = false);

    // Walks the columns side by side with the column walk (SnmpColumnWalk.h),
    // unpaced, and hands every row's values to fnRow until it returns false
    // or the walk ends (at its end, or at its bound: WalkBound.h).
    // arrHex: per column, octet strings as hexadecimal digits.
    void Walk(const std::vector<std::string>& arrColumns,
              const std::function<bool(const std::vector<std::string>&)>& fnRow, std::vector<bool> arrHex = {});

private:
    CSnmpRequester& m_snmp;
    std::string m_strAddress;
    std::string m_strCommunity;
    int m_nTimeout;
    int m_nRetries;
};
