// The data hub: snapshots handed out without copies, figures computed at
// hand-over, and the refusal of one hand-over after the viewer's own change.
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/DatabaseFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

namespace {

std::unique_ptr<CDbItem> Device(const std::string& strMac, bool bActive, const char* pszAvailability)
{
    auto p = std::make_unique<CDbItem>();
    p->m_strMac = strMac;
    p->m_bActive = bActive;
    p->m_strAvailability = pszAvailability;
    return p;
}

std::unique_ptr<CDbItem> Port(const char* pszRcv, const char* pszXmt)
{
    auto p = std::make_unique<CDbItem>();
    p->m_strRcvRate = pszRcv;
    p->m_strXmtRate = pszXmt;
    return p;
}

std::unique_ptr<CDbItem> Node(const char* pszConnection)
{
    auto p = std::make_unique<CDbItem>();
    p->m_strNodeConnection = pszConnection;
    return p;
}

std::unique_ptr<CAlertItem> Alert(const char* pszKind)
{
    auto p = std::make_unique<CAlertItem>();
    p->m_strKind = pszKind;
    return p;
}

std::shared_ptr<HubDevices> ThreeDevices()
{
    CObMap<CDbItem> map;
    map.SetAt("A", Device("A", true, "0.0006"));
    map.SetAt("B", Device("B", false, "0.0006"));
    map.SetAt("C", Device("C", false, "0.0006"));
    CZandrelDoc doc;
    doc.m_arrUnmanagedDevices = {"C"};
    return MakeHubDevices(std::move(map), doc);
}

std::shared_ptr<HubAlerts> Alerts(const std::vector<std::string>& arrKeys, const std::string& strServer)
{
    CObMap<CAlertItem> map;
    for (const std::string& strKey : arrKeys)
        map.SetAt(strKey, Alert(strKey.ends_with("1") ? "Threshold" : "State"));
    return MakeHubAlerts(std::move(map), strServer);
}

// The ports' rates are read once into one array, device by device with
// each device's ports in the map's order, and each device's run found by
// its key; a text that is empty or not a number reads as 0.
TEST(DataHub, PortRatesLieDeviceByDeviceInTheMapsOrder)
{
    CObMap<CDbItem> ports;
    const struct {
        const char *pszKey, *pszDevice, *pszRcv, *pszMaxErr, *pszSpeed;
    } rows[] = {{"A/1", "A", "10", "1", "100000000"}, {"B/1", "B", "", "", "1000000000"},
                {"A/2", "A", "0.5", "2.25", ""},      {"B/7", "B", "x", "0", "10"},
                {"C/3", "C", "99.75", "", "0"},       {"A/3", "A", "0", "7", "100"}};
    for (const auto& row : rows) {
        auto pPort = Port(row.pszRcv, "1");
        pPort->m_strPortDevice = row.pszDevice;
        pPort->m_strMaxErrRate = row.pszMaxErr;
        pPort->m_strPortSpeed = row.pszSpeed;
        ports.SetAt(row.pszKey, std::move(pPort));
    }
    const auto pPorts = MakeHubPorts(std::move(ports));
    ASSERT_EQ(pPorts->m_arrRates.size(), 6u);
    // Each device's keys in the map's order.
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& [strKey, pPort] : pPorts->m_map)
        expected[std::string(strKey.substr(0, 1))].emplace_back(strKey);
    ASSERT_EQ(expected.size(), 3u);
    const std::map<std::string, std::array<double, 3>> numbers = {{"A/1", {10, 1, 1e8}},   {"B/1", {0, 0, 1e9}},
                                                                  {"A/2", {0.5, 2.25, 0}}, {"B/7", {0, 0, 10}},
                                                                  {"C/3", {99.75, 0, 0}},  {"A/3", {0, 7, 100}}};
    size_t nCovered = 0;
    for (const auto& [strDevice, arrKeys] : expected) {
        const auto [nFirst, nEnd] = pPorts->RatesOf(strDevice);
        ASSERT_EQ(nEnd - nFirst, arrKeys.size()) << strDevice;
        std::vector<const CDbItem*> arrExpected;
        for (const std::string& strKey : arrKeys)
            arrExpected.push_back(pPorts->m_map.Lookup(strKey));
        EXPECT_EQ(pPorts->PortsOf(strDevice), arrExpected) << strDevice;
        nCovered += nEnd - nFirst;
        for (size_t i = 0; i < arrKeys.size(); ++i) {
            const HubPortRates& rates = pPorts->m_arrRates[nFirst + i];
            EXPECT_EQ(rates.pPort, pPorts->m_map.Lookup(arrKeys[i])) << arrKeys[i];
            const std::array<double, 3>& n = numbers.at(arrKeys[i]);
            EXPECT_EQ(rates.dRcv, n[0]) << arrKeys[i];
            EXPECT_EQ(rates.dXmt, 1.0) << arrKeys[i];
            EXPECT_EQ(rates.dMaxErr, n[1]) << arrKeys[i];
            EXPECT_EQ(rates.dSpeed, n[2]) << arrKeys[i];
        }
    }
    EXPECT_EQ(nCovered, 6u);
    EXPECT_EQ(pPorts->RatesOf("D").second, 0u);
    // The usage gauge's sum: the larger of receive and transmit, per port.
    EXPECT_DOUBLE_EQ(pPorts->m_dUsageSum, 10 + 1 + 1 + 1 + 99.75 + 1);
}

// The filter over maps far longer than its look-ahead, with records dropped
// all along the walks: it keeps and drops what its rules say for every
// record, worked out here entry by entry.
TEST(DataHub, TheFilterDropsTheSameRecordsAllAlongLongMaps)
{
    CDatabaseFile file;
    std::set<std::string> keptDevices, activeDevices, deviceAddresses;
    for (int i = 0; i < 40; ++i) {
        const std::string strMac = "D" + std::to_string(i);
        auto pDevice = Device(strMac, i % 5 != 0, "1");
        pDevice->m_bRemoved = i % 9 == 4;
        pDevice->m_strIpList = "10.9.0." + std::to_string(i);
        deviceAddresses.insert(pDevice->m_strIpList.str()); // a dropped device's too
        if (!pDevice->m_bRemoved) {
            keptDevices.insert(strMac);
            if (pDevice->m_bActive)
                activeDevices.insert(strMac);
        }
        file.m_mapDevices.SetAt(strMac, std::move(pDevice));
    }
    std::set<std::string> keptPorts, keptAddresses;
    for (int n = 0; n < 300; ++n) {
        const std::string strDevice = "D" + std::to_string(n % 45); // D40 to D44 do not exist
        const std::string strKey = strDevice + "/" + std::to_string(n);
        auto pPort = Port("5", "6");
        pPort->m_strPortDevice = strDevice;
        pPort->m_strPortPhysAddress = "P" + std::to_string(n);
        pPort->m_strPortDescr = "descr " + strKey;
        pPort->m_strMaxRcvTime = "time " + strKey; // after the rates
        pPort->m_bPortUp = n % 3 != 0;
        pPort->m_bPortRemoved = n % 17 == 0;
        if (keptDevices.contains(strDevice) && !pPort->m_bPortRemoved) {
            keptPorts.insert(strKey);
            keptAddresses.insert(pPort->m_strPortPhysAddress.str());
        }
        file.m_mapPorts.SetAt(strKey, std::move(pPort));
    }
    std::set<std::string> keptNodes;
    for (int n = 0; n < 400; ++n) {
        auto pNode = Node("1");
        pNode->m_strNodeMac = n % 7 == 0 ? "D" + std::to_string(n % 40)
            : n % 11 == 0                ? "P" + std::to_string(n % 300)
                                         : "M" + std::to_string(n);
        pNode->m_strNodeIp = n % 19 == 0 ? "10.9.0." + std::to_string(n % 40) : "10.1." + std::to_string(n);
        pNode->m_bNodeRemoved = n % 13 == 0;
        const std::string strMac = pNode->m_strNodeMac.str();
        if (!pNode->m_bNodeRemoved && !keptDevices.contains(strMac) && !keptAddresses.contains(strMac)
            && !deviceAddresses.contains(pNode->m_strNodeIp.str()))
            keptNodes.insert("N" + std::to_string(n));
        file.m_mapNodes.SetAt("N" + std::to_string(n), std::move(pNode));
    }

    const FilteredDatabase filtered = FilterDatabase(std::move(file), CZandrelDoc(), {});
    std::set<std::string> devices, ports, nodes;
    for (const auto& [strKey, pDevice] : filtered.pDevices->m_map)
        devices.emplace(strKey);
    for (const auto& [key, pPort] : filtered.pPorts->m_map) {
        const std::string strKey(key);
        ports.insert(strKey);
        // Down, or on an inactive device: no rates.
        const bool bUp = pPort->m_bPortUp != 0;
        EXPECT_EQ(bUp,
                  std::stoi(strKey.substr(strKey.find('/') + 1)) % 3 != 0
                      && activeDevices.contains(pPort->m_strPortDevice.str()))
            << strKey;
        EXPECT_EQ(pPort->m_strRcvRate.str(), bUp ? "5" : "0") << strKey;
        // The other texts stay as they were.
        EXPECT_EQ(pPort->m_strPortDevice.str(), strKey.substr(0, strKey.find('/'))) << strKey;
        EXPECT_EQ(pPort->m_strPortPhysAddress.str(), "P" + strKey.substr(strKey.find('/') + 1)) << strKey;
        EXPECT_EQ(pPort->m_strPortDescr.str(), "descr " + strKey) << strKey;
        EXPECT_EQ(pPort->m_strMaxRcvTime.str(), "time " + strKey) << strKey;
    }
    for (const auto& [strKey, pNode] : filtered.pNodes->m_map)
        nodes.emplace(strKey);
    EXPECT_EQ(devices, keptDevices);
    EXPECT_EQ(ports, keptPorts);
    EXPECT_EQ(nodes, keptNodes);
    // The snapshots list the records kept, in their maps' order.
    const auto walk = [](const CObMap<CDbItem>& map) {
        std::vector<const CDbItem*> arrRecords;
        for (const auto& [strKey, pRecord] : map)
            arrRecords.push_back(pRecord);
        return arrRecords;
    };
    EXPECT_EQ(filtered.pPorts->m_arrInOrder, walk(filtered.pPorts->m_map));
    EXPECT_EQ(filtered.pNodes->m_arrInOrder, walk(filtered.pNodes->m_map));
    // Every rule dropped some of each.
    EXPECT_LT(keptPorts.size(), 250u);
    EXPECT_LT(keptNodes.size(), 300u);
}

// The nodes located on a device, in the map's order; a node on no device is
// on no list.
TEST(DataHub, NodesOnADeviceInTheMapsOrder)
{
    CObMap<CDbItem> nodes;
    const struct {
        const char *pszKey, *pszDevice;
    } rows[] = {{"n1", "A"}, {"n2", "B"}, {"n3", ""}, {"n4", "A"}, {"n5", "C"}, {"n6", "A"}, {"n7", "B"}};
    for (const auto& row : rows) {
        auto pNode = std::make_unique<CDbItem>();
        pNode->m_strNodeDevice = row.pszDevice;
        nodes.SetAt(row.pszKey, std::move(pNode));
    }
    const auto pNodes = MakeHubNodes(std::move(nodes));
    std::map<std::string, std::vector<const CDbItem*>> expected;
    for (const auto& [strKey, pNode] : pNodes->m_map) {
        if (!pNode->m_strNodeDevice.empty())
            expected[pNode->m_strNodeDevice.str()].push_back(pNode);
    }
    ASSERT_EQ(expected.size(), 3u);
    for (const auto& [strDevice, arrNodes] : expected)
        EXPECT_EQ(pNodes->NodesOn(strDevice), arrNodes) << strDevice;
    EXPECT_TRUE(pNodes->NodesOn("").empty());
    EXPECT_EQ(pNodes->m_byDevice.size(), 3u);
}

// Records of a thousand devices, interleaved, with keys that start others
// ("D1", "D10", "D100"): each device's list and run of rates hold its own
// records in the map's order, however large the devices' table grows.
TEST(DataHub, RecordsOfManyDevicesGoToTheirOwnDevice)
{
    CObMap<CDbItem> ports, nodes;
    for (int n = 0; n < 5000; ++n) {
        const std::string strDevice = "D" + std::to_string(n * 7919 % 1000);
        auto pPort = Port("1", "0");
        pPort->m_strPortDevice = strDevice;
        ports.SetAt(strDevice + "/" + std::to_string(n), std::move(pPort));
        auto pNode = Node("1");
        pNode->m_strNodeDevice = n % 7 == 0 ? std::string() : strDevice;
        nodes.SetAt("N" + std::to_string(n), std::move(pNode));
    }
    const auto pPorts = MakeHubPorts(std::move(ports));
    const auto pNodes = MakeHubNodes(std::move(nodes));
    // Each device's records in the map's order, worked out by a plain map.
    std::map<std::string, std::vector<const CDbItem*>> portsOf, nodesOf;
    for (const auto& [strKey, pPort] : pPorts->m_map)
        portsOf[pPort->m_strPortDevice.str()].push_back(pPort);
    for (const auto& [strKey, pNode] : pNodes->m_map) {
        if (!pNode->m_strNodeDevice.empty())
            nodesOf[pNode->m_strNodeDevice.str()].push_back(pNode);
    }
    ASSERT_EQ(portsOf.size(), 1000u);
    EXPECT_EQ(pPorts->m_byDevice.size(), 1000u);
    EXPECT_EQ(pPorts->m_rateRuns.size(), 1000u);
    for (const auto& [strDevice, arrExpected] : portsOf) {
        EXPECT_EQ(pPorts->PortsOf(strDevice), arrExpected) << strDevice;
        const auto [nFirst, nEnd] = pPorts->RatesOf(strDevice);
        std::vector<const CDbItem*> arrRun;
        for (size_t i = nFirst; i < nEnd; ++i)
            arrRun.push_back(pPorts->m_arrRates[i].pPort);
        EXPECT_EQ(arrRun, arrExpected) << strDevice;
    }
    ASSERT_EQ(nodesOf.size(), 1000u);
    EXPECT_EQ(pNodes->m_byDevice.size(), 1000u);
    for (const auto& [strDevice, arrExpected] : nodesOf)
        EXPECT_EQ(pNodes->NodesOn(strDevice), arrExpected) << strDevice;
    EXPECT_TRUE(pNodes->NodesOn("").empty());
}

TEST(DataHub, SnapshotsAreSharedAndFiguresComputedAtHandOver)
{
    CDataHub hub;
    EXPECT_EQ(hub.CopyDevices()->Total(), 0u);
    hub.SetIgnoredDevices({"B"});
    ASSERT_TRUE(hub.SetDevices(ThreeDevices()));

    CObMap<CDbItem> ports;
    ports.SetAt("A/1", Port("10", "20.5"));
    ports.SetAt("A/2", Port("7", "3"));
    ASSERT_TRUE(hub.SetPorts(MakeHubPorts(std::move(ports))));
    CObMap<CDbItem> nodes;
    for (const char* psz : {"1", "2", "7", "0", "", "1"})
        nodes.SetAt(std::string("n") + psz + std::to_string(nodes.GetCount()), Node(psz));
    ASSERT_TRUE(hub.SetNodes(MakeHubNodes(std::move(nodes))));

    // Two readers get the one object.
    EXPECT_EQ(hub.CopyDevices().get(), hub.CopyDevices().get());
    EXPECT_EQ(hub.CopyNodes().get(), hub.CopyNodes().get());

    const HubCounters counters = hub.Counters();
    EXPECT_EQ(counters.nTotalDevices, 3u);
    EXPECT_EQ(counters.nActiveDevices, 1u); // the unmanaged C counts in neither
    EXPECT_EQ(counters.nInactiveDevices, 1u);
    EXPECT_EQ(counters.nInactiveNotIgnored, 1u);        // C; B is ignored
    EXPECT_DOUBLE_EQ(counters.dAvailabilitySum, 0.003); // each addition rounded: not 0.0018
    EXPECT_DOUBLE_EQ(counters.dMeanAvailability, 0.001);
    EXPECT_DOUBLE_EQ(counters.dUsageSum, 27.5);
    EXPECT_DOUBLE_EQ(counters.dMeanUsage, 13.75);
    EXPECT_EQ(counters.nTotalPorts, 2u);
    EXPECT_EQ(counters.nTotalNodes, 6u);
    EXPECT_EQ(counters.nDirectNodes, 2u);
    EXPECT_EQ(counters.nIndirectNodes, 2u);
    EXPECT_EQ(counters.nUnlocatedNodes, 2u);

    hub.SetIgnoredDevices({});
    EXPECT_EQ(hub.Counters().nInactiveNotIgnored, 2u);

    CDbItem device;
    device.m_strName = "kept";
    EXPECT_FALSE(hub.GetDevice("Z", device));
    EXPECT_EQ(device.m_strName, "kept");
    ASSERT_TRUE(hub.GetDevice("B", device));
    EXPECT_EQ(device.m_strMac, "B");
}

// The ports' and nodes' records are listed in the order a walk over their
// map gives, which the map's layers hang their nodes in.
TEST(DataHub, RecordsAreListedInTheMapsOrder)
{
    CObMap<CDbItem> ports;
    CObMap<CDbItem> nodes;
    for (int n = 0; n < 40; ++n) {
        ports.SetAt("P" + std::to_string(n * 7 % 40), Port("1", "2"));
        nodes.SetAt("N" + std::to_string(n * 11 % 40), Node("1"));
    }
    const auto pPorts = MakeHubPorts(std::move(ports));
    const auto pNodes = MakeHubNodes(std::move(nodes));
    auto walk = [](const CObMap<CDbItem>& map) {
        std::vector<const CDbItem*> arrRecords;
        for (const auto& [strKey, pRecord] : map)
            arrRecords.push_back(pRecord);
        return arrRecords;
    };
    EXPECT_EQ(pPorts->m_arrInOrder, walk(pPorts->m_map));
    EXPECT_EQ(pNodes->m_arrInOrder, walk(pNodes->m_map));
    EXPECT_EQ(pNodes->m_arrInOrder.size(), 40u);
    EXPECT_TRUE(MakeHubNodes({})->m_arrInOrder.empty());
}

TEST(DataHub, ChangedMapRefusesExactlyOneHandOver)
{
    CDataHub hub;
    ASSERT_TRUE(hub.SetDevices(ThreeDevices()));
    std::shared_ptr<const HubDevices> pShown = hub.CopyDevices();
    hub.EmptyDatabase();
    EXPECT_EQ(hub.Counters().nTotalDevices, 0u);
    EXPECT_EQ(pShown->Total(), 3u); // a page keeps what it shows

    // The scan now refuses the next nodes hand-over, not devices or ports.
    std::weak_ptr<HubNodes> pRefused;
    {
        auto pNodes = MakeHubNodes(CObMap<CDbItem>());
        pRefused = pNodes;
        EXPECT_FALSE(hub.SetNodes(std::move(pNodes)));
    }
    EXPECT_TRUE(pRefused.expired()); // a refused map is freed
    EXPECT_TRUE(hub.SetNodes(MakeHubNodes(CObMap<CDbItem>())));
    EXPECT_TRUE(hub.SetDevices(ThreeDevices()));
    EXPECT_TRUE(hub.SetPorts(MakeHubPorts(CObMap<CDbItem>())));
    EXPECT_FALSE(hub.SetDevices(nullptr));
    EXPECT_EQ(hub.Counters().nTotalDevices, 3u);
}

TEST(DataHub, AlertBaselineIsTheFirstSnapshotOfAServer)
{
    CDataHub hub;
    EXPECT_TRUE(hub.SetAlerts(Alerts({"100.9", "100.10", "99.11"}, "/srv/a")));
    EXPECT_EQ(hub.CopyAlerts()->m_strGreatestKey, "100.10");
    EXPECT_EQ(hub.CopyAlerts()->m_strBaselineKey, "100.10");
    EXPECT_EQ(hub.Counters().nAlerts, 3);
    EXPECT_EQ(hub.Counters().nStateAlerts, 2);
    EXPECT_EQ(hub.Counters().nThresholdAlerts, 1);

    hub.AdoptAlerts(Alerts({"100.9", "100.10", "101.0"}, "/srv/a"));
    EXPECT_EQ(hub.CopyAlerts()->m_strBaselineKey, "100.10");
    hub.AdoptAlerts(Alerts({}, "/srv/b")); // an empty first load: every later alert is new
    EXPECT_EQ(hub.CopyAlerts()->m_strBaselineKey, "");
    hub.AdoptAlerts(Alerts({"5.0"}, "/srv/b"));
    EXPECT_EQ(hub.CopyAlerts()->m_strBaselineKey, "");

    CAlertItem alert;
    alert.m_bRemoved = 7;
    ASSERT_TRUE(hub.GetAlert("5.0", alert));
    EXPECT_EQ(alert.m_strKind, "State");
    EXPECT_EQ(alert.m_bRemoved, 7);
}

} // namespace
