// The address a switch is shown at in the monitor's devices and nodes rows:
// with several addresses, the one it answers on, which the service keeps at
// the front of its list, unless the settings prefer another.
#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/resources/CommandIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ShownAddress, DevicesAndNodesRowsNameTheAddressTheSwitchAnswersOn)
{
    const std::string kSwitch = "1CAFF7E4BC78";
    const struct {
        const char* pszCase;
        const char* pszIpList;
        std::vector<std::string> arrPreferred;
        const char* pszShown;
    } kCases[] = {
        // The recorded DGS-3100 after a scan-now or a discovery: reached at
        // 10.77.1.5, its own table listing 10.50.20.200.
        {"answered address first", "10.77.1.5;10.50.20.200;", {}, "10.77.1.5"},
        {"preferred address", "10.77.1.5;10.50.20.200;", {kSwitch + "/10.50.20.200"}, "10.50.20.200"},
        {"one address", "10.77.1.5", {kSwitch + "/10.50.20.200"}, "10.77.1.5"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        CObMap<CDbItem> devices, ports, nodes;
        CDbItem& sw = *devices.SetAt(kSwitch, std::make_unique<CDbItem>());
        sw.m_strMac = kSwitch;
        sw.m_strIpList = c.pszIpList;
        sw.m_strSysName = "dgs";
        sw.m_bActive = 1;
        CDbItem& port = *ports.SetAt(kSwitch + "/8", std::make_unique<CDbItem>());
        port.m_strPortDevice = kSwitch;
        port.m_strPortIfIndex = "8";
        port.m_strPortDescr = "Port 8";
        CDbItem& node = *nodes.SetAt("0016E3000107", std::make_unique<CDbItem>());
        node.m_strNodeMac = "0016E3000107";
        node.m_strNodeDevice = kSwitch;
        node.m_strNodeIfIndex = "8";
        CZandrelDoc settings;
        settings.m_arrPreferredAddresses = c.arrPreferred;

        const MonitorRows deviceRows = BuildDeviceRows(devices, ports, settings, {ID_FILTER_ALL_DEVICES, -1, {}});
        ASSERT_EQ(deviceRows.arrTexts.size(), 1u);
        EXPECT_EQ(deviceRows.arrTexts.Cell(0, 1), c.pszShown);
        const MonitorRows nodeRows = BuildNodeRows(nodes, devices, ports, settings, {ID_FILTER_ALL_NODES, -1, {}});
        ASSERT_EQ(nodeRows.arrTexts.size(), 1u);
        EXPECT_EQ(nodeRows.arrTexts.Cell(0, 3), "dgs (" + std::string(c.pszShown) + ") - Port 8");
    }
}

} // namespace
