#pragma once
// The VLAN scanner: every ten seconds while it is enabled, one pass reads the
// VLANs of each managed, up device, one device at a time (one
// CScanVlansSwitch each), and keeps the VLAN status group.
#include <string>

#include "service/Collections.h"
#include "service/ServiceThread.h"

class CSnmpRequester;

class CScanVlansThread : public CServiceThread {
public:
    CDbMap* m_pmapPorts = nullptr;
    CDbMap* m_pmapDevices = nullptr;
    CSnmpRequester* m_pSnmp = nullptr; // the worker's query object; no passes run without one

    // One pass with the settings in force.
    void RunPass();

protected:
    void Run() override;
};
