#pragma once
// Scan-now of one known switch, on the viewer's request: checks that the
// device answers SNMP, polls its interfaces and reads its forwarding tables
// once, saves the database, and reports each stage in the switch scans file
// through the worker's SetSwitchScanState:
//   (0, 0) asking the device, (0, 1) interfaces, (0, 2) forwarding tables,
//   (1, 0) done, (1, -1) done: the device is unknown or answered on none of
//   its addresses.
#include <string>
#include <vector>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CSnmpRequester;
class CZandrelDoc;

class CScanNowThread : public CServiceThread {
public:
    std::string m_strDevice; // the device key, its MAC
    // The query object; when null, the worker's, once the worker is ready.

    // The addresses to ask, in order: the one the device is used at (its
    // preferred one when the settings name one, else the first of its
    // list), then the others of its list. The device is down only when none
    // answers.
    static std::vector<std::string> AddressesToTry(const CZandrelDoc& doc, const std::string& strMac,
                                                   const std::string& strIpList);

protected:
    void Run() override;

private:
    // The interface and forwarding-table stages, each skipped when the
    // request was withdrawn.
    void ScanSwitch(const std::string& strAddress, const std::string& strCommunity, const std::string& strSysObjectId);
};
