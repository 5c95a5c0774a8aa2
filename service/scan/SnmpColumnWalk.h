#pragma once
// The one walk of an agent's table columns side by side through the query
// object, for every scanner that walks columns: every step is one GETNEXT of
// all columns, each column stays within its own subtree (as many leading arcs
// as the first column has), every walk keeps to its bounds (WalkBound.h), and
// the rows are paced by the scanner's rate, or not at all.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CSnmpRequester;
class CWalkBound;

// One row of a walk: per column the identifier and value the agent returned
// in this step, both empty for a column that gave no row in this step (its
// own walk ended, or the agent left it out).
struct SnmpWalkRow {
    std::vector<std::string> arrOids;
    std::vector<std::string> arrValues;
};

class CSnmpColumnWalk {
public:
    // nRate: a pause of a second after every nRate-th row (counted from 0)
    // when above 0; otherwise each row takes at least a millisecond.
    CSnmpColumnWalk(CSnmpRequester& snmp, std::string strAddress, std::string strCommunity, int nTimeout, int nRetries,
                    int nRate);
    // A walk whose rows follow one another without a pause (discovery's).
    CSnmpColumnWalk(CSnmpRequester& snmp, std::string strAddress, std::string strCommunity, int nTimeout, int nRetries);

    // Walks the columns until the walk ends, reaches its bound (WalkBound.h:
    // kMaxTableRows rows, kWalkTimeBudget) or the service stops, handing each
    // row to fnRow. arrHex: per column, octet strings as hexadecimal digits
    // (MAC addresses), whatever their bytes. Returns true when the first
    // request was answered (the agent works with this community).
    bool Walk(const std::vector<std::string>& arrColumns, const std::vector<bool>& arrHex,
              const std::function<void(const SnmpWalkRow&)>& fnRow);
    // The same walk, which also ends once fnRow returns false.
    // Both keep to the walk's own bound and, when set, to pScanBound, which
    // counts the rows of every walk that shares it (a forwarding scan's over
    // all its communities).
    bool WalkWhile(const std::vector<std::string>& arrColumns, const std::vector<bool>& arrHex,
                   const std::function<bool(const SnmpWalkRow&)>& fnRow);

    void SetScanBound(CWalkBound* pScanBound) { m_pScanBound = pScanBound; }

    // The index of a row identifier below its column ("1.3.6.1.2.1.4.20.1.1.10.0.0.1"
    // below "1.3.6.1.2.1.4.20.1.1" is "10.0.0.1"); empty when it is not below it.
    static std::string IndexOf(std::string_view strOid, std::string_view strColumn);

    // The pause after row nRow of a walk: a second at every nRate-th row when
    // nRate is above 0, else until a millisecond after the row began. False
    // once the service stops.
    static bool Pace(int nRate, long long nRow, std::chrono::steady_clock::time_point tRowStart);

private:
    CSnmpRequester& m_snmp;
    std::string m_strAddress;
    std::string m_strCommunity;
    int m_nTimeout;
    int m_nRetries;
    int m_nRate;
    bool m_bPaced;
    CWalkBound* m_pScanBound = nullptr;
};
