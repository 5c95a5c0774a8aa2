#pragma once
// The interface poller of one device: reads how many interfaces the device
// reports, walks its interface table one row per request, keeps a port
// record per row (PortUpdate.h) and, after a walk that reached its end,
// marks the device's ports that the walk did not return as removed.
//
// The ports scanner runs one per up device on every pass, each on a thread
// of its slot table; scan-now runs one for a single device.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "service/core/Collections.h"
#include "service/scan/interfaces/PortUpdate.h"
#include "service/scan/interfaces/PortWalkStep.h"
#include "service/core/ScanHost.h"

class CSnmpRequester;
class CZandrelDoc;

class CScanPortsSwitch {
public:
    std::string m_strSysObjectId; // the device's sysObjectID
    std::string m_strAddress;     // the address to query: the first of the device's list
    std::string m_strDevice;      // the device key (its MAC)
    std::string m_strCommunity;   // a community, or "SNMP/V3"
    CScanContext m_ctx;           // the host and the query object

    // One poll of the device.
    void Run() { PollInterfaces(m_strDevice, m_strAddress, m_strCommunity); }
    void PollInterfaces(const std::string& strDevice, const std::string& strAddress, const std::string& strCommunity);

    // Completes one interface row with the high-speed, broadcast and bit-rate
    // values, updates or creates its port, and raises its alerts.
    void UpdatePort(const std::string& strDevice, PortSample sample);

    // The number of walk steps for a device: its ifNumber, one more for the
    // devices whose agents leave out one row from that count. The walk
    // itself reads at most kMaxInterfaces rows (WalkBound.h).
    static int64_t GetWalkCount(const std::string& strIfNumber, const std::string& strSysObjectId);

private:
    // One GET; the values of the identifiers, empty where the agent gave none.
    std::vector<std::string> Get(const CZandrelDoc& doc, const std::vector<std::string>& arrOids);
    // Waits before the next row. With a rate r above 0, a second after every
    // r-th row (counted by the rows left, nRemaining). Otherwise rows keep to
    // one a millisecond: the next row may start a millisecond after the one
    // before was due, and a walk that fell behind (a slow answer) catches up
    // by at most one row. False once the service stops.
    bool Pace(const CZandrelDoc& doc, int64_t nRemaining);

    std::chrono::steady_clock::time_point m_tRowDue; // when the row just walked was due
    bool m_bAskDiscontinuity = true;                 // the agent may have ifCounterDiscontinuityTime
};
