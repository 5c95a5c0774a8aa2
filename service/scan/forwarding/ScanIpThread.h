#pragma once
// The IP scanner: every configured number of minutes while it is enabled,
// one pass gathers the routers (devices that forward, the local gateways,
// the configured routers), reads each router's own addresses and route
// tables, follows the next hops of seed routers to further routers, keeps
// the routes as route records (marking those not read again as stale),
// marks the devices that are routers, reads every router's ARP table (one
// CScanIpRouter per router address, at most the allowed number at once) and,
// when enabled, the node files.
//
// Each router address has a room for the nodes its ARP table brings, kept
// from pass to pass while the service runs: at most kMaxDeviceNodes new
// nodes (WalkBound.h), after which its walks stop at their first new
// address; one line per router says when it is full.
//
// Next hops learnt from routers are followed only inside the discovery
// scope (the computer's own subnets, the discovery networks and the
// configured routers) and outside the excluded networks: the communities
// are never sent beyond the administrator's networks.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"
#include "service/scan/nodes/NodeReport.h"

class CCredentialScope;
class CSnmpRequester;
class CZandrelDoc;

class CScanIpThread : public CServiceThread {
public:
    CScanIpThread();
    ~CScanIpThread() override;

    std::string m_strLastRun;  // "%ld" start of the last pass; empty before the first
    int64_t m_nMaxRouterNodes; // new nodes one router's ARP table may bring (kMaxDeviceNodes)

    // Router address followed by "/SEED ROOT" or "/STAND ALONE", to empty
    // while the router waits to be read and "Checked" once read.
    using RouterMap = std::map<std::string, std::string>;
    // The router map of the last pass.
    RouterMap m_mapRouters;

    // One turn of the loop: a pass when the scanner is on and a pass is due,
    // and the status group's state.
    void RunOnce();
    // One whole pass with the settings in force.
    void RunPass();

    void AddForwardingDevices(RouterMap& mapRouters);
    void AddLocalGateways(RouterMap& mapRouters);
    void AddConfiguredRouters(RouterMap& mapRouters);
    void CheckRouter(const std::string& strKey, RouterMap& mapRouters, std::set<std::string>& setSeenRoutes);
    void MarkRouterDevices(const RouterMap& mapRouters);
    void ReadNodeFiles();

protected:
    void Run() override;

private:
    // Stores one row of a route table of the router at strAddress.
    void ApplyRoute(const std::string& strAddress, bool bSeedRoot, const std::set<std::string>& setOwnAddresses,
                    const std::string& strDestination, const std::string& strIfIndex, const std::string& strNextHop,
                    const std::string& strType, const std::string& strMask, RouterMap& mapRouters,
                    std::set<std::string>& setSeenRoutes);
    void ReadArpTables(const RouterMap& mapRouters);

    // A router's room for the nodes of its ARP table, and whether its being
    // full was logged.
    struct ArpRoom {
        explicit ArpRoom(int64_t nMax)
            : room(CNodeRoom::ForNewNodes(nMax))
        {
        }
        CNodeRoom room;
        bool bLogged = false;
    };
    std::map<std::string, ArpRoom> m_mapArpRooms; // by router address

    // The settings and the discovery scope of the running pass.
    std::shared_ptr<const CZandrelDoc> m_pDoc;
    std::unique_ptr<CCredentialScope> m_pScope;
};
