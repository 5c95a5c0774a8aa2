#pragma once
// The ARP table reader of one router: walks the router's address
// translation table with the first community that works and hands every
// MAC and address to ReportNode. The IP scanner runs one per router address
// on every pass.
#include <string>

#include "service/Collections.h"

class CSnmpRequester;
class CZandrelFrm;

class CScanIpRouter {
public:
    std::string m_strAddress; // the router's address
    CZandrelFrm* m_pFrm = nullptr;
    CDbMap* m_pmapNodes = nullptr;
    CDbMap* m_pmapDevices = nullptr;
    CPortsByMacMap* m_pmapPortsByMac = nullptr;
    CSnmpRequester* m_pSnmp = nullptr;

    void Run();
};
