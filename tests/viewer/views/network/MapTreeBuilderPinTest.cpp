// Labels: unit
// The layers over a generated network with every kind of record the
// builder reads (VLAN lists, trunk ports, down and "testing" ports,
// wireless and virtual ports, unmanaged devices and ports, an uplink loop,
// end nodes of every kind and on unknown devices), at every level, with
// every node field dumped. The digests pin the trees as they were before
// the builder was made faster: a change of output shows up here even when
// the small network's dumps stay the same. The network is large enough for
// the port and end node layers to split their records among threads. And a
// router explored inside each of its VLANs.
#include "viewer/views/network/MapTreeBuilder.h"

#include "common/text/DateTimeText.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/views/network/MapLayerRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kDevices = 60, kPorts = 40, kNodes = 3000;
constexpr int64_t kFirstSeen = 1700086400; // the generated "Last seen" values count up from here

std::string Mac(unsigned d)
{
    return GeneratedMac(0x0011, d);
}

MapBuildInputs GeneratedInputs()
{
    CDatabaseFile db;
    FillGeneratedDatabase(db, kDevices, kPorts, kNodes);
    for (unsigned d = 0; d < kDevices; ++d) {
        CDbItem* pDevice = db.m_mapDevices.Lookup(Mac(d));
        pDevice->m_strUplinkPort = Mac(d) + "/" + std::to_string(10100 + kPorts - 1);
        pDevice->m_strDownlinkPort = d == 0 ? std::string() : Mac(d / 10) + "/" + std::to_string(10100 + d % 5);
        if (d == 3)
            pDevice->m_strDownlinkPort = Mac(33) + "/10102"; // 3 and 33 hang on each other
        if (d % 9 == 4)
            pDevice->m_strName = ""; // the system name stands in
    }
    unsigned n = 0;
    for (const auto& [strKey, pPort] : db.m_mapPorts) {
        CDbItem& port = *pPort;
        static const char* const vlans[] = {"", "10", "20", "10;20;", "30"};
        if (n % 7 < 5)
            port.m_strPortVlans = vlans[n % 7];
        if (n % 17 == 4)
            port.m_strPortAdminStatus = "down";
        if (n % 19 == 5)
            port.m_strPortAdminStatus = "testing";
        if (n % 11 == 7)
            port.m_strPortType = "ieee80211";
        if (n % 13 == 8)
            port.m_strPortType = "propVirtual";
        if (n % 23 == 9)
            port.m_strPortType = "other";
        static const char* const speeds[] = {"1000000000", "100000000", "10000", "100", ""};
        port.m_strPortSpeed = speeds[n % 5];
        ++n;
    }
    n = 0;
    for (const auto& [strKey, pNode] : db.m_mapNodes) {
        static const char* const types[] = {"Router", "Server (web)", "Printer", "Workstation", "Unknown"};
        pNode->m_strNodeType = types[n % 5];
        if (n % 29 == 0)
            pNode->m_strNodeDevice = Mac(9999);
        if (n % 31 == 1)
            pNode->m_strNodeIp = "";
        ++n;
    }
    auto pDoc = std::make_shared<CZandrelDoc>();
    pDoc->m_arrUnmanagedDevices = {Mac(5)};
    pDoc->m_arrUnmanagedPorts = {Mac(2) + "/10101"};
    pDoc->m_arrVlanNames = {"10;Staff", "20", "30;30"};
    pDoc->m_arrPreferredAddresses = {Mac(1) + "/192.0.2.1"};
    MapBuildInputs inputs;
    inputs.pSettings = pDoc;
    inputs.pDevices = MakeHubDevices(std::move(db.m_mapDevices), *pDoc);
    inputs.pPorts = MakeHubPorts(std::move(db.m_mapPorts));
    inputs.pNodes = MakeHubNodes(std::move(db.m_mapNodes));
    return inputs;
}

// Dates are local: each "Last seen" value reads back as its offset.
class CDump {
public:
    CDump()
    {
        for (int64_t n = 0; n < kNodes; ++n)
            m_mapDates.emplace(FormatDateTimeText(kFirstSeen + n), "@" + std::to_string(n));
    }

    std::string Of(const MapTree& tree)
    {
        std::string strOut = "items " + std::to_string(tree.nItemCount) + "\n";
        std::unordered_map<const CNetMapNode*, size_t> mapOrder;
        if (tree.pRoot) {
            std::vector<std::pair<const CNetMapNode*, int>> pending {{tree.pRoot.get(), 0}};
            while (!pending.empty()) {
                auto [pNode, nDepth] = pending.back();
                pending.pop_back();
                mapOrder.emplace(pNode, mapOrder.size());
                Node(*pNode, nDepth, strOut);
                for (auto it = pNode->Children().rbegin(); it != pNode->Children().rend(); ++it)
                    pending.emplace_back(it->get(), nDepth + 1);
            }
        }
        auto dumpIndex = [&](const auto& index) {
            std::vector<std::string> arrEntries;
            for (const auto& [strKey, pNode] : index) {
                auto it = mapOrder.find(pNode);
                arrEntries.push_back(std::string(strKey) + " "
                                     + (it != mapOrder.end() ? std::to_string(it->second) : "-"));
            }
            std::sort(arrEntries.begin(), arrEntries.end());
            for (const std::string& strEntry : arrEntries)
                strOut += strEntry + "\n";
            strOut += "--\n";
        };
        dumpIndex(tree.vlanNodes);
        dumpIndex(tree.deviceNodes);
        std::vector<std::pair<std::string_view, const CNetMapNode*>> arrPorts;
        tree.portNodes.ForEach(
            [&arrPorts](const CNetMapNode* pNode) { arrPorts.emplace_back(pNode->Item().strPortKey, pNode); });
        dumpIndex(arrPorts);
        return strOut;
    }

private:
    void Node(const CNetMapNode& node, int nDepth, std::string& strOut)
    {
        strOut += std::to_string(nDepth) + " " + std::to_string(node.m_nType) + " " + std::to_string(node.m_crLabelBack)
            + " " + std::to_string(node.m_crLink) + " " + std::to_string(node.m_crLabelText);
        for (std::string_view strText : {node.Name(), node.Address()}) // the tree's own texts
            strOut.append("|").append(strText);
        strOut.append("|").append(Dated(std::string(node.Detail())));
        for (std::string_view strText :
             {node.LinkName(), node.LinkAddress(), node.Item().strMac, node.Item().strAddress, node.Item().strName,
              node.Item().strPortKey, node.Item().strVlan})
            strOut.append("|").append(strText);
        strOut += "\n";
    }

    std::string Dated(const std::string& strDetail) const
    {
        const std::string strKey = "Last seen=";
        const size_t nAt = strDetail.find(strKey);
        if (nAt == std::string::npos)
            return strDetail;
        const size_t nStart = nAt + strKey.size();
        const size_t nEnd = std::min(strDetail.find('&', nStart), strDetail.size());
        auto it = m_mapDates.find(strDetail.substr(nStart, nEnd - nStart));
        const std::string strDate = it != m_mapDates.end() ? it->second : "?" + strDetail.substr(nStart, nEnd - nStart);
        return strDetail.substr(0, nStart) + strDate + strDetail.substr(nEnd);
    }

    std::unordered_map<std::string, std::string> m_mapDates;
};

uint64_t Digest(std::string_view strText)
{
    uint64_t h = 14695981039346656037ull;
    for (char ch : strText)
        h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return h;
}

} // namespace

TEST(MapTreeBuilder, GeneratedNetworkTreesStayAsTheyWere)
{
    const MapBuildInputs base = GeneratedInputs();
    struct Case {
        const char* pszName;
        int nLevel;
        std::string strKey;
        const char* pszLayers;
        std::function<void(MapBuildInputs&)> fnOptions;
        uint64_t nDigest;
    };
    const Case cases[] = {
        {"all layers", MAP_LEVEL_NETWORK, "", "0;1;2;3;4;", {}, 6155112989391153175ull},
        {"without VLANs", MAP_LEVEL_NETWORK, "", "1;2;3;4;", {}, 14043178518161372648ull},
        {"VLANs, devices, end nodes", MAP_LEVEL_NETWORK, "", "0;2;4;", {}, 17775173241568806193ull},
        {"ports and end nodes", MAP_LEVEL_NETWORK, "", "3;4;", {}, 10446938145484914071ull},
        {"no link tips, no inactive", MAP_LEVEL_NETWORK, "", "1;2;",
         [](MapBuildInputs& in) {
             in.bLinkTips = false;
             in.options.m_bViewItemsInactive = 0;
         },
         13165838000894943512ull},
        {"no wireless, no unknown", MAP_LEVEL_NETWORK, "", "0;1;2;3;4;",
         [](MapBuildInputs& in) {
             in.options.m_bViewItemsWireless = 0;
             in.options.m_bViewItemsUnknown = 0;
         },
         10015218472884376745ull},
        {"VLAN 10", MAP_LEVEL_VLAN, "10", "1;2;3;4;", {}, 633473666949960775ull},
        {"router 0", MAP_LEVEL_ROUTER, Mac(0), "1;2;3;4;", {}, 8280197940040707714ull},
        {"router 10 in VLAN 10", MAP_LEVEL_ROUTER, Mac(10) + "@10", "2;3;4;", {}, 15035317689638084688ull},
        {"device 12", MAP_LEVEL_DEVICE, Mac(12), "3;4;", {}, 15932388699772852537ull},
        {"port of device 12", MAP_LEVEL_PORT, Mac(12) + "/10112", "4;", {}, 16551818405229362725ull},
    };
    CDump dump;
    MapLayerMemory memory; // the whole network's VLANs, for the VLAN explorations
    for (const Case& c : cases) {
        MapBuildInputs inputs = base;
        inputs.nLevel = c.nLevel;
        inputs.strKey = c.strKey;
        if (c.fnOptions)
            c.fnOptions(inputs);
        CMapTreeBuilder builder(inputs, memory);
        const MapTree tree = builder.Build(c.pszLayers);
        const std::string strDump = dump.Of(tree);
        EXPECT_EQ(Digest(strDump), c.nDigest) << c.pszName << "\n" << strDump.substr(0, 2000);
    }
}

TEST(MapTreeBuilder, RouterExploredInAVlanListsTheDevicesBelowIt)
{
    // Router 0 has ports in VLANs 10 and 20; devices 1 to 9 hang on it, of
    // which 3 hangs on 33 instead and 5 is unmanaged.
    const MapBuildInputs base = GeneratedInputs();
    std::set<std::string> setBelow;
    for (unsigned d : {1, 2, 4, 6, 7, 8, 9})
        setBelow.insert(Mac(d));
    for (const std::string strVlan : {"", "10", "20"}) {
        MapBuildInputs inputs = base;
        inputs.nLevel = MAP_LEVEL_ROUTER;
        inputs.strKey = strVlan.empty() ? Mac(0) : Mac(0) + "@" + strVlan;
        MapLayerMemory memory;
        const MapTree devices = CMapTreeBuilder(inputs, memory).Build("2;");
        ASSERT_NE(devices.pRoot, nullptr) << inputs.strKey;
        std::set<std::string> setChildren;
        for (const auto& pChild : devices.pRoot->Children())
            setChildren.emplace(pChild->Item().strMac);
        EXPECT_EQ(setChildren, setBelow) << inputs.strKey;

        // Inside a VLAN the router shows only that VLAN's ports.
        const MapTree ports = CMapTreeBuilder(inputs, memory).Build("3;");
        ASSERT_NE(ports.pRoot, nullptr) << inputs.strKey;
        EXPECT_FALSE(ports.pRoot->Children().empty()) << inputs.strKey;
        for (const auto& pChild : ports.pRoot->Children()) {
            const CDbItem* pPort = inputs.pPorts->m_map.Lookup(pChild->Item().strPortKey);
            ASSERT_NE(pPort, nullptr) << pChild->Item().strPortKey;
            const std::vector<std::string_view> arrVlans = SplitVlanList(pPort->m_strPortVlans);
            EXPECT_TRUE(strVlan.empty() || std::count(arrVlans.begin(), arrVlans.end(), strVlan) != 0)
                << inputs.strKey << " " << pChild->Item().strPortKey << " " << pPort->m_strPortVlans;
        }
    }
}

TEST(MapTreeBuilder, ABuilderBuildsAgainWhileItsLastTreeLives)
{
    // The nodes of a build live in the builder's arenas: a second build on
    // the same builder gets arenas of its own, so the first tree stays
    // whole while it is built, and either tree may go first. Both are the
    // pinned tree of the first build.
    const MapBuildInputs inputs = GeneratedInputs();
    MapLayerMemory memory;
    CMapTreeBuilder builder(inputs, memory);
    CDump dump;
    std::unique_ptr<CNetMapNode> pSubtree;
    {
        MapTree first = builder.Build("1;2;3;4;");
        MapTree second = builder.Build("1;2;3;4;");
        EXPECT_EQ(Digest(dump.Of(first)), 14043178518161372648ull);
        EXPECT_EQ(Digest(dump.Of(second)), 14043178518161372648ull);
        ASSERT_GT(first.pRoot->ChildCount(), 0);
        // A subtree taken out of the first tree outlives both.
        pSubtree = first.pRoot->Child(0)->Detach();
        first = MapTree();
        EXPECT_EQ(Digest(dump.Of(second)), 14043178518161372648ull);
    }
    ASSERT_NE(pSubtree, nullptr);
    EXPECT_GT(pSubtree->CountSubtree(), 1u);
    EXPECT_FALSE(pSubtree->Item().strMac.empty());
}
