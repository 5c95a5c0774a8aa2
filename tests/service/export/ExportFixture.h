// A small database, alert log and settings for the export tests, and the
// time zone and locale that make their date texts fixed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/settings/ZandrelDoc.h"
#include "service/core/Collections.h"

// Dates are written in UTC with the plain formats; set before the first
// date text is made.
inline const bool kExportTestEnvironment = [] {
    // The final 1 overwrites values already present, so the settings of the machine running the
    // tests do not show in the date texts. The setting happens while the variable is initialised,
    // not when a test starts.
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    return true;
}();

// If written unescaped inside a script, this would end the script and create an image whose failed
// load runs code. Tests expect to find it as the text of a cell.
inline const char* kEvilName = "</script><img src=x onerror=alert(1)>";

// The settings are filled first, then the database, whose maps own their items. Other tests count
// on the exact entries: of 4 devices, 6 ports, 6 nodes and 5 alerts, the browser test expects 3,
// 5, 3 and 4 on the pages. Adding, removing or flagging an entry here changes those numbers.
struct CExportFixture {
    CDbMap devices, ports, nodes;
    CAlertMap alerts;
    CZandrelDoc doc;

    CExportFixture()
    {
        // The order matters as well as the names: the browser test looks for neighbouring captions
        // and cells, such as Mac, Ip, IpList, Name and SysName, in one piece.
        doc.m_arrHtmlDevicesColumns = {"Mac",
                                       "Ip",
                                       "IpList",
                                       "Name",
                                       "SysName",
                                       "SysId",
                                       "SysUptime",
                                       "SysContact",
                                       "SysLocation",
                                       "Description",
                                       "Availability",
                                       "Managed",
                                       "Switch",
                                       "Router",
                                       "Activity",
                                       "UplinkInterface",
                                       "DownlinkMac",
                                       "DownlinkIp",
                                       "DownlinkInterface",
                                       "FirstSeen",
                                       "LastSeen"};
        doc.m_arrHtmlPortsColumns = {
            "Device",    "Interface",   "Managed",    "Activity",   "Type",         "Speed",     "Physical",
            "Admin",     "Description", "Alias",      "Vlans",      "RcvRate",      "XmtRate",   "ErrRate",
            "BcastRate", "MaxRcvRate",  "MaxXmtRate", "MaxErrRate", "MaxBcastRate", "FirstSeen", "LastSeen"};
        doc.m_arrHtmlNodesColumns = {"Mac",        "Ip",   "Name",  "Device",    "Interface",
                                     "Connection", "Type", "Users", "FirstSeen", "LastSeen"};
        doc.m_arrHtmlAlertsColumns = {"Date", "Mac", "Ip", "Name", "Alert", "Description"};
        doc.m_strHtmlDevicesPage = "Devices";
        doc.m_strHtmlPortsPage = "Ports";
        doc.m_strHtmlNodesPage = "Nodes";
        doc.m_strHtmlAlertsPage = "Alerts";
        doc.m_arrPreferredAddresses = {"AABBCCDDEEFF/10.9.9.9", "001122334455/10.0.0.9"};
        doc.m_arrUnmanagedDevices = {"AABBCCDDEEFF"};
        doc.m_arrUnmanagedPorts = {"001122334455/2"};
        doc.m_arrSeverityNames = {"Normal", "Low", "Moderate", "Elevated", "High", "Severe"};
        // Titles and descriptions name the same five events in the same order. One title holds
        // $severity twice, so replacing only the first occurrence would show.
        doc.m_arrAlertTitles = {"Device discovered", "Device up", "Device down", "Port up",
                                "Port down ($severity, $severity)"};
        doc.m_arrAlertDescriptions = {"New device.", "Device is up.", "Device is down.", "Port $port is up.",
                                      "Port $port state changed to $current."};

        // A switch with two addresses and a preferred one, hanging on port 3
        // of the unmanaged core; its sysName tries to break out of a script.
        Device("001122334455", [](CDbItem& d) {
            d.m_strIpList = "10.0.0.5;10.0.0.9;";
            d.m_strName = "sw1.lan";
            d.m_strSysName = kEvilName;
            d.m_strSysObjectId = "1.3.6.1.4.1.9.1.1";
            d.m_strSysUpTime = "12345678";
            d.m_strSysContact = "ops <noc@example.lan>";
            d.m_strSysLocation = "Hall \"A\" & 'B'";
            d.m_strSysDescr = "Switch; \"model\" 'x'\t1";
            d.m_strAvailability = "99.5";
            d.m_strUplinkPort = "001122334455/49";
            d.m_strDownlinkPort = "AABBCCDDEEFF/3";
            // 2023-11-14 22:13:20 in UTC; the last-seen time below is 6400 seconds later, exactly
            // at midnight.
            d.m_strFirstSeen = "1700000000";
            d.m_strLastSeen = "1700006400"; // midnight: the date alone
            d.m_bActive = 1;
            d.m_bSwitch = 1;
        });
        // One address: the preferred entry for it is not consulted.
        Device("AABBCCDDEEFF", [](CDbItem& d) {
            // Written without the closing semicolon that the lists of several addresses have, so
            // both forms occur.
            d.m_strIpList = "10.0.0.1";
            d.m_bActive = 1;
            d.m_bRouter = 1;
        });
        Device("DEADBEEF0001", [](CDbItem& d) {
            // Two addresses but no preferred entry, and links that cannot be split into a device
            // and a port.
            d.m_strIpList = "10.0.0.7;10.0.0.8;";
            d.m_strUplinkPort = "no-slash";
            d.m_strDownlinkPort = "no-slash";
        });
        Device("DEADBEEF0002", [](CDbItem& d) { d.m_bRemoved = 1; });

        Port("001122334455/1", "001122334455", "1", [](CDbItem& p) {
            p.m_bPortUp = 1;
            p.m_strPortDescr = "Gi1/0/1 <uplink>";
            p.m_strPortPhysAddress = "001122330001";
        });
        Port("DEADBEEF0001/2", "DEADBEEF0001", "2", [](CDbItem& p) { p.m_bPortUp = 1; }); // device inactive
        Port("001122334455/2", "001122334455", "2", [](CDbItem& p) { p.m_bPortUp = 1; }); // port unmanaged
        Port("AABBCCDDEEFF/1", "AABBCCDDEEFF", "1", [](CDbItem& p) { p.m_bPortUp = 1; }); // device unmanaged
        Port("0000000000FF/7", "0000000000FF", "7", [](CDbItem&) {});                     // device unknown, down
        // A removed port, absent from the ports page. Its physical address is the MAC of a node
        // entered below, which is still left out of the nodes page because of it.
        Port("001122334455/9", "001122334455", "9", [](CDbItem& p) {
            p.m_bPortRemoved = 1;
            p.m_strPortPhysAddress = "02000000AAAA";
        });

        Node("00AA00000001", "1", [](CDbItem& n) {
            n.m_strNodeIp = "10.0.1.1;10.0.1.2;";
            n.m_strNodeName = "pc1";
            n.m_strNodeDevice = "001122334455";
            n.m_strNodeIfIndex = "1";
            n.m_strNodeType = "Printer";
            n.m_strNodeUsers = "alice;bob";
            n.m_strNodeFirstSeen = "1700000000";
            n.m_strNodeLastSeen = "1700000061";
        });
        // A connection text that is not a plain number, followed by a node with an empty one; both
        // nodes are still listed.
        Node("00AA00000002", "3 macs", [](CDbItem&) {});
        Node("00AA00000003", "", [](CDbItem&) {});
        Node("001122334455", "1", [](CDbItem&) {}); // a device
        Node("02000000AAAA", "1", [](CDbItem&) {}); // a (removed) port's own address
        Node("00AA00000004", "1", [](CDbItem& n) { n.m_bNodeRemoved = 1; });

        // The key is a time in seconds, a dot and a number that keeps alerts of the same second
        // apart, as with this one and the next.
        Alert("1700000000.0", "Port State", "down", 2, [](CAlertItem& a) { a.m_strPort = "Gi1/0/2"; });
        // The port text itself contains a placeholder. The expected description is "Port has $port
        // & <b> is up.", so an inserted value must not be expanded a second time.
        Alert("1700000000.1", "Port State", "up", 0, [](CAlertItem& a) { a.m_strPort = "has $port & <b>"; });
        // A state that is neither up nor down, and after it a type with no state at all.
        Alert("1700000001.0", "Device State", "testing", 0, [](CAlertItem&) {});
        Alert("1700000002.0", "Test Message", "", 0, [](CAlertItem&) {});
        Alert("1700000003.0", "Device Discover", "", 0, [](CAlertItem& a) { a.m_bRemoved = 1; });
    }

    // fnFill runs before the item is moved into the map, so it can set or override any field; the
    // map owns the item afterwards.
    template <class F>
    void Device(const std::string& strMac, F&& fnFill)
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = strMac;
        fnFill(*p);
        devices.SetAt(strMac, std::move(p));
    }

    // The key is not derived from the device and interface index, so the caller has to keep the
    // three in agreement. The rates run from 1 to 8, all different, so that two swapped columns
    // give a wrong cell. First seen is 86400, midnight of 2 January 1970, and last seen one second
    // later, which covers a date alone and a date with a time. fnFill runs last and can replace
    // these defaults.
    template <class F>
    void Port(const std::string& strKey, const std::string& strDevice, const std::string& strIfIndex, F&& fnFill)
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = strDevice;
        p->m_strPortIfIndex = strIfIndex;
        p->m_strPortType = "ethernetCsmacd";
        p->m_strPortSpeed = "1000000000";
        p->m_strPortAdminStatus = "up";
        p->m_strRcvRate = "1";
        p->m_strXmtRate = "2";
        p->m_strErrRate = "3";
        p->m_strBcastRate = "4";
        p->m_strMaxRcvRate = "5";
        p->m_strMaxXmtRate = "6";
        p->m_strMaxErrRate = "7";
        p->m_strMaxBcastRate = "8";
        p->m_strPortFirstSeen = "86400";
        p->m_strPortLastSeen = "86401";
        fnFill(*p);
        ports.SetAt(strKey, std::move(p));
    }

    // Only the MAC and the connection are set here; whatever fnFill leaves alone keeps the value
    // of a new item.
    template <class F>
    void Node(const std::string& strMac, const std::string& strConnection, F&& fnFill)
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = strMac;
        p->m_strNodeConnection = strConnection;
        fnFill(*p);
        nodes.SetAt(strMac, std::move(p));
    }

    // Every alert is given the switch's MAC, address and name, so entries differ only in key,
    // type, state, severity and what fnFill changes.
    template <class F>
    void Alert(const std::string& strKey, const std::string& strType, const std::string& strCurrent, int nSeverity,
               F&& fnFill)
    {
        auto p = std::make_unique<CAlertItem>();
        p->m_strType = strType;
        p->m_strCurrent = strCurrent;
        p->m_strBefore = "was";
        p->m_nSeverity = nSeverity;
        p->m_strMac = "001122334455";
        p->m_strIp = "10.0.0.9";
        p->m_strName = "sw1.lan";
        fnFill(*p);
        alerts.SetAt(strKey, std::move(p));
    }
};

// The fixture with a fresh folder of its own as the export folder.
class CExportFolderTest : public ::testing::Test {
protected:
    CExportFixture f;
    std::filesystem::path m_folder;

    void SetUp() override
    {
        // mkdtemp writes the name it chose over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char szTemplate[] = "/tmp/zandrel-html-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_folder = szTemplate;
        // Set only once the folder exists; an export made by a test then writes into this folder.
        f.doc.m_strHtmlFolder = m_folder.string();
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
};

// The cells of the rows of a page's table, unescaped, in page order.
std::vector<std::vector<std::string>> TableRows(const std::string& strPage);
