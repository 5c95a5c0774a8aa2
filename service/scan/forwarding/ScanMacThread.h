#pragma once
// The forwarding-table scanner: every ten seconds while it is enabled, one
// pass reads the forwarding tables of each managed, active device (one
// CScanMacSwitch per device, at most the allowed number at once) and waits
// for all of them.
#include <string>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CSnmpRequester;

// What a device's forwarding-table read needs of the device record, copied
// under the database lock.
struct MacScanTarget {
    std::string strSysObjectId;
    std::string strAddress; // the first address of the device's list
    std::string strDevice;  // the device key
    std::string strCommunity;
};

class CScanMacThread : public CServiceThread {
public:
    // One pass with the settings in force.
    void RunPass();

protected:
    void Run() override;
    // Reads one device's tables; runs on a thread of the pass's slot table.
    virtual void ScanDevice(const MacScanTarget& target);
};
