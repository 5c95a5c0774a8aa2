#pragma once
// The ports scanner: every pass polls the interfaces of each managed, up
// device (one CScanPortsSwitch per device, at most the allowed number at
// once), then ages the port history, adds a snapshot of every port at its
// head and has the worker save it.
#include <memory>
#include <string>
#include <vector>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CSnmpRequester;

// What a device poll needs of the device record, copied under the database
// lock.
struct PortPollTarget {
    std::string strAddress; // the first address of the device's list
    std::string strCommunity;
    std::string strDevice; // the device's MAC
    std::string strSysObjectId;
};

class CScanPortsThread : public CServiceThread {
public:
    // One pass with the settings in force.
    void RunPass();

    // Sets the four rates and four maxima of the devices' ports to "0", in
    // one walk over the ports.
    void ClearDeviceRates(const std::vector<std::string>& arrDevices);

protected:
    void Run() override;
    // Polls one device; runs on a thread of the pass's slot table.
    virtual void PollDevice(const PortPollTarget& target);
};
