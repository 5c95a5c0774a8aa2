#pragma once
// The ARP table reader of one router: walks the router's address
// translation table with the first community that works and hands every
// MAC and address to ReportNode. The IP scanner runs one per router address
// on every pass.
#include <string>

#include "service/core/Collections.h"
#include "service/core/ScanHost.h"

class CSnmpRequester;

class CScanIpRouter {
public:
    std::string m_strAddress; // the router's address
    CScanContext m_ctx;       // the host and the query object

    void Run();
};
