// Labels: unit
// The layout of node trees on the disc: the worked values, the weights, and
// trees deep or wide enough to reach the rim.
#include "viewer/views/controls/HyperLayout.h"
#include "viewer/views/controls/NetMapNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kLayoutTolerance = 1e-12;
// An item keeps its extent points' distances and direction as floats.
constexpr double kExtentTolerance = 1e-6;

std::unique_ptr<CNetMapNode> Root(int nChildren)
{
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, 0, 0, NMT_ROOT, nullptr);
    for (int n = 0; n < nChildren; ++n)
        new CNetMapNode("Mac=" + std::to_string(n), "leaf", "", 0, 0, 0, NMT_DEVICE, pRoot.get());
    return pRoot;
}

void ForEachItem(const CHyperLayoutItem& item, const std::function<void(const CHyperLayoutItem&)>& fn)
{
    fn(item);
    for (const CHyperLayoutItem& child : item.Children())
        ForEachItem(child, fn);
}

bool Finite(DiscPoint z)
{
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

} // namespace

TEST(HyperLayout, RootWithThreeLeavesAtZoomZero)
{
    auto pRoot = Root(3);
    const auto pLayout = LayoutTree(*pRoot, 0);
    ASSERT_EQ(pLayout->Children().size(), 3u);
    const CHyperLayoutItem& first = pLayout->Children()[0];
    EXPECT_NEAR(first.m_position.real(), 0.528261554795, kLayoutTolerance);
    EXPECT_NEAR(first.m_position.imag(), -0.304991950863, kLayoutTolerance);
    EXPECT_EQ(first.m_pNode, pRoot->Child(0));
    // Slots follow clockwise on the screen: the second child straight down.
    EXPECT_NEAR(pLayout->Children()[1].m_position.real(), 0, kLayoutTolerance);
    EXPECT_NEAR(pLayout->Children()[1].m_position.imag(), 0.609983901727, kLayoutTolerance);
    // A leaf's ahead extent lies at the minimum distance (as seen from it),
    // in the direction away from its parent.
    const DiscPoint ahead = CHyperMoebius::TranslationToOrigin(first.m_position)(first.Ahead());
    EXPECT_NEAR(std::abs(ahead), kLayoutMinDistance, kExtentTolerance);
    EXPECT_NEAR(ahead.real() / std::abs(ahead), 0.866025403784, kExtentTolerance);
    EXPECT_NEAR(ahead.imag() / std::abs(ahead), -0.5, kExtentTolerance);
}

TEST(HyperLayout, SingleChildByZoomLevel)
{
    struct Case {
        int nLevel;
        double dExpected;
    };
    for (const Case& c : {Case {0, 0.609983901727}, Case {1, 0.236593059937}}) {
        auto pRoot = Root(1);
        const auto pLayout = LayoutTree(*pRoot, c.nLevel);
        SCOPED_TRACE(c.nLevel);
        EXPECT_NEAR(pLayout->Children()[0].m_position.real(), 0, kLayoutTolerance);
        EXPECT_NEAR(pLayout->Children()[0].m_position.imag(), c.dExpected, kLayoutTolerance);
    }
    // A lone root: its three extent points at the minimum distance.
    auto pAlone = Root(0);
    const auto pLayout = LayoutTree(*pAlone, 0);
    for (DiscPoint z : {pLayout->Back(), pLayout->Side(), pLayout->Ahead()})
        EXPECT_NEAR(std::abs(z), kLayoutMinDistance, kExtentTolerance);
}

TEST(HyperLayout, Weights)
{
    auto pRoot = Root(24);
    EXPECT_DOUBLE_EQ(GetWeight(*pRoot->Child(0), 0), 25.0 / 24);
    EXPECT_DOUBLE_EQ(GetWeight(*pRoot->Child(0), 5), 5.0);
    auto pWide = Root(25);
    EXPECT_DOUBLE_EQ(GetWeight(*pWide->Child(3), 0), 1.0);
    auto* pGrandChild = new CNetMapNode("", "g", "", 0, 0, 0, NMT_PORT_STANDARD, pRoot->Child(0));
    EXPECT_DOUBLE_EQ(GetWeight(*pGrandChild, 0), 1.0);
}

TEST(HyperLayout, DeepAndWideTreesStayInsideTheDisc)
{
    // A chain of 400 nodes walks to the rim; a root with 5,000 children
    // packs them close to it.
    auto pChain = Root(0);
    CNetMapNode* pTip = pChain.get();
    for (int n = 0; n < 400; ++n)
        pTip = new CNetMapNode("", "c", "", 0, 0, 0, NMT_DEVICE, pTip);
    auto pWide = Root(5000);
    for (CNetMapNode* pRoot : {pChain.get(), pWide.get()}) {
        const auto pLayout = LayoutTree(*pRoot, 0);
        size_t nItems = 0;
        ForEachItem(*pLayout, [&](const CHyperLayoutItem& item) {
            ++nItems;
            for (DiscPoint z : {item.m_position, item.Back(), item.Side(), item.Ahead()})
                ASSERT_TRUE(Finite(z));
            for (DiscPoint z : {item.m_position, item.Back(), item.Side(), item.Ahead()})
                ASSERT_LE(std::abs(z), kDiscLimit);
        });
        EXPECT_EQ(nItems, pRoot->CountSubtree());
    }
}

TEST(HyperLayout, BigTreeLaidOutApartEqualsTheOneRecursion)
{
    // 4 x 10 x 10 x 10 x 12 nodes below the root: enough work for the
    // subtrees to be laid out on helper threads. Every value must be the
    // one the single recursion gives, bit for bit.
    auto pRoot = Root(0);
    std::function<void(CNetMapNode*, int)> grow = [&](CNetMapNode* pNode, int nDepth) {
        const int nChildren = nDepth == 0 ? 4 : nDepth < 4 ? 10 : nDepth == 4 ? 12 : 0;
        for (int n = 0; n < nChildren; ++n)
            grow(new CNetMapNode("Mac=x", "n", "", 0, 0, 0, NMT_PORT_STANDARD, pNode), nDepth + 1);
    };
    grow(pRoot.get(), 0);
    for (int nLevel : {0, 5}) {
        const auto pApart = LayoutTree(*pRoot, nLevel);
        const auto pWhole = LayoutItem(*pRoot, std::numbers::pi, DiscPoint(0.0, 1.0), 0.0, 0.0, 0.0, nLevel);
        std::vector<const CHyperLayoutItem*> arrApart;
        std::vector<const CHyperLayoutItem*> arrWhole;
        ForEachItem(*pApart, [&](const CHyperLayoutItem& item) { arrApart.push_back(&item); });
        ForEachItem(*pWhole, [&](const CHyperLayoutItem& item) { arrWhole.push_back(&item); });
        ASSERT_EQ(arrApart.size(), arrWhole.size());
        ASSERT_EQ(arrApart.size(), 1u + 4 + 40 + 400 + 4000 + 48000);
        size_t nDifferent = 0;
        for (size_t n = 0; n < arrApart.size(); ++n) {
            const CHyperLayoutItem& a = *arrApart[n];
            const CHyperLayoutItem& b = *arrWhole[n];
            nDifferent += a.m_pNode != b.m_pNode || a.m_position != b.m_position || a.Back() != b.Back()
                || a.Side() != b.Side() || a.Ahead() != b.Ahead() || a.Children().size() != b.Children().size()
                || a.m_reachTanh != b.m_reachTanh || a.m_reachExtentsTanh != b.m_reachExtentsTanh;
        }
        EXPECT_EQ(nDifferent, 0u) << "zoom " << nLevel;
    }
}

TEST(HyperLayout, ReachHoldsEverySubtreeItemAndExtent)
{
    // Uneven families four levels deep, laid out apart (the top items'
    // reaches come after their subtrees): each item's reach is at least the
    // farthest position (and extent point) below it, measured one by one,
    // and not far beyond it.
    auto pRoot = Root(0);
    int nFamily = 0;
    std::function<void(CNetMapNode*, int)> grow = [&](CNetMapNode* pNode, int nDepth) {
        const int nChildren = nDepth >= 5 ? 0 : 1 + (nFamily++ * 7) % 9;
        for (int n = 0; n < nChildren; ++n)
            grow(new CNetMapNode("Mac=x", "n", "", 0, 0, 0, NMT_PORT_STANDARD, pNode), nDepth + 1);
    };
    grow(pRoot.get(), 0);
    for (int nLevel : {0, 3}) {
        const auto pLayout = LayoutTree(*pRoot, nLevel);
        size_t nItems = 0;
        ForEachItem(*pLayout, [&](const CHyperLayoutItem& item) {
            ++nItems;
            double dFarthest = 0;
            double dFarthestExtent = 0;
            ForEachItem(item, [&](const CHyperLayoutItem& below) {
                dFarthest = std::max(dFarthest, DiscDistance(item.m_position, below.m_position));
                for (DiscPoint z : {below.m_position, below.Back(), below.Ahead(), below.Side()})
                    dFarthestExtent = std::max(dFarthestExtent, DiscDistance(item.m_position, z));
            });
            // The reaches as the item keeps them: tanh of their halves.
            const double dReach = 2 * std::atanh(static_cast<double>(item.m_reachTanh));
            ASSERT_TRUE(std::isfinite(dReach));
            ASSERT_GE(dReach, dFarthest);
            ASSERT_GE(2 * std::atanh(static_cast<double>(item.m_reachExtentsTanh)), dFarthestExtent);
            ASSERT_LE(dReach, dFarthest * 1.5 + 1e-6);
            if (item.Children().empty()) {
                ASSERT_EQ(dReach, 0.0);
            }
        });
        EXPECT_EQ(nItems, pRoot->CountSubtree());
    }
}

TEST(HyperLayout, ALayoutsItemsLiveUntilItsRootGoes)
{
    // The items lie in arenas of the store that the root holds: while a
    // layout lives, another one is made over other memory (and the first
    // stays whole); once its root is gone, the next layout is made over the
    // same memory again.
    auto pRoot = Root(3);
    for (int n = 0; n < 3; ++n) {
        CNetMapNode* pTip = pRoot->Child(n);
        for (int nDepth = 0; nDepth < 6; ++nDepth)
            pTip = new CNetMapNode("Port=x", "n", "", 0, 0, 0, NMT_PORT_STANDARD, pTip);
    }
    CMapArenaStore store;
    const auto items = [](const CHyperLayoutItem& root) {
        std::vector<std::pair<const CHyperLayoutItem*, DiscPoint>> arrItems;
        ForEachItem(root, [&](const CHyperLayoutItem& item) { arrItems.emplace_back(&item, item.m_position); });
        return arrItems;
    };
    auto pFirst = LayoutTree(*pRoot, 0, &store);
    const auto arrFirst = items(*pFirst);
    ASSERT_EQ(arrFirst.size(), 1u + 3 * 7);
    auto pSecond = LayoutTree(*pRoot, 0, &store);
    const auto arrSecond = items(*pSecond);
    ASSERT_EQ(arrSecond.size(), arrFirst.size());
    for (size_t n = 1; n < arrFirst.size(); ++n) {
        EXPECT_NE(arrSecond[n].first, arrFirst[n].first) << n;
        EXPECT_EQ(arrSecond[n].second, arrFirst[n].second) << n;
    }
    EXPECT_EQ(items(*pFirst), arrFirst);
    pSecond.reset();
    auto pThird = LayoutTree(*pRoot, 0, &store);
    const auto arrThird = items(*pThird);
    const auto shared = [](const auto& arrA, const auto& arrB) {
        size_t nShared = 0;
        for (const auto& [pA, a] : arrA)
            nShared += std::count_if(arrB.begin(), arrB.end(), [pA](const auto& b) { return b.first == pA; });
        return nShared;
    };
    EXPECT_GT(shared(arrThird, arrSecond), arrThird.size() / 2);
    EXPECT_EQ(shared(arrThird, arrFirst), 0u);
    EXPECT_EQ(items(*pFirst), arrFirst);
}
