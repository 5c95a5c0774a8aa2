// Labels: unit
// Ownership of the map's node tree: one owner per node through every move,
// and a whole tree freed once from its root.
#include "viewer/views/controls/NetMapNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <memory_resource>
#include <string>

namespace {

// An arena that counts the nodes alive in it, to see every one freed
// exactly once: the blocks of a node's size and alignment. A node's texts
// are blocks of characters, and its child list holds 2^n pointers, which
// is never a node's size.
static_assert(sizeof(CNetMapNode) % sizeof(void*) != 0 || !std::has_single_bit(sizeof(CNetMapNode) / sizeof(void*)));
struct NodeCountingArena : std::pmr::monotonic_buffer_resource {
    int nAlive = 0;
    static bool IsNode(size_t nSize, size_t nAlign)
    {
        return nSize == sizeof(CNetMapNode) && nAlign == alignof(CNetMapNode);
    }
    void* do_allocate(size_t nSize, size_t nAlign) override
    {
        nAlive += IsNode(nSize, nAlign) ? 1 : 0;
        return std::pmr::monotonic_buffer_resource::do_allocate(nSize, nAlign);
    }
    void do_deallocate(void* p, size_t nSize, size_t nAlign) override
    {
        nAlive -= IsNode(nSize, nAlign) ? 1 : 0;
        std::pmr::monotonic_buffer_resource::do_deallocate(p, nSize, nAlign);
    }
};

// A counted node, a child of pParent (which owns it) or a root.
std::unique_ptr<CNetMapNode> CountedRoot(const std::shared_ptr<NodeCountingArena>& pArena, const std::string& strName)
{
    return CNetMapNode::MakeIn(pArena, "Mac=" + strName, strName, "", 0, 0, 0, NMT_DEVICE, nullptr);
}
CNetMapNode* Counted(const std::shared_ptr<NodeCountingArena>& pArena, const std::string& strName, CNetMapNode* pParent)
{
    return &pParent->Attach(CountedRoot(pArena, strName));
}

} // namespace

TEST(NetMapNode, ConstructionLinksToTheParent)
{
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, MapRgb(192, 192, 192), 0, NMT_ROOT, nullptr);
    EXPECT_EQ(pRoot->m_pParent, nullptr);
    EXPECT_EQ(pRoot->m_crLink, 0xC0C0C0u);
    auto* pA = new CNetMapNode("Vlan=1", "1", "1", MapRgb(236, 233, 216), 0, 0, NMT_VLAN_UP, pRoot.get());
    auto* pB = new CNetMapNode("Vlan=2", "2", "2", 0, 0, 0, 2, pRoot.get());
    ASSERT_EQ(pRoot->ChildCount(), 2);
    EXPECT_EQ(pRoot->Child(0), pA);
    EXPECT_EQ(pRoot->Child(1), pB);
    EXPECT_EQ(pA->m_pParent, pRoot.get());
    EXPECT_EQ(pRoot->IndexOf(pB), 1);
    EXPECT_TRUE(pRoot->Contains(pB));
    EXPECT_FALSE(pA->Contains(pB));
}

TEST(NetMapNode, MovesKeepOneOwner)
{
    auto pCounter = std::make_shared<NodeCountingArena>();
    {
        auto pRoot = CountedRoot(pCounter, "root");
        CNetMapNode* pA = Counted(pCounter, "a", pRoot.get());
        CNetMapNode* pB = Counted(pCounter, "b", pRoot.get());
        CNetMapNode* pC = Counted(pCounter, "c", pA);
        // c moves from a to b.
        std::unique_ptr<CNetMapNode> pTaken = pC->Detach();
        ASSERT_EQ(pTaken.get(), pC);
        EXPECT_EQ(pA->ChildCount(), 0);
        EXPECT_EQ(pC->m_pParent, nullptr);
        pB->Attach(std::move(pTaken));
        EXPECT_EQ(pC->m_pParent, pB);
        // A root cannot be detached.
        EXPECT_EQ(pRoot->Detach(), nullptr);
        // d takes b's place under the root and b goes below d.
        auto pD = CountedRoot(pCounter, "d");
        CNetMapNode* pDRaw = pD.get();
        std::unique_ptr<CNetMapNode> pOldB = pRoot->Replace(pB, std::move(pD));
        ASSERT_EQ(pOldB.get(), pB);
        pDRaw->Attach(std::move(pOldB));
        EXPECT_EQ(pRoot->Child(1), pDRaw);
        EXPECT_EQ(pB->m_pParent, pDRaw);
        EXPECT_TRUE(pRoot->Contains(pC));
        EXPECT_EQ(pRoot->CountSubtree(), 5u);
        EXPECT_EQ(pCounter->nAlive, 5);
    }
    EXPECT_EQ(pCounter->nAlive, 0);
}

TEST(NetMapNode, DeepTreeIsFreedWithoutRecursion)
{
    auto pCounter = std::make_shared<NodeCountingArena>();
    {
        auto pRoot = CountedRoot(pCounter, "root");
        CNetMapNode* pTip = pRoot.get();
        for (int n = 0; n < 200000; ++n)
            pTip = Counted(pCounter, "n", pTip);
        for (int n = 0; n < 1000; ++n)
            Counted(pCounter, "w", pRoot.get());
        // Nodes made by new go the same way.
        for (int n = 0; n < 1000; ++n)
            new CNetMapNode("Mac=h", "h", "", 0, 0, 0, NMT_DEVICE, pTip);
        EXPECT_EQ(pCounter->nAlive, 201001);
        EXPECT_EQ(pRoot->CountSubtree(), 202001u);
    }
    EXPECT_EQ(pCounter->nAlive, 0);
}

TEST(NetMapNode, ArenaNodesKeepTheirArenaUntilTheLastGoes)
{
    // An arena that tells when it goes, with nodes made in it and on the
    // heap mixed in one tree, moved between the two kinds and a subtree
    // taken out of the tree that outlives it.
    struct WatchedArena : NodeCountingArena {
        bool* pGone = nullptr;
        ~WatchedArena() override { *pGone = true; }
    };
    bool bGone = false;
    auto pArena = std::make_shared<WatchedArena>();
    pArena->pGone = &bGone;
    auto pRoot = std::make_unique<CNetMapNode>("Mac=root", "root", "", 0, 0, 0, NMT_DEVICE, nullptr);
    std::unique_ptr<CNetMapNode> pKept;
    {
        CNetMapNode& a = pRoot->Attach(CNetMapNode::MakeIn(pArena, "Mac=a", "a", "", 0, 0, 0, NMT_DEVICE, nullptr));
        CNetMapNode& b = a.Attach(CNetMapNode::MakeIn(pArena, "Port=b", "b", "", 0, 0, 0, NMT_PORT_STANDARD, nullptr));
        new CNetMapNode("Mac=h", "heap under arena", "", 0, 0, 0, NMT_DEVICE, &b);
        CNetMapNode& c = pRoot->Attach(CNetMapNode::MakeIn(pArena, "Mac=c", "c", "", 0, 0, 0, NMT_DEVICE, nullptr));
        EXPECT_EQ(c.Name(), "c");
        EXPECT_EQ(b.m_pParent, &a);
        // An arena node takes a heap node's place and the other way round.
        auto pHeap = std::make_unique<CNetMapNode>("Mac=heap", "heap", "", 0, 0, 0, NMT_DEVICE, nullptr);
        std::unique_ptr<CNetMapNode> pOldC = pRoot->Replace(&c, std::move(pHeap));
        ASSERT_EQ(pOldC.get(), &c);
        pRoot->Child(1)->Attach(std::move(pOldC));
        pKept = b.Detach();
        EXPECT_EQ(pRoot->CountSubtree(), 4u);
        EXPECT_EQ(pKept->CountSubtree(), 2u);
        EXPECT_EQ(pArena->nAlive, 3);
    }
    const NodeCountingArena& counted = *pArena;
    pArena.reset();
    pRoot.reset();
    EXPECT_FALSE(bGone);          // b and the heap node below it still live in it
    EXPECT_EQ(counted.nAlive, 1); // b
    EXPECT_EQ(pKept->Name(), "b");
    EXPECT_EQ(pKept->Child(0)->Name(), "heap under arena");
    pKept.reset();
    EXPECT_TRUE(bGone);
}

TEST(NetMapNode, TextsLiveWithTheNodeNotWithTheirSourceOrTree)
{
    // Texts made from temporaries, set later (SetItem) on arena and
    // heap nodes; a node taken out of a dropped tree whose arenas the store
    // then hands to another tree, written full of other texts.
    CMapArenaStore store;
    const auto text = [](const char* psz, int n) {
        return std::string(psz) + std::string(40, 'x') + std::to_string(n);
    };
    auto pRoot = CNetMapNode::MakeIn(store.Take(), text("root", 0), "root", "", 0, 0, 0, NMT_ROOT, nullptr);
    NetMapItemFields copied;
    std::unique_ptr<CNetMapNode> pKept;
    for (int n = 0; n < 3; ++n) {
        CNetMapNode& port =
            pRoot->Attach(CNetMapNode::MakeIn(store.Take(), text("Port=", n), text("name", n), text("name", n), 0, 0, 0,
                                              NMT_PORT_STANDARD, nullptr, text("link", n), text("by address", n)));
        NetMapItemFields fields;
        fields.strMac = text("mac", n);
        fields.strPortKey = text("key", n);
        fields.strVlan = text("vlan", n);
        port.SetItem(fields);
        auto* pHeap = new CNetMapNode(text("Mac=", n), text("heap", n), "", 0, 0, 0, NMT_END_OTHER, &port);
        fields = NetMapItemFields();
        fields.strName = text("heap item", n);
        pHeap->SetItem(fields);
        if (n == 1)
            copied = port.Item().Fields();
    }
    pKept = pRoot->Child(1)->Detach();
    pRoot.reset();
    auto pOther = CNetMapNode::MakeIn(store.Take(), "", "", "", 0, 0, 0, NMT_ROOT, nullptr);
    for (int n = 0; n < 20000; ++n)
        pOther->Attach(
            CNetMapNode::MakeIn(store.Take(), text("other", n), text("other", n), "", 0, 0, 0, NMT_DEVICE, nullptr));

    ASSERT_EQ(pKept->ChildCount(), 1);
    EXPECT_EQ(pKept->Detail(), text("Port=", 1));
    EXPECT_EQ(pKept->Name(), text("name", 1));
    EXPECT_EQ(pKept->Address(), text("name", 1));
    EXPECT_EQ(pKept->LinkName(), text("link", 1));
    EXPECT_EQ(pKept->LinkAddress(), text("by address", 1));
    EXPECT_EQ(pKept->Item().strMac, text("mac", 1));
    EXPECT_EQ(pKept->Item().strPortKey, text("key", 1));
    EXPECT_EQ(pKept->Item().strVlan, text("vlan", 1));
    EXPECT_TRUE(pKept->Item().strName.empty());
    EXPECT_EQ(pKept->Child(0)->Name(), text("heap", 1));
    EXPECT_EQ(pKept->Child(0)->Item().strName, text("heap item", 1));
    pKept.reset();
    pOther.reset();
    EXPECT_EQ(copied.strMac, text("mac", 1));
    EXPECT_EQ(copied.strPortKey, text("key", 1));
    EXPECT_EQ(copied.strVlan, text("vlan", 1));
}

namespace {

// An arena that counts the bytes asked of it.
struct CountedArena : std::pmr::monotonic_buffer_resource {
    size_t nBytes = 0;
    void* do_allocate(size_t nSize, size_t nAlign) override
    {
        nBytes += nSize;
        return std::pmr::monotonic_buffer_resource::do_allocate(nSize, nAlign);
    }
};

} // namespace

TEST(NetMapNode, ATextThatIsPartOfAnotherIsKeptOnce)
{
    // A port's node as a build makes it: name, key and MAC are parts of the
    // detail text; the VLAN reads the same as a part of it; the link texts
    // are the node's own. Each reads back whole, and the block holds the
    // detail text and the one text found nowhere in it.
    const std::string strDetail = "Port=525400000001/7&Name=Gi0/7&Speed=1 Gbps&Vlans=20&Last seen=yesterday";
    const std::string_view strView = strDetail;
    const std::string strVlan = "20";
    const std::string strLink = "Uplink=core - Gi0/1";
    auto pArena = std::make_shared<CountedArena>();
    NetMapNodeTexts texts;
    texts.strDetail = strView;
    texts.strName = strView.substr(25, 5);
    texts.strAddress = texts.strName;
    texts.strLinkName = strLink;
    texts.item.strPortKey = strView.substr(5, 14);
    texts.item.strMac = strView.substr(5, 12);
    texts.item.strName = texts.strName;
    texts.item.strVlan = strVlan;
    auto pNode = CNetMapNode::MakeIn(pArena, texts, 0, 0, 0, NMT_PORT_STANDARD, nullptr);
    EXPECT_EQ(pArena->nBytes, sizeof(CNetMapNode) + strDetail.size() + strLink.size());
    EXPECT_EQ(pNode->Detail(), strDetail);
    EXPECT_EQ(pNode->Name(), "Gi0/7");
    EXPECT_EQ(pNode->Address(), "Gi0/7");
    EXPECT_EQ(pNode->LinkName(), strLink);
    EXPECT_EQ(pNode->LinkAddress(), "");
    const NetMapItemTexts item = pNode->Item();
    EXPECT_EQ(item.strPortKey, "525400000001/7");
    EXPECT_EQ(item.strMac, "525400000001");
    EXPECT_EQ(item.strName, "Gi0/7");
    EXPECT_EQ(item.strVlan, "20");
    EXPECT_EQ(item.strAddress, "");
    EXPECT_NE(item.strVlan.data(), strVlan.data()); // kept, not the source

    // Dropping texts, or setting the node's own, takes no memory; a new
    // text does, and the views handed out before still read the same.
    const size_t nBefore = pArena->nBytes;
    NetMapNodeTexts dropped = pNode->Texts();
    dropped.strLinkName = {};
    dropped.strAddress = dropped.item.strPortKey;
    pNode->SetTexts(dropped);
    EXPECT_EQ(pArena->nBytes, nBefore);
    EXPECT_EQ(pNode->LinkName(), "");
    EXPECT_EQ(pNode->Address(), "525400000001/7");
    EXPECT_EQ(pNode->Detail(), strDetail);
    const std::string_view strOldName = pNode->Name();
    NetMapItemFields fields = pNode->Item().Fields();
    fields.strVlan = "vlan twenty";
    pNode->SetItem(fields);
    EXPECT_GT(pArena->nBytes, nBefore);
    EXPECT_EQ(pNode->Item().strVlan, "vlan twenty");
    EXPECT_EQ(pNode->Item().strMac, "525400000001");
    EXPECT_EQ(pNode->Detail(), strDetail);
    EXPECT_EQ(strOldName, "Gi0/7");

    // The detail text set to a part of itself (no longer the block's
    // head), then a name longer than a short span: each reads back whole.
    NetMapNodeTexts moved = pNode->Texts();
    moved.strDetail = moved.strName;
    pNode->SetTexts(moved);
    EXPECT_EQ(pNode->Detail(), "Gi0/7");
    EXPECT_EQ(pNode->Item().strMac, "525400000001");
    EXPECT_EQ(pNode->Item().strVlan, "vlan twenty");
    const std::string strLong(300, 'n');
    moved.strName = strLong;
    pNode->SetTexts(moved);
    EXPECT_EQ(pNode->Name(), strLong);
    EXPECT_EQ(pNode->Detail(), "Gi0/7");
    EXPECT_EQ(pNode->Item().strPortKey, "525400000001/7");
}

TEST(NetMapNode, TextsPastSixtyFourKilobytesReadBackWhole)
{
    // A device text that long is no cause to cut any: offsets and lengths
    // past 16 bits, set at making and later.
    std::string strDetail(70000, 'd');
    strDetail.replace(69990, 4, "name");
    const std::string_view strView = strDetail;
    const std::string strLink(66000, 'l');
    auto pNode = std::make_unique<CNetMapNode>(strDetail, strView.substr(69990, 4), "10.0.0.1", 0, 0, 0, NMT_DEVICE,
                                               nullptr, strLink, "short link");
    EXPECT_EQ(pNode->Detail(), strDetail);
    EXPECT_EQ(pNode->Name(), "name");
    EXPECT_EQ(pNode->Address(), "10.0.0.1");
    EXPECT_EQ(pNode->LinkName(), strLink);
    EXPECT_EQ(pNode->LinkAddress(), "short link");
    NetMapItemFields fields;
    fields.strName = std::string(65536, 'n');
    fields.strMac = "525400000009";
    pNode->SetItem(fields);
    EXPECT_EQ(pNode->Item().strName, fields.strName);
    EXPECT_EQ(pNode->Item().strMac, "525400000009");
    EXPECT_EQ(pNode->LinkName(), strLink);
    // Back below 64 KB.
    pNode->SetTexts(NetMapNodeTexts {"small", "s", "", {}, {}, {}});
    EXPECT_EQ(pNode->Detail(), "small");
    EXPECT_EQ(pNode->Name(), "s");
    EXPECT_EQ(pNode->LinkName(), "");
    EXPECT_EQ(pNode->Item().strName, "");
}
