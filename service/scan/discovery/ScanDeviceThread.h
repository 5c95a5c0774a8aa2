#pragma once
// The checks of one address, on the viewer's request: why an address is or
// is not monitored. Five checks in order, each only after the one before it
// passed; the number passed goes into the device scans file through the
// worker's SetDeviceScanState, with the MAC found:
//   1 answers SNMP, 2 has a MAC, 3 is not excluded, 4 lies in a discovery
//   option's scope, 5 its MAC is a known device's key.
// The thread adds nothing to the database.
#include <chrono>
#include <memory>
#include <string>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CSnmpRequester;
class CZandrelDoc;

class CScanDeviceThread : public CServiceThread {
public:
    std::string m_strAddress; // the address to check
    // The query object; when null, the worker's, once the worker is ready.
    // The pause before reporting each check after the first.
    std::chrono::milliseconds m_pause {1000};

    // Filled by the checks.
    std::string m_strMac;         // the MAC found
    std::string m_strSysObjectId; // the sysObjectID that answered
    std::string m_strCommunity;   // the community text that answered

    bool FindCommunity(const std::string& strAddress);
    bool FindDeviceMac(const std::string& strAddress);
    bool IsAdmittedAddress(const std::string& strAddress);
    bool IsInDiscoveryScope(const std::string& strAddress);
    bool IsKnownDevice(const std::string& strAddress);

protected:
    void Run() override;

private:
    std::shared_ptr<const CZandrelDoc> m_pDoc;
};
