// The ranking of the performance view over hub snapshots: the ten highest
// bars in order and the tie rule, the 0.01 % threshold and the side that
// wins, the "Last seen" of maximum charts, the port-kind chain, the trunk
// filter and the trunk map of a selected device, the texts of a bar, and
// what the hub's filter leaves of a down or unmanaged port.
#include "tests/viewer/views/performance/PerformanceTestNet.h"
#include "viewer/core/hub/DatabaseFilter.h"
#include "viewer/views/controls/MapDetailText.h"
#include "viewer/views/performance/TopTenRanking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

using namespace performance_test;

namespace {

// Gives the values in chart order, so comparing them with a list checks the order and the number
// of bars at once. The comparison is exact, which suits the small whole numbers the tests use.
std::vector<double> Values(const TopChart& chart)
{
    std::vector<double> arr;
    for (const TopBar& bar : chart)
        arr.push_back(bar.dValue);
    return arr;
}

// Adds up the bars of every chart, so a port counts once for each chart that lists it. A total of
// 0 therefore says that no chart lists anything, which a check of one chart could not show.
size_t TotalBars(const TopCharts& charts)
{
    size_t n = 0;
    for (const TopChart& chart : charts)
        n += chart.size();
    return n;
}

} // namespace

// Runs the tie rule twice: through whole records and Rank(), then on InsertTopBar and TakesTopBar
// alone, where the chart's content before each insertion is known exactly.
TEST(TopTenRanking, TenHighestDescendingAndTiesGoAfter)
{
    Net net;
    net.Device(kCore, "core");
    for (int i = 1; i <= 12; ++i)
        net.Port(kCore, std::to_string(i), std::to_string(i)); // i % of 1 Gb/s: 10 i Mb/s
    const TopCharts charts = net.Rank();
    // Twelve ports compete for ten places, so ports 2 and 1 are missing at the end.
    EXPECT_EQ(Values(charts[TOP_USAGE]), (std::vector<double> {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    ASSERT_EQ(charts[TOP_UTILIZATION].size(), 10u);
    // Port 12 receives 12 % of 1000 Mb/s, which is 120 Mb/s.
    EXPECT_DOUBLE_EQ(charts[TOP_UTILIZATION][0].dValue, 120.0);
    EXPECT_EQ(charts[TOP_UTILIZATION][0].strKey, kCore + "/12");
    // No maxima, no broadcasts, no errors.
    EXPECT_TRUE(charts[TOP_USAGE_MAX].empty());
    EXPECT_TRUE(charts[TOP_BROADCASTS].empty());
    EXPECT_TRUE(charts[TOP_ERRORS_MAX].empty());

    // An equal value goes after the bars it equals; on a full chart an
    // eleventh equal to the tenth is not listed.
    TopChart chart;
    // Inserting 10 down to 1 fills the chart exactly: p10 stands at index 0, p5 at index 5 and p1
    // at index 9.
    for (int i = 10; i >= 1; --i)
        InsertTopBar(chart, i, {}, "", "", "p" + std::to_string(i));
    // The value equals the last bar's on a full chart, so p1 must keep its place.
    InsertTopBar(chart, 1, {}, "", "", "tie");
    EXPECT_EQ(chart.back().strKey, "p1");
    // The order becomes p10, p9, p8, p7, p6, p5, five, p4, p3, p2: the new bar goes behind its
    // equal, and the chart drops its last bar to stay at ten.
    InsertTopBar(chart, 5, {}, "", "", "five");
    ASSERT_EQ(chart.size(), 10u);
    EXPECT_EQ(chart[5].strKey, "p5");
    EXPECT_EQ(chart[6].strKey, "five");
    EXPECT_EQ(chart.back().strKey, "p2"); // p1 fell off
    // The last bar is now p2 with 2, and a value must be strictly higher to enter a full chart. So
    // 2 is refused and 2.5 is taken.
    EXPECT_FALSE(TakesTopBar(chart, 2));
    EXPECT_TRUE(TakesTopBar(chart, 2.5));
}

// The larger of the two rates supplies the value, and the two are not added: 3 and 7 give 7, and
// 0.005 with 0.009 stays out although the sum would pass 0.01. The threshold itself is listed, and
// text that is no number counts as no rate.
TEST(TopTenRanking, ThresholdAndTheSideThatSupplies)
{
    const struct {
        const char* pszRcv;
        const char* pszXmt;
        double dUsage; // 0: not listed
    } arrCases[] = {
        {"0.005", "0.009", 0}, {"0.01", "0", 0.01}, {"0", "0.01", 0.01},     {"3", "7", 7},
        {"7", "3", 7},         {"abc", "", 0},      {"0.009", "0.02", 0.02},
    };
    for (const auto& c : arrCases) {
        Net net;
        net.Device(kCore, "core");
        net.Port(kCore, "1", c.pszRcv, c.pszXmt);
        const TopCharts charts = net.Rank();
        SCOPED_TRACE(std::string(c.pszRcv) + " / " + c.pszXmt);
        // The 0 is a marker of the table and not an expected bar value, so the case ends here,
        // before the first bar of an empty chart would be read.
        if (c.dUsage == 0) {
            EXPECT_EQ(TotalBars(charts), 0u);
            continue;
        }
        ASSERT_EQ(charts[TOP_USAGE].size(), 1u);
        EXPECT_DOUBLE_EQ(charts[TOP_USAGE][0].dValue, c.dUsage);
        // One percent of the port's 1 Gb/s is 10 Mb/s, hence the factor: a usage of 0.02 % is 0.2
        // Mb/s.
        EXPECT_DOUBLE_EQ(charts[TOP_UTILIZATION][0].dValue, c.dUsage * 10);
    }
}

TEST(TopTenRanking, MaximumChartsTakeTheTimeOfTheirSide)
{
    Net net;
    net.Device(kCore, "core");
    // Gives the receive and transmit maxima different times, so that "Last seen" tells which side
    // supplied the bar. The current receive and transmit rates stay "0", and neither a current
    // broadcast rate nor an error maximum is set, which the empty charts at the end rely on.
    auto maxima = [&](const std::string& strIf, const char* pszRcv, const char* pszXmt) {
        CDbItem& port = net.Port(kCore, strIf, "0");
        port.m_strMaxRcvRate = pszRcv;
        port.m_strMaxXmtRate = pszXmt;
        port.m_strMaxRcvTime = "1600000000";
        port.m_strMaxXmtTime = "1650000000";
        port.m_strMaxBcastRate = "12";
        port.m_strMaxBcastTime = "1610000000";
        port.m_strErrRate = "2";
    };
    maxima("1", "50", "50"); // a tie: the receive side
    maxima("2", "10", "40"); // transmit
    const TopCharts charts = net.Rank();
    ASSERT_EQ(charts[TOP_USAGE_MAX].size(), 2u);
    EXPECT_EQ(DetailValue(charts[TOP_USAGE_MAX][0].strDetail, "Last seen"), DetailDateTime("1600000000"));
    EXPECT_EQ(DetailValue(charts[TOP_UTILIZATION_MAX][0].strDetail, "Last seen"), DetailDateTime("1600000000"));
    // The second bar is port 2: its transmit maximum of 40 beats 10 on the receive side, so the
    // transmit time goes with it. Its utilization is 40 % of 1000 Mb/s, which is 400.
    EXPECT_EQ(DetailValue(charts[TOP_USAGE_MAX][1].strDetail, "Last seen"), DetailDateTime("1650000000"));
    EXPECT_DOUBLE_EQ(charts[TOP_UTILIZATION_MAX][1].dValue, 400.0);
    // Both ports tie at 12 with the same time, so this holds whichever of them comes first.
    EXPECT_EQ(DetailValue(charts[TOP_BROADCASTS_MAX][0].strDetail, "Last seen"), DetailDateTime("1610000000"));
    // Current values: the port's last seen.
    EXPECT_EQ(DetailValue(charts[TOP_ERRORS][0].strDetail, "Last seen"), DetailDateTime("1700000000"));
    // Each chart ranks by its own rate: a maximum does not bring a port into the chart of current
    // values, nor a current error rate into the errors maximum.
    EXPECT_TRUE(charts[TOP_USAGE].empty());
    EXPECT_TRUE(charts[TOP_BROADCASTS].empty());
    EXPECT_TRUE(charts[TOP_ERRORS_MAX].empty());
}

TEST(TopTenRanking, PortKindsAndTrunkFilter)
{
    // Each row gives a port type, the four kind options and whether the port is listed. In the
    // rows for ethernetCsmacd, Wireless LAN and propPointToPoint that expect no bar, the three
    // other options are on, so a port whose kind is switched off is not picked up by another.
    // Virtual Ethernet is different: with standard off, the virtual option still takes it.
    const struct {
        const char* pszType;
        bool bStandard, bWireless, bVirtual, bUnknown;
        bool bListed;
    } arrCases[] = {
        {"Virtual Ethernet", false, false, true, false, true}, // "thernet" + "irtual": virtual once standard is off
        {"Virtual Ethernet", false, false, false, true, false},
        {"ethernetCsmacd", false, true, true, true, false}, // Ethernet is never "other"
        {"ethernetCsmacd", true, false, false, false, true},
        {"ieee80211", false, true, false, false, true},
        {"Wireless LAN", true, false, true, true, false},
        {"propPointToPoint", false, false, false, true, true},
        {"propPointToPoint", true, true, true, false, false},
    };
    for (const auto& c : arrCases) {
        Net net;
        net.Device(kCore, "core");
        // The rate of 5 is well above the threshold, so only the kind options can keep this port
        // out.
        net.Port(kCore, "1", "5", "0", c.pszType);
        net.options.m_bViewItemsStandard = c.bStandard;
        net.options.m_bViewItemsWireless = c.bWireless;
        net.options.m_bViewItemsVirtual = c.bVirtual;
        net.options.m_bViewItemsUnknown = c.bUnknown;
        SCOPED_TRACE(c.pszType);
        EXPECT_EQ(net.Rank()[TOP_USAGE].size(), c.bListed ? 1u : 0u);
    }

    // core/1 carries edge (a trunk); core/2 does not.
    Net net;
    net.Device(kCore, "core");
    net.Device(kEdge, "edge", kEdge + "/9", kCore + "/1");
    net.Port(kCore, "1", "5");
    net.Port(kCore, "2", "6");
    net.Port(kEdge, "9", "7");
    // Ranks anew at each call, because it refers to net and so sees the options changed between
    // the calls. It returns a set, as only the choice of ports matters here and not their order.
    auto keys = [&] {
        std::set<std::string> arr;
        // The charts need a name of their own: looping directly over net.Rank()[TOP_USAGE] would,
        // before C++23, walk into a temporary that is already destroyed.
        const TopCharts charts = net.Rank();
        for (const TopBar& bar : charts[TOP_USAGE])
            arr.insert(bar.strKey);
        return arr;
    };
    // Neither trunk option has been touched yet, so this also fixes the default: trunk and other
    // ports are both listed.
    EXPECT_EQ(keys(), (std::set<std::string> {kCore + "/1", kCore + "/2", kEdge + "/9"}));
    net.options.m_bViewItemsUntrunking = 0;
    // Both ends of the link stay: the downlink core/1 and the uplink edge/9 are trunk ports alike.
    EXPECT_EQ(keys(), (std::set<std::string> {kCore + "/1", kEdge + "/9"}));
    net.options.m_bViewItemsUntrunking = 1;
    net.options.m_bViewItemsTrunking = 0;
    EXPECT_EQ(keys(), (std::set<std::string> {kCore + "/2"}));
    // The two options divide the ports between them, so with both off nothing is left for any
    // chart.
    net.options.m_bViewItemsUntrunking = 0;
    EXPECT_EQ(TotalBars(net.Rank()), 0u);
}

TEST(TopTenRanking, SelectedDeviceTrunksLabelsAndTexts)
{
    Net net;
    CDbItem& core = net.Device(kCore, "core.example.net");
    core.m_strIpList = "10.0.0.1;10.0.9.1;";
    // A preferred address is written as the device's MAC, a slash and the address. It names the
    // second address of core's list, so taking simply the first one would show up in the titles
    // below.
    net.doc.m_arrPreferredAddresses = {kCore + "/10.0.9.1"};
    // The empty name makes the title fall back to the system name, edge-sys.
    net.Device(kEdge, "", kEdge + "/9", kCore + "/1").m_strSysName = "edge-sys";
    net.Device(kLeaf, "leaf", kLeaf + "/3", kEdge + "/4");
    CDbItem& port = net.Port(kEdge, "4", "5");
    port.m_strPortAlias = "to leaf";
    port.m_strPortVlans = "10;20;";
    net.Port(kEdge, "9", "3");
    net.Port(kCore, "1", "8");

    // All devices: every linked device's uplink and downlink.
    EXPECT_EQ(net.Trunks({}),
              (std::unordered_set<std::string> {kEdge + "/9", kCore + "/1", kLeaf + "/3", kEdge + "/4"}));
    // Edge selected: its own uplink and the downlink of the leaf on it.
    EXPECT_EQ(net.Trunks(kEdge), (std::unordered_set<std::string> {kEdge + "/9", kEdge + "/4"}));
    // A device whose downlink lies on itself keeps its uplink out.
    EXPECT_EQ(net.Trunks(kCore), (std::unordered_set<std::string> {kCore + "/1"}));

    TopCharts charts = net.Rank();
    ASSERT_EQ(charts[TOP_USAGE].size(), 3u);
    EXPECT_EQ(charts[TOP_USAGE][0].strLabel, "core.example.net\nGi1/1");
    // Usage orders the bars core/1 with 8, edge/4 with 5 and edge/9 with 3, so index 1 is the port
    // that has an alias and VLANs. The reference points into charts and must not be used once
    // charts is assigned again below.
    const TopBar& bar = charts[TOP_USAGE][1];
    EXPECT_EQ(bar.strLabel, "edge-sys\nGi1/4");
    EXPECT_EQ(bar.strDetail,
              "Switch=edge-sys&Name=Gi1/4&Alias=to leaf&Speed=1 Gb&Vlans=10;20;&Last seen="
                  + DetailDateTime("1700000000"));

    // With edge selected, core/1 drops out although it has the highest rate, and the labels lose
    // the device line, since all bars belong to one device.
    charts = net.Rank(kEdge);
    ASSERT_EQ(charts[TOP_USAGE].size(), 2u);
    EXPECT_EQ(charts[TOP_USAGE][0].strLabel, "Gi1/4");
    EXPECT_EQ(charts[TOP_USAGE][1].strLabel, "Gi1/9");

    // Addresses as titles: the preferred address of a device with several.
    net.options.m_bViewNames = 0;
    charts = net.Rank();
    EXPECT_EQ(charts[TOP_USAGE][0].strLabel, "10.0.9.1\nGi1/1");
    // The test sets no address on edge, so this is the one its record was made with. Net::Device
    // numbers devices in the order they are added, and edge is number 2.
    EXPECT_EQ(DetailValue(charts[TOP_USAGE][1].strDetail, "Switch"), "10.0.0.2");
    // The snapshots are held in locals because the ranking is given only the objects, not the
    // pointers that keep them alive.
    const auto pDevices = MakeHubDevices(CloneDbMap(net.devices), net.doc);
    const auto pPorts = MakeHubPorts(CloneDbMap(net.ports));
    const CTopTenRanking ranking(*pDevices, *pPorts, net.doc.m_arrPreferredAddresses, net.options);
    EXPECT_EQ(ranking.SelectedTitle(kCore), "10.0.9.1");
    // An unknown device gives no title at all rather than an empty one, so a caller can tell the
    // two apart.
    EXPECT_EQ(ranking.SelectedTitle("000000000000"), std::nullopt);
    // A selected device gone from the hub: no port passes.
    EXPECT_EQ(TotalBars(net.Rank("000000000000")), 0u);
}

TEST(TopTenRanking, DownAndUnmanagedPortsReachNoChart)
{
    Net net;
    net.Device(kCore, "core");
    // Fills current and maximum rates far above the threshold, so a port made here would enter
    // charts if the filter let it through.
    auto busy = [&](const std::string& strIf, bool bUp) {
        CDbItem& port = net.Port(kCore, strIf, "20", "30");
        port.m_bPortUp = bUp;
        port.m_strMaxRcvRate = "40";
        port.m_strErrRate = "3";
        port.m_strMaxErrRate = "4";
        port.m_strBcastRate = "100";
        port.m_strMaxBcastRate = "200";
    };
    // Each port has just one reason to be left out: port 1 is down but managed, port 2 is up but
    // unmanaged.
    busy("1", false);
    busy("2", true);
    net.doc.m_arrUnmanagedPorts = {kCore + "/2"};
    // Through the hub's own filter, as the view sees them.
    CDatabaseFile file;
    file.m_mapDevices = CloneDbMap(net.devices);
    file.m_mapPorts = CloneDbMap(net.ports);
    // Net::Rank() would not do here, because it builds the snapshots straight from the records
    // without this filter. The file is moved in and must not be used afterwards; net keeps its own
    // records, as the file got clones.
    const FilteredDatabase filtered = FilterDatabase(std::move(file), net.doc, {});
    const TopCharts charts = CTopTenRanking(*filtered.pDevices, *filtered.pPorts, {}, net.options).RebuildCharts({});
    EXPECT_EQ(TotalBars(charts), 0u);
}

TEST(TopTenRanking, SlicesSideBySideGiveTheChartsOfOneWalk)
{
    // Many devices with few distinct values, so ties cross the slices.
    Net net;
    // Makes 1000 ports whose usage takes only the values 1 to 12, since the transmit rate of 1
    // replaces a receive rate of 0. Far more than ten ports share the top value, so the tie order
    // alone decides which are listed.
    for (int d = 0; d < 200; ++d) {
        char szMac[13];
        // Four zeros and eight hex digits make the twelve characters of a MAC, and with the
        // closing null they fill the buffer exactly. Device 199 becomes 0000000000C7.
        std::snprintf(szMac, sizeof szMac, "0000%08X", d);
        net.Device(szMac, "dev" + std::to_string(d));
        for (int p = 1; p <= 5; ++p) {
            CDbItem& port = net.Port(szMac, std::to_string(p), std::to_string((d * 7 + p) % 13), "1");
            port.m_strMaxXmtRate = std::to_string((d + p) % 9);
            port.m_strBcastRate = std::to_string(d % 4);
            port.m_strErrRate = std::to_string((d * p) % 3);
            port.m_strMaxBcastRate = std::to_string(d % 5);
            port.m_strMaxErrRate = std::to_string(p % 2);
        }
    }
    const auto pDevices = MakeHubDevices(CloneDbMap(net.devices), net.doc);
    const auto pPorts = MakeHubPorts(CloneDbMap(net.ports));
    CTopTenRanking ranking(*pDevices, *pPorts, net.doc.m_arrPreferredAddresses, net.options);
    // More than the 1000 ports there are, so one slice holds them all and its charts serve as the
    // reference. The second run, with 100 per slice, has to merge several.
    ranking.m_nPortsPerSlice = 1000000;
    const TopCharts whole = ranking.RebuildCharts({});
    ranking.m_nPortsPerSlice = 100;
    EXPECT_EQ(ranking.RebuildCharts({}), whole);
    // Guards the comparison above, which two empty results would pass as well.
    for (const TopChart& chart : whole)
        EXPECT_EQ(chart.size(), 10u);
}

TEST(TopTenRanking, ChartsAreTheHeadsOfAStableSortOfEveryPort)
{
    // 300 devices of 6 ports with values of few kinds (ties everywhere),
    // some down to nothing; the charts must be the first ten of every port
    // sorted by value, highest first, equal values in the walk's order.
    Net net;
    for (int d = 0; d < 300; ++d) {
        char szMac[13];
        std::snprintf(szMac, sizeof szMac, "0000%08X", d);
        net.Device(szMac, "dev" + std::to_string(d));
        for (int p = 1; p <= 6; ++p) {
            // The transmit rate is 0, so usage equals the receive rate and the expected list can
            // be read from that one column.
            CDbItem& port = net.Port(szMac, std::to_string(p), std::to_string((d * 13 + p * 7) % 11), "0");
            port.m_strBcastRate = std::to_string((d + 3 * p) % 6);
            port.m_strErrRate = std::to_string((d * p) % 4);
        }
    }
    const auto pDevices = MakeHubDevices(CloneDbMap(net.devices), net.doc);
    const auto pPorts = MakeHubPorts(CloneDbMap(net.ports));

    struct Entry {
        double dValue;
        std::string strKey;
    };
    // Pairs each chart with the text column that holds its rate, so the expected order comes from
    // the records and not from the ranking's own code.
    const struct {
        TopChartIndex nChart;
        size_t nRate;
    } charts[] = {{TOP_USAGE, CDbItemTexts::k_m_strRcvRate},
                  {TOP_BROADCASTS, CDbItemTexts::k_m_strBcastRate},
                  {TOP_ERRORS, CDbItemTexts::k_m_strErrRate}};
    CTopTenRanking ranking(*pDevices, *pPorts, net.doc.m_arrPreferredAddresses, net.options);
    // The 1800 ports fit into one slice first and are then split at 150, so both the plain walk
    // and the merging are held against the same expected order.
    for (const size_t nPerSlice : {size_t(1000000), size_t(150)}) {
        ranking.m_nPortsPerSlice = nPerSlice;
        const TopCharts ranked = ranking.RebuildCharts({});
        for (const auto& chart : charts) {
            std::vector<Entry> arrAll;
            // The walk goes device by device over the snapshot's rates.
            for (const HubPortRates& rates : pPorts->m_arrRates) {
                const CDbItem* pPort = rates.pPort;
                // std::stod throws on a text without a number, so every port of this net must have
                // all three rates set, as the loop above does.
                const double dValue = std::stod(std::string(pPort->m_texts.Get(chart.nRate)));
                // The rates are whole numbers, so leaving out 0 gives the same ports as the 0.01
                // threshold would.
                if (dValue > 0)
                    arrAll.push_back({dValue, pPort->m_strPortDevice.str() + "/" + pPort->m_strPortIfIndex.str()});
            }
            // The sort has to be stable: std::sort could reorder equal values, and the expected
            // keys depend on ties keeping the walk's order.
            std::stable_sort(arrAll.begin(), arrAll.end(),
                             [](const Entry& a, const Entry& b) { return a.dValue > b.dValue; });
            // The minimum lets this only shorten the list; a plain resize to kTopBars would pad a
            // shorter one with blank entries.
            arrAll.resize(std::min<size_t>(arrAll.size(), kTopBars));
            const TopChart& bars = ranked[size_t(chart.nChart)];
            // Stops the test on a difference, because the loop below indexes both lists by the
            // size of one.
            ASSERT_EQ(bars.size(), arrAll.size()) << chart.nChart;
            for (size_t i = 0; i < bars.size(); ++i) {
                EXPECT_EQ(bars[i].dValue, arrAll[i].dValue) << chart.nChart << " bar " << i;
                EXPECT_EQ(bars[i].strKey, arrAll[i].strKey) << chart.nChart << " bar " << i << " slice " << nPerSlice;
            }
        }
    }
}
