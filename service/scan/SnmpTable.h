#pragma once
// GETs of one agent through the SNMP query object, with the agent's
// community and the settings' time-out and retries. Its walks go through the
// column walk (SnmpColumnWalk.h).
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

private:
    CSnmpRequester& m_snmp;
    std::string m_strAddress;
    std::string m_strCommunity;
    int m_nTimeout;
    int m_nRetries;
};
