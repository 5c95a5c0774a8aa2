#pragma once
// The small network of the map's tests: A with B and C on its ports, B in
// two VLANs with an unmanaged device below it and a wireless port, a port
// in "testing", ports without VLANs, and end nodes with and without a
// port; its records turn into hub snapshots on demand. And the network
// view page the page tests put over such a network.
#include "tests/viewer/views/ViewPageFixture.h"
#include "viewer/views/network/MapTreeBuilder.h"
#include "viewer/views/network/NetworkViewWnd.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace map_test {

inline const std::string kA = "0000000000A1"; // router and switch, the top
inline const std::string kB = "0000000000B2"; // switch on A's port 2, in VLANs 10 and 20, with a wireless port
inline const std::string kC = "0000000000C3"; // inactive switch on A's port 3, ports without VLANs
inline const std::string kD = "0000000000D4"; // unmanaged, on B's port 3
inline const std::string kE = "0000000000E5"; // removed: not in the hub

// The records of a network, turned into hub snapshots on demand.
struct Network {
    CObMap<CDbItem> devices;
    CObMap<CDbItem> ports;
    CObMap<CDbItem> nodes;
    CZandrelDoc doc;

    CDbItem& Device(const std::string& strMac, const std::string& strName, bool bActive, bool bRouter,
                    const std::string& strUplink = {}, const std::string& strDownlink = {})
    {
        auto p = view_test::NewDevice(strMac, strName, devices.GetCount() + 1, strUplink, strDownlink);
        p->m_strLastSeen = "1700000000";
        p->m_bActive = bActive;
        p->m_bSwitch = 1;
        p->m_bRouter = bRouter;
        CDbItem& item = *p;
        devices.SetAt(strMac, std::move(p));
        return item;
    }
    CDbItem& Port(const std::string& strMac, const std::string& strIfIndex, const std::string& strDescr,
                  const std::string& strVlans, const std::string& strAdmin = "up", bool bUp = true,
                  const std::string& strSpeed = "1000000000", const std::string& strType = "ethernetCsmacd")
    {
        auto p = view_test::NewPort(strMac, strIfIndex, strDescr, strSpeed, strType);
        p->m_strPortVlans = strVlans;
        p->m_strPortAdminStatus = strAdmin;
        p->m_bPortUp = bUp;
        CDbItem& item = *p;
        ports.SetAt(strMac + "/" + strIfIndex, std::move(p));
        return item;
    }
    void Node(const std::string& strMac, const std::string& strName, const std::string& strType,
              const std::string& strDevice, const std::string& strIfIndex)
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = strMac;
        p->m_strNodeName = strName;
        p->m_strNodeType = strType;
        p->m_strNodeDevice = strDevice;
        p->m_strNodeIfIndex = strIfIndex;
        p->m_strNodeLastSeen = "1700000000";
        nodes.SetAt(strMac, std::move(p));
    }

    MapBuildInputs Inputs(int nLevel = MAP_LEVEL_NETWORK, const std::string& strKey = {}) const
    {
        MapBuildInputs inputs;
        inputs.pDevices = MakeHubDevices(CloneDbMap(devices), doc);
        inputs.pPorts = MakeHubPorts(CloneDbMap(ports));
        inputs.pNodes = MakeHubNodes(CloneDbMap(nodes));
        inputs.pSettings = std::make_shared<CZandrelDoc>(doc);
        inputs.nLevel = nLevel;
        inputs.strKey = strKey;
        return inputs;
    }
    // The records into the hub, with the settings document.
    void Into(CDataHub& hub) const
    {
        const MapBuildInputs inputs = Inputs();
        hub.AdoptDatabase(inputs.pDevices, inputs.pPorts, inputs.pNodes);
        hub.SetSettings(inputs.pSettings);
    }
};

// The first node of the tree (depth first) named strName; null when none.
inline CNetMapNode* FindNode(CNetMapNode* pRoot, const std::string& strName)
{
    std::vector<CNetMapNode*> arrStack {pRoot};
    while (!arrStack.empty()) {
        CNetMapNode* p = arrStack.back();
        arrStack.pop_back();
        if (!p)
            continue;
        if (p->Name() == strName)
            return p;
        for (auto& pChild : p->Children())
            arrStack.push_back(pChild.get());
    }
    return nullptr;
}

// The network view page over a real hub, with its map.
struct NetworkPage : view_test::PageFixture<CNetworkViewWnd> {
    CHyperMapCtrl& Map() { return pPage->m_wndMap; }
    // The first node of the map's tree whose name is strName.
    CNetMapNode* Node(const std::string& strName) { return FindNode(Map().m_pRoot.get(), strName); }
    std::string Focus() const
    {
        return pPage->m_wndMap.m_pFocusNode ? std::string(pPage->m_wndMap.m_pFocusNode->Name()) : std::string();
    }
    // Whether the focus node is drawn at the map's centre.
    bool FocusCentred()
    {
        Map().RenderMap();
        for (const MapHitBox& box : Map().HitBoxes()) {
            if (box.pNode == Map().m_pFocusNode) {
                const QPoint d = box.ptNode - Map().MapRect().center();
                return std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2;
            }
        }
        return false;
    }
};

// The fixture of the layers: A with B and C on its ports, B in two VLANs
// with an unmanaged device below it and a wireless port, a port in
// "testing", ports without VLANs, and end nodes with and without a port.
inline Network SmallNetwork()
{
    Network net;
    net.Device(kA, "core-a", true, true);
    net.Device(kB, "edge-b", true, false, kB + "/1", kA + "/2");
    net.Device(kC, "edge-c", false, false, kC + "/1", kA + "/3");
    net.Device(kD, "hub-d", true, false, "", kB + "/3");
    net.doc.m_arrUnmanagedDevices = {kD};
    net.Port(kA, "1", "Gi0/1", "10");
    net.Port(kA, "2", "Gi0/2", "10;20;", "up", true, "10000000000");
    net.Port(kA, "3", "Gi0/3", "", "up", false, "100000000");
    net.Port(kA, "4", "Gi0/4", "30", "testing");
    net.Port(kB, "1", "Gi1/1", "10;20;", "up", true, "10000000000");
    net.Port(kB, "2", "Gi1/2", "20", "up", true, "100000000");
    net.Port(kB, "3", "Gi1/3", "10", "up", true, "10000000");
    net.Port(kB, "4", "Wlan1", "10", "up", true, "54000000", "ieee80211");
    net.Port(kC, "1", "Fa0/1", "", "up", false);
    net.Port(kC, "2", "Fa0/2", "", "up", true);
    net.Node("5254000000N1", "pc-1", "Workstation (Linux)", kA, "1");
    net.Node("5254000000N2", "lost-2", "Unknown", kE, "1");
    net.Node("5254000000N3", "printer-3", "Printer", kB, "2");
    return net;
}

} // namespace map_test
