#pragma once
// The service's database: the maps of devices, ports, nodes and routes, the
// index of ports by their own MAC address, the lock that guards all of them
// and the operations that insert, update, purge and index records. The
// worker owns one; the scanners, the alert raising and the exports reach it
// through the host (service/core/ScanHost.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "service/core/Collections.h"

class CServiceDatabase {
public:
    // fnNow is the service's clock (seconds since 1970).
    explicit CServiceDatabase(std::function<int64_t()> fnNow);
    CServiceDatabase(const CServiceDatabase&) = delete;
    CServiceDatabase& operator=(const CServiceDatabase&) = delete;

    // Every map below, and every record in them, is read and changed under
    // this lock. The alerts lock, when both are needed, is taken first
    // (the whole order is in service/worker/ZandrelFrm.h).
    std::recursive_mutex m_csDatabase;

    std::unique_ptr<CDbMap> m_pmapDevices;         // device MAC to device
    std::unique_ptr<CDbMap> m_pmapPorts;           // port key to port
    std::unique_ptr<CDbMap> m_pmapNodes;           // node MAC to node
    std::unique_ptr<CRouteMap> m_pmapRoutes;       // router address, "/", destination to route
    std::unique_ptr<CPortMacSet> m_pmapPortsByMac; // the ports' own MAC addresses

    // --- Update operations (each under m_csDatabase) ----------------------
    // Inserts the record under the key unless the key is present; returns
    // the record that the map holds under the key afterwards (the given one
    // is deleted when another was there). Records leave the maps only
    // through the start-up purges, so a record returned stays valid.
    CDbItem* AddDevice(const std::string& strKey, std::unique_ptr<CDbItem> pDevice);
    CDbItem* AddPort(const std::string& strKey, std::unique_ptr<CDbItem> pPort);
    CDbItem* AddNode(const std::string& strMac, std::unique_ptr<CDbItem> pNode);
    void UpdateDeviceAvailability(CDbItem* pDevice, bool bUp, const std::string& strTime, const std::string& strIpList);
    void UpdateNode(CDbItem* pNode, bool bRemoved, const std::string& strTime, const std::string& strIp,
                    const std::string& strDevice, const std::string& strInterface, const std::string& strConnection);

    // --- Start-up housekeeping, in this order, before any other thread runs.
    // nKeepDays 0 keeps records for ever.
    void PurgeDevices(int nKeepDays);
    void PurgeRoutes();
    void IndexPorts();
    void PurgeNodes(int nKeepDays);

private:
    std::function<int64_t()> m_fnNow;
};
