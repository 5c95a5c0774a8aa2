// The views' detail pages built from hub and settings snapshots: the map's
// device page, the port page of a performance bar and the map's node page,
// their rows, states, escaping, graphs and the pages of records the hub
// lost; and the port and node pages as headless Chromium draws them, their
// graphs' tick labels included.
#include "common/records/PortStatItem.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/views/pages/MapDevicePage.h"
#include "viewer/views/pages/MapNodePage.h"
#include "viewer/views/pages/PortPage.h"
#include "tests/viewer/support/GraphProbe.h"
#include "tests/viewer/support/PageParts.h"
#include "tests/viewer/support/HeadlessChromium.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test starts from a MapNetwork, a small set of linked device, port and node records that it
// changes to suit its case. The network's page methods clone those records into hub snapshots and
// return the built page as text. The text tests look for exact HTML fragments in it, so spacing,
// escaping and line ends all count. The Chromium tests hand the same pages to a browser and check
// what its scripts drew. Port keys of the form device/ifIndex join it all: links between devices,
// lookups of ports and history samples use the same spelling.
constexpr const char* kMapSwitch = "0050C2000001";
constexpr const char* kMapParent = "0050C2000002";
constexpr const char* kMapBelow = "0050C2000003";
constexpr const char* kNode = "00AA00000007";
// Closes the key cell and opens the value cell, so a fragment ties a value to its own key instead
// of finding the two anywhere on the page.
constexpr const char* kValue = "</td><td style=\"border:1px solid black\">";
constexpr const char* kSpanValue = "</td><td colspan=\"3\" style=\"border:1px solid black\">";
constexpr const char* kCell = "<td style=\"border:1px solid black\">";

// The switch (two addresses, a lost uplink port, a downlink to its parent)
// with ports 10, 2 and 1; the parent with port 5; a device hanging on the
// switch's port 10; a node on the switch's port 2.
struct MapNetwork {
    CObMap<CDbItem> devices, ports, nodes;
    CZandrelDoc settings;
    // Holds one snapshot per Sample call, in call order. Tests that add several samples go from
    // the newest back.
    PortHistory history;

    // The map owns the new record; the reference lets the caller fill further fields in place. The
    // record starts active, which matters because a port on an inactive device is reported as
    // unmanaged whatever its own state.
    CDbItem& Device(const std::string& strMac, const char* pszIpList)
    {
        CDbItem& device = *devices.SetAt(strMac, std::make_unique<CDbItem>());
        device.m_strMac = strMac;
        device.m_strIpList = pszIpList;
        device.m_bActive = 1;
        device.m_strLastSeen = "1797242400";
        return device;
    }
    // Adds a port under the key device/ifIndex, the form in which the uplink and downlink fields
    // and the history samples name it too.
    CDbItem& Port(const std::string& strDevice, const std::string& strIfIndex, const char* pszSpeed, bool bUp)
    {
        CDbItem& port = *ports.SetAt(strDevice + "/" + strIfIndex, std::make_unique<CDbItem>());
        port.m_strPortDevice = strDevice;
        port.m_strPortIfIndex = strIfIndex;
        port.m_strPortDescr = "port " + strIfIndex;
        port.m_strPortType = "ethernetCsmacd";
        port.m_strPortSpeed = pszSpeed;
        port.m_strPortAdminStatus = "up";
        port.m_bPortUp = bUp ? 1 : 0;
        // Rates are percentages of the port speed, and the page shows the higher direction.
        // Transmit wins the current pair (40 over 12.5) and receive wins the maximum pair (80 over
        // 10), so a page that read one direction alone would fail. At 100 Mb/s this gives "40.0
        // Mb/s - 80.0 Mb/s".
        port.m_strRcvRate = "12.5";
        port.m_strXmtRate = "40";
        port.m_strMaxRcvRate = "80";
        port.m_strMaxXmtRate = "10";
        // Fractions that show the rounding to whole numbers: 3.4 becomes "3 /s" and 7.6 becomes "8
        // /s".
        port.m_strBcastRate = "3.4";
        port.m_strMaxBcastRate = "7.6";
        port.m_strErrRate = "0";
        port.m_strMaxErrRate = "2";
        port.m_strPortLastSeen = "1797242400";
        return port;
    }
    // Appends a snapshot that holds a sample of this one port. The receive and transmit rates are
    // percentages, and the speed travels with the sample so that the graph can turn them into
    // Mb/s: "60" at 100000000 is 60 Mb/s.
    void Sample(const std::string& strKey, int64_t nTime, const char* pszRcv, const char* pszXmt,
                const char* pszSpeed = "100000000")
    {
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = std::to_string(nTime);
        pSample->m_strSpeed = pszSpeed;
        pSample->m_strRcvRate = pszRcv;
        pSample->m_strXmtRate = pszXmt;
        pSample->m_strBcastRate = "1";
        pSample->m_strErrRate = "0";
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        // Ownership passes from the sample to the snapshot and then to the history, so every field
        // has to be set before this point.
        pSnapshot->SetAt(strKey, std::move(pSample));
        history.AddTail(std::move(pSnapshot));
    }

    MapNetwork()
    {
        // The page shows the first address in its own row and the rest under "More Ip addresses".
        // The closing semicolon must not produce an empty third entry.
        CDbItem& sw = Device(kMapSwitch, "10.0.0.1;10.0.0.2;");
        sw.m_strName = "core-1";
        sw.m_strSysName = "sw;1";
        // Hundredths of a second: 123456.78 s is 1 day, 10 hours, 17 minutes and 36.78 seconds,
        // which the page rounds to 1:10:17:37.
        sw.m_strSysUpTime = "12345678";
        sw.m_strSysDescr = "say \"hi\"";
        sw.m_strSysContact = "<script>";
        // A device's uplink field names its own port and its downlink field names the parent's
        // port. No record exists for port 17, so the page can show just the number, while port 5
        // of the parent has a record and shows its description and alias.
        sw.m_strUplinkPort = std::string(kMapSwitch) + "/17";
        sw.m_strDownlinkPort = std::string(kMapParent) + "/5";
        Device(kMapParent, "10.0.0.9");
        Port(kMapParent, "5", "1000000000", true).m_strPortAlias = "to core";
        Port(kMapSwitch, "10", "100000000", true);
        // The speed 999 is too small to be shown and reads as "unknown" on the node page. The port
        // is also down, so cases that need a working port 2 change it first.
        Port(kMapSwitch, "2", "999", false);
        Port(kMapSwitch, "1", "1500000", true);
        CDbItem& below = Device(kMapBelow, "10.0.0.3");
        // This link makes the device a "Trunk/Downlink" row on the switch's port 10. The uplink
        // field below supplies the port named in that row, port 1 of this device.
        below.m_strDownlinkPort = std::string(kMapSwitch) + "/10";
        below.m_strUplinkPort = std::string(kMapBelow) + "/1";
        // The apostrophe checks the escaping of labels, which puts a backslash before the entity.
        Port(kMapBelow, "1", "100000000", true).m_strPortAlias = "up'link";
        CDbItem& node = *nodes.SetAt(kNode, std::make_unique<CDbItem>());
        node.m_strNodeMac = kNode;
        node.m_strNodeIp = "10.0.1.7";
        node.m_strNodeName = "pc-7";
        node.m_strNodeType = "Workstation";
        node.m_strNodeDevice = kMapSwitch;
        // A node keeps its device and ifIndex in separate fields; together they lead to the record
        // of port 2.
        node.m_strNodeIfIndex = "2";
        // Connection "2" is shown as "Indirect"; an empty value means the node is not connected.
        node.m_strNodeConnection = "2";
        node.m_strNodeLastSeen = "1797242400";
    }

    std::string DevicePage(const std::string& strMac = kMapSwitch, const std::string& strIp = "10.0.0.1",
                           const std::string& strName = "core-1")
    {
        // The snapshots are temporaries that last until the end of this statement. That is long
        // enough because the page comes back as a string of its own. Cloning leaves the network's
        // records intact, so a test can build several pages from it.
        return BuildMapDevicePage(strMac, strIp, strName, *MakeHubDevices(CloneDbMap(devices), settings),
                                  *MakeHubPorts(CloneDbMap(ports)), settings);
    }
    std::string PortPage(const std::string& strKey, HistoryMetric metric = HM_UTILIZATION, bool bHistory = false,
                         bool bFour = false)
    {
        // A null history stands for graphs switched off, and the page then carries no script. With
        // bFour set, the page draws all four graphs instead of the one that the metric selects.
        return BuildPortPage(strKey, metric, *MakeHubDevices(CloneDbMap(devices), settings),
                             *MakeHubPorts(CloneDbMap(ports)), *MakeHubNodes(CloneDbMap(nodes)), settings,
                             bHistory ? &history : nullptr, bFour);
    }
    // The Ip in the parameters differs on purpose from the record's 10.0.1.7. The tests expect the
    // record's address on the page, so the node has to be found by its Mac.
    std::optional<NodePage> NodePageOf(bool bHistory, int nType = 30)
    {
        return BuildMapNodePage(nType, std::string("Mac=") + kNode + "&Ip=10.9.9.9", *MakeHubNodes(CloneDbMap(nodes)),
                                *MakeHubDevices(CloneDbMap(devices), settings), *MakeHubPorts(CloneDbMap(ports)),
                                settings, bHistory ? &history : nullptr);
    }
};

// Builds a row of the details tables. The value must be passed as the page escapes it. Rows of the
// node page's connection table lack the vertical-align style, so tests spell those out.
std::string Row(const std::string& strKey, const std::string& strValue)
{
    return "<tr><td style=\"width:100;border:1px solid black;vertical-align:top\">" + strKey + kValue + strValue
        + "</td></tr>";
}

// One page variant: fnPage may change the network it is given before it builds the page, and
// arrAbsent lists text that must not appear.
struct PageCase {
    const char* pszName;
    std::function<std::string(MapNetwork&)> fnPage;
    std::vector<std::string> arrInOrder; // each found after the one before
    std::vector<std::string> arrAbsent;
};

void CheckCases(const std::vector<PageCase>& arrCases)
{
    for (const PageCase& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        // A fresh network for each case keeps one case's removals and edits out of the next.
        MapNetwork net;
        ExpectPageParts(c.fnPage(net), c.arrInOrder, c.arrAbsent);
    }
}

TEST(MapPagesTest, DevicePage)
{
    // The device page begins at its body, so a doctype is expected to be absent here, unlike on
    // the port page.
    CheckCases({
        {"the whole page",
         [](MapNetwork& net) { return net.DevicePage(); },
         {"<body><h1>Zandrel - report for core-1</h1>\r\n<p><b>Device details</b><br>\r\n<table cellspacing=\"0\" "
          "width=\"400\"",
          Row("Mac address", kMapSwitch), Row("Ip address", "10.0.0.1"), Row("More Ip addresses", "10.0.0.2<br>"),
          Row("Dns name", "core-1"), Row("Sys name", "sw\\;1"), Row("Sys uptime", "1:10:17:37"),
          Row("Sys contact", "&lt;script&gt;"), Row("Sys description", "say \\&quot;hi\\&quot;"),
          Row("Switch uplink", "17"), Row("Switch downlink", "10.0.0.9 - port 5 (to core)"), "</table>\r\n</body>"},
         {"<script>", "<!DOCTYPE"}},
        {"one address, a day of uptime, the heading by address",
         [](MapNetwork& net) {
             net.devices.Lookup(kMapSwitch)->m_strIpList = "10.0.0.1";
             // Exactly one day: 8640000 hundredths are 86400 seconds, so hours, minutes and
             // seconds must still show as 00.
             net.devices.Lookup(kMapSwitch)->m_strSysUpTime = "8640000";
             return net.DevicePage(kMapSwitch, "10.0.0.1", "");
         },
         {"<h1>Zandrel - report for 10.0.0.1</h1>", Row("Sys uptime", "1:00:00:00")},
         {"More Ip addresses"}},
        {"a lost parent drops the downlink row",
         [](MapNetwork& net) {
             // The parent's port 5 stays in the ports map, so the missing device alone is what
             // drops the row. The uplink row needs no other device and stays.
             net.devices.RemoveKey(kMapParent);
             return net.DevicePage();
         },
         {Row("Switch uplink", "17"), "</table>\r\n</body>"},
         {"Switch downlink"}},
        {"a lost device still closes the table",
         [](MapNetwork& net) { return net.DevicePage("0050C20000FF", "", ""); },
         {"<h1>Zandrel - report for 0050C20000FF</h1>", "tahoma;\"></table>\r\n</body>"},
         {"<tr>"}},
    });
}

TEST(MapPagesTest, PortPage)
{
    const std::string strPort10 = std::string(kMapSwitch) + "/10";
    CheckCases({
        {"details, connectivity and the utilization graph",
         [&](MapNetwork& net) {
             // The sample's higher rate is 40 % of 100 Mb/s, hence the point at 40.000. The line
             // colour 7896BE is the frame's 120,150,190 in hex.
             net.Sample(strPort10, 1797242400, "12.5", "40");
             return net.PortPage(strPort10, HM_UTILIZATION, true);
         },
         {"<!DOCTYPE html>\r\n",
          "border: 3px solid rgba(120,150,190,0.8);",
          "<h1>Zandrel - report for core-1/port 10</h1>\r\n<br><b>Port details</b><br>\r\n",
          Row("Speed", "100 Mb"),
          Row("Operation", "up"),
          Row("Admin", "up"),
          Row("Utilization (cur - max)", "40.0 Mb/s - 80.0 Mb/s"),
          Row("Usage (cur - max)", "40.00 % - 80.00 %"),
          Row("Broadcasts (cur - max)", "3 /s - 8 /s"),
          Row("Errors (cur - max)", "0 /s - 2 /s"),
          "</table><br><b>Port connectivity</b><br>\r\n<table cellspacing=\"0\" style=\"width:594px;",
          std::string(kCell) + "<b>Connection</b></td>",
          std::string(kCell) + "<b>Last Seen</b></td></tr>",
          std::string("<tr>") + kCell + "Trunk/Downlink</td>" + kCell + kMapBelow + "</td>" + kCell + "10.0.0.3</td>"
              + kCell + "port 1 (up\\&#39;link)</td>",
          "</table><br><b>Port utilization history</b><br>\r\n",
          "{x: 0, y: 40.000}",
          "color: '#7896BE'",
          "tickFormat",
          " Mb/s';}",
          "</script>\r\n\r\n</body>"},
         {"no available results", "utilizationChart"}},
        {"no speed, no rows, history off",
         [](MapNetwork& net) {
             // Port 1 is neither the uplink nor the end of any link or node in the network, so the
             // connectivity table holds its placeholder row across all five columns.
             net.ports.Lookup(std::string(kMapSwitch) + "/1")->m_strPortSpeed = "";
             return net.PortPage(std::string(kMapSwitch) + "/1");
         },
         {Row("Speed", "unknown"),
          "<tr><td colspan=\"5\" style=\"border:1px solid black\">There are currently no available results.</td></tr>"
          "</table>\r\n</body>"},
         {"<script"}},
        {"ten gigabits; a node on the port is indirect",
         [](MapNetwork& net) {
             // This speed does not fit in 32 bits, so "10 Gb" also shows that the value is read in
             // a wider type.
             net.ports.Lookup(std::string(kMapSwitch) + "/2")->m_strPortSpeed = "10000000000";
             return net.PortPage(std::string(kMapSwitch) + "/2", HM_ERRORS);
         },
         {"border: 3px solid rgba(250,70,90,0.8);", Row("Speed", "10 Gb"), Row("Operation", "down"),
          std::string("<tr>") + kCell + "Indirect</td>" + kCell + kNode + "</td>" + kCell + "10.0.1.7</td>" + kCell
              + "pc-7</td>"},
         {}},
        {"small rates keep the decimals that show them",
         [](MapNetwork& net) {
             // 0.003 % of a gigabit is 0.03 Mb/s, as the history graph shows it.
             CDbItem& port = *net.ports.Lookup(std::string(kMapSwitch) + "/2");
             port.m_strPortSpeed = "1000000000";
             port.m_bPortUp = 1;
             port.m_strRcvRate = "0.003";
             port.m_strXmtRate = "0.001";
             // The maximum works out as 0.004 % of 1000 Mb/s, or 0.040 Mb/s. With the usual one
             // and two decimals these rows would read 0.0 Mb/s and 0.00 %, the texts that must be
             // absent.
             port.m_strMaxRcvRate = "0.004";
             port.m_strMaxXmtRate = "0";
             return net.PortPage(std::string(kMapSwitch) + "/2");
         },
         {Row("Utilization (cur - max)", "0.030 Mb/s - 0.040 Mb/s"), Row("Usage (cur - max)", "0.0030 % - 0.0040 %")},
         {"0.0 Mb/s", "0.00 %"}},
        {"a port on an unmanaged device",
         [&](MapNetwork& net) {
             // The port itself is up and its device active, yet the device's unmanaged state takes
             // precedence in the Operation row.
             net.settings.m_arrUnmanagedDevices = {kMapSwitch};
             return net.PortPage(strPort10);
         },
         {Row("Operation", "unmanaged")},
         {}},
        {"a port on a device that is down",
         [&](MapNetwork& net) {
             net.devices.Lookup(kMapSwitch)->m_bActive = 0;
             return net.PortPage(strPort10);
         },
         {Row("Operation", "unmanaged")},
         {}},
        {"the uplink of a switch whose parent is gone is one cell",
         [](MapNetwork& net) {
             // The network's own uplink, port 17, has no record and so no page; the uplink moves
             // to port 1 to get one. With the parent gone, the connection type is all that is left
             // to show, and the row still counts as a result.
             net.devices.Lookup(kMapSwitch)->m_strUplinkPort = std::string(kMapSwitch) + "/1";
             net.devices.RemoveKey(kMapParent);
             return net.PortPage(std::string(kMapSwitch) + "/1");
         },
         {std::string("<tr>") + kCell + "Trunk/Uplink</td></tr></table>"},
         {"no available results"}},
        {"the uplink with its parent's port",
         [](MapNetwork& net) {
             net.devices.Lookup(kMapSwitch)->m_strUplinkPort = std::string(kMapSwitch) + "/1";
             return net.PortPage(std::string(kMapSwitch) + "/1");
         },
         {std::string("<tr>") + kCell + "Trunk/Uplink</td>" + kCell + kMapParent + "</td>" + kCell + "10.0.0.9</td>"
          + kCell + "port 5 (to core)</td>"},
         {}},
        {"four graphs",
         [&](MapNetwork& net) { return net.PortPage(strPort10, HM_USAGE, true, true); },
         {".errors_graph .detail .item", "<br><b>Port utilization history</b><br>\r\n",
          "<br><b>Port errors history</b><br>\r\n", "getElementById(\"errorsChart\")"},
         {"id=\"chart\""}},
        {"names from the network stay text; a label gets backslashes",
         [&](MapNetwork& net) {
             // The heading puts a backslash before an escaped apostrophe, while the alias row gets
             // the plain entity.
             net.devices.Lookup(kMapSwitch)->m_strName = "o'neil";
             net.ports.Lookup(strPort10)->m_strPortAlias = "<script>console.log('x')</script>";
             net.ports.Lookup(strPort10)->m_strPortDescr = "<i>p</i>";
             return net.PortPage(strPort10, HM_UTILIZATION, true);
         },
         {"<h1>Zandrel - report for o\\&#39;neil/&lt;i&gt;p&lt;/i&gt;</h1>",
          Row("Alias", "&lt;script&gt;console.log(&#39;x&#39;)&lt;/script&gt;")},
         {"<script>console", "<i>"}},
    });
    // A port without a record, and a port whose device is gone, both give just the closing text
    // rather than a half-filled page.
    MapNetwork net;
    EXPECT_EQ(net.PortPage(std::string(kMapSwitch) + "/99"), "\r\n</body>");
    net.devices.RemoveKey(kMapSwitch);
    EXPECT_EQ(net.PortPage(strPort10), "\r\n</body>");
}

TEST(MapPagesTest, NodePage)
{
    // Builds the node page from a changed network. A missing page is recorded as a failure and
    // replaced by an empty one, so the checks that follow fail without reading an empty optional.
    // A fatal assertion is no choice here, because it cannot be used in a function that returns a
    // value.
    const auto page = [](const std::function<void(MapNetwork&)>& fnChange, bool bHistory = false) {
        MapNetwork net;
        fnChange(net);
        const auto result = net.NodePageOf(bHistory);
        EXPECT_TRUE(result.has_value());
        return result ? *result : NodePage();
    };
    NodePage node =
        page([](MapNetwork& net) { net.Sample(std::string(kMapSwitch) + "/2", 1797242400, "1", "2"); }, true);
    // These parts are searched for one by one, in no set order. Each is made a std::string because
    // a braced list in a range loop needs a single element type.
    for (const std::string& strPart :
         {std::string("<h1>Zandrel - report for pc-7</h1>"), Row("Ip address", "10.0.1.7"), Row("Type", "Workstation"),
          std::string("<tr><td style=\"width:100;border:1px solid black\">Type") + kValue + "Indirect</td></tr>",
          std::string("<tr><td style=\"width:100;border:1px solid black\">Parameters") + kSpanValue
              + "speed is unknown, type is ethernetCsmacd</td></tr>",
          std::string("getElementById(\"errorsChart\")")})
        EXPECT_NE(node.strPage.find(strPart), std::string::npos) << strPart << "\n" << node.strPage;
    EXPECT_EQ(node.strAddress, "10.0.0.1");

    node = page(
        [](MapNetwork& net) {
            net.Sample(std::string(kMapSwitch) + "/2", 1797242400, "1", "2");
            // The node keeps its device and ifIndex, so it is the empty connection alone that
            // removes the connection table, the graphs and the device address, even with history
            // at hand.
            net.nodes.Lookup(kNode)->m_strNodeConnection = "";
            net.nodes.Lookup(kNode)->m_strNodeType = "";
            // Without a name, the heading falls back to the node's address.
            net.nodes.Lookup(kNode)->m_strNodeName = "";
        },
        true);
    EXPECT_NE(node.strPage.find("<h1>Zandrel - report for 10.0.1.7</h1>"), std::string::npos) << node.strPage;
    EXPECT_NE(node.strPage.find("Type</td><td style=\"border:1px solid black;vertical-align:top\">Unknown</td>"),
              std::string::npos);
    EXPECT_NE(node.strPage.find("</table><p>Node is currently not connected.</p>\r\n\r\n</body>"), std::string::npos);
    EXPECT_EQ(node.strPage.find("<script"), std::string::npos);
    EXPECT_EQ(node.strAddress, "");

    MapNetwork net;
    // Types 24 and 40 are refused while 25 and the default 30 give a page, although the node
    // exists in each case.
    EXPECT_FALSE(net.NodePageOf(false, 24));
    EXPECT_FALSE(net.NodePageOf(false, 40));
    EXPECT_TRUE(net.NodePageOf(false, 25));
    // An accepted type is not enough: once the node's record is gone, there is no page either.
    net.nodes.RemoveKey(kNode);
    EXPECT_FALSE(net.NodePageOf(false));
}

// A written page as headless Chromium makes it: each chart drawn into an
// svg, nothing on the console, and an alias holding a script element
// stays text.
TEST(MapPagesTest, PagesInChromium)
{
    std::string strWhyNot;
    if (!CanRunChromium(strWhyNot))
        GTEST_SKIP() << strWhyNot;
    const std::string strKey = std::string(kMapSwitch) + "/2";
    MapNetwork net;
    // Four samples five minutes apart, newest first, the second with a receive rate of zero.
    for (int i = 0; i < 4; ++i)
        net.Sample(strKey, 1797242400 - 300 * i, i == 1 ? "0" : "10.000", "20.000");
    // If either text reached the page unescaped, the script would run and write to the console,
    // which the check at the end of the loop would catch.
    net.ports.Lookup(strKey)->m_strPortAlias = "<script>console.log('x')</script>";
    net.devices.Lookup(kMapSwitch)->m_strName = "<script>console.log('x')</script>";

    // The ids expected to hold a drawing: a page with one graph calls it "chart", while a page
    // with four names each after its metric.
    const struct {
        std::string strPage;
        std::vector<const char*> arrCharts;
    } kPages[] = {
        {net.PortPage(strKey, HM_USAGE, true), {"chart"}},
        {net.NodePageOf(true)->strPage, {"utilizationChart", "usageChart", "broadcastsChart", "errorsChart"}},
    };
    for (const auto& page : kPages) {
        QTemporaryDir dir;
        ASSERT_TRUE(WriteBrowserPage(dir, page.strPage));
        // The dump is the document after its scripts have run, so it contains what the charts
        // added to the written page.
        const ChromiumRun out = RunChromium(dir, {"--dump-dom"});
        ASSERT_TRUE(out.bFinished);
        EXPECT_EQ(out.nExitCode, 0);
        for (const char* pszChart : page.arrCharts) {
            // The svg has to come first inside the chart's div; the empty div of a chart that was
            // never drawn does not match.
            const QRegularExpression chart(QString("<div id=\"%1\"[^>]*>\\s*<svg").arg(pszChart));
            EXPECT_TRUE(chart.match(out.strOut).hasMatch()) << pszChart << "\n" << out.strOut.toStdString();
        }
        EXPECT_TRUE(ConsoleLines(out).isEmpty()) << out.strLog.toStdString();
        // Chromium writes apostrophes in text as they are, so the entity of the built page is a
        // plain character here, while the angle brackets stay escaped.
        EXPECT_TRUE(out.strOut.contains("&lt;script&gt;console.log('x')&lt;/script&gt;")) << out.strOut.toStdString();
    }
}

// The port page's utilization graph and the node page's four graphs for
// a port at 60 Mb/s, 950 Mb/s and 12 Gb/s, drawn with the viewer's faces:
// every tick label shows whole and the top one reaches the highest rate.
TEST(MapPagesTest, GraphTickLabelsShowWhole)
{
    std::string strWhyNot;
    if (!CanRunChromium(strWhyNot))
        GTEST_SKIP() << strWhyNot;
    const std::string strKey = std::string(kMapSwitch) + "/2";
    // The last column is the percentage applied to the speed, in Mb/s: 95 % of 1000 is 950, and 30
    // % of 40000 is 12000.
    const struct {
        const char* pszName;
        const char* pszSpeed;
        const char* pszPercent; // of the speed
        double dMbps;
    } kRates[] = {
        {"60 Mb/s", "100000000", "60", 60},
        {"950 Mb/s", "1000000000", "95", 950},
        {"12 Gb/s", "40000000000", "30", 12000},
    };
    // These three lists are matched by index when the drawings are checked, so each page must add
    // one entry to all of them. Three rates with two pages each make six entries.
    std::vector<std::string> arrNames;
    std::vector<double> arrMbps;
    std::vector<std::pair<std::string, GraphFonts>> arrPages;
    for (const auto& rate : kRates) {
        MapNetwork net;
        net.Sample(strKey, 1797242400, rate.pszPercent, "1", rate.pszSpeed);
        // An older, much lower sample gives the graph a second point and leaves the first as its
        // peak.
        net.Sample(strKey, 1797242100, "2", "1", rate.pszSpeed);
        for (const auto& [pszPage, strPage] : {std::pair("port page", net.PortPage(strKey, HM_UTILIZATION, true)),
                                               std::pair("node page", net.NodePageOf(true)->strPage)}) {
            arrNames.push_back(std::string(pszPage) + ", " + rate.pszName);
            arrMbps.push_back(rate.dMbps);
            arrPages.emplace_back(strPage, GraphFonts::ViewerFaces);
        }
    }
    const std::vector<GraphDrawing> arrDrawings = ProbePages(arrPages);
    for (size_t i = 0; i < arrDrawings.size(); ++i) {
        SCOPED_TRACE(arrNames[i]);
        // Stops the test here, since a page that was not drawn has no graphs to read.
        ASSERT_TRUE(arrDrawings[i].bDrawn) << arrDrawings[i].strError;
        for (const DrawnGraph& graph : arrDrawings[i].arrGraphs) {
            SCOPED_TRACE(graph.strChart);
            for (const std::string& strClipped : ClippedTicks(graph))
                ADD_FAILURE() << strClipped;
        }
        // The expected rate is in Mb/s, so it is compared with the first graph alone, the one for
        // utilization. The other graphs of the node page use other units and are checked just for
        // clipped labels.
        EXPECT_GE(TopTick(arrDrawings[i].arrGraphs.at(0)), arrMbps[i]) << arrDrawings[i].arrGraphs[0].strChart;
    }
}

} // namespace
