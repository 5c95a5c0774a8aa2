// Labels: unit
// Where the network view stands and how it orders and finds its nodes:
// the sorts, the key search over a layout, the breadcrumb and back
// history, and the Layers menu's strings.
#include "viewer/views/network/MapExploration.h"
#include "viewer/views/network/MapLayerChoice.h"
#include "viewer/views/network/MapSorts.h"

#include <gtest/gtest.h>

namespace {

CNetMapNode* Add(CNetMapNode* pParent, const std::string& strDetail, const std::string& strName, int nType,
                 const std::string& strAddress = {})
{
    return new CNetMapNode(strDetail, strName, strAddress.empty() ? strName + "-ip" : strAddress, 0, 0, 0, nType,
                           pParent);
}

std::string Names(const CNetMapNode& node)
{
    std::string str;
    for (const auto& p : node.Children())
        str.append(str.empty() ? "" : ",").append(p->Name());
    return str;
}

} // namespace

TEST(MapSorts, BigTreeSortsAsNodeByNode)
{
    // A tree big enough for its subtrees to be sorted on helper threads,
    // speeds repeating so that equal ones must keep their order: the
    // result must be that of sorting each node's children in turn.
    auto make = [] {
        auto pRoot = std::make_unique<CNetMapNode>("Network View", "root", "", 0, 0, 0, NMT_ROOT, nullptr);
        int nId = 0;
        std::vector<std::pair<CNetMapNode*, int>> pending {{pRoot.get(), 0}};
        while (!pending.empty()) {
            auto [pNode, nDepth] = pending.back();
            pending.pop_back();
            const int nChildren = nDepth == 0 ? 3 : nDepth < 4 ? 9 : nDepth == 4 ? 14 : 0;
            for (int n = 0; n < nChildren; ++n, ++nId) {
                const std::string strSpeed = std::to_string(nId * 7919 % 5) + (nId % 2 == 0 ? " Mb" : " Gb");
                pending.emplace_back(Add(pNode, "Port=x&Speed=" + strSpeed, std::to_string(nId), NMT_PORT_STANDARD),
                                     nDepth + 1);
            }
        }
        return pRoot;
    };
    auto orderOf = [](const CNetMapNode& root) {
        std::string str;
        std::vector<const CNetMapNode*> pending {&root};
        while (!pending.empty()) {
            const CNetMapNode* p = pending.back();
            pending.pop_back();
            str.append(p->Name()).append(",");
            for (const auto& pChild : p->Children())
                pending.push_back(pChild.get());
        }
        return str;
    };
    auto pApart = make();
    auto pByNode = make();
    SortTreeBySpeed(*pApart);
    std::vector<CNetMapNode*> pending;
    for (const auto& pChild : pByNode->Children())
        pending.push_back(pChild.get());
    while (!pending.empty()) {
        CNetMapNode* p = pending.back();
        pending.pop_back();
        SortChildrenBySpeed(*p);
        for (const auto& pChild : p->Children())
            pending.push_back(pChild.get());
    }
    EXPECT_EQ(pApart->CountSubtree(), 1u + 3 + 27 + 243 + 2187 + 30618);
    EXPECT_EQ(orderOf(*pApart), orderOf(*pByNode));
    EXPECT_NE(orderOf(*pApart), orderOf(*make())); // the sort did move children
}

TEST(MapSorts, AddressAndSpeedOrders)
{
    // Ports by ifIndex, not by text; devices by their address value, never
    // by the date after it ("Last seen" holds "/" in many locales).
    CNetMapNode ports("Mac=X&", "dev", "", 0, 0, 0, 10, nullptr);
    Add(&ports, "Port=AA/10&Name=p10", "p10", 13);
    Add(&ports, "Port=AA/2&Name=p2", "p2", 13);
    Add(&ports, "Port=AA/1&Name=p1", "p1", 13);
    SortChildrenByIp(ports);
    EXPECT_EQ(Names(ports), "p1,p2,p10");

    CNetMapNode devices("Vlan=1&", "v", "", 0, 0, 0, 1, nullptr);
    Add(&devices, "Mac=1&Ip=10.0.0.20&Last seen=01/02/2024", "b", 10);
    Add(&devices, "Mac=2&Ip=9.200.0.1&Last seen=28/12/2024", "a", 10);
    Add(&devices, "Mac=3&Ip=10.0.0.3&Last seen=05/01/2024", "c", 10);
    Add(&devices, "Mac=4&Ip=10.0.0.3&Last seen=04/01/2024", "c2", 10); // equal: stays after c
    SortChildrenByIp(devices);
    EXPECT_EQ(Names(devices), "a,c,c2,b");

    // By speed, descending; equal speeds keep the builders' order; only the
    // lists below the node are sorted.
    CNetMapNode root("Network View", "root", "", 0, 0, 0, 0, nullptr);
    CNetMapNode* pTop = Add(&root, "Mac=T&Speed=1 Gb", "top", 10);
    Add(&root, "Mac=U&Speed=10 Gb", "second", 10);
    Add(pTop, "Mac=a&Speed=100 Mb&Last seen=x", "a", 10);
    Add(pTop, "Mac=b&Speed=1 Gb", "b", 10);
    Add(pTop, "Mac=c&Speed=100 Mb", "c", 10);
    Add(pTop, "Mac=d&Speed=512 Kb", "d", 10);
    Add(pTop, "Mac=e&Speed=999 Bps", "e", 10);
    SortTreeBySpeed(root);
    EXPECT_EQ(Names(root), "top,second");
    EXPECT_EQ(Names(*pTop), "b,a,c,d,e");
    EXPECT_EQ(SpeedSortValue("Speed=10 Gb&x"), 10000000000ULL);
}

TEST(MapExploration, FindNodeByKeyAndDetail)
{
    CNetMapNode root("Network View", "Network View", "", 0, 0, 0, 0, nullptr);
    CNetMapNode* pStaff = Add(&root, "Vlan=Staff&Vlan Id=5", "Staff", 1);
    Add(pStaff, "Mac=00AA&Ip=1", "a-in-staff", 10);
    CNetMapNode* pOther = Add(&root, "Vlan=Guest&Vlan Id=6", "Guest", 1);
    Add(pOther, "Mac=00AA&Ip=1", "a-in-guest", 10);
    CNetMapNode* pRouter = Add(&root, "Mac=00BB&Ip=2", "router", 4);
    Add(pRouter, "Port=00BB/3&Name=Gi3", "Gi3", 13);
    Add(pRouter, "Mac=00AA&Ip=1", "a-below-router", 10);
    auto pLayout = LayoutTree(root, 0);

    auto find = [&](const std::string& strKey) {
        CHyperLayoutItem* p = FindNodeByKey(strKey, pLayout.get());
        return p ? p->m_pNode->Name() : std::string("none");
    };
    EXPECT_EQ(find("staff"), "Staff"); // case ignored
    EXPECT_EQ(find("00bb/3"), "Gi3");
    EXPECT_EQ(find("00AA@guest"), "a-in-guest");
    EXPECT_EQ(find("00AA@Nowhere"), "a-below-router"); // outside any VLAN
    EXPECT_EQ(find("00A"), "none");                    // "MAC=" key "&" only
    EXPECT_EQ(FindNodeByKey("x", nullptr), nullptr);   // an empty view

    // A promoted root has no parent: its MAC alone matches.
    CNetMapNode alone("Mac=00CC&Ip=3", "alone", "", 0, 0, 0, 10, nullptr);
    auto pAlone = LayoutTree(alone, 0);
    EXPECT_EQ(FindNodeByKey("00CC@Staff", pAlone.get())->m_pNode, &alone);

    EXPECT_EQ(FindNodeByDetail("Mac=00BB&Ip=2", pLayout.get())->m_pNode, pRouter);
    EXPECT_EQ(FindNodeByDetail("Mac=00BB&Ip=2 ", pLayout.get()), nullptr);
}

TEST(MapExploration, BreadcrumbBackHistoryAndTitle)
{
    // network -> VLAN A -> device D in A -> port P of D -> device E seen on
    // P: the trim drops D and P, so back gives A, then the network.
    CNetMapNode net("Network View", "Network View", "", 0, 0, 0, 0, nullptr);
    CNetMapNode* pA = Add(&net, "Vlan=Staff&", "Staff", 1, "10.1.0.0");
    CNetMapNode* pD = Add(pA, "Mac=00DD&Ip=10.1.0.2", "edge-sw", 10, "10.1.0.2");
    CNetMapNode* pP = Add(pD, "Port=00DD/4&Name=Gi4", "Gi4", 13);
    CNetMapNode* pE = Add(pP, "Mac=00EE&Ip=10.1.0.9", "far-sw", 11);

    CMapExploration ex;
    EXPECT_EQ(ex.Title(true), "Network View");
    ex.Explore(pA, "Staff", 0);
    ex.Explore(pD, "00DD@Staff", 2);
    EXPECT_EQ(ex.Title(true), "Vlan: Staff \u00BB Device: edge-sw");
    EXPECT_EQ(ex.Title(false), "Vlan: 10.1.0.0 \u00BB Device: 10.1.0.2");
    ex.Explore(pP, "00DD/4", 3);
    EXPECT_EQ(ex.m_port.strName, "Gi4");
    ex.Explore(pE, "00EE@Staff", 2);
    EXPECT_EQ(ex.m_arrBackLevels, (std::vector<int> {-1, 0}));
    EXPECT_EQ(ex.m_arrBackKeys, (std::vector<std::string> {"", "Staff"}));
    EXPECT_EQ(ex.m_device.strName, "far-sw");
    EXPECT_TRUE(ex.m_port.strName.empty());

    EXPECT_EQ(ex.GoBack(), "00EE@Staff");
    EXPECT_EQ(ex.m_nLevel, 0);
    EXPECT_EQ(ex.m_strKey, "Staff");
    EXPECT_EQ(ex.Title(true), "Vlan: Staff");
    EXPECT_EQ(ex.GoBack(), "Staff");
    EXPECT_EQ(ex.m_nLevel, -1);
    EXPECT_EQ(ex.Title(true), "Network View");

    // Explore targets by kind; a device in a VLAN takes "@" and the VLAN
    // only while the whole network shows VLANs.
    EXPECT_EQ(ExploreTarget(*pD, MapExploreKind::Device, true)->strKey, "00DD@Staff");
    EXPECT_EQ(ExploreTarget(*pD, MapExploreKind::Device, false)->strKey, "00DD");
    EXPECT_EQ(ExploreTarget(*pD, MapExploreKind::Device, false)->nLevel, 2);
    EXPECT_FALSE(ExploreTarget(*pD, MapExploreKind::Vlan, false));
    EXPECT_EQ(ExploreTarget(*pP, MapExploreKind::Port, false)->nLevel, 3);
}

TEST(MapLayerChoice, StringsPerLevel)
{
    const struct {
        std::string strBefore;
        int nLevel;
        bool bScanVlans;
        int nChosen;
        std::string strAfter;
    } arrCases[] = {
        {"4;", 3, true, 4, ""},              // unchecking Endpoints in a port view
        {"0;1;2;", -1, false, 1, "2;"},      // Routers without VLAN scan keeps "0;" out
        {"0;1;2;", -1, true, 4, "0;1;2;4;"}, // codes in code order
        {"4;2;", -1, true, 3, "2;3;4;"},     // order restored
        {"0;1;2;3;4;", 2, true, 3, "4;"},    // only Ports and Endpoints offered
        {"", 0, true, 2, "2;"},              // an empty VLAN string
    };
    for (const auto& c : arrCases)
        EXPECT_EQ(ToggleLayer(c.strBefore, c.nLevel, c.bScanVlans, c.nChosen), c.strAfter)
            << c.strBefore << " level " << c.nLevel;
    EXPECT_EQ(OfferedLayers(-1, false), (std::vector<int> {1, 2, 3, 4}));
    EXPECT_EQ(OfferedLayers(1, true), (std::vector<int> {2, 3, 4}));
    EXPECT_EQ(OfferedLayers(3, true), (std::vector<int> {4}));
}
