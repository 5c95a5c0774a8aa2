#pragma once
// The records of the performance view's tests: devices and ports with
// rates, turned into hub snapshots and rankings on demand, and a busy
// network for the page: a core switch with an edge switch below it and a
// leaf below that, a dozen ports with rates, maxima, broadcasts and errors.
#include "common/settings/ZandrelDoc.h"
#include "tests/viewer/views/ViewPageFixture.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/views/performance/TopTenRanking.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace performance_test {

inline const std::string kCore = "0000000000A1";
inline const std::string kEdge = "0000000000B2";
inline const std::string kLeaf = "0000000000C3";

struct Net {
    CObMap<CDbItem> devices;
    CObMap<CDbItem> ports;
    CZandrelDoc doc;
    CViewerSettings options;

    CDbItem& Device(const std::string& strMac, const std::string& strName, const std::string& strUplink = {},
                    const std::string& strDownlink = {})
    {
        auto p = view_test::NewDevice(strMac, strName, devices.GetCount() + 1, strUplink, strDownlink);
        p->m_bActive = 1;
        return *devices.SetAt(strMac, std::move(p));
    }
    CDbItem& Port(const std::string& strMac, const std::string& strIfIndex, const std::string& strRcv,
                  const std::string& strXmt = "0", const std::string& strType = "ethernetCsmacd")
    {
        auto p = view_test::NewPort(strMac, strIfIndex, "Gi1/" + strIfIndex, "1000000000", strType);
        p->m_strRcvRate = strRcv;
        p->m_strXmtRate = strXmt;
        p->m_bPortUp = 1;
        return *ports.SetAt(strMac + "/" + strIfIndex, std::move(p));
    }
    TopCharts Rank(const std::string& strSelected = {}) const
    {
        const auto pDevices = MakeHubDevices(CloneDbMap(devices), doc);
        const auto pPorts = MakeHubPorts(CloneDbMap(ports));
        return CTopTenRanking(*pDevices, *pPorts, doc.m_arrPreferredAddresses, options).RebuildCharts(strSelected);
    }
    // The records into the hub, with the settings document.
    void Into(CDataHub& hub) const
    {
        hub.AdoptDatabase(MakeHubDevices(CloneDbMap(devices), doc), MakeHubPorts(CloneDbMap(ports)), MakeHubNodes({}));
        hub.SetSettings(std::make_shared<CZandrelDoc>(doc));
    }
    std::unordered_set<std::string> Trunks(const std::string& strSelected) const
    {
        const auto pDevices = MakeHubDevices(CloneDbMap(devices), doc);
        const auto pPorts = MakeHubPorts(CloneDbMap(ports));
        return CTopTenRanking(*pDevices, *pPorts, doc.m_arrPreferredAddresses, options).TrunkPorts(strSelected);
    }
};

// The busy network: core (router) with edge on core/1 and leaf on edge/4;
// core has ports 1 to 8, edge 4 and 9, leaf 3. Utilization falls with the
// port number; errors and maxima on a few ports.
inline Net BusyNet()
{
    Net net;
    CDbItem& core = net.Device(kCore, "core.example.net");
    core.m_strIpList = "10.0.0.1;10.0.9.1;";
    net.Device(kEdge, "edge", kEdge + "/9", kCore + "/1");
    net.Device(kLeaf, "leaf", kLeaf + "/3", kEdge + "/4");
    for (int i = 1; i <= 8; ++i) {
        CDbItem& port = net.Port(kCore, std::to_string(i), std::to_string(90 - i * 10), std::to_string(i));
        port.m_strMaxRcvRate = std::to_string(95 - i * 5);
        port.m_strMaxRcvTime = "1690000000";
        port.m_strBcastRate = std::to_string(i * 3);
    }
    net.Port(kEdge, "4", "12", "15").m_strErrRate = "7";
    CDbItem& uplink = net.Port(kEdge, "9", "33", "2");
    uplink.m_strMaxErrRate = "40";
    uplink.m_strMaxErrTime = "1680000000";
    net.Port(kLeaf, "3", "1", "0.5").m_strMaxErrRate = "9";
    return net;
}

} // namespace performance_test
