#pragma once
// The device type scanner: on every pass it collects the addresses of routers
// (next hops of the local route table, and the hops that answer "time
// exceeded" on a traced path to each node) and of printers (WS-Discovery
// print devices, and nodes that accept a connection on a printing port), then
// writes the matching type name of the settings into each node's
// m_strNodeType. Types are never removed.
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/net/TraceRoute.h"
#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CZandrelDoc;

class CScanTypesThread : public CServiceThread {
public:
    // One pass over the nodes.
    void ScanOnce(const CZandrelDoc& doc);

    // The addresses found on one pass, as dotted texts.
    struct Findings {
        std::set<std::string> routers;
        std::set<std::string> printers;
    };
    // The type a node gets from the findings (routers first, then printers),
    // or nothing when its address is in neither or the settings have no name
    // for that type.
    static const std::string* TypeOfNode(const std::string& strNodeIp, const Findings& findings,
                                         const CZandrelDoc& doc);
    // For each address: a connection to port 9100 succeeds, or connections
    // to port 515 and then to port 631 both do. Addresses that are not
    // dotted addresses fail.
    std::vector<bool> ProbePrinterPorts(const std::vector<std::string>& arrIps) const;

    // Bounds of the probes (tests may change them).
    zicmp::TraceLimits m_traceLimits;
    std::chrono::milliseconds m_discoveryWait {4000};
    std::chrono::milliseconds m_connectBound {1500};
    size_t m_nConnectParallel = 256;

protected:
    void Run() override;

private:
    void FindRouters(const std::vector<std::string>& arrNodeIps, std::set<std::string>& routers) const;
};
