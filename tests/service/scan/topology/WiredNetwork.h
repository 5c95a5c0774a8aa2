#pragma once
// A wired network for the uplink and downlink resolver: devices, their
// ports, the segments that join ports (a cable joins two, a hub more) and
// the routes between routers. From the wiring it derives what the scanners
// would have stored: every switch port's learnt port addresses of other
// devices (the port addresses of its direct neighbours, learnt from their
// link-local frames, and the management addresses of the switches and the
// router ports beyond them; routers bridge nothing), the nodes of the
// switches' management addresses, and the route records. It also gives the
// links the wiring implies for a chosen root.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "service/scan/topology/DownlinkResolver.h"

class CWiredNetwork {
public:
    static constexpr int kManagementIf = 1000;

    // Whether ports learn their neighbours' port addresses from link-local
    // frames (switches that do not learn those see only forwarded addresses).
    bool m_bLinkLocal = true;

    struct Device {
        std::string strKey; // 12 hexadecimal digits ending in "00"
        std::string strIp;
        std::string strSysObjectId;
        bool bRouter = false;
        bool bActive = true;
        std::string strUplink, strDownlink; // as stored before the pass
        std::map<int, int> mapSegments;     // ifIndex -> segment
    };

    // A device; a switch gets its management port (ifIndex 1000, its own
    // key as address) and a node for its management address.
    int AddDevice(const std::string& strKey, const std::string& strIp, bool bRouter = false,
                  const std::string& strSysObjectId = "1.3.6.1.4.1.8072.3.2.10")
    {
        m_arrDevices.push_back({strKey, strIp, strSysObjectId, bRouter, true, {}, {}, {}});
        return static_cast<int>(m_arrDevices.size()) - 1;
    }

    // Joins ports (device, ifIndex) into one segment.
    void Connect(const std::vector<std::pair<int, int>>& arrPorts)
    {
        const int nSegment = static_cast<int>(m_arrSegments.size());
        m_arrSegments.push_back(arrPorts);
        for (const auto& [nDevice, nIf] : arrPorts)
            m_arrDevices[static_cast<size_t>(nDevice)].mapSegments[nIf] = nSegment;
    }
    void Cable(int a, int nIfA, int b, int nIfB) { Connect({{a, nIfA}, {b, nIfB}}); }

    // A route of router nRouter to strDestination through nNextHop's address.
    void AddRoute(int nRouter, const std::string& strDestination, int nNextHop, const std::string& strType,
                  int nIfIndex)
    {
        m_arrRoutes.push_back({m_arrDevices[static_cast<size_t>(nRouter)].strIp + "/" + strDestination,
                               m_arrDevices[static_cast<size_t>(nNextHop)].strIp, strType, std::to_string(nIfIndex)});
    }

    // Hand-written learnt addresses for one port, in place of the derived ones.
    void SetSeen(int nDevice, int nIf, std::vector<std::string> arrSeen) { m_mapSeen[{nDevice, nIf}] = arrSeen; }
    void SetDown(int nDevice, int nIf) { m_setDown.insert({nDevice, nIf}); }
    void SetAddress(int nDevice, int nIf, const std::string& strAddress) { m_mapAddress[{nDevice, nIf}] = strAddress; }

    Device& operator[](int n) { return m_arrDevices[static_cast<size_t>(n)]; }
    const std::string& Key(int n) const { return m_arrDevices[static_cast<size_t>(n)].strKey; }
    std::string PortKey(int n, int nIf) const { return Key(n) + "/" + std::to_string(nIf); }
    std::string Address(int n, int nIf) const
    {
        auto it = m_mapAddress.find({n, nIf});
        if (it != m_mapAddress.end())
            return it->second;
        if (nIf == kManagementIf)
            return Key(n);
        char sz[8];
        std::snprintf(sz, sizeof sz, "%02X", nIf & 0xFF);
        return Key(n).substr(0, 10) + sz;
    }

    DownlinkInput Build(int nHostNodes = 0) const
    {
        DownlinkInput input;
        for (size_t d = 0; d < m_arrDevices.size(); ++d) {
            const Device& device = m_arrDevices[d];
            input.AddDevice(device.strKey, device.strIp, device.strSysObjectId, device.strUplink, device.strDownlink,
                            device.bActive ? 1 : 0, device.bRouter ? 1 : 0, 0);
            std::vector<int> arrIfs;
            for (const auto& [nIf, nSegment] : device.mapSegments)
                arrIfs.push_back(nIf);
            for (const auto& [port, arrSeen] : m_mapSeen)
                if (port.first == static_cast<int>(d) && !device.mapSegments.contains(port.second))
                    arrIfs.push_back(port.second);
            if (!device.bRouter)
                arrIfs.push_back(kManagementIf);
            for (int nIf : arrIfs) {
                const std::vector<std::string> arrSeen = Seen(static_cast<int>(d), nIf);
                std::string strMacs;
                for (const std::string& str : arrSeen)
                    strMacs += (strMacs.empty() ? "" : "; ") + str;
                input.AddPort(device.strKey, std::to_string(nIf), nIf == kManagementIf ? "l3ipvlan" : "ethernet-csmacd",
                              Address(static_cast<int>(d), nIf), strMacs, std::to_string(arrSeen.size()),
                              m_setDown.contains({static_cast<int>(d), nIf}) ? 0 : 1, 0);
            }
            if (!device.bRouter)
                input.AddNode(device.strKey, device.strIp, 0);
        }
        for (int i = 0; i < nHostNodes; ++i) {
            char szMac[16];
            std::snprintf(szMac, sizeof szMac, "0C%010X", i);
            input.AddNode(szMac, "172.16." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1), 0);
        }
        for (const Route& route : m_arrRoutes)
            input.AddRoute(route.strKey, route.strNextHop, route.strType, route.strIfIndex, 0);
        return input;
    }

    // The links the wiring gives every device when the tree hangs from
    // nRoot: the device's port towards the root, and its parent's port.
    std::map<std::string, std::pair<std::string, std::string>> Expected(int nRoot) const
    {
        std::map<std::string, std::pair<std::string, std::string>> mapLinks;
        mapLinks[Key(nRoot)] = {"", ""};
        std::vector<int> arrQueue = {nRoot};
        for (size_t i = 0; i < arrQueue.size(); ++i) {
            const int d = arrQueue[i];
            for (const auto& [nIf, nSegment] : m_arrDevices[static_cast<size_t>(d)].mapSegments)
                for (const auto& [nOther, nOtherIf] : m_arrSegments[static_cast<size_t>(nSegment)]) {
                    if (mapLinks.contains(Key(nOther)))
                        continue;
                    mapLinks[Key(nOther)] = {PortKey(nOther, nOtherIf), PortKey(d, nIf)};
                    arrQueue.push_back(nOther);
                }
        }
        return mapLinks;
    }

private:
    // What a port learnt: its neighbours' port addresses on its segment and
    // what each neighbouring switch forwards from beyond.
    std::vector<std::string> Seen(int nDevice, int nIf) const
    {
        auto itSet = m_mapSeen.find({nDevice, nIf});
        if (itSet != m_mapSeen.end())
            return itSet->second;
        std::vector<std::string> arrSeen;
        const Device& device = m_arrDevices[static_cast<size_t>(nDevice)];
        auto it = device.mapSegments.find(nIf);
        if (device.bRouter || it == device.mapSegments.end())
            return arrSeen;
        std::set<int> setVisited = {nDevice};
        for (const auto& [nOther, nOtherIf] : m_arrSegments[static_cast<size_t>(it->second)]) {
            if (nOther == nDevice)
                continue;
            const bool bRouter = m_arrDevices[static_cast<size_t>(nOther)].bRouter;
            if (m_bLinkLocal || bRouter)
                arrSeen.push_back(Address(nOther, nOtherIf));
            if (!bRouter)
                Beyond(nOther, it->second, setVisited, arrSeen);
        }
        return arrSeen;
    }

    // The addresses a switch forwards from its side of a segment: its own
    // management address, the router ports it reaches, and the same for the
    // switches it reaches.
    void Beyond(int nSwitch, int nFromSegment, std::set<int>& setVisited, std::vector<std::string>& arrSeen) const
    {
        if (!setVisited.insert(nSwitch).second)
            return;
        arrSeen.push_back(Key(nSwitch));
        for (const auto& [nIf, nSegment] : m_arrDevices[static_cast<size_t>(nSwitch)].mapSegments) {
            if (nSegment == nFromSegment)
                continue;
            for (const auto& [nOther, nOtherIf] : m_arrSegments[static_cast<size_t>(nSegment)]) {
                if (nOther == nSwitch)
                    continue;
                if (m_arrDevices[static_cast<size_t>(nOther)].bRouter)
                    arrSeen.push_back(Address(nOther, nOtherIf));
                else
                    Beyond(nOther, nSegment, setVisited, arrSeen);
            }
        }
    }

    std::vector<Device> m_arrDevices;
    std::vector<std::vector<std::pair<int, int>>> m_arrSegments;
    struct Route {
        std::string strKey; // router address, "/", destination
        std::string strNextHop;
        std::string strType;
        std::string strIfIndex;
    };

    std::vector<Route> m_arrRoutes;
    std::map<std::pair<int, int>, std::vector<std::string>> m_mapSeen;
    std::set<std::pair<int, int>> m_setDown;
    std::map<std::pair<int, int>, std::string> m_mapAddress;
};

// Two chassis routers with a chassis switch of the same kind between them:
// r1 routes to r3, the switch has r1's interface on port 1 and r3's on
// port 2, and r3 hears the switch's second port on its port 1.
struct ChassisRouters {
    int r1;
    int s1;
    int r3;
};
inline ChassisRouters AddChassisRouters(CWiredNetwork& net)
{
    const char* pszChassis = "1.3.6.1.4.1.9.1.1";
    const int r1 = net.AddDevice("0C0000000100", "10.4.0.1", true, pszChassis);
    const int s1 = net.AddDevice("0D0000000100", "10.4.0.2", false, pszChassis);
    const int r3 = net.AddDevice("0E0000000100", "10.4.0.3", true, pszChassis);
    net.AddRoute(r1, "10.4.9.0", r3, "4", 1);
    net.SetSeen(r1, 1, {});
    net.SetAddress(s1, 1, "0C000000AA01");
    net.SetAddress(s1, 2, "0C000000BB01");
    net.SetSeen(s1, 1, {});
    net.SetSeen(s1, 2, {});
    net.SetSeen(r3, 1, {"0C000000BB01"});
    return {r1, s1, r3};
}
