// The report engines as tables of cases over small snapshots: the four
// built-in reports' selections and cells, and the user-defined reports'
// record sets, conditions and row rules. Dates are local, in UTC here (the
// fixture sets TZ).
#include "viewer/core/reporting/ReportEngines.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/DatabaseFilter.h"
#include "common/text/DateTimeText.h"
#include "viewer/core/reporting/ReportVocabulary.h"
#include "viewer/resources/StringTable.h"
#include "tests/viewer/support/TestTimeZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <initializer_list>
#include <tuple>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Fill = std::function<void(CDbItem&)>;
// This is 2023-11-14 22:13:20 UTC. It is handed to the built-in reports as the current time, so
// that their day counts don't depend on when the test runs.
constexpr int64_t kNow = 1700000000;
constexpr int64_t kDay = 86400;

// A test adds records to the pending maps, then runs a report, which moves them into snapshots.
// The maps are empty afterwards, so a second run in the same test needs its records added again.
// The settings stay as they are until the test changes them.
class ReportEngines : public ::testing::Test {
protected:
    // Some tests compare dates with literal texts, which hold in this zone alone.
    CTestTimeZone m_tz {"UTC"};

    // The fill runs after the defaults and can override them, for instance to take the device
    // down. The map key is the argument, so a fill that changed the MAC would leave the record
    // under its old key.
    void AddDevice(const std::string& strMac, const Fill& fill = {})
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = strMac;
        p->m_bActive = 1;
        if (fill)
            fill(*p);
        m_devices.SetAt(strMac, std::move(p));
    }
    // The key is device, "/" and interface index, the form that the unmanaged ports in the
    // settings and the tests' own look-ups use too. The device need not exist, which lets a test
    // make ports of an unknown one.
    void AddPort(const std::string& strDevice, const std::string& strIfIndex, const Fill& fill = {})
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = strDevice;
        p->m_strPortIfIndex = strIfIndex;
        p->m_strPortDescr = "port " + strIfIndex;
        p->m_bPortUp = 1;
        if (fill)
            fill(*p);
        m_ports.SetAt(strDevice + "/" + strIfIndex, std::move(p));
    }
    // Connection "1" makes the node a direct one unless the fill says otherwise, so a plain node
    // shows up in the direct nodes report.
    void AddNode(const std::string& strMac, const Fill& fill = {})
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = strMac;
        p->m_strNodeConnection = "1";
        if (fill)
            fill(*p);
        m_nodes.SetAt(strMac, std::move(p));
    }
    // Moves the pending records out, so call it once for each set of records. Settings that matter
    // to a test must be in place by now, since the devices are built with them. A test that runs
    // several reports over the same records has to keep the returned snapshots.
    ReportSnapshots Snapshots()
    {
        return {MakeHubDevices(std::move(m_devices), m_settings), MakeHubPorts(std::move(m_ports)),
                MakeHubNodes(std::move(m_nodes))};
    }
    // A report number that is not known fails the test here but still returns empty rows, so that
    // the caller's comparison goes on instead of reading an empty optional.
    Rows Builtin(int nReport, const BuiltinReportOptions& options = {})
    {
        const std::optional<ReportResult> result = RunBuiltinReport(nReport, options, Snapshots(), m_settings, kNow);
        EXPECT_TRUE(result.has_value());
        return result ? result->arrRows : Rows();
    }
    // The order of the properties is the order of the cells in a row. Columns and headings are
    // dropped here; a test that needs them calls RunUserReport itself.
    Rows User(std::initializer_list<CReportPropertyItem> properties)
    {
        CReportItem report;
        report.m_strName = "test";
        report.m_arrProperties = properties;
        return RunUserReport(report, Snapshots(), m_settings).arrRows;
    }

    // Pending records by key: MAC for devices and nodes, device and interface index for ports.
    // Adding the same key twice before a run leaves one record.
    CObMap<CDbItem> m_devices, m_ports, m_nodes;
    // Read both when the device snapshot is built and when a report runs, so a change between the
    // two would reach only the second.
    CZandrelDoc m_settings;
};

// A column: visible or not, source, field, condition and value.
CReportPropertyItem Column(bool bVisible, int nSource, int nField, int nCondition = REPORT_CONDITION_NONE,
                           std::string strValue = "*")
{
    // The 100 is the column's width. The tests that use this helper look at rows, so any width
    // would do; the test of the widths writes its items out.
    return {bVisible ? 1 : 0, 100, nSource, nField, nCondition, std::move(strValue)};
}

// Sorting makes the comparison independent of the map's order, so expected values must be listed
// in byte order, capitals before small letters. A row without cells throws from at().
std::vector<std::string> Column0(const Rows& rows)
{
    std::vector<std::string> arr;
    for (const auto& row : rows)
        arr.push_back(row.at(0));
    std::sort(arr.begin(), arr.end());
    return arr;
}

using Strings = std::vector<std::string>;

// --- Built-in reports -------------------------------------------------------

TEST_F(ReportEngines, NodeReportsSplitByConnection)
{
    // Connection 1 is direct, while 2 and 7 are both indirect. An empty text, 0 or a text that is
    // no number puts the node in neither report.
    for (const char* psz : {"1", "2", "", "0", "x", "7"})
        AddNode(std::string("N") + psz, [&](CDbItem& n) { n.m_strNodeConnection = psz; });
    EXPECT_EQ(Column0(Builtin(REPORT_DIRECT_NODES)), Strings({"N1"}));
    // The first report moved the nodes away, so the same set is added again for the second.
    for (const char* psz : {"1", "2", "", "0", "x", "7"})
        AddNode(std::string("N") + psz, [&](CDbItem& n) { n.m_strNodeConnection = psz; });
    EXPECT_EQ(Column0(Builtin(REPORT_INDIRECT_NODES)), Strings({"N2", "N7"}));
}

TEST_F(ReportEngines, NodeReportsKeepTheNodesOfTheNetworks)
{
    struct Case {
        const char* pszNetwork;
        Strings arrIn;
    } cases[] = {
        {"192.168.1.0/255.255.255.0", {"N-77"}},
        // The range starts at the address as written: .1 lies before .9.
        {"10.0.1.9/255.255.255.0", {"N-10-200", "N-10-9"}},
    };
    // Each pass adds the full set again, since the report run at its end empties the maps. N-OTHER
    // lies just outside the first network, and N-NONE has no address, so any network given leaves
    // it out.
    for (const Case& c : cases) {
        AddNode("N-77", [](CDbItem& n) { n.m_strNodeIp = "192.168.1.77"; });
        AddNode("N-OTHER", [](CDbItem& n) { n.m_strNodeIp = "192.168.2.1"; });
        AddNode("N-NONE");
        AddNode("N-10-1", [](CDbItem& n) { n.m_strNodeIp = "10.0.1.1"; });
        AddNode("N-10-9", [](CDbItem& n) { n.m_strNodeIp = "10.0.1.9"; });
        AddNode("N-10-200", [](CDbItem& n) { n.m_strNodeIp = "10.0.1.200"; });
        BuiltinReportOptions options;
        options.arrNetworks = {c.pszNetwork};
        EXPECT_EQ(Column0(Builtin(REPORT_DIRECT_NODES, options)), c.arrIn) << c.pszNetwork;
    }
    // No network: every direct node, the one without address too.
    AddNode("N-NONE");
    EXPECT_EQ(Builtin(REPORT_DIRECT_NODES).size(), 1u);
}

TEST_F(ReportEngines, NodeRowsNameTheSwitchAndPort)
{
    AddDevice("SW", [](CDbItem& d) {
        d.m_strName = "core";
        d.m_strIpList = "10.1.1.1";
    });
    AddPort("SW", "5", [](CDbItem& p) { p.m_strPortDescr = "Gi0/5"; });
    AddNode("N1", [](CDbItem& n) {
        n.m_strNodeIp = "10.1.1.50";
        n.m_strNodeName = "pc";
        n.m_strNodeDevice = "SW";
        n.m_strNodeIfIndex = "5";
    });
    AddNode("N2", [](CDbItem& n) {
        n.m_strNodeDevice = "GONE";
        n.m_strNodeIfIndex = "1";
    });
    Rows rows = Builtin(REPORT_DIRECT_NODES);
    std::sort(rows.begin(), rows.end());
    // A node whose switch is gone and port unknown has an empty location,
    // not a bare " - ".
    EXPECT_EQ(rows, Rows({{"N1", "10.1.1.50", "pc", "core (10.1.1.1) - Gi0/5"}, {"N2", "", "", ""}}));
}

// The node reports look up each node's port some nodes ahead of its row:
// walks shorter and longer than that reach, with ports missing and nodes
// skipped between, must still give each row its own node's port. Node i
// lies on port i, direct when i is even; ports 2, 5, 8, ... are gone.
TEST_F(ReportEngines, NodeRowsFindTheirOwnPortsInWalksOfAnyLength)
{
    for (int nNodes : {1, 2, 3, 7, 19, 20, 21, 31, 32, 33, 64, 70}) {
        AddDevice("SW", [](CDbItem& d) {
            d.m_strName = "sw";
            d.m_strIpList = "10.0.0.1";
        });
        for (int i = 0; i < nNodes; ++i) {
            if (i % 3 != 2)
                AddPort("SW", std::to_string(i));
            AddNode("N" + std::to_string(i), [i](CDbItem& n) {
                n.m_strNodeDevice = "SW";
                n.m_strNodeIfIndex = std::to_string(i);
                n.m_strNodeConnection = i % 2 == 0 ? "1" : "2";
            });
        }
        // The snapshots are kept here because the expected rows are gathered in this very map's
        // order and compared unsorted; a report over rebuilt maps would not prove the order.
        const ReportSnapshots snapshots = Snapshots();
        Rows direct, indirect;
        for (const auto& [key, pNode] : snapshots.pNodes->m_map) {
            const std::string strMac(key);
            const int i = std::stoi(strMac.substr(1));
            const std::string strPort = i % 3 == 2 ? "" : "port " + std::to_string(i);
            (i % 2 == 0 ? direct : indirect)
                .push_back({strMac, "", "", "sw (10.0.0.1)" + (strPort.empty() ? "" : " - " + strPort)});
        }
        const auto builtin = [&](int nReport) {
            return RunBuiltinReport(nReport, {}, snapshots, m_settings, kNow).value().arrRows;
        };
        EXPECT_EQ(builtin(REPORT_DIRECT_NODES), direct) << nNodes << " nodes";
        EXPECT_EQ(builtin(REPORT_INDIRECT_NODES), indirect) << nNodes << " nodes";
    }
}

TEST_F(ReportEngines, DeviceTitles)
{
    struct Case {
        const char* pszName;
        const char* pszSysName;
        const char* pszIpList;
        const char* pszPreferred; // preferred-address entry, or null
        const char* pszTitle;
    } cases[] = {
        {"", "", "10.1.1.1", nullptr, "10.1.1.1"},
        {"d", "", "", nullptr, "d"},
        {"", "", "", nullptr, ""},
        {"", "sw-sys", "10.1.1.1", nullptr, "sw-sys (10.1.1.1)"},
        {"dns", "sw-sys", "10.1.1.1", nullptr, "dns (10.1.1.1)"},
        {"d", "", "10.0.0.1;10.0.0.2", "D/10.0.0.2", "d (10.0.0.2)"},
        {"d", "", "10.0.0.1;10.0.0.2", nullptr, "d (10.0.0.1)"},
    };
    for (const Case& c : cases) {
        AddDevice("D", [&](CDbItem& d) {
            d.m_strName = c.pszName;
            d.m_strSysName = c.pszSysName;
            d.m_strIpList = c.pszIpList;
        });
        // The settings outlive a case, so the preferred address of one would otherwise change the
        // title expected in the next.
        m_settings.m_arrPreferredAddresses.clear();
        if (c.pszPreferred)
            m_settings.m_arrPreferredAddresses = {c.pszPreferred};
        const ReportSnapshots snapshots = Snapshots();
        EXPECT_EQ(ReportDeviceTitle(*snapshots.pDevices, "D", m_settings), c.pszTitle);
        // An empty key finds no device and gives an empty title, which the node rows count on to
        // leave out the separator.
        EXPECT_EQ(ReportDeviceTitle(*snapshots.pDevices, "", m_settings), "");
    }
}

// With default options the minimum is 20 for receive and transmit and 10 for errors and
// broadcasts. A value equal to its minimum counts, and one rate is enough to list the port. An
// empty rate never reaches one.
TEST_F(ReportEngines, NetworkHealthTakesPortsAtAMinimumOfTickedDevices)
{
    AddDevice("A", [](CDbItem& d) {
        d.m_strName = "a";
        d.m_strIpList = "10.0.0.1";
    });
    AddDevice("B");
    const auto Rates = [](const char* pszRcv, const char* pszXmt, const char* pszErr, const char* pszBcast) {
        // Captures by value because the returned function runs after Rates has returned, when
        // references to its parameters would dangle.
        return [=](CDbItem& p) {
            p.m_strRcvRate = pszRcv;
            p.m_strXmtRate = pszXmt;
            p.m_strErrRate = pszErr;
            p.m_strBcastRate = pszBcast;
        };
    };
    AddPort("A", "1", Rates("19.999", "19.5", "9", "9")); // every rate under its minimum
    AddPort("A", "2", Rates("20.000", "0", "0", ""));     // receive at its minimum
    AddPort("A", "3", Rates("", "", "", "10"));           // broadcasts at theirs
    AddPort("B", "1", Rates("99.000", "99", "99", "99")); // device not ticked
    BuiltinReportOptions options;
    options.arrDevices = {"A"};
    Rows rows = Builtin(REPORT_NETWORK_HEALTH, options);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows,
              Rows({{"a (10.0.0.1)", "port 2", "20.000", "0", "0", ""}, {"a (10.0.0.1)", "port 3", "", "", "", "10"}}));
    // No ticked device means no rows, although this port is over every minimum. An empty list of
    // networks works the other way round: it lets every node through.
    AddPort("A", "1", Rates("50", "50", "50", "50"));
    EXPECT_TRUE(Builtin(REPORT_NETWORK_HEALTH).empty()) << "no device ticked";
}

TEST_F(ReportEngines, NetworkHealthShowsNoBroadcastsOfPortsDownOrNotManaged)
{
    // Which list of the settings, if any, names the case's port or device.
    enum class Listed {
        None,
        UnmanagedPort,
        UnmanagedDevice,
        WithoutPorts
    };
    const struct {
        const char* pszState;
        bool bDeviceActive;
        bool bPortUp;
        Listed listed;
    } kCases[] = {
        {"up", true, true, Listed::None},
        {"port down", true, false, Listed::None},
        {"device down", false, true, Listed::None},
        {"port unmanaged", true, true, Listed::UnmanagedPort},
        {"device unmanaged", true, true, Listed::UnmanagedDevice},
        {"device without ports", true, true, Listed::WithoutPorts},
    };
    BuiltinReportOptions options;
    // Case i gets its own device Di with the single port i, so each can be found again by key
    // "Di/i" and no case affects another.
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const auto& c = kCases[i];
        const std::string strDevice = "D" + std::to_string(i);
        const std::string strIfIndex = std::to_string(i);
        AddDevice(strDevice, [&](CDbItem& d) { d.m_bActive = c.bDeviceActive; });
        AddPort(strDevice, strIfIndex, [&](CDbItem& p) {
            p.m_bPortUp = c.bPortUp;
            p.m_strBcastRate = "50";
            p.m_strMaxBcastRate = "60";
        });
        // Every device is ticked, so a port that is absent from the report is absent because of
        // its rates and not because of the options.
        options.arrDevices.push_back(strDevice);
        if (c.listed == Listed::UnmanagedPort)
            m_settings.m_arrUnmanagedPorts.push_back(strDevice + "/" + strIfIndex);
        if (c.listed == Listed::UnmanagedDevice)
            m_settings.m_arrUnmanagedDevices.push_back(strDevice);
        if (c.listed == Listed::WithoutPorts)
            m_settings.m_arrDevicesWithoutPorts.push_back(strDevice);
    }
    // Through the hub's own filter, as the report window gets them.
    CDatabaseFile database;
    // The raw maps go in directly instead of through Snapshots(), since the zeroing of the
    // broadcast rates under test happens in FilterDatabase. The settings must be complete before
    // that call, which is why the loop above fills them first.
    database.m_mapDevices = std::move(m_devices);
    database.m_mapPorts = std::move(m_ports);
    FilteredDatabase filtered = FilterDatabase(std::move(database), m_settings, {});
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].pszState);
        const CDbItem* pPort = filtered.pPorts->m_map.Lookup("D" + std::to_string(i) + "/" + std::to_string(i));
        ASSERT_NE(pPort, nullptr);
        // Case 0 alone is up and managed and keeps 50 and 60. The others read "0", which stays
        // below the broadcast minimum of 10 and so keeps them out of the report below.
        const bool bUp = i == 0;
        EXPECT_EQ(pPort->m_strBcastRate, bUp ? "50" : "0");
        EXPECT_EQ(pPort->m_strMaxBcastRate, bUp ? "60" : "0");
    }
    const std::optional<ReportResult> result = RunBuiltinReport(
        REPORT_NETWORK_HEALTH, options, {filtered.pDevices, filtered.pPorts, filtered.pNodes}, m_settings, kNow);
    ASSERT_TRUE(result.has_value());
    // The device has neither name nor address, so the expected title is asked of ReportDeviceTitle
    // rather than written out. The other three rates were never set and show as empty cells.
    EXPECT_EQ(result->arrRows,
              Rows({{ReportDeviceTitle(*filtered.pDevices, "D0", m_settings), "port 0", "", "", "", "50"}}));
}

TEST_F(ReportEngines, UnusedPortsCountLocalDays)
{
    AddDevice("A", [](CDbItem& d) {
        d.m_strName = "a";
        d.m_strIpList = "10.0.0.1";
    });
    // The default limit lies between 30 and 31 days: a port last up 31 days ago is listed, one at
    // exactly 30 days is not. A port without a time is listed as never up.
    const int64_t n31 = kNow - 31 * kDay;
    AddPort("A", "31", [&](CDbItem& p) { p.m_strPortLastUp = std::to_string(n31); });
    AddPort("A", "29", [&](CDbItem& p) { p.m_strPortLastUp = std::to_string(kNow - 29 * kDay); });
    AddPort("A", "30", [&](CDbItem& p) { p.m_strPortLastUp = std::to_string(kNow - 30 * kDay); });
    AddPort("A", "never", [](CDbItem& p) { p.m_strPortLastUp = ""; });
    BuiltinReportOptions options;
    options.arrDevices = {"A"};
    Rows rows = Builtin(REPORT_UNUSED_PORTS, options);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows,
              Rows({{"a (10.0.0.1)", "31", "port 31", FormatDateTimeText(n31)},
                    {"a (10.0.0.1)", "never", "port never", "Never up"}}));
    // Both sides of the comparison above use FormatDateTimeText, so an empty result would pass
    // there unnoticed; this rules it out.
    EXPECT_NE(FormatDateTimeText(n31), "");
}

// Reports over tens of thousands of records are built in slices side by
// side: their rows must be those of one walk over the maps in order,
// worked out here record by record.
TEST_F(ReportEngines, LongWalksGiveTheRowsOfOneWalkInMapOrder)
{
    BuiltinReportOptions options;
    // Every third device has no name, so its title falls back to the system name. Every seventh is
    // left unticked, which leaves 600 of the 700 in the options.
    for (int d = 0; d < 700; ++d) {
        const std::string strMac = "D" + std::to_string(d);
        AddDevice(strMac, [d](CDbItem& device) {
            device.m_strName = d % 3 == 0 ? "" : "dev " + std::to_string(d);
            device.m_strSysName = "sys " + std::to_string(d);
            device.m_strIpList = "10.0." + std::to_string(d / 250) + "." + std::to_string(d % 250);
        });
        if (d % 7 != 0)
            options.arrDevices.push_back(strMac);
    }
    for (int i = 0; i < 70000; ++i) {
        // Every 50th port lies on a device the snapshot lacks.
        const std::string strDevice = i % 50 == 0 ? "GONE" : "D" + std::to_string(i % 700);
        AddPort(strDevice, std::to_string(i), [i](CDbItem& p) {
            p.m_strRcvRate = std::to_string(i * 7 % 40);
            p.m_strXmtRate = std::to_string(i * 11 % 30);
            p.m_strErrRate = std::to_string(i % 13);
            p.m_strBcastRate = std::to_string(i % 17);
            p.m_strPortLastUp = i % 61 == 60 ? "" : std::to_string(kNow - (i % 61) * kDay);
        });
    }
    for (int n = 0; n < 45000; ++n) {
        // Most nodes point at a port key that does not exist, and some at one that does. N1 names
        // D13/3, while port 3 lies on D3, so its location is the title alone. N70 names D210/210,
        // which is there, so its location has the port's description as well.
        AddNode("N" + std::to_string(n), [n](CDbItem& node) {
            node.m_strNodeIp = "10.9." + std::to_string(n / 250) + "." + std::to_string(n % 250);
            node.m_strNodeDevice = "D" + std::to_string(n * 13 % 700);
            node.m_strNodeIfIndex = std::to_string(n * 3 % 70000);
            node.m_strNodeConnection = n % 4 == 0 ? "2" : "1";
        });
    }
    // All four reports and the expected rows read this one set of snapshots, so that the order of
    // the maps is the same for all of them.
    const ReportSnapshots snapshots = Snapshots();
    const HubDevices& devices = *snapshots.pDevices;
    const auto title = [&](std::string_view strKey) { return ReportDeviceTitle(devices, strKey, m_settings); };
    // The std::less<> comparison lets contains() take the view of a record's text without building
    // a string for each port.
    const std::set<std::string, std::less<>> ticked(options.arrDevices.begin(), options.arrDevices.end());
    const auto listed = [&](const CDbItem& port) { return ticked.contains(port.m_strPortDevice.View()); };

    // Each port's node in the mixed report: a direct one first, then the
    // lowest MAC.
    std::map<std::string, std::pair<bool, std::string>> shown; // by port key: direct, MAC
    for (const auto& [key, pNode] : snapshots.pNodes->m_map) {
        const std::string strMac(key);
        const bool bDirect = pNode->m_strNodeConnection == "1";
        // try_emplace keeps the node already there. The condition below replaces it when the new
        // one is direct and the old one is not, or when both are of the same kind and the new MAC
        // is lower, so the outcome does not depend on the order of the walk.
        auto [it, bNew] = shown.try_emplace(pNode->m_strNodeDevice + "/" + pNode->m_strNodeIfIndex, bDirect, strMac);
        if (!bNew && ((bDirect && !it->second.first) || (bDirect == it->second.first && strMac < it->second.second)))
            it->second = {bDirect, strMac};
    }
    Rows health, unused, direct, mixed;
    for (const auto& [strKey, pPort] : snapshots.pPorts->m_map) {
        const CDbItem& p = *pPort;
        // The stoi calls need whole numbers, which is what the rates were filled with above; an
        // empty or other text would throw. The limits are the report's default minimums.
        const bool bBusy = std::stoi(p.m_strRcvRate) >= 20 || std::stoi(p.m_strXmtRate) >= 20
            || std::stoi(p.m_strErrRate) >= 10 || std::stoi(p.m_strBcastRate) >= 10;
        if (bBusy && listed(p))
            health.push_back({title(p.m_strPortDevice), p.m_strPortDescr, p.m_strRcvRate, p.m_strXmtRate,
                              p.m_strErrRate, p.m_strBcastRate});
        // Up 31 days ago or more (whole days in UTC), or never.
        const bool bNever = p.m_strPortLastUp.empty();
        // The times were set whole days before kNow, so the plain difference in seconds agrees
        // with the report's count of days: 30 days is not above the limit, 31 is.
        if (listed(p) && (bNever || kNow - std::stoll(p.m_strPortLastUp) > 30 * kDay))
            unused.push_back({title(p.m_strPortDevice), p.m_strPortIfIndex, p.m_strPortDescr,
                              bNever ? "Never up" : FormatDateTimeText(std::stoll(p.m_strPortLastUp))});
        // The mixed report leaves out ports whose device is missing, here those on "GONE". It
        // knows nothing of the ticked devices, so ports of unticked ones count as well.
        if (devices.m_map.Lookup(p.m_strPortDevice) && std::stoi(p.m_strRcvRate) > 10) {
            const auto itNode = shown.find(p.m_strPortDevice + "/" + p.m_strPortIfIndex);
            const std::string strNode = itNode == shown.end() ? "" : itNode->second.second;
            mixed.push_back(
                {devices.m_map.Lookup(p.m_strPortDevice)->m_strName, p.m_strPortIfIndex, p.m_strRcvRate, strNode});
        }
    }
    for (const auto& [key, pNode] : snapshots.pNodes->m_map) {
        const std::string strMac(key);
        if (pNode->m_strNodeConnection != "1")
            continue;
        const CDbItem* pPort = snapshots.pPorts->m_map.Lookup(pNode->m_strNodeDevice + "/" + pNode->m_strNodeIfIndex);
        const std::string strTitle = title(pNode->m_strNodeDevice);
        // A missing port gives an empty description. The separator below is written only when
        // title and description both have text, so neither case leaves a stray " - ".
        const std::string strDescr = pPort ? pPort->m_strPortDescr.str() : "";
        direct.push_back({strMac, pNode->m_strNodeIp, "",
                          strTitle + (strTitle.empty() || strDescr.empty() ? "" : " - ") + strDescr});
    }
    // The floors make sure that the walks stay long. If the formulas above were changed so that
    // few rows remained, the comparisons below would still pass but would show little.
    ASSERT_GT(health.size(), 40000u);
    ASSERT_GT(unused.size(), 20000u);
    ASSERT_GT(direct.size(), 30000u);
    ASSERT_GT(mixed.size(), 30000u);

    const auto builtin = [&](int nReport) {
        return RunBuiltinReport(nReport, options, snapshots, m_settings, kNow).value().arrRows;
    };
    // Nothing is sorted first: the rows must come in the order of one walk, so slices joined in
    // the wrong order fail even when each row is right.
    EXPECT_TRUE(builtin(REPORT_NETWORK_HEALTH) == health);
    EXPECT_TRUE(builtin(REPORT_UNUSED_PORTS) == unused);
    EXPECT_TRUE(builtin(REPORT_DIRECT_NODES) == direct);
    // Three sources make this a mixed report with one row per port: device name, interface index,
    // receive rate above 10 and the node's MAC. The cells have the same order as those collected
    // in "mixed".
    CReportItem report;
    report.m_arrProperties = {Column(true, REPORT_SOURCE_DEVICES, 10091), Column(true, REPORT_SOURCE_PORTS, 10114),
                              Column(true, REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_HIGHER_THAN, "10"),
                              Column(true, REPORT_SOURCE_NODES, 10134)};
    EXPECT_TRUE(RunUserReport(report, snapshots, m_settings).arrRows == mixed);
}

// The rows show the records' own texts: they keep the snapshots alive,
// every copy of them too, and let them go with the last.
TEST_F(ReportEngines, RowsKeepTheSnapshotsTheyShow)
{
    AddDevice("SW", [](CDbItem& d) { d.m_strName = "core"; });
    AddPort("SW", "5", [](CDbItem& p) { p.m_strPortLastUp = "1600000000"; });
    AddNode("N1", [](CDbItem& n) {
        n.m_strNodeDevice = "SW";
        n.m_strNodeIfIndex = "5";
    });
    ReportSnapshots snapshots = Snapshots();
    // Weak pointers watch the snapshots without holding them, so expired() tells whether the
    // results still do.
    const std::weak_ptr<const HubDevices> wpDevices = snapshots.pDevices;
    const std::weak_ptr<const HubPorts> wpPorts = snapshots.pPorts;
    const std::weak_ptr<const HubNodes> wpNodes = snapshots.pNodes;
    CReportItem report;
    report.m_arrProperties = {Column(true, REPORT_SOURCE_NODES, 10134), Column(true, REPORT_SOURCE_PORTS, 10121)};
    BuiltinReportOptions options;
    options.arrDevices = {"SW"};
    // The port was last up about 1157 days before kNow, far beyond this minimum of one day, so the
    // unused ports report has a row to show.
    options.nMinDays = 1;
    // The results live on the heap so that each can be destroyed at a chosen moment while others
    // still show their rows.
    auto pDirect =
        std::make_unique<ReportResult>(*RunBuiltinReport(REPORT_DIRECT_NODES, {}, snapshots, m_settings, kNow));
    auto pUnused =
        std::make_unique<ReportResult>(*RunBuiltinReport(REPORT_UNUSED_PORTS, options, snapshots, m_settings, kNow));
    auto pMixed = std::make_unique<ReportResult>(RunUserReport(report, snapshots, m_settings));
    // Gives up the test's own hold. From here on the snapshots live through the results alone, and
    // reading the rows below would touch freed records if they did not.
    snapshots = {};
    EXPECT_FALSE(wpDevices.expired() || wpPorts.expired() || wpNodes.expired());
    // The copy must take a hold of its own: the result it came from is destroyed on the next line,
    // before the rows are compared.
    const CReportRows direct = pDirect->arrRows;
    pDirect.reset();
    EXPECT_EQ(direct, Rows({{"N1", "", "", "core - port 5"}}));
    EXPECT_EQ(pUnused->arrRows, Rows({{"core", "5", "port 5", FormatDateTimeText(1600000000)}}));
    EXPECT_EQ(pMixed->arrRows, Rows({{"N1", "port 5"}}));
    pUnused.reset();
    pMixed.reset();
    EXPECT_FALSE(wpNodes.expired()); // the copy still shows a node
    EXPECT_EQ(direct, Rows({{"N1", "", "", "core - port 5"}}));
}

TEST_F(ReportEngines, BuiltinLayouts)
{
    struct Case {
        int nReport;
        const char* pszHeading;
        std::vector<int> arrWidths;
    } cases[] = {
        {REPORT_DIRECT_NODES, "Zandrel - report for Direct Nodes", {24, 24, 24, 28}},
        {REPORT_INDIRECT_NODES, "Zandrel - report for Indirect Nodes", {24, 24, 24, 28}},
        {REPORT_NETWORK_HEALTH, "Zandrel - report for Network Health", {24, 24, 13, 13, 13, 13}},
        {REPORT_UNUSED_PORTS, "Zandrel - report for Unused Ports", {25, 25, 25, 25}},
    };
    for (const Case& c : cases) {
        // The snapshots are empty, so title, heading and columns must be complete without a single
        // record. The widths are percentages, and those of each report add up to 100, for example
        // 24 + 24 + 4 * 13.
        const auto result = RunBuiltinReport(c.nReport, {}, Snapshots(), m_settings, kNow);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->strTitle, "Built-in Report Information");
        EXPECT_EQ(result->strHeading, c.pszHeading);
        EXPECT_TRUE(result->bPercentWidths);
        std::vector<int> arrWidths;
        for (const ReportColumn& column : result->arrColumns)
            arrWidths.push_back(column.nWidth);
        EXPECT_EQ(arrWidths, c.arrWidths);
    }
    // A number that is none of the built-in reports gives no result at all, which a caller can
    // tell from a report without rows.
    EXPECT_FALSE(RunBuiltinReport(10065, {}, Snapshots(), m_settings, kNow));
}

// --- User-defined reports ---------------------------------------------------

TEST_F(ReportEngines, ReportKindBySources)
{
    // Only the sources matter here, so field 0 does. Devices, ports and nodes alone give 1, 2 and
    // 3, however often they are repeated, and different ones together give 4. An unknown source
    // such as 5 is passed over and does not make a report mixed.
    const auto Kind = [](std::initializer_list<int> sources) {
        std::vector<CReportPropertyItem> arr;
        for (int n : sources)
            arr.push_back(Column(true, n, 0));
        return ReportKind(arr);
    };
    EXPECT_EQ(Kind({}), 0);
    EXPECT_EQ(Kind({5}), 0);
    EXPECT_EQ(Kind({5, REPORT_SOURCE_PORTS}), 2);
    EXPECT_EQ(Kind({REPORT_SOURCE_DEVICES, REPORT_SOURCE_DEVICES}), 1);
    EXPECT_EQ(Kind({REPORT_SOURCE_NODES, 5}), 3);
    EXPECT_EQ(Kind({REPORT_SOURCE_NODES, REPORT_SOURCE_DEVICES, REPORT_SOURCE_NODES}), 4);
}

TEST_F(ReportEngines, HiddenActivityConditionKeepsTheDownDevices)
{
    AddDevice("UP");
    AddDevice("DOWN1", [](CDbItem& d) { d.m_bActive = 0; });
    AddDevice("DOWN2", [](CDbItem& d) { d.m_bActive = 0; });
    AddDevice("UNMANAGED", [](CDbItem& d) { d.m_bActive = 0; });
    m_settings.m_arrUnmanagedDevices = {"UNMANAGED"};
    // The second column is hidden but its condition still applies: UP fails it, and so does
    // UNMANAGED, which is inactive too but does not count as down.
    const Rows rows = User({Column(true, REPORT_SOURCE_DEVICES, 10088),
                            Column(false, REPORT_SOURCE_DEVICES, 10102, REPORT_CONDITION_EQUAL, "DOWN")});
    EXPECT_EQ(Column0(rows), Strings({"DOWN1", "DOWN2"}));
    // A hidden column writes no cell, so the row has the MAC alone.
    EXPECT_EQ(rows[0].size(), 1u);
}

// Higher and lower compare numbers and are strict, so "50.000" is not higher than 50; an empty
// text counts as lower. Like finds the value anywhere in the text regardless of case, and its "*"
// is a plain character. Equal takes "ß" and "SS" for the same, but not the capital "ẞ".
TEST_F(ReportEngines, ConditionsTable)
{
    struct Case {
        int nSource;
        int nField;
        int nCondition;
        const char* pszValue;
        std::vector<const char*> arrTexts; // the field's text of each record
        // In the order Column0 sorts them, not in that of the texts: "SERVER1" goes before
        // "mail.server.lan" because capitals have lower byte values.
        Strings arrKept;                   // those listed
    } cases[] = {
        {REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_HIGHER_THAN, "50", {"50.001", "50.000", "7", "abc"}, {"50.001"}},
        {REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_LOWER_THAN, "50", {"50.001", "49.9", ""}, {"", "49.9"}},
        // Beyond a double's range: infinity, which no rate passes.
        {REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_HIGHER_THAN, "1e999", {"1e308", "1e999", "7"}, {}},
        {REPORT_SOURCE_NODES,
         10136,
         REPORT_CONDITION_LIKE,
         "SERVER",
         {"mail.server.lan", "SERVER1", "SeRvEr", "serve", "*"},
         {"SERVER1", "SeRvEr", "mail.server.lan"}},
        {REPORT_SOURCE_NODES, 10136, REPORT_CONDITION_LIKE, "*", {"a*b", "ab", "server"}, {"a*b"}},
        {REPORT_SOURCE_NODES, 10136, REPORT_CONDITION_NOT_LIKE, "ser", {"user", "host"}, {"host"}},
        {REPORT_SOURCE_NODES,
         10136,
         REPORT_CONDITION_EQUAL,
         "straße",
         {"STRASSE", "STRAẞE", "Straße"},
         {"STRASSE", "Straße"}},
        {REPORT_SOURCE_NODES, 10136, REPORT_CONDITION_NOT_EQUAL, "host", {"HOST", "other"}, {"other"}},
    };
    for (const Case& c : cases) {
        int n = 0;
        for (const char* psz : c.arrTexts) {
            // Ports put the text in their receive rate and anything else goes to a node's name, so
            // a case for another source or field needs its own branch here. The counter keeps the
            // keys apart.
            if (c.nSource == REPORT_SOURCE_PORTS)
                AddPort("D", std::to_string(n++), [&](CDbItem& p) { p.m_strRcvRate = psz; });
            else
                AddNode(std::to_string(n++), [&](CDbItem& node) { node.m_strNodeName = psz; });
        }
        // The tested column is also the visible one, so the first cell of each row is the very
        // text that passed the condition.
        EXPECT_EQ(Column0(User({Column(true, c.nSource, c.nField, c.nCondition, c.pszValue)})), c.arrKept)
            << c.nField << " " << c.nCondition << " " << c.pszValue;
    }
}

TEST_F(ReportEngines, DateFieldsTestSecondsAndShowLocalDates)
{
    AddDevice("OLD", [](CDbItem& d) { d.m_strFirstSeen = "1600000000"; });
    AddDevice("NEW", [](CDbItem& d) { d.m_strFirstSeen = "1700000000"; });
    // The condition's value is in seconds, like the record's: 1600000000 is lower than 1650000000
    // and 1700000000 is not. The cell shows the date, so comparing the shown text would give a
    // different result.
    const Rows rows = User({Column(true, REPORT_SOURCE_DEVICES, 10088),
                            Column(true, REPORT_SOURCE_DEVICES, 10111, REPORT_CONDITION_LOWER_THAN, "1650000000")});
    EXPECT_EQ(rows, Rows({{"OLD", "2020-09-13 12:26:40"}}));
    // The literal above fixes the format; this ties it to the function that the other tests use to
    // work out their expected dates.
    EXPECT_EQ(rows[0][1], FormatDateTimeText(1600000000));
}

TEST_F(ReportEngines, ValuesOfComputedFields)
{
    AddDevice("PARENT", [](CDbItem& d) { d.m_strIpList = "10.0.0.1;10.0.0.2"; });
    AddDevice("D", [](CDbItem& d) {
        d.m_strSysUpTime = "8640000";
        // The uplink names the device's own port 49, whose alias is then looked up among the
        // ports. The downlink names port 7 of PARENT, which gives that device's MAC and address,
        // the index and the port's description.
        d.m_strUplinkPort = "D/49";
        d.m_strDownlinkPort = "PARENT/7";
        d.m_bSwitch = 1;
    });
    AddPort("D", "49", [](CDbItem& p) { p.m_strPortAlias = "to parent"; });
    AddPort("PARENT", "7", [](CDbItem& p) { p.m_strPortDescr = "Gi7"; });
    // Without this entry the parent's address would be the first of its list, 10.0.0.1.
    m_settings.m_arrPreferredAddresses = {"PARENT/10.0.0.2"};
    // The condition drops PARENT, which would otherwise have a row of its own. It also shows that
    // "d" equals the MAC "D".
    const Rows rows = User({Column(true, REPORT_SOURCE_DEVICES, 10088, REPORT_CONDITION_EQUAL, "d"),
                            Column(true, REPORT_SOURCE_DEVICES, 10094), Column(true, REPORT_SOURCE_DEVICES, 10100),
                            Column(true, REPORT_SOURCE_DEVICES, 10101), Column(true, REPORT_SOURCE_DEVICES, 10103),
                            Column(true, REPORT_SOURCE_DEVICES, 10105), Column(true, REPORT_SOURCE_DEVICES, 10106),
                            Column(true, REPORT_SOURCE_DEVICES, 10107), Column(true, REPORT_SOURCE_DEVICES, 10108),
                            Column(true, REPORT_SOURCE_DEVICES, 10109)});
    EXPECT_EQ(rows, Rows({{"D", "1:00:00:00", "yes", "no", "49", "to parent", "PARENT", "10.0.0.2", "7", "Gi7"}}));
}

// An uptime (hundredths of a second) shows as days, then hours, minutes and
// seconds of two digits each, rounded to the second; a negative or
// unreadable one as nothing up.
TEST_F(ReportEngines, UptimeShowsDaysThenTwoDigitsEach)
{
    // 12345678 is 123456.78 seconds, rounded to 123457: one day (86400), ten hours (36000), 17
    // minutes (1020) and 37 seconds. Rounding carries over: 359999 becomes a full hour.
    // 86400000000 does not fit in 32 bits and must still come out as 10000 days.
    const std::vector<std::pair<std::string, std::string>> arrCases {
        {"8640000", "1:00:00:00"}, {"12345678", "1:10:17:37"},    {"99", "0:00:00:01"},
        {"359999", "0:01:00:00"},  {"863999999", "100:00:00:00"}, {"86400000000", "10000:00:00:00"},
        {"", "0:00:00:00"},        {"-500", "0:00:00:00"},        {"up", "0:00:00:00"},
    };
    Rows expected;
    for (size_t i = 0; i < arrCases.size(); ++i) {
        const std::string strMac = "D" + std::to_string(i);
        AddDevice(strMac, [&](CDbItem& d) { d.m_strSysUpTime = arrCases[i].first; });
        expected.push_back({strMac, arrCases[i].second});
    }
    Rows rows = User({Column(true, REPORT_SOURCE_DEVICES, 10088), Column(true, REPORT_SOURCE_DEVICES, 10094)});
    // The sorted rows match the order of the cases because the keys end in one digit. From the
    // eleventh case on, D10 would sort before D2 and the expected rows would need sorting too.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected);
}

TEST_F(ReportEngines, PlainFieldsShowTheirRecordsTexts)
{
    AddDevice("SW", [](CDbItem& d) {
        d.m_strIpList = "10.0.0.1";
        d.m_strName = "name";
        d.m_strSysName = "sysname";
        d.m_strSysObjectId = "1.3.6.1.4.1.9";
        d.m_strSysContact = "contact";
        d.m_strSysLocation = "location";
        d.m_strSysDescr = "descr";
        d.m_strAvailability = "99";
    });
    // The rates hold letters on purpose: without a condition a field's text is shown as it stands
    // and not read as a number.
    AddPort("SW", "1", [](CDbItem& p) {
        p.m_strPortType = "6";
        p.m_strPortSpeed = "1000";
        p.m_strPortPhysAddress = "phys";
        p.m_strPortAdminStatus = "admin";
        p.m_strPortDescr = "Gi1";
        p.m_strPortAlias = "alias";
        p.m_strPortVlans = "1,2";
        p.m_strRcvRate = "r";
        p.m_strXmtRate = "x";
        p.m_strErrRate = "e";
        p.m_strBcastRate = "b";
        p.m_strMaxRcvRate = "mr";
        p.m_strMaxXmtRate = "mx";
        p.m_strMaxErrRate = "me";
        p.m_strMaxBcastRate = "mb";
    });
    AddNode("NM", [](CDbItem& n) {
        n.m_strNodeIp = "10.0.0.9";
        n.m_strNodeName = "host";
        n.m_strNodeDevice = "SW";
        n.m_strNodeIfIndex = "1";
        n.m_strNodeType = "pc";
        n.m_strNodeUsers = "users";
    });
    // Fields of all three sources are asked for at once. The one port belongs to SW and the one
    // node lies on it, so everything comes together in a single row whose cells follow the order
    // of this table.
    const std::vector<std::tuple<int, int, const char*>> arrFields = {
        {REPORT_SOURCE_DEVICES, 10088, "SW"},
        {REPORT_SOURCE_DEVICES, 10090, "10.0.0.1"},
        {REPORT_SOURCE_DEVICES, 10091, "name"},
        {REPORT_SOURCE_DEVICES, 10092, "sysname"},
        {REPORT_SOURCE_DEVICES, 10093, "1.3.6.1.4.1.9"},
        {REPORT_SOURCE_DEVICES, 10095, "contact"},
        {REPORT_SOURCE_DEVICES, 10096, "location"},
        {REPORT_SOURCE_DEVICES, 10097, "descr"},
        {REPORT_SOURCE_DEVICES, 10098, "99"},
        {REPORT_SOURCE_PORTS, 10113, "SW"},
        {REPORT_SOURCE_PORTS, 10114, "1"},
        {REPORT_SOURCE_PORTS, 10117, "6"},
        {REPORT_SOURCE_PORTS, 10118, "1000"},
        {REPORT_SOURCE_PORTS, 10119, "phys"},
        {REPORT_SOURCE_PORTS, 10120, "admin"},
        {REPORT_SOURCE_PORTS, 10121, "Gi1"},
        {REPORT_SOURCE_PORTS, 10122, "alias"},
        {REPORT_SOURCE_PORTS, 10123, "1,2"},
        {REPORT_SOURCE_PORTS, 10124, "r"},
        {REPORT_SOURCE_PORTS, 10125, "x"},
        {REPORT_SOURCE_PORTS, 10126, "e"},
        {REPORT_SOURCE_PORTS, 10127, "b"},
        {REPORT_SOURCE_PORTS, 10128, "mr"},
        {REPORT_SOURCE_PORTS, 10129, "mx"},
        {REPORT_SOURCE_PORTS, 10130, "me"},
        {REPORT_SOURCE_PORTS, 10131, "mb"},
        {REPORT_SOURCE_NODES, 10134, "NM"},
        {REPORT_SOURCE_NODES, 10135, "10.0.0.9"},
        {REPORT_SOURCE_NODES, 10136, "host"},
        {REPORT_SOURCE_NODES, 10137, "SW"},
        {REPORT_SOURCE_NODES, 10138, "1"},
        {REPORT_SOURCE_NODES, 10140, "pc"},
        {REPORT_SOURCE_NODES, 10141, "users"},
    };
    CReportItem report;
    Strings arrExpected;
    // The columns and the expected cells grow together, so a new field needs one line in the table
    // and a text in its record.
    for (const auto& [nSource, nField, pszText] : arrFields) {
        report.m_arrProperties.push_back(Column(true, nSource, nField));
        arrExpected.push_back(pszText);
    }
    EXPECT_EQ(RunUserReport(report, Snapshots(), m_settings).arrRows, Rows({arrExpected}));
}

TEST_F(ReportEngines, PortActivityAndManagement)
{
    AddDevice("UP");
    AddDevice("DOWN", [](CDbItem& d) { d.m_bActive = 0; });
    AddPort("UP", "1");
    AddPort("UP", "2", [](CDbItem& p) { p.m_bPortUp = 0; });
    AddPort("UP", "3");
    // This port is up, but its device is down: it shows as unmanaged in the activity column while
    // the management column still says yes. With the device missing altogether, as for GONE, the
    // port's own state is shown.
    AddPort("DOWN", "1");
    AddPort("GONE", "1", [](CDbItem& p) { p.m_bPortUp = 0; });
    // Being listed here changes both columns: UP/3 is up, yet reads "no" and "unmanaged".
    m_settings.m_arrUnmanagedPorts = {"UP/3"};
    Rows rows = User({Column(true, REPORT_SOURCE_PORTS, 10113), Column(true, REPORT_SOURCE_PORTS, 10114),
                      Column(true, REPORT_SOURCE_PORTS, 10115), Column(true, REPORT_SOURCE_PORTS, 10116)});
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows,
              Rows({{"DOWN", "1", "yes", "unmanaged"},
                    {"GONE", "1", "yes", "down"},
                    {"UP", "1", "yes", "up"},
                    {"UP", "2", "yes", "down"},
                    {"UP", "3", "no", "unmanaged"}}));
}

TEST_F(ReportEngines, MixedReportHasOnePortPerRowWithEveryDeviceField)
{
    // The device's fields must be filled in on each of its ports' rows, also those asked for after
    // the port's and the node's columns.
    AddDevice("SW", [](CDbItem& d) {
        d.m_strName = "core";
        d.m_strSysLocation = "hall";
        d.m_strSysUpTime = "8640000";
    });
    AddPort("SW", "1");
    AddPort("SW", "2");
    AddPort("SW", "3");
    AddPort("GONE", "1"); // its device is unknown: no row
    const auto Located = [](const char* pszIfIndex, const char* pszConnection) {
        // By value, since the function is called after Located has returned.
        return [=](CDbItem& n) {
            n.m_strNodeDevice = "SW";
            n.m_strNodeIfIndex = pszIfIndex;
            n.m_strNodeConnection = pszConnection;
        };
    };
    // Port 1: the direct node wins over lower MACs; port 2: the lowest MAC.
    AddNode("AA", Located("1", "2"));
    AddNode("BB", Located("1", "1"));
    AddNode("AB", Located("1", "3"));
    AddNode("ZZ", Located("2", "2"));
    AddNode("CC", Located("2", "2"));
    // A node on a port of the unknown device adds no row either: rows come from the ports, and
    // that port has none. Port 3 is the opposite case, a row whose node cell is empty.
    AddNode("ELSEWHERE", [](CDbItem& n) {
        n.m_strNodeDevice = "GONE";
        n.m_strNodeIfIndex = "1";
    });
    Rows rows = User({Column(true, REPORT_SOURCE_DEVICES, 10091), Column(true, REPORT_SOURCE_PORTS, 10114),
                      Column(true, REPORT_SOURCE_NODES, 10134), Column(true, REPORT_SOURCE_DEVICES, 10096),
                      Column(true, REPORT_SOURCE_DEVICES, 10094)});
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows,
              Rows({{"core", "1", "BB", "hall", "1:00:00:00"},
                    {"core", "2", "CC", "hall", "1:00:00:00"},
                    {"core", "3", "", "hall", "1:00:00:00"}}));
}

TEST_F(ReportEngines, RowRules)
{
    AddDevice("KEEP", [](CDbItem& d) { d.m_strName = "keep"; });
    AddDevice("DROP", [](CDbItem& d) { d.m_strName = "drop"; });
    // A failing first column adds nothing; a failing later one takes back
    // what the visible columns before it wrote.
    EXPECT_EQ(Column0(User({Column(true, REPORT_SOURCE_DEVICES, 10091, REPORT_CONDITION_EQUAL, "keep"),
                            Column(true, REPORT_SOURCE_DEVICES, 10088)})),
              Strings({"keep"}));
    AddDevice("KEEP", [](CDbItem& d) { d.m_strName = "keep"; });
    AddDevice("DROP", [](CDbItem& d) { d.m_strName = "drop"; });
    // The comparison ignores case, so the name "drop" equals "DROP" and fails. The MAC written by
    // the first column must then vanish with the row instead of staying behind as a lone cell.
    EXPECT_EQ(Column0(User({Column(true, REPORT_SOURCE_DEVICES, 10088),
                            Column(true, REPORT_SOURCE_DEVICES, 10091, REPORT_CONDITION_NOT_EQUAL, "DROP")})),
              Strings({"KEEP"}));
    // Every column hidden: no columns and no rows.
    AddDevice("KEEP");
    CReportItem report;
    report.m_arrProperties = {Column(false, REPORT_SOURCE_DEVICES, 10088)};
    const ReportResult result = RunUserReport(report, Snapshots(), m_settings);
    EXPECT_TRUE(result.arrColumns.empty());
    EXPECT_TRUE(result.arrRows.empty());
}

TEST_F(ReportEngines, UserReportColumnsAndTitles)
{
    CReportItem report;
    report.m_strName = "Alpha ports";
    // The items are written out because widths and visibility matter here: visible, width, source,
    // field, condition and value. The hidden one between the two visible ones has a width of 50
    // that must not turn up in the result.
    report.m_arrProperties = {{1, 80, REPORT_SOURCE_DEVICES, 10088, REPORT_CONDITION_NONE, "*"},
                              {0, 50, REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_NONE, "*"},
                              {1, 120, REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_NONE, "*"}};
    const ReportResult result = RunUserReport(report, Snapshots(), m_settings);
    EXPECT_EQ(result.strTitle, "User-define Report Information");
    EXPECT_EQ(result.strHeading, "Zandrel - report for Alpha ports");
    EXPECT_FALSE(result.bPercentWidths);
    ASSERT_EQ(result.arrColumns.size(), 2u);
    // The heading joins the names of source and field, since two sources can have fields of the
    // same name. The hidden item leaves no gap: the third property becomes column 1.
    EXPECT_EQ(result.arrColumns[0].strHeading, "Devices - Mac");
    EXPECT_EQ(result.arrColumns[0].nWidth, 80);
    // The widths are passed on as given in the properties, which is why bPercentWidths is false
    // here and true for the built-in reports.
    EXPECT_EQ(result.arrColumns[1].strHeading, "Ports - Rcv Rate");
    EXPECT_EQ(result.arrColumns[1].nWidth, 120);
}

TEST(ReportVocabulary, SourcesFieldsAndDates)
{
    // A field added to or taken from a source changes these counts.
    EXPECT_EQ(ReportFieldsOf(REPORT_SOURCE_DEVICES).size(), 25u);
    EXPECT_EQ(ReportFieldsOf(REPORT_SOURCE_PORTS).size(), 21u);
    EXPECT_EQ(ReportFieldsOf(REPORT_SOURCE_NODES).size(), 10u);
    EXPECT_EQ(ReportFieldsOf(REPORT_SOURCE_PORTS).front(), 10113);
    EXPECT_EQ(ReportFieldSource(10143), REPORT_SOURCE_NODES);
    // An id beyond the last node field belongs to no source and gives 0, which callers can test
    // for.
    EXPECT_EQ(ReportFieldSource(10144), 0);
    int nDates = 0;
    // Walks over every field id, so a new field without a name or description in the string table
    // fails here and the message gives its number.
    for (int n = IDS_REPORT_FIELD_FIRST; n <= int(IDS_REPORT_FIELD_LAST); ++n) {
        nDates += IsReportDateField(n);
        EXPECT_FALSE(ReportTermName(n).empty()) << n;
        EXPECT_FALSE(ReportTermDescription(n).empty()) << n;
    }
    EXPECT_EQ(nDates, 6);
    EXPECT_EQ(ReportTermName(10113), "Device");
    EXPECT_EQ(ReportTermDescription(10113), "The mac address of the device of the port. ");
    EXPECT_EQ(ReportTermName(REPORT_CONDITION_HIGHER_THAN), "Higher Than");
    // Conditions have a name but no description; the empty text is the expected answer, unlike for
    // fields.
    EXPECT_EQ(ReportTermDescription(REPORT_CONDITION_HIGHER_THAN), "");
    EXPECT_EQ(ReportTermName(REPORT_SOURCE_NODES), "Nodes");
}

} // namespace
