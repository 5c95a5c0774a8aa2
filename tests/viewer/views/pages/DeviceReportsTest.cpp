// The map's two device reports: their heading, columns and widths with and
// without the VLAN column, the rows in map order with the state word first,
// the cells, the flags of each group, and the rows of records the hub lost.
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/details/DeviceDetailsRows.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/views/pages/DeviceReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Each test starts from a fresh Network, edits its device, port and node maps or its settings, and
// then builds a report from them. The builders read snapshots cloned from those maps on each call,
// so an edit shows up only in a report built after it. Expected rows are compared sorted where
// just the contents matter, and against the map's own iteration where order matters. The last two
// tests hand the same data to the details dialog's row builders and to the report window, and
// expect matching cells.
constexpr const char* kSwitch = "0050C2000001";
constexpr const char* kParent = "0050C2000002";
constexpr const char* kBelow = "0050C2000003";

using Rows = std::vector<std::vector<std::string>>;

// Takes the rows by value, so the sort works on a copy and the caller's report keeps its order.
// Rows compare cell by cell from the left, which lets a test check contents without fixing the
// map's order.
Rows Sorted(Rows arrRows)
{
    std::sort(arrRows.begin(), arrRows.end());
    return arrRows;
}

// The column's cells of the rows, in order.
std::vector<std::string> Column(const Rows& arrRows, size_t nColumn)
{
    std::vector<std::string> arr;
    // at() throws when a row has no such cell instead of reading past its end. Rows can be shorter
    // than the header: the uplink row is when the parent is gone.
    for (const auto& arrRow : arrRows)
        arr.push_back(arrRow.at(nColumn));
    return arr;
}

// The switch with ports 7, 3 and 5 in map order (3 down), on its parent's
// port 9 through its own port 5; a device below it on port 7; nodes on
// ports 3 and 7 and one on a port the hub does not hold.
struct Network {
    // The maps own their items. The helpers below return references into them, so a test can go on
    // setting fields after the insert, but a reference must not be used once its key is removed.
    CObMap<CDbItem> devices, ports, nodes;
    CZandrelDoc settings;

    CDbItem& Device(const std::string& strMac, const char* pszIpList)
    {
        CDbItem& device = *devices.SetAt(strMac, std::make_unique<CDbItem>());
        device.m_strMac = strMac;
        device.m_strIpList = pszIpList;
        device.m_bActive = 1;
        device.m_strLastSeen = "0";
        return device;
    }
    // The key is the device's MAC, a slash and the interface index. The uplink and downlink fields
    // and the list of unmanaged ports use the same form, so all of them must change together.
    CDbItem& Port(const std::string& strDevice, const std::string& strIfIndex, const char* pszSpeed, bool bUp)
    {
        CDbItem& port = *ports.SetAt(strDevice + "/" + strIfIndex, std::make_unique<CDbItem>());
        port.m_strPortDevice = strDevice;
        port.m_strPortIfIndex = strIfIndex;
        port.m_strPortDescr = "port " + strIfIndex;
        port.m_strPortSpeed = pszSpeed;
        port.m_strPortVlans = "1,20";
        // The admin state stays "up" even for a port that is down, so a "down" in the Status
        // column can only come from m_bPortUp.
        port.m_strPortAdminStatus = "up";
        port.m_bPortUp = bUp ? 1 : 0;
        port.m_strRcvRate = "0.005";
        port.m_strMaxRcvRate = "12.5";
        port.m_strXmtRate = "3";
        port.m_strMaxXmtRate = "";
        port.m_strPortLastSeen = "0";
        return port;
    }
    // Every node hangs on kSwitch, and only the interface index varies. Connection "1" is expected
    // in the report as "Direct" and "2" as "Indirect".
    CDbItem& Node(const std::string& strMac, const std::string& strIfIndex, const char* pszConnection)
    {
        CDbItem& node = *nodes.SetAt(strMac, std::make_unique<CDbItem>());
        node.m_strNodeMac = strMac;
        node.m_strNodeIp = "10.0.1.1;10.0.1.2";
        node.m_strNodeName = "host";
        node.m_strNodeDevice = kSwitch;
        node.m_strNodeIfIndex = strIfIndex;
        node.m_strNodeConnection = pszConnection;
        node.m_strNodeLastSeen = "0";
        return node;
    }

    Network()
    {
        CDbItem& sw = Device(kSwitch, "10.0.0.1");
        // The link to the parent is held on the switch as two port keys: its own end, port 5, and
        // the parent's end, port 9. The uplink row draws on both.
        sw.m_strUplinkPort = std::string(kSwitch) + "/5";
        sw.m_strDownlinkPort = std::string(kParent) + "/9";
        Device(kParent, "10.0.0.9;10.0.0.8;").m_strName = "root";
        Port(kParent, "9", "1000000000", true).m_strPortAlias = "down";
        Port(kSwitch, "7", "1500000", true).m_strPortAlias = "a;b";
        Port(kSwitch, "3", "100", false);
        Port(kSwitch, "5", "64000", true);
        CDbItem& below = Device(kBelow, "10.0.0.3");
        below.m_strName = "edge";
        // Seen from the device below, the switch is the parent, so its downlink key names the
        // switch's port 7. It sets no uplink key of its own.
        below.m_strDownlinkPort = std::string(kSwitch) + "/7";
        Node("00AA00000001", "3", "1");
        Node("00AA00000002", "8", "1"); // its port is gone
        Node("00AA00000003", "7", "2");
    }

    // Clones the maps afresh for each report, so tests can change the network between calls. The
    // snapshots are temporaries that live until the return expression ends, just long enough for
    // the builder to read them.
    DeviceReport PortsReport(const char* pszName = "core")
    {
        return BuildDevicePortsReport(kSwitch, "10.0.0.1", pszName, *MakeHubDevices(CloneDbMap(devices), settings),
                                      *MakeHubPorts(CloneDbMap(ports)), settings);
    }
    // Passes an empty device name, so the heading shows the bare address.
    DeviceReport ConnectivityReport()
    {
        return BuildDeviceConnectivityReport(kSwitch, "10.0.0.1", "", *MakeHubDevices(CloneDbMap(devices), settings),
                                             *MakeHubPorts(CloneDbMap(ports)), *MakeHubNodes(CloneDbMap(nodes)),
                                             settings);
    }
};

TEST(DeviceReportsTest, ColumnsAndWidths)
{
    // Each width list has one entry per column and adds up to 100. Without VLANs the other columns
    // take up the freed share: the ports report goes from 8+12+8+8+8+4*14 to 8+12+10+10+4*15.
    const struct {
        bool bVlans;
        std::vector<std::string> arrPorts, arrLinks;
        std::vector<int> arrPortWidths, arrLinkWidths;
    } kCases[] = {
        {true,
         {"Status", "Description", "Vlans", "Speed", "Admin", "Rcv% - Max%", "Xmt% - Max%", "Brd/s - Max/s",
          "Err/s - Max/s"},
         {"Status", "Description", "Vlans", "Connection", "Mac Address", "Ip Address", "Name/Port", "Last Seen"},
         {8, 12, 8, 8, 8, 14, 14, 14, 14},
         {8, 12, 12, 12, 12, 12, 12, 20}},
        {false,
         {"Status", "Description", "Speed", "Admin", "Rcv% - Max%", "Xmt% - Max%", "Brd/s - Max/s", "Err/s - Max/s"},
         {"Status", "Description", "Connection", "Mac Address", "Ip Address", "Name/Port", "Last Seen"},
         {8, 12, 10, 10, 15, 15, 15, 15},
         {10, 14, 14, 14, 14, 14, 20}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bVlans);
        Network net;
        // Must be set before the reports are built, since it decides both the header and the cells
        // of each row.
        net.settings.m_bScanVlans = c.bVlans;
        const DeviceReport ports = net.PortsReport();
        const DeviceReport links = net.ConnectivityReport();
        EXPECT_EQ(ports.arrColumns, c.arrPorts);
        EXPECT_EQ(ports.arrWidths, c.arrPortWidths);
        EXPECT_EQ(links.arrColumns, c.arrLinks);
        EXPECT_EQ(links.arrWidths, c.arrLinkWidths);
        for (const auto* pReport : {&ports, &links}) {
            for (const auto& arrRow : pReport->arrRows)
                EXPECT_LE(arrRow.size(), pReport->arrColumns.size());
        }
    }
}

TEST(DeviceReportsTest, PortsReport)
{
    Network net;
    net.settings.m_bScanVlans = 1;
    DeviceReport report = net.PortsReport();
    EXPECT_EQ(report.strHeading, "Zandrel - ports report for core (10.0.0.1)");
    // The rows in the hub's map order.
    std::vector<std::string> arrOrder;
    // The expected order is read from the map itself, so the test does not depend on how the map
    // arranges its keys. The device check leaves out the parent's port 9, and "a;b" is the only
    // alias among the switch's ports.
    for (const auto& [strKey, pPort] : net.ports) {
        if (pPort->m_strPortDevice == kSwitch)
            arrOrder.push_back(pPort->m_strPortDescr.str() + (pPort->m_strPortAlias.empty() ? "" : " (a;b)"));
    }
    EXPECT_EQ(Column(report.arrRows, 1), arrOrder);
    // Speeds are cut to whole units: 1500000 gives "1 Mb", 64000 gives "64 Kb", and 100 stays
    // without a unit. The rate "0.005" shows as "0", and so do the empty maximum and the broadcast
    // and error counters the fixture never sets.
    EXPECT_EQ(Sorted(report.arrRows),
              Sorted(Rows {{"up", "port 7 (a;b)", "1,20", "1 Mb", "up", "0 - 12.5", "3 - 0", "0 - 0", "0 - 0"},
                           {"down", "port 3", "1,20", "100", "up", "0 - 12.5", "3 - 0", "0 - 0", "0 - 0"},
                           {"up", "port 5", "1,20", "64 Kb", "up", "0 - 12.5", "3 - 0", "0 - 0", "0 - 0"}}));

    // An unmanaged port, then an unmanaged or a down device: "unmanaged".
    net.settings.m_arrUnmanagedPorts = {std::string(kSwitch) + "/3"};
    report = net.PortsReport("");
    EXPECT_EQ(report.strHeading, "Zandrel - ports report for 10.0.0.1");
    // Port 3 is also down, so this shows that "unmanaged" wins over "down", while the other ports
    // keep their state.
    for (const auto& arrRow : report.arrRows)
        EXPECT_EQ(arrRow[0], arrRow[1] == "port 3" ? "unmanaged" : "up");
    net.settings.m_arrUnmanagedPorts.clear();
    net.settings.m_arrUnmanagedDevices = {kSwitch};
    // The loop binds to a member of the temporary report, which keeps the whole report alive until
    // the loop ends.
    for (const auto& arrRow : net.PortsReport().arrRows)
        EXPECT_EQ(arrRow[0], "unmanaged");
    net.settings.m_arrUnmanagedDevices.clear();
    net.devices.Lookup(kSwitch)->m_bActive = 0;
    for (const auto& arrRow : net.PortsReport().arrRows)
        EXPECT_EQ(arrRow[0], "unmanaged");
}

TEST(DeviceReportsTest, ConnectivityReport)
{
    Network net;
    net.settings.m_bScanVlans = 1;
    DeviceReport report = net.ConnectivityReport();
    EXPECT_EQ(report.strHeading, "Zandrel - connectivity report for 10.0.0.1");
    // Four rows from three nodes and two links: the node on port 8 is dropped because the hub
    // holds no such port. The assert also guards the indexing that follows.
    ASSERT_EQ(report.arrRows.size(), 4u);
    // Every item was last seen at "0", so all rows must show the same text. Taking it from the
    // report keeps the test free of the date format. Index 7 is Last Seen only while the Vlans
    // column is present.
    const std::string strEpoch = report.arrRows[0][7];
    EXPECT_FALSE(strEpoch.empty());
    // Endpoints in the map's order, then the device below, then the uplink.
    std::vector<std::string> arrNodes;
    for (const auto& [strKey, pNode] : net.nodes) {
        if (pNode->m_strNodeIfIndex != "8")
            arrNodes.emplace_back(strKey);
    }
    EXPECT_EQ(Column(Rows(report.arrRows.begin(), report.arrRows.begin() + 2), 4), arrNodes);
    // An endpoint's address list is shown whole, unlike a device's, and its Status is that of the
    // switch port it hangs on.
    EXPECT_EQ(Sorted(Rows(report.arrRows.begin(), report.arrRows.begin() + 2)),
              Sorted(Rows {
                  {"down", "port 3", "1,20", "Direct", "00AA00000001", "10.0.1.1;10.0.1.2", "host", strEpoch},
                  {"up", "port 7 (a;b)", "1,20", "Indirect", "00AA00000003", "10.0.1.1;10.0.1.2", "host", strEpoch}}));
    EXPECT_EQ(Rows(report.arrRows.begin() + 2, report.arrRows.end()),
              (Rows {{"up", "port 7 (a;b)", "1,20", "Trunk/Downlink", kBelow, "10.0.0.3", "edge", strEpoch},
                     {"up", "port 5", "1,20", "Trunk/Uplink", kParent, "10.0.0.9", "port 9 (down)", strEpoch}}));

    // Group B takes the hanging device's activity, group C the switch's own.
    net.devices.Lookup(kBelow)->m_bActive = 0;
    report = net.ConnectivityReport();
    EXPECT_EQ(Column(report.arrRows, 0), (std::vector<std::string> {report.arrRows[0][0], "up", "unmanaged", "up"}));
    EXPECT_EQ(report.arrRows[3][0], "up");

    // A parent the hub lost: the uplink row keeps its first four cells.
    net.devices.RemoveKey(kParent);
    net.settings.m_bScanVlans = 0;
    report = net.ConnectivityReport();
    // With VLANs off the Vlans cell is missing too, so three cells remain, and the row is shorter
    // than the header.
    EXPECT_EQ(report.arrRows.back(), (std::vector<std::string> {"up", "port 5", "Trunk/Uplink"}));

    // A lost uplink port: no uplink row.
    net.ports.RemoveKey(std::string(kSwitch) + "/5");
    report = net.ConnectivityReport();
    EXPECT_EQ(report.arrRows.size(), 3u);
    // The last row is now the device below, on port 7. Index 2 is the Connection column because
    // VLANs are still off.
    EXPECT_NE(report.arrRows.back()[2], "Trunk/Uplink");
}

// The device details dialog's rows come from the reports' builder: the
// same cells after column 0 (the dialog's interface index, the report's
// state word), the dialog's ordered by interface index, and the row of a
// device below that is down shown in the switch's state by the dialog, in
// its own ("unmanaged") by the report.
TEST(DeviceReportsTest, TheDetailsDialogHasTheReportsCells)
{
    Network net;
    net.settings.m_bScanVlans = 1;
    net.devices.Lookup(kBelow)->m_bActive = 0;
    const auto pDevices = MakeHubDevices(CloneDbMap(net.devices), net.settings);
    const auto pPorts = MakeHubPorts(CloneDbMap(net.ports));
    const auto pNodes = MakeHubNodes(CloneDbMap(net.nodes));
    // The context keeps a pointer to the settings, so the network must outlive it.
    const DetailsContext context {kSwitch, true, true, true, &net.settings};
    // Drops the first cell, the one column in which dialog and report differ, and sorts, because
    // their row orders differ as well. Each row needs at least one cell.
    auto afterFirst = [](const Rows& arrRows) {
        Rows arrTails;
        for (const auto& arrRow : arrRows)
            arrTails.emplace_back(arrRow.begin() + 1, arrRow.end());
        return Sorted(arrTails);
    };
    auto cellsOf = [](const std::vector<DetailsRow>& arrRows) {
        Rows arrCells;
        for (const DetailsRow& row : arrRows)
            arrCells.push_back(row.arrCells);
        return arrCells;
    };
    auto ifIndexes = [](const std::vector<DetailsRow>& arrRows) {
        std::vector<int64_t> arr;
        for (const DetailsRow& row : arrRows)
            arr.push_back(row.nIfIndex);
        return arr;
    };

    const std::vector<DetailsRow> arrPorts = BuildPortsRows(context, *pPorts);
    EXPECT_EQ(afterFirst(cellsOf(arrPorts)), afterFirst(net.PortsReport().arrRows));
    EXPECT_EQ(ifIndexes(arrPorts), (std::vector<int64_t> {3, 5, 7}));
    // The dialog's index cell is padded with spaces on the left to seven characters.
    EXPECT_EQ(arrPorts[0].arrCells[0], "      3");

    const std::vector<DetailsRow> arrLinks = BuildConnectivityRows(context, *pDevices, *pPorts, *pNodes);
    const DeviceReport report = net.ConnectivityReport();
    EXPECT_EQ(afterFirst(cellsOf(arrLinks)), afterFirst(report.arrRows));
    // Port 3 has an endpoint, port 5 the uplink, and port 7 both an endpoint and the device below,
    // hence the repeated 7.
    EXPECT_EQ(ifIndexes(arrLinks), (std::vector<int64_t> {3, 5, 7, 7}));
    // Searched by its Connection cell, since two rows share interface index 7.
    const auto dialogDownlink = std::find_if(arrLinks.begin(), arrLinks.end(),
                                             [](const DetailsRow& row) { return row.arrCells[3] == "Trunk/Downlink"; });
    ASSERT_NE(dialogDownlink, arrLinks.end());
    EXPECT_EQ(dialogDownlink->nImage, DETAILS_UP);
    EXPECT_EQ(report.arrRows[2][3], "Trunk/Downlink");
    EXPECT_EQ(report.arrRows[2][0], "unmanaged");

    // A parent the hub lost: the dialog's uplink row keeps every column.
    net.devices.RemoveKey(kParent);
    // The devices need a new snapshot because pDevices was built before the removal. Ports and
    // nodes have not changed, so theirs are reused.
    const std::vector<DetailsRow> arrLost =
        BuildConnectivityRows(context, *MakeHubDevices(CloneDbMap(net.devices), net.settings), *pPorts, *pNodes);
    // Index 1 is the uplink because the dialog orders by interface index, 3 before 5. The parent's
    // four cells are left empty rather than cut off as in the report.
    EXPECT_EQ(arrLost[1].arrCells,
              (std::vector<std::string> {"      5", "port 5", "1,20", "Trunk/Uplink", "", "", "", ""}));
}

TEST(DeviceReportsTest, ReportWindowTakesColumnsWidthsAndRows)
{
    Network net;
    // The test takes ownership of the returned window and deletes it at the end.
    std::unique_ptr<CReportDlg> pDlg(MakeDeviceReportDlg("Device ports", net.PortsReport(), "10.0.0.1"));
    EXPECT_EQ(pDlg->Results().GetColumnCount(), 8);
    EXPECT_EQ(pDlg->Results().GetItemCount(), 3);
    // VLAN scanning is left at its default here, and the eight columns and these widths are those
    // of the case without VLANs.
    EXPECT_EQ(pDlg->m_arrColumnWidths, (std::vector<int> {8, 12, 10, 10, 15, 15, 15, 15}));
    const Rows arrRows = net.PortsReport().arrRows;
    // Compares cell by cell in place, so the window must keep the report's row order as well as
    // its text.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(pDlg->Results().ItemText(r, c), arrRows[size_t(r)][size_t(c)]);
    }
}

} // namespace
