#pragma once
// The VLAN scanner: every ten seconds while it is enabled, one pass reads the
// VLANs of each managed, up device, one device at a time (one
// CScanVlansSwitch each), and keeps the VLAN status group.
#include <string>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CSnmpRequester;

class CScanVlansThread : public CServiceThread {
public:
    // One pass with the settings in force.
    void RunPass();

protected:
    void Run() override;
};
