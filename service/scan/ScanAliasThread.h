#pragma once
// The alias scanner: every ten seconds while the port scanner is enabled, one
// pass names the ports of each managed, up device, one device at a time (one
// CScanAliasSwitch each). It keeps no status group.
#include <string>

#include "service/Collections.h"
#include "service/ServiceThread.h"

class CSnmpRequester;

class CScanAliasThread : public CServiceThread {
public:
    CDbMap* m_pmapPorts = nullptr;
    CDbMap* m_pmapDevices = nullptr;
    CSnmpRequester* m_pSnmp = nullptr; // the worker's query object; no passes run without one

    // One pass with the settings in force.
    void RunPass();

protected:
    void Run() override;
};
