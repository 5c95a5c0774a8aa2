// The rows of the monitor's lists built from record maps: state icons, shown
// addresses, levels, locations, every filter and the counts.
#include "tests/viewer/monitor/MonitorFixture.h"
#include "viewer/monitor/MonitorRows.h"
#include "viewer/monitor/ThresholdLevel.h"
#include "viewer/resources/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The row of a key (column 0), or nullptr.
const std::vector<std::string>* RowOf(const MonitorRows& rows, const std::string& strKey, int* pState = nullptr,
                                      int* pTag = nullptr)
{
    // A linear search for the exact key. The result points into rows, so it is valid only while
    // rows lives and stays unchanged.
    for (size_t r = 0; r < rows.arrTexts.size(); ++r) {
        if (rows.arrTexts[r][0] != strKey)
            continue;
        if (pState)
            *pState = rows.arrImages[r][0];
        // A row's image list may stop after the state icon. That reads as -1, the same value the
        // tests expect for an address without a tag.
        if (pTag)
            *pTag = rows.arrImages[r].size() > 1 ? rows.arrImages[r][1] : -1;
        return &rows.arrTexts[r];
    }
    return nullptr;
}

TEST(ThresholdLevel, DefaultThresholdsAndShortLists)
{
    // Entry i is where level i+1 begins. The first bound is exclusive and the others inclusive: 0
    // is None and 0.5 Low, 19.99 is still Low and 20 is Moderate. Past the last entry the level
    // stays Severe, as 250 shows.
    const std::vector<double> defaults = ReadThresholds({"0", "20", "40", "60", "80"});
    const struct {
        double v;
        int nLevel;
    } cases[] = {{0, LEVEL_NONE},   {0.5, LEVEL_LOW},       {19.99, LEVEL_LOW}, {20, LEVEL_MODERATE},
                 {40, LEVEL_ELEVATED}, {60, LEVEL_HIGH}, {80, LEVEL_SEVERE}, {250, LEVEL_SEVERE}};
    for (const auto& c : cases)
        EXPECT_EQ(ThresholdLevel(c.v, defaults), c.nLevel) << c.v;
    // Three entries: "High" and "Severe" are never reached.
    const std::vector<double> three = ReadThresholds({"1", "5", "10"});
    // With 1, 5, 10 the value 1 does not exceed the first entry and gives None, 2 gives Low, and 5
    // meets the second entry and gives Moderate. However large the value, the third entry ends at
    // Elevated.
    EXPECT_EQ(ThresholdLevel(1, three), LEVEL_NONE);
    EXPECT_EQ(ThresholdLevel(2, three), LEVEL_LOW);
    EXPECT_EQ(ThresholdLevel(5, three), LEVEL_MODERATE);
    EXPECT_EQ(ThresholdLevel(1e9, three), LEVEL_ELEVATED);
    // An empty list has no bound to pass, so even a huge value has no level.
    EXPECT_EQ(ThresholdLevel(1e9, ReadThresholds({})), LEVEL_NONE);
}

TEST(MonitorRows, DeviceRowsStatesAddressesAndLevels)
{
    FixtureServer server;
    FillMonitorFixture(server);
    const CDatabaseFile& db = server.m_database;
    const MonitorRows rows =
        BuildDeviceRows(db.m_mapDevices, db.m_mapPorts, server.m_settings, {ID_FILTER_ALL_DEVICES, -1, ""});
    // Stops the test if the count is off. Nine of the twelve rows are then checked one by one
    // below.
    ASSERT_EQ(rows.arrTexts.size(), 12u);
    EXPECT_EQ(rows.nTotal, 12u);
    // Usage and errors are expected as the level's number in text: "0" is None, "1" Low, "2"
    // Moderate, "3" Elevated and "5" Severe.
    const struct {
        unsigned nDevice;
        int nState;
        const char* pszAddress;
        bool bTag;
        const char* pszName;
        const char* pszUsage;
        const char* pszErrors;
    } cases[] = {
        {1, STATE_ACTIVE, "10.0.0.9", false, "core-sw", "1", "0"},   // 0.5 over 0 is Low
        {2, STATE_ACTIVE, "10.0.0.6", true, "Edge-Two", "2", "1"},   // preferred entry; usage 20
        {3, STATE_ACTIVE, "10.0.0.7", false, "edge-three", "5", "3"}, // one address; errors on a 3-entry list
        {4, STATE_INACTIVE, "10.0.0.20", false, "down-sw", "0", "0"},
        {5, STATE_UNKNOWN, "10.0.0.21", false, "unmanaged-down", "0", "0"}, // unmanaged beats inactive
        {6, STATE_UNKNOWN, "10.0.0.22", false, "unmanaged-up", "0", "0"},
        {7, STATE_ACTIVE, "10.0.0.5", true, "wifi-ap", "0", "0"}, // no preferred entry; wireless bars off
        {8, STATE_ACTIVE, "10.0.0.10", false, "sys-eight", "0", "0"},
        {9, STATE_ACTIVE, "10.0.0.11", false, "", "3", "3"},
    };
    for (const auto& c : cases) {
        // Set afresh for each case, so that no state or tag carries over from the device before.
        int nState = -1;
        int nTag = -1;
        const auto* pRow = RowOf(rows, FixtureDevice(c.nDevice), &nState, &nTag);
        // Fatal, because the checks below dereference the row.
        ASSERT_NE(pRow, nullptr) << c.nDevice;
        EXPECT_EQ(nState, c.nState) << c.nDevice;
        EXPECT_EQ((*pRow)[1], c.pszAddress) << c.nDevice;
        EXPECT_EQ(nTag, c.bTag ? kMoreAddressesImage : -1) << c.nDevice;
        EXPECT_EQ((*pRow)[2], c.pszName) << c.nDevice;
        EXPECT_EQ((*pRow)[3], c.pszUsage) << c.nDevice;
        EXPECT_EQ((*pRow)[4], c.pszErrors) << c.nDevice;
    }

    // Without the bars every level is 0.
    server.m_settings.m_bAlertBars = 0;
    // The same maps are used again with only the setting changed, so a level such as the "5" of
    // device 3 can drop to "0" only through the bars flag.
    const MonitorRows plain =
        BuildDeviceRows(db.m_mapDevices, db.m_mapPorts, server.m_settings, {ID_FILTER_ALL_DEVICES, -1, ""});
    for (const auto& row : plain.arrTexts)
        EXPECT_TRUE(row[3] == "0" && row[4] == "0") << row[0];
}

TEST(MonitorRows, EveryFilterOfBothLists)
{
    FixtureServer server;
    FillMonitorFixture(server);
    const CDatabaseFile& db = server.m_database;
    // A filter is a command, a column and a text; the built-in commands pass -1 and no text. The
    // counts fit together: 7 active and 3 inactive make the 10 managed, and the 2 unmanaged
    // complete the 12, counting as neither active nor inactive. A column the list does not have,
    // such as 7, matches no row.
    const struct {
        MonitorFilter filter;
        size_t nRows;
        const char* pszCount;
    } devices[] = {
        {{ID_FILTER_ALL_DEVICES, -1, ""}, 12, "12"},
        {{ID_FILTER_ACTIVE_DEVICES, -1, ""}, 7, "7/12"},
        {{ID_FILTER_INACTIVE_DEVICES, -1, ""}, 3, "3/12"},
        {{ID_FILTER_MANAGED_DEVICES, -1, ""}, 10, "10/12"},
        {{ID_FILTER_UNMANAGED_DEVICES, -1, ""}, 2, "2/12"},
        {{ID_FILTER_USER_DEVICES, 0, "00aa00000001"}, 1, "1/12"},
        {{ID_FILTER_USER_DEVICES, 1, "10.0.0.6"}, 2, "2/12"}, // the whole address list, not the shown address
        {{ID_FILTER_USER_DEVICES, 2, "edge"}, 2, "2/12"},
        {{ID_FILTER_USER_DEVICES, 2, "EDGE"}, 2, "2/12"},
        {{ID_FILTER_USER_DEVICES, 2, "SYS-eight"}, 1, "1/12"}, // the system name stands in for the name
        {{ID_FILTER_USER_DEVICES, 7, "edge"}, 0, "0/12"},
        {{ID_FILTER_ALL_NODES, -1, ""}, 0, "0/12"}, // a command of the other list keeps nothing
    };
    for (const auto& c : devices) {
        const MonitorRows rows = BuildDeviceRows(db.m_mapDevices, db.m_mapPorts, server.m_settings, c.filter);
        EXPECT_EQ(rows.arrTexts.size(), c.nRows) << c.filter.nCommand << " " << c.filter.strValue;
        // Only the filter for all devices gives the plain form "12". The others give shown/total,
        // where the total stays 12 whatever the filter keeps, down to "0/12".
        EXPECT_EQ(FormatMonitorCount(rows.arrTexts.size(), rows.nTotal, c.filter.nCommand == ID_FILTER_ALL_DEVICES),
                  c.pszCount);
    }
    const struct {
        MonitorFilter filter;
        std::vector<unsigned> arrNodes;
    } nodes[] = {
        {{ID_FILTER_ALL_NODES, -1, ""}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{ID_FILTER_ACTIVE_NODES, -1, ""}, {1, 7}},
        {{ID_FILTER_INACTIVE_NODES, -1, ""}, {2}}, // not 3: its switch is inactive
        {{ID_FILTER_LOCATED_NODES, -1, ""}, {1, 2, 3, 4, 7, 8}},
        {{ID_FILTER_UNLOCATED_NODES, -1, ""}, {5, 6}},
        {{ID_FILTER_DIRECT_NODES, -1, ""}, {1, 3, 7, 8}},
        {{ID_FILTER_INDIRECT_NODES, -1, ""}, {2, 4}},
        {{ID_FILTER_USER_NODES, 0, "525400000003"}, {3}},
        {{ID_FILTER_USER_NODES, 1, "10.1.0.5"}, {5}},
        {{ID_FILTER_USER_NODES, 2, "pc-two"}, {2}},
        {{ID_FILTER_USER_NODES, 3, "core-sw (10.0.0.9)"}, {1, 2, 4}},
        {{ID_FILTER_USER_NODES, 3, "CORE-SW"}, {1, 2, 4}},
        {{ID_FILTER_USER_NODES, 4, "pc"}, {}},
        {{ID_FILTER_ALL_DEVICES, -1, ""}, {}},
    };
    for (const auto& c : nodes) {
        const MonitorRows rows =
            BuildNodeRows(db.m_mapNodes, db.m_mapDevices, db.m_mapPorts, server.m_settings, c.filter);
        std::vector<std::string> arrShown;
        for (const auto& row : rows.arrTexts)
            arrShown.push_back(row[0]);
        // The order of the built rows is not under test here, so the shown keys are sorted. The
        // expected ones are not: each case must list its nodes in ascending order.
        std::sort(arrShown.begin(), arrShown.end());
        std::vector<std::string> arrExpected;
        for (unsigned n : c.arrNodes)
            arrExpected.push_back(FixtureNode(n));
        EXPECT_EQ(arrShown, arrExpected) << c.filter.nCommand << " " << c.filter.strValue;
        // The total counts the nodes before filtering, so it is 8 even where no row is kept.
        EXPECT_EQ(rows.nTotal, 8u);
    }
}

TEST(MonitorRows, NodeStatesAndLocations)
{
    FixtureServer server;
    FillMonitorFixture(server);
    const CDatabaseFile& db = server.m_database;
    const MonitorRows rows = BuildNodeRows(db.m_mapNodes, db.m_mapDevices, db.m_mapPorts, server.m_settings,
                                           {ID_FILTER_ALL_NODES, -1, ""});
    // Only nodes 1, 2 and 7 get a definite state. A node can have a location and still be unknown:
    // 3 is on an inactive switch and 8 on an unmanaged one. The location reads "name (address) -
    // port", with the port's description in parentheses where it has one, as on node 1.
    const struct {
        unsigned nNode;
        int nState;
        const char* pszLocation;
    } cases[] = {
        {1, STATE_ACTIVE, "core-sw (10.0.0.9) - Gi0/1 (uplink)"},
        {2, STATE_INACTIVE, "core-sw (10.0.0.9) - Gi0/2"},
        {3, STATE_UNKNOWN, "down-sw (10.0.0.20) - Gi0/1"},
        {4, STATE_UNKNOWN, "core-sw (10.0.0.9) - Gi0/3"},
        {5, STATE_UNKNOWN, ""},
        {6, STATE_UNKNOWN, ""},
        {7, STATE_ACTIVE, "10.0.0.11 - Gi0/1"}, // a switch without names: its address alone
        {8, STATE_UNKNOWN, "unmanaged-up (10.0.0.22) - Gi0/1"},
    };
    for (const auto& c : cases) {
        int nState = -1;
        // The tag is left out here, so RowOf skips it and reports the state alone.
        const auto* pRow = RowOf(rows, FixtureNode(c.nNode), &nState);
        ASSERT_NE(pRow, nullptr) << c.nNode;
        EXPECT_EQ(nState, c.nState) << c.nNode;
        EXPECT_EQ((*pRow)[3], c.pszLocation) << c.nNode;
    }
}

} // namespace
