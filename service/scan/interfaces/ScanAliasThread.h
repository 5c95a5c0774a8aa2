#pragma once
// The alias scanner: every ten seconds while the port scanner is enabled, one
// pass names the ports of each managed, up device, one device at a time (one
// CScanAliasSwitch each). It keeps no status group.
#include <string>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CSnmpRequester;

class CScanAliasThread : public CServiceThread {
public:
    // One pass with the settings in force.
    void RunPass();

protected:
    void Run() override;
};
