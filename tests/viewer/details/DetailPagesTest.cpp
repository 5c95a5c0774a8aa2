// The device page and the node page of the monitor, built from hub and
// settings snapshots: their rows, port order, states, escaping and graphs.
#include "common/records/PortStatItem.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/text/PortSpeedText.h"
#include "viewer/details/DevicePage.h"
#include "viewer/details/NodePage.h"
#include "tests/viewer/support/PageParts.h"
#include "tests/viewer/support/HeadlessChromium.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Builds the device and node pages from a small network in memory and checks them by pieces of
// HTML that must appear in a given order and pieces that must be absent. CheckCases gives each
// case a new Network; the case's function changes its maps, settings or history and then asks for
// the page, which is built from clones of the maps. Dates are compared as text, so the fixture
// sets the time zone first. The last test has headless Chromium draw a node page with its graphs,
// and is skipped where that cannot run.
constexpr const char* kSwitch = "0050C2000001";
constexpr const char* kParent = "0050C2000002";
constexpr const char* kNode = "00AA00000007";

// A small network: the switch (active, two addresses, a lost uplink port,
// a downlink to its parent) with ports 10, 2 and 1 in that map order, the
// parent with one port, and a node on the switch's port 2.
struct Network {
    // Devices and nodes are keyed by MAC, ports by "MAC/ifIndex". Uplink, downlink, unmanaged port
    // and history keys have that same form.
    CObMap<CDbItem> devices, ports, nodes;
    CZandrelDoc settings;
    // Newest snapshot at the head, oldest at the tail.
    PortHistory history;

    // The map owns the record; the reference is handed back so that the caller can fill in more
    // fields. A device starts out active.
    CDbItem& Device(const std::string& strMac)
    {
        CDbItem& device = *devices.SetAt(strMac, std::make_unique<CDbItem>());
        device.m_strMac = strMac;
        device.m_bActive = 1;
        return device;
    }
    // The rates are the same for each port, so the expected Statistics text follows from here:
    // "1.5" shows as 1.5%, "3" as 3/sec.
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
        port.m_strRcvRate = "1.5";
        port.m_strXmtRate = "2";
        port.m_strBcastRate = "3";
        port.m_strErrRate = "0";
        // 36000 s after the first-seen time below, so in UTC the page shows 2026-12-14 10:00:00
        // for this one and the bare date for the other.
        port.m_strPortLastSeen = "1797242400";
        port.m_strPortFirstSeen = "1797206400"; // local midnight: the date alone
        return port;
    }
    // A history snapshot, added as the oldest so far, with one sample.
    void Sample(const std::string& strKey, int64_t nTime, const char* pszRcv, const char* pszXmt)
    {
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = std::to_string(nTime);
        pSample->m_strSpeed = "100000000";
        pSample->m_strRcvRate = pszRcv;
        pSample->m_strXmtRate = pszXmt;
        pSample->m_strBcastRate = "0";
        pSample->m_strErrRate = "0";
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        // One snapshot can hold samples of many ports; here it holds the one under strKey, so a
        // graph must skip snapshots that lack its own port.
        pSnapshot->SetAt(strKey, std::move(pSample));
        // Each call lands behind the ones before it, so callers must add the newest sample first.
        history.AddTail(std::move(pSnapshot));
    }

    Network()
    {
        CDbItem& sw = Device(kSwitch);
        sw.m_strIpList = "10.0.0.1;10.0.0.2;";
        sw.m_strName = "core-1";
        // Hundredths of a second: 1048065 s is 12 x 86400 s plus 11265 s, and the page writes it
        // as 12:03:07:45.
        sw.m_strSysUpTime = "104806500"; // 12 days 3:07:45
        sw.m_strAvailability = "99.5";
        // No such device is in the map, and the row is expected to show the port number 17 alone.
        sw.m_strUplinkPort = "0050C2000009/17";
        // This device and its port 5 are both in the maps, so the row can show the address, the
        // port and the alias.
        sw.m_strDownlinkPort = std::string(kParent) + "/5";
        Device(kParent).m_strIpList = "10.0.0.9";
        Port(kParent, "5", "1000000000", true).m_strPortAlias = "to <core> & co";
        // Ports go in as 10, 2, 1 so that the page has to sort them by number. Sorting the keys as
        // text would give 1, 10, 2.
        Port(kSwitch, "10", "100000000", true);
        // 999 is below the smallest unit, which makes the speed "unknown", and this is the one
        // port that is down.
        Port(kSwitch, "2", "999", false);
        Port(kSwitch, "1", "1500000", true);
        CDbItem& node = *nodes.SetAt(kNode, std::make_unique<CDbItem>());
        node.m_strNodeMac = kNode;
        node.m_strNodeDevice = kSwitch;
        node.m_strNodeIfIndex = "2";
        node.m_strNodeConnection = "1";
        // Only "; " parts two users: this shows as "ann" and "bob;carl", the ";" without a blank
        // staying in the name.
        node.m_strNodeUsers = "ann; bob;carl";
        settings.m_arrPreferredAddresses = {std::string(kSwitch) + "/10.0.0.2"};
    }

    // The hub snapshots are temporaries that last until the end of the return statement; that is
    // enough, because the page comes back as a string of its own.
    std::string DevicePage(const std::string& strMac, const std::string& strName = "core-1")
    {
        return BuildDevicePage(strMac, "10.0.0.1", strName, *MakeHubDevices(CloneDbMap(devices), settings),
                               *MakeHubPorts(CloneDbMap(ports)), settings);
    }
    // A null history pointer stands for history switched off, which differs from a history without
    // samples for the port.
    NodePage NodePageOf(bool bHistory, const std::string& strName = "pc-7")
    {
        return BuildNodePage(kNode, "10.0.1.7", strName, *MakeHubNodes(CloneDbMap(nodes)),
                             *MakeHubDevices(CloneDbMap(devices), settings), *MakeHubPorts(CloneDbMap(ports)), settings,
                             bHistory ? &history : nullptr);
    }
};

constexpr const char* kValue = "</td><td style=\"border:1px solid black\">";
// Expected in the Parameters and Status rows of a port that is down. Ports that are up or
// unmanaged have the plain cell, which is why port 2 is looked up with kValue once its device is
// inactive.
constexpr const char* kSpanValue = "</td><td colspan=\"3\" style=\"border:1px solid black\">";

struct PageCase {
    const char* pszName;
    // Gets a Network of its own, which it may change before it builds the page.
    std::function<std::string(Network&)> fnPage;
    std::vector<std::string> arrInOrder; // each found after the one before
    std::vector<std::string> arrAbsent;
};

void CheckCases(const std::vector<PageCase>& arrCases)
{
    for (const PageCase& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        // Made anew inside the loop, so a device removed or a setting changed by one case is not
        // seen by the next.
        Network net;
        ExpectPageParts(c.fnPage(net), c.arrInOrder, c.arrAbsent);
    }
}

class DetailPagesTest : public ::testing::Test {
protected:
    // The pages write local times, and the expected texts are in UTC. tzset makes the C library
    // take up the new TZ; the setting is not put back afterwards.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

TEST(PortSpeedText, CutsToWholeUnits)
{
    // The remainder is dropped, not rounded: 1500000 is "1 Mb". Below 1000 there is no unit and
    // the text is empty, while words after the number are kept.
    const std::pair<const char*, const char*> arrCases[] = {
        {"10000000000", "10 Gb"},
        {"1000000000", "1 Gb"},
        {"1500000", "1 Mb"},
        {"100000000", "100 Mb"},
        {"64000", "64 Kb"},
        {"1000", "1 Kb"},
        {"999", ""},
        {"", ""},
        {"1000000000 (note)", "1 Gb (note)"},
    };
    for (const auto& [pszSpeed, pszText] : arrCases)
        EXPECT_EQ(PortSpeedText(pszSpeed), pszText) << pszSpeed;
}

TEST_F(DetailPagesTest, DevicePages)
{
    // The pieces are searched for one after another, so a Status row listed behind the heading of
    // port 2 cannot be satisfied by the one in port 1's section.
    CheckCases({
        {"the switch: its rows, then ports 1, 2, 10",
         [](Network& net) { return net.DevicePage(kSwitch); },
         {"<h1>Zandrel - report for core-1</h1>\r\n<p><b>Device details</b><br>\r\n",
          std::string("Mac address") + kValue + kSwitch + "</td></tr>",
          std::string("More Ip addresses") + kValue + "10.0.0.2<br></td></tr>",
          std::string("Dns name") + kValue + "core-1</td></tr>",
          std::string("Availability") + kValue + "99.5%</td></tr>",
          std::string("Sys uptime") + kValue + "12:03:07:45</td></tr>",
          std::string("Switch uplink") + kValue + "17</td></tr>",
          std::string("Switch downlink") + kValue + "10.0.0.9 - port 5 (to &lt;core&gt; &amp; co)</td></tr></table>",
          "<p><b>port 1</b><br>\r\n<table cellspacing=\"0\" style=\"width:100%",
          std::string("Last seen") + kValue + "2026-12-14 10:00:00</td></tr>",
          std::string("First seen") + kValue + "2026-12-14</td></tr>",
          std::string("Parameters") + kValue + "speed is 1 Mb, type is ethernetCsmacd</td></tr>",
          std::string("Status") + kValue + "operation status is up, admin status is up</td></tr>",
          std::string("Statistics") + kValue
              + "receive rate is 1.5%, transmit rate is 2%, broadcasts rate is 3/sec, errors rate is 0/sec</td></tr>"
                "</table></p>",
          "<p><b>port 2</b>",
          std::string("Parameters") + kSpanValue + "speed is unknown, type is ethernetCsmacd</td></tr>",
          std::string("Status") + kSpanValue + "operation status is down, admin status is up</td></tr>",
          "<p><b>port 10</b>",
          "speed is 100 Mb, type is ethernetCsmacd",
          "</table></p>\r\n</body>"},
         {"<p><b>port 5", "Vlans", "no available ports", "unmanaged"}},
        {"an inactive device shows every port unmanaged",
         [](Network& net) {
             // The ports keep their own up and down flags; the device's state has to win over
             // them.
             net.devices.Lookup(kSwitch)->m_bActive = 0;
             return net.DevicePage(kSwitch);
         },
         {"<p><b>port 1</b>", "operation status is unmanaged, admin status is up", "<p><b>port 2</b>",
          std::string("Status") + kValue + "operation status is unmanaged", "<p><b>port 10</b>",
          "operation status is unmanaged"},
         {"operation status is up", "operation status is down"}},
        {"an unmanaged port among managed ones",
         [](Network& net) {
             // One entry in "MAC/ifIndex" form; ports 1 and 2 have to keep their real status.
             net.settings.m_arrUnmanagedPorts = {std::string(kSwitch) + "/10"};
             return net.DevicePage(kSwitch);
         },
         {"<p><b>port 1</b>", "operation status is up", "<p><b>port 10</b>", "operation status is unmanaged"},
         {}},
        {"an unmanaged device has no port sections though the hub holds its ports",
         [](Network& net) {
             net.settings.m_arrUnmanagedDevices = {kSwitch};
             return net.DevicePage(kSwitch);
         },
         {"</table><p>There are currently no available ports.</p>\r\n\r\n</body>"},
         {"<p><b>port"}},
        {"a device the hub no longer holds: an empty table, its ports unmanaged",
         [](Network& net) {
             // The ports stay in their map, so the page still has sections for them though it has
             // no device to describe.
             net.devices.RemoveKey(kSwitch);
             return net.DevicePage(kSwitch);
         },
         {"tahoma;\"></table><p><b>port 1</b>", "operation status is unmanaged"},
         {"Mac address", "operation status is up"}},
        {"a device without ports, name or address: headed by its MAC",
         [](Network& net) {
             // Built directly because the helper passes a fixed address and the network's ports.
             // With both address and name empty, the heading falls back to the MAC.
             return BuildDevicePage(kParent, "", "", *MakeHubDevices(CloneDbMap(net.devices), net.settings),
                                    *MakeHubPorts({}), net.settings);
         },
         {std::string("<h1>Zandrel - report for ") + kParent + "</h1>",
          std::string("Dns name</td><td style=\"border:1px solid black;vertical-align:top\">&nbsp;"),
          "<p>There are currently no available ports.</p>"},
         {"More Ip addresses", "Switch uplink", "Switch downlink"}},
        {"a name with a quote and \";\" gets backslashes; markup shows as text",
         [](Network& net) { return net.DevicePage(kSwitch, "o'hara;<script>&"); },
         {"<h1>Zandrel - report for o\\&#39;hara\\;&lt;script&gt;&amp;</h1>"},
         {"<script>"}},
    });
}

TEST_F(DetailPagesTest, NodePages)
{
    const std::string kNoGraphs = "Rickshaw";
    CheckCases({
        {"a direct node with graphs",
         [](Network& net) {
             net.Sample("x/1", 1797242700, "50", "50"); // another port's snapshot adds nothing
             // The larger rate of each sample is expected in the graphs: 20.000 here and 5 from
             // the older one. Usage keeps the "5" as it was stored, utilization writes 5.000. The
             // x values count this port's samples only, 0 and 1, so the snapshots of "x/1" leave
             // no gap and "{x: 2" must be absent.
             net.Sample(std::string(kSwitch) + "/2", 1797242400, "10.000", "20.000");
             net.Sample("x/1", 1797242100, "50", "50");
             net.Sample(std::string(kSwitch) + "/2", 1797241800, "5", "1");
             // The address is checked in here, since the table looks at the page's text only.
             NodePage page = net.NodePageOf(true);
             EXPECT_EQ(page.strAddress, "10.0.0.2"); // preferred below
             return page.strPage;
         },
         {"<!DOCTYPE html>\r\n", "<h1>Zandrel - report for pc-7</h1>\r\n<br><b>Node details</b><br>\r\n",
          std::string("Name</td><td style=\"border:1px solid black;vertical-align:top\">&nbsp;</td></tr>"),
          std::string("Type</td><td style=\"border:1px solid black;vertical-align:top\">Unknown</td></tr>"),
          std::string("Logged users") + kValue + "ann<br>bob;carl</td></tr></table>",
          "<br><b>Node Connection</b><br>\r\n<table cellspacing=\"0\" style=\"width:594px",
          std::string("Type") + kValue + "Direct</td></tr>",
          std::string("Location") + kValue + "core-1 (10.0.0.2) - port 2</td></tr>",
          std::string("Parameters") + kSpanValue + "speed is unknown",
          std::string("Status") + kSpanValue + "operation status is down", "</table>",
          "var usageData = [{data: [{x: 0, y: 20.000},{x: 1, y: 5}]",
          "var utilizationData = [{data: [{x: 0, y: 20.000},{x: 1, y: 5.000}]",
          "getElementById(\"errorsChart\"), width: 487, height: 145, max: 1,", "\r\n</body>"},
         {"{x: 2", "y: 50"}},
        {"connection \"3\" is indirect; the switch is shown by its system name",
         [](Network& net) {
             net.nodes.Lookup(kNode)->m_strNodeConnection = "3";
             // The system name is used only once the DNS name is empty; with both empty, as in the
             // next case, the address stands alone without brackets.
             net.devices.Lookup(kSwitch)->m_strName = "";
             net.devices.Lookup(kSwitch)->m_strSysName = "sys-1";
             return net.NodePageOf(false).strPage;
         },
         {std::string("Type") + kValue + "Indirect</td></tr>", "sys-1 (10.0.0.2) - port 2"},
         {"Direct"}},
        {"connection \"0\" is indirect; a switch without names shows its address alone",
         [](Network& net) {
             net.nodes.Lookup(kNode)->m_strNodeConnection = "0";
             net.devices.Lookup(kSwitch)->m_strName = "";
             return net.NodePageOf(false).strPage;
         },
         {std::string("Type") + kValue + "Indirect</td></tr>", std::string(kValue) + "10.0.0.2 - port 2</td>"},
         {"Direct"}},
        {"history off: the graph styles, no graphs",
         [](Network& net) {
             // The port has a sample, so the graphs are missing because of the null history and
             // not for want of data.
             net.Sample(std::string(kSwitch) + "/2", 1797242400, "10", "20");
             return net.NodePageOf(false).strPage;
         },
         {"<!DOCTYPE html>\r\n", ".errors_graph .detail .item", "Node Connection", "</table>\r\n</body>"},
         {"<script", "Rickshaw.Graph"}},
        {"an unlocated node: no connection, no graphs even with history",
         [](Network& net) {
             net.Sample(std::string(kSwitch) + "/2", 1797242400, "10", "20");
             // An empty port index is enough to make the node unlocated, even though it still
             // names its switch.
             net.nodes.Lookup(kNode)->m_strNodeIfIndex = "";
             return net.NodePageOf(true).strPage;
         },
         {"</table><p>Node is currently not connected.</p>\r\n\r\n</body>"},
         {"Node Connection", "<script", "Rickshaw.Graph"}},
        {"a switch the hub lost drops the connection, not the graphs",
         [](Network& net) {
             // With all rates at 0 the chart's maximum is still expected to be 1, so the scale
             // never has a height of zero.
             net.Sample(std::string(kSwitch) + "/2", 1797242400, "0", "0");
             // The node still names a switch and a port, so the page must not call it "not
             // connected"; it just leaves the section out, and the address is empty.
             net.devices.RemoveKey(kSwitch);
             NodePage page = net.NodePageOf(true);
             EXPECT_EQ(page.strAddress, "");
             return page.strPage;
         },
         {"Logged users", "getElementById(\"utilizationChart\"), width: 487, height: 145, max: 1,"},
         {"Node Connection", "not connected"}},
        {"names, users and aliases from the network show as text",
         [](Network& net) {
             // "&amp" has to come out as "&amp;amp", so that the reader sees the characters as
             // they were stored. The "; " still parts two users, which shows that the split works
             // on the text before escaping.
             net.nodes.Lookup(kNode)->m_strNodeUsers = "<b>eve</b>; &amp";
             net.ports.Lookup(std::string(kSwitch) + "/2")->m_strPortAlias = "<script>console.log('x')</script>";
             return net.NodePageOf(false, "pc<i>&'").strPage;
         },
         {"<h1>Zandrel - report for pc&lt;i&gt;&amp;&#39;</h1>", "&lt;b&gt;eve&lt;/b&gt;<br>&amp;amp</td>",
          "port 2 (&lt;script&gt;console.log(&#39;x&#39;)&lt;/script&gt;)</td>"},
         {"<script", "<i>", "<b>eve"}},
    });
}

// A written node page as headless Chromium makes it: each of the four
// charts drawn into an svg, nothing on the console, and an alias that holds
// a script element stays text.
TEST_F(DetailPagesTest, NodePageInChromium)
{
    std::string strWhyNot;
    // Fills in the reason, which becomes the skip message.
    if (!CanRunChromium(strWhyNot))
        GTEST_SKIP() << strWhyNot;
    Network net;
    // Newest first, 300 s apart, as Sample needs it. The second sample has a receive rate of "0",
    // so the charts also have to cope with a zero among other values.
    for (int i = 0; i < 4; ++i)
        net.Sample(std::string(kSwitch) + "/2", 1797242400 - 300 * i, i == 1 ? "0" : "10.000", "20.000");
    // The same script goes in as the node's name below. If either one ran, its "x" would be logged
    // and the check for an empty console would fail.
    net.ports.Lookup(std::string(kSwitch) + "/2")->m_strPortAlias = "<script>console.log('x')</script>";
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBrowserPage(dir, net.NodePageOf(true, "<script>console.log('x')</script>").strPage));
    // Prints the document as it stands after the page's scripts have run, so the drawn charts are
    // part of the output.
    const ChromiumRun out = RunChromium(dir, {"--dump-dom"});
    ASSERT_TRUE(out.bFinished);
    EXPECT_EQ(out.nExitCode, 0);

    for (const char* pszChart : {"utilizationChart", "usageChart", "broadcastsChart", "errorsChart"}) {
        // Wants an svg as the first thing inside the chart's div; a div left empty means the
        // script did not draw.
        const QRegularExpression chart(QString("<div id=\"%1\"[^>]*>\\s*<svg").arg(pszChart));
        EXPECT_TRUE(chart.match(out.strOut).hasMatch()) << pszChart << "\n" << out.strOut.toStdString();
    }
    EXPECT_TRUE(ConsoleLines(out).isEmpty()) << out.strLog.toStdString();
    // The quotes are plain here because the browser writes its document out anew and escapes only
    // what text needs; the page as built has &#39; in their place.
    EXPECT_TRUE(out.strOut.contains("port 2 (&lt;script&gt;console.log('x')&lt;/script&gt;)</td>"))
        << out.strOut.toStdString();
}

} // namespace
