// Labels: unit
// The map's layers over a small network of hub snapshots: tree dumps for
// each layer string and level, the view options, and the faults of trunk
// uplinks, uplink loops and ports that are their device's uplink and
// downlink.
#include "viewer/views/network/MapTreeBuilder.h"

#include "common/text/DateTimeText.h"
#include "tests/viewer/views/network/MapTestNetwork.h"
#include "viewer/views/network/MapLayerChoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace map_test;

void Dump(const CNetMapNode& node, int nDepth, std::string& strOut)
{
    strOut += std::string(static_cast<size_t>(2 * nDepth), ' ') + std::to_string(node.m_nType) + " "
        + std::string(node.Name()) + "\n";
    for (const auto& pChild : node.Children())
        Dump(*pChild, nDepth + 1, strOut);
}

std::string Dump(const MapTree& tree)
{
    std::string strOut;
    if (tree.pRoot)
        Dump(*tree.pRoot, 0, strOut);
    return strOut;
}

// Checks the tree's links both ways and that no node is reached twice;
// returns the number of nodes.
size_t CheckTree(const CNetMapNode& root)
{
    std::set<const CNetMapNode*> setSeen;
    std::function<void(const CNetMapNode&)> walk = [&](const CNetMapNode& node) {
        EXPECT_TRUE(setSeen.insert(&node).second) << "reached twice: " << node.Name();
        for (const auto& pChild : node.Children()) {
            EXPECT_EQ(pChild->m_pParent, &node) << pChild->Name();
            walk(*pChild);
        }
    };
    walk(root);
    return setSeen.size();
}

struct BuildResult {
    MapTree tree;
    std::string strDump;
};

BuildResult BuildOf(const Network& net, const std::string& strLayers, int nLevel = MAP_LEVEL_NETWORK,
                    const std::string& strKey = {}, const std::function<void(CViewerSettings&)>& fnOptions = {},
                    MapLayerMemory* pMemory = nullptr)
{
    MapBuildInputs inputs = net.Inputs(nLevel, strKey);
    if (fnOptions)
        fnOptions(inputs.options);
    MapLayerMemory memory;
    CMapTreeBuilder builder(inputs, pMemory != nullptr ? *pMemory : memory);
    BuildResult result;
    result.tree = builder.Build(strLayers);
    result.strDump = Dump(result.tree);
    if (result.tree.pRoot) {
        const size_t nNodes = CheckTree(*result.tree.pRoot);
        // Every node made is in the tree: none lost, none counted twice.
        // (the root of the whole network is not counted; an explored level
        // counts 1 more than it makes)
        EXPECT_EQ(static_cast<int>(nNodes),
                  nLevel == MAP_LEVEL_NETWORK ? result.tree.nItemCount + 1 : result.tree.nItemCount - 1);
    }
    return result;
}

const CNetMapNode* FindNode(const CNetMapNode& node, const std::function<bool(const CNetMapNode&)>& fnMatch)
{
    if (fnMatch(node))
        return &node;
    for (const auto& pChild : node.Children()) {
        if (const CNetMapNode* pFound = FindNode(*pChild, fnMatch))
            return pFound;
    }
    return nullptr;
}

} // namespace

TEST(MapTreeBuilder, WholeNetworkByLayerString)
{
    const Network net = SmallNetwork();
    const struct {
        const char* pszLayers;
        int nCount;
        const char* pszDump;
    } kCases[] = {
        // A alone on the root (the view promotes it), B and C below it.
        {"1;2;", 3,
         "0 Network View\n"
         "  4 core-a\n"
         "    10 edge-b\n"
         "    11 edge-c\n"},
        // VLAN nodes for up and down VLANs only (30 is "testing" only); A in
        // VLAN 10 and outside; B in both VLANs, in 10 under A; C without
        // VLANs under the root.
        {"0;1;2;", 7,
         "0 Network View\n"
         "  1 10\n"
         "    4 core-a\n"
         "      10 edge-b\n"
         "  1 20\n"
         "    10 edge-b\n"
         "  4 core-a\n"
         "  11 edge-c\n"},
        // Parent device, parent's port, uplink port, device; no "testing"
        // port; the ports of the inactive C are unmanaged.
        {"1;2;3;", 12,
         "0 Network View\n"
         "  4 core-a\n"
         "    14 Gi0/3\n"
         "      15 Fa0/1\n"
         "        11 edge-c\n"
         "          15 Fa0/2\n"
         "    13 Gi0/1\n"
         "    13 Gi0/2\n"
         "      13 Gi1/1\n"
         "        10 edge-b\n"
         "          13 Gi1/3\n"
         "          16 Wlan1\n"
         "          13 Gi1/2\n"},
        // An end node on a port of a removed device: grey, under the root.
        {"1;2;3;4;", 15,
         "0 Network View\n"
         "  4 core-a\n"
         "    14 Gi0/3\n"
         "      15 Fa0/1\n"
         "        11 edge-c\n"
         "          15 Fa0/2\n"
         "    13 Gi0/1\n"
         "      31 pc-1\n"
         "    13 Gi0/2\n"
         "      13 Gi1/1\n"
         "        10 edge-b\n"
         "          13 Gi1/3\n"
         "          16 Wlan1\n"
         "          13 Gi1/2\n"
         "            34 printer-3\n"
         "  39 lost-2\n"},
        // The trunk uplink Gi1/1 hung first under B's copy in VLAN 10 and is
        // taken from there when B's copy in VLAN 20 moves below it.
        {"0;1;2;3;4;", 19,
         "0 Network View\n"
         "  1 10\n"
         "    4 core-a\n"
         "      10 edge-b\n"
         "        13 Gi1/3\n"
         "        16 Wlan1\n"
         "      13 Gi0/1\n"
         "        31 pc-1\n"
         "      13 Gi0/2\n"
         "        13 Gi1/1\n"
         "          10 edge-b\n"
         "            13 Gi1/2\n"
         "              34 printer-3\n"
         "  1 20\n"
         "  4 core-a\n"
         "    14 Gi0/3\n"
         "      15 Fa0/1\n"
         "        11 edge-c\n"
         "          15 Fa0/2\n"
         "  39 lost-2\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszLayers);
        const BuildResult result = BuildOf(net, c.pszLayers);
        EXPECT_EQ(result.strDump, c.pszDump);
        EXPECT_EQ(result.tree.nItemCount, c.nCount);
    }
}

TEST(MapTreeBuilder, ViewOptionsDropItems)
{
    const Network net = SmallNetwork();
    EXPECT_EQ(
        BuildOf(net, "1;2;", MAP_LEVEL_NETWORK, {}, [](CViewerSettings& o) { o.m_bViewItemsInactive = 0; }).strDump,
        "0 Network View\n"
        "  4 core-a\n"
        "    10 edge-b\n");
    // Only the wireless B is left (and would be promoted).
    EXPECT_EQ(
        BuildOf(net, "1;2;", MAP_LEVEL_NETWORK, {}, [](CViewerSettings& o) { o.m_bViewItemsStandard = 0; }).strDump,
        "0 Network View\n"
        "  10 edge-b\n");
    // Without virtual items there is no VLAN node; unmanaged VLANs need
    // "Unknown/Other" as well.
    EXPECT_EQ(BuildOf(net, "0;", MAP_LEVEL_NETWORK, {}, [](CViewerSettings& o) { o.m_bViewItemsVirtual = 0; })
                  .tree.nItemCount,
              0);
    Network down = SmallNetwork();
    down.doc.m_arrUnmanagedPorts = {kB + "/2"};
    EXPECT_EQ(BuildOf(down, "0;").strDump, "0 Network View\n  1 10\n  3 20\n");
    EXPECT_EQ(BuildOf(down, "0;", MAP_LEVEL_NETWORK, {}, [](CViewerSettings& o) { o.m_bViewItemsUnknown = 0; }).strDump,
              "0 Network View\n  1 10\n");
    // Routers only, devices only.
    EXPECT_EQ(BuildOf(net, "1;").strDump, "0 Network View\n  4 core-a\n");
    EXPECT_EQ(BuildOf(net, "2;").strDump, "0 Network View\n  10 edge-b\n  11 edge-c\n");
}

TEST(MapTreeBuilder, ExploredLevels)
{
    const Network net = SmallNetwork();
    // A device: its ports, the neighbour devices under them, its end nodes.
    const BuildResult device = BuildOf(net, "3;4;", MAP_LEVEL_DEVICE, kB);
    EXPECT_EQ(device.strDump,
              "10 edge-b\n"
              "  13 Gi1/3\n"
              "    12 hub-d\n"
              "  16 Wlan1\n"
              "  13 Gi1/1\n"
              "    4 core-a\n"
              "  13 Gi1/2\n"
              "    34 printer-3\n");
    EXPECT_EQ(device.tree.nItemCount, 9);
    // The neighbour carries the link colour of its port.
    const CNetMapNode* pCore = FindNode(*device.tree.pRoot, [](const CNetMapNode& n) { return n.Name() == "core-a"; });
    ASSERT_NE(pCore, nullptr);
    EXPECT_EQ(pCore->m_crLink, pCore->m_pParent->m_crLink);

    // A router with devices: B shows twice under port Gi0/2, moved and as
    // a neighbour.
    const BuildResult router = BuildOf(net, "2;3;4;", MAP_LEVEL_ROUTER, kA);
    const CNetMapNode* pPort = FindNode(*router.tree.pRoot, [](const CNetMapNode& n) { return n.Name() == "Gi0/2"; });
    ASSERT_NE(pPort, nullptr);
    int nCopies = 0;
    std::function<void(const CNetMapNode&)> count = [&](const CNetMapNode& n) {
        nCopies += n.Item().strMac == kB && IsDeviceType(n.m_nType);
        for (const auto& p : n.Children())
            count(*p);
    };
    count(*pPort);
    EXPECT_EQ(nCopies, 2);
    // A router exploration of a device that is no router, and of a key the
    // hub does not hold: no tree.
    EXPECT_EQ(BuildOf(net, "2;", MAP_LEVEL_ROUTER, kB).tree.pRoot, nullptr);
    EXPECT_EQ(BuildOf(net, "3;4;", MAP_LEVEL_DEVICE, kE).tree.pRoot, nullptr);

    // A VLAN exploration reads the VLAN states of the last whole-network
    // build; with an empty layer string the count is 2.
    MapLayerMemory memory;
    BuildOf(net, "0;", MAP_LEVEL_NETWORK, {}, {}, &memory);
    const BuildResult vlan = BuildOf(net, "", MAP_LEVEL_VLAN, "20", {}, &memory);
    EXPECT_EQ(vlan.strDump, "1 20\n");
    EXPECT_EQ(vlan.tree.nItemCount, 2);
    // A trunk port of A in VLAN 20 brings B up beneath it.
    EXPECT_EQ(BuildOf(net, "1;2;3;", MAP_LEVEL_VLAN, "20", {}, &memory).strDump,
              "1 20\n"
              "  13 Gi0/2\n"
              "    13 Gi1/1\n"
              "      10 edge-b\n"
              "        13 Gi1/2\n");
    // A port and its end nodes, with the layers a new setup gives an
    // explored port.
    EXPECT_EQ(BuildOf(net, "4;", MAP_LEVEL_PORT, kB + "/2").strDump, "13 Gi1/2\n  34 printer-3\n");
    const BuildResult port = BuildOf(net, LayerStringOf(CViewerSettings(), MAP_LEVEL_PORT), MAP_LEVEL_PORT, kB + "/2");
    EXPECT_EQ(port.strDump, "13 Gi1/2\n  34 printer-3\n");
    EXPECT_EQ(port.tree.nItemCount, 3);
}

TEST(MapTreeBuilder, NodeTextsAndFields)
{
    Network net = SmallNetwork();
    net.doc.m_arrVlanNames = {"110;10", "20"};
    net.devices.Lookup(kB)->m_strName = "";
    net.devices.Lookup(kB)->m_strSysName = "b&Ip=203.0.113.9";
    net.ports.Lookup(kA + "/2")->m_strPortAlias = "to b";
    const BuildResult result = BuildOf(net, "0;1;2;");
    const CNetMapNode* pVlan10 = result.tree.vlanNodes.at("10");
    EXPECT_EQ(pVlan10->Detail(), "Vlan=10&Vlan Id=110");
    EXPECT_EQ(result.tree.vlanNodes.at("20")->Detail(), "Vlan=20&Vlan Id="); // entry without ";"
    EXPECT_EQ(pVlan10->m_crLink, MapRgb(192, 192, 192));

    const CNetMapNode* pB = result.tree.deviceNodes.at(kB + "@20");
    const std::string strSeen = FormatDateTimeText(1700000000);
    EXPECT_EQ(pB->Detail(), "Mac=" + kB + "&Ip=10.0.0.2&Name=b&Ip=203.0.113.9&Last seen=" + strSeen);
    // The fields say what the item is, whatever the name holds.
    EXPECT_EQ(pB->Item().strMac, kB);
    EXPECT_EQ(pB->Item().strAddress, "10.0.0.2");
    EXPECT_EQ(pB->Item().strName, "b&Ip=203.0.113.9");
    EXPECT_EQ(pB->Item().strVlan, "20");
    EXPECT_EQ(pB->LinkName(),
              "Uplink=b&Ip=203.0.113.9 - Gi1/1&Uplink Vlans=10;20;"
              "&Downlink=core-a - Gi0/2 (to b)&Downlink Vlans=10;20;");
    EXPECT_EQ(pB->LinkAddress(),
              "Uplink=10.0.0.2 - Gi1/1&Uplink Vlans=10;20;"
              "&Downlink=10.0.0.1 - Gi0/2 (to b)&Downlink Vlans=10;20;");
    EXPECT_EQ(pB->m_crLink, MapRgb(0, 100, 0)); // 11 digits of uplink speed
    EXPECT_EQ(pB->m_crLabelBack, MapRgb(236, 233, 216));
    // No uplink port, a downlink port whose record is missing: the short
    // form, beginning with "&Downlink=".
    Network lone;
    lone.Device(kA, "core-a", true, true);
    lone.Device(kB, "edge-b", true, false, "", kA + "/7");
    const BuildResult short_ = BuildOf(lone, "1;2;");
    EXPECT_EQ(short_.tree.deviceNodes.at(kB)->LinkName(), "&Downlink=core-a - 7");
    EXPECT_EQ(short_.tree.deviceNodes.at(kB)->m_crLink, MapRgb(192, 192, 192));

    const BuildResult ports = BuildOf(net, "1;2;3;4;");
    const CNetMapNode* pPort = ports.tree.portNodes.Find(kA + "/2");
    ASSERT_NE(pPort, nullptr);
    EXPECT_EQ(pPort->Detail(), "Port=" + kA + "/2&Name=Gi0/2&Alias=to b&Speed=10 Gb&Vlans=10;20;&Last seen=" + strSeen);
    EXPECT_EQ(pPort->Item().strPortKey, kA + "/2");
    EXPECT_TRUE(pPort->LinkName().empty());
    const CNetMapNode* pPc = FindNode(*ports.tree.pRoot, [](const CNetMapNode& n) { return n.Name() == "pc-1"; });
    ASSERT_NE(pPc, nullptr);
    EXPECT_EQ(pPc->Detail(), "Mac=5254000000N1&Name=pc-1&Last seen=" + strSeen);
    EXPECT_EQ(pPc->Address(), "5254000000N1");
    EXPECT_EQ(pPc->Item().strPortKey, kA + "/1");
}

TEST(MapTreeBuilder, PortNodesFoundByTheirOwnKey)
{
    // A port record filed under a key its fields do not name (a damaged
    // file) is found by the key its node shows, as every other port; an
    // end node on it hangs there.
    Network net;
    net.Device(kA, "core-a", true, false);
    net.Port(kA, "2", "Gi0/2", "10;");
    auto pStray = std::make_unique<CDbItem>(*net.ports.Lookup(kA + "/2"));
    pStray->m_strPortIfIndex = "7";
    pStray->m_strPortDescr = "Gi0/7";
    net.ports.SetAt("stray", std::move(pStray));
    net.Node("5254000000N1", "pc-1", "Workstation", kA, "7");
    const BuildResult result =
        BuildOf(net, "1;2;3;4;", MAP_LEVEL_NETWORK, {}, [](CViewerSettings& o) { o.m_bViewItemsUnknown = 1; });
    const CNetMapNode* pFiled = result.tree.portNodes.Find(kA + "/2");
    const CNetMapNode* pStrayNode = result.tree.portNodes.Find(kA + "/7");
    ASSERT_NE(pFiled, nullptr);
    ASSERT_NE(pStrayNode, nullptr);
    EXPECT_EQ(pFiled->Name(), "Gi0/2");
    EXPECT_EQ(pStrayNode->Name(), "Gi0/7");
    EXPECT_EQ(result.tree.portNodes.Find("stray"), nullptr);
    EXPECT_EQ(result.tree.portNodes.size(), 2u);
    size_t nEach = 0;
    result.tree.portNodes.ForEach([&nEach](const CNetMapNode*) { ++nEach; });
    EXPECT_EQ(nEach, 2u);
    const CNetMapNode* pPc = FindNode(*result.tree.pRoot, [](const CNetMapNode& n) { return n.Name() == "pc-1"; });
    ASSERT_NE(pPc, nullptr);
    EXPECT_EQ(pPc->m_pParent, pStrayNode);
}

TEST(MapTreeBuilder, VlanListsCompareWholeEntries)
{
    // Devices in VLANs "11" and "1", met in both orders: each placed under
    // both.
    Network net;
    net.Device(kA, "core-a", true, false);
    net.Device(kB, "edge-b", true, false);
    net.Port(kA, "1", "Gi0/1", "11");
    net.Port(kA, "2", "Gi0/2", "1");
    net.Port(kB, "1", "Gi1/1", "1");
    net.Port(kB, "2", "Gi1/2", "11");
    const BuildResult result = BuildOf(net, "0;2;");
    EXPECT_EQ(result.tree.vlanNodes.at("1")->ChildCount(), 2);
    EXPECT_EQ(result.tree.vlanNodes.at("11")->ChildCount(), 2);
    EXPECT_EQ(result.tree.nItemCount, 6);
}

TEST(MapTreeBuilder, UplinkLoopsEndAndPlaceEveryDeviceOnce)
{
    const std::string kX = "0000000000F1", kY = "0000000000F2", kZ = "0000000000F3";
    Network net;
    // X hangs on Y's port 1 and Y on X's port 1; Z's uplink is its downlink.
    net.Device(kX, "x", true, false, kX + "/1", kY + "/1");
    net.Device(kY, "y", true, false, kY + "/1", kX + "/1");
    net.Device(kZ, "z", true, false, kZ + "/1", kZ + "/1");
    for (const std::string& strMac : {kX, kY, kZ}) {
        net.Port(strMac, "1", "up-" + strMac.substr(11), "");
        net.Port(strMac, "2", "p2-" + strMac.substr(11), "");
    }
    for (const char* pszLayers : {"1;2;", "1;2;3;", "1;2;3;4;"}) {
        SCOPED_TRACE(pszLayers);
        const BuildResult result = BuildOf(net, pszLayers); // checks links and counts
        for (const std::string& strMac : {kX, kY, kZ}) {
            int nCopies = 0;
            std::function<void(const CNetMapNode&)> count = [&](const CNetMapNode& n) {
                nCopies += n.Item().strMac == strMac && IsDeviceType(n.m_nType);
                for (const auto& p : n.Children())
                    count(*p);
            };
            count(*result.tree.pRoot);
            EXPECT_EQ(nCopies, 1) << strMac;
        }
    }
    // Z stands between its own port and its other port.
    const BuildResult ports = BuildOf(net, "1;2;3;");
    const CNetMapNode* pZ = ports.tree.deviceNodes.at(kZ);
    EXPECT_EQ(pZ->m_pParent->Name(), "up-3");
    EXPECT_EQ(pZ->m_pParent->m_pParent, ports.tree.pRoot.get());
}
