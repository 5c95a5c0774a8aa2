#include "viewer/views/controls/HyperLayout.h"

#include "viewer/views/controls/ArenaObjects.h"
#include "viewer/views/controls/NetMapNode.h"
#include "viewer/views/controls/SpreadWork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kSpreadFactor = 4.106666666666667;
constexpr double kWideDistance = 0.12;
constexpr double kMaxChildAngle = 3.141492653589793;

// T_p: the translation taking 0 to p, with the result kept inside the disc.
DiscPoint Translate(DiscPoint p, DiscPoint z)
{
    return ClampToDisc(CHyperMoebius::TranslationFromOrigin(p)(z));
}

DiscPoint Polar(double dAngle)
{
    return std::polar(1.0, dAngle);
}

// A subtree whose layout is left for later: its parameters and the place
// its item goes.
struct DeferredItem {
    CNetMapNode* pNode;
    double a;
    DiscPoint u;
    DiscPoint p;
    double c;
    double d;
    std::unique_ptr<CHyperLayoutItem>* pSlot;
};

// The subtrees from this depth down are laid out apart (SpreadWork): each
// subtree's layout depends only on its own parameters.
constexpr int kDeferDepth = 3;

// The item's reach from its extent points and its children's reaches (by
// the triangle inequality); a distance that cannot be worked out makes it
// unknown.
void SetReach(CHyperLayoutItem& item)
{
    constexpr double kUnknown = std::numeric_limits<double>::infinity();
    auto distance = [&item](DiscPoint z) {
        const double d = DiscDistance(item.m_position, z);
        return d >= 0 && d <= std::numeric_limits<double>::max() ? d : kUnknown;
    };
    double dReach = 0;
    double dExtents = std::max({distance(item.m_back), distance(item.m_ahead), distance(item.m_side)});
    for (const auto& pChild : item.m_children) {
        const double d = distance(pChild->m_position);
        dReach = std::max(dReach, d + pChild->m_dReach);
        dExtents = std::max(dExtents, d + pChild->m_dReachExtents);
    }
    // Widened for the rounding of the distances: along a straight line of
    // descendants the sum is the distance itself.
    constexpr double kWiden = 1.0 + 1e-9;
    item.m_dReach = dReach * kWiden;
    item.m_dReachExtents = dExtents * kWiden;
    item.m_dReachTanh = std::tanh(item.m_dReach / 2);
    item.m_dReachExtentsTanh = std::tanh(item.m_dReachExtents / 2);
}

// The reaches of the items above kDeferDepth, once the subtrees below are
// laid out.
void SetTopReaches(CHyperLayoutItem& item, int nDepth)
{
    if (nDepth + 1 < kDeferDepth) {
        for (const auto& pChild : item.m_children)
            SetTopReaches(*pChild, nDepth + 1);
    }
    SetReach(item);
}

// The items of a layout come from arenas, one per thread: whole blocks,
// growing, rather than one heap block each.
using Arena = MapArena;

template <bool bDefer>
std::unique_ptr<CHyperLayoutItem> LayoutItemOrDefer(CNetMapNode& node, double a, DiscPoint u, DiscPoint p, double c,
                                                    double d, int nLevel, int nDepth,
                                                    std::vector<DeferredItem>* pDeferred, const Arena& pArena);

} // namespace

std::unique_ptr<CHyperLayoutItem> CHyperLayoutItem::MakeIn(std::shared_ptr<std::pmr::memory_resource> pArena)
{
    auto* pItem = ConstructInArena<CHyperLayoutItem>(*pArena, pArena.get());
    pItem->m_pArena = std::move(pArena);
    return std::unique_ptr<CHyperLayoutItem>(pItem);
}

void CHyperLayoutItem::operator delete(CHyperLayoutItem* pItem, std::destroying_delete_t)
{
    // The arena must stay until the item (its subtree first) is gone.
    DestroyFromArena(pItem, std::move(pItem->m_pArena));
}

double GetWeight(const CNetMapNode& child, int nLevel)
{
    if (nLevel != 0)
        return nLevel;
    const CNetMapNode* pParent = child.m_pParent;
    if (pParent != nullptr && pParent->m_pParent == nullptr) {
        const int nChildren = pParent->ChildCount();
        if (nChildren >= 1 && nChildren <= 24)
            return 25.0 / nChildren;
    }
    return 1.0;
}

std::unique_ptr<CHyperLayoutItem> LayoutItem(CNetMapNode& node, double a, DiscPoint u, DiscPoint p, double c, double d,
                                             int nLevel)
{
    return LayoutItemOrDefer<false>(node, a, u, p, c, d, nLevel, 0, nullptr, TakeArena(nullptr));
}

namespace {

// LayoutItem; with bDefer, the children at kDeferDepth (the node being at
// nDepth) get an empty item and are listed in pDeferred instead.
template <bool bDefer>
std::unique_ptr<CHyperLayoutItem> LayoutItemOrDefer(CNetMapNode& node, double a, DiscPoint u, DiscPoint p, double c,
                                                    double d, int nLevel, int nDepth,
                                                    std::vector<DeferredItem>* pDeferred, const Arena& pArena)
{
    auto pItem = CHyperLayoutItem::MakeIn(pArena);
    double dAhead = kLayoutMinDistance;
    const int nChildren = node.ChildCount();
    if (nChildren > 0) {
        // The weights are cheap to work out again below: no list of them
        // for every node with children.
        double dTotal = 0;
        double dSmallest = 1.0;
        for (int n = 0; n < nChildren; ++n) {
            const double dWeight = GetWeight(*node.Child(n), nLevel);
            dTotal += dWeight;
            dSmallest = std::min(dSmallest, dWeight);
        }
        const double s = a / dTotal;
        const double theta = s * dSmallest;
        double f0 = kWideDistance;
        if (theta <= std::numbers::pi / 2) {
            const double g = kSpreadFactor * std::sin(theta);
            f0 = std::sqrt(g * g + 1.0) - g;
        }
        const double f = f0 > kLayoutMinDistance ? f0 : kLayoutMinDistance;
        dAhead = f / (1.0 + std::sqrt(1.0 - f * f));
        DiscPoint v = u * Polar(-a);
        double dPrevious = 0;
        pItem->m_children.reserve(static_cast<size_t>(nChildren));
        for (int n = 0; n < nChildren; ++n) {
            const double h = s * GetWeight(*node.Child(n), nLevel);
            v *= Polar(h + dPrevious);
            dPrevious = h;
            const DiscPoint childPosition = Translate(p, f * v);
            DiscPoint childDirection = CHyperMoebius::TranslationToOrigin(childPosition)(
                CHyperMoebius::TranslationFromOrigin(p)(v)); // a rim point, not pulled in
            const double dModulus = std::abs(childDirection);
            childDirection = std::isfinite(dModulus) && dModulus > 0 ? childDirection / dModulus : v;
            const double sigma = std::min(h, kMaxChildAngle);
            const DiscPoint edge = Polar(sigma);
            const double y0 = std::arg((edge - f) / (1.0 - f * edge));
            const double dChildAngle = y0 >= std::numbers::pi / 2 ? std::numbers::pi / 2 : y0;
            double dSide = f;
            if (h <= std::numbers::pi / 2) {
                const double t = ((1.0 - f * f) / (2.0 * f)) * std::sin(h);
                dSide = std::sqrt(t * t + 1.0) - t;
            }
            if constexpr (bDefer) {
                if (nDepth + 1 == kDeferDepth) {
                    pItem->m_children.emplace_back();
                    pDeferred->push_back({node.Child(n), dChildAngle, childDirection, childPosition, dAhead, dSide,
                                          &pItem->m_children.back()});
                } else {
                    pItem->m_children.push_back(LayoutItemOrDefer<true>(*node.Child(n), dChildAngle, childDirection,
                                                                        childPosition, dAhead, dSide, nLevel,
                                                                        nDepth + 1, pDeferred, pArena));
                }
            } else {
                pItem->m_children.push_back(LayoutItemOrDefer<false>(*node.Child(n), dChildAngle, childDirection,
                                                                     childPosition, dAhead, dSide, nLevel, 0, nullptr,
                                                                     pArena));
            }
        }
    }
    const double dBack = c != 0 ? c : dAhead;
    const double dSide = d != 0 ? d : dAhead;
    pItem->m_pNode = &node;
    pItem->m_direction = u;
    pItem->m_back = Translate(p, dBack * -u);
    pItem->m_ahead = Translate(p, dAhead * u);
    pItem->m_side = Translate(p, dSide * (DiscPoint(0.0, 1.0) * u));
    pItem->m_position = p;
    pItem->m_dHalfAngle = a;
    if constexpr (!bDefer)
        SetReach(*pItem);
    return pItem;
}

} // namespace

std::unique_ptr<CHyperLayoutItem> LayoutTree(CNetMapNode& root, int nLevel, CMapArenaStore* pArenas)
{
    // The top of the tree first, then its subtrees from kDeferDepth down.
    std::vector<DeferredItem> arrDeferred;
    std::vector<Arena> arrArenas(kSpreadThreads); // one per thread of SpreadWork, 0 being this one
    for (Arena& pArena : arrArenas)
        pArena = TakeArena(pArenas);
    auto pRoot = LayoutItemOrDefer<true>(root, std::numbers::pi, DiscPoint(0.0, 1.0), 0.0, 0.0, 0.0, nLevel, 0,
                                         &arrDeferred, arrArenas[0]);
    // Many small subtrees go in runs, a few big ones one by one.
    const size_t nRun = std::max<size_t>(1, arrDeferred.size() / 256);
    SpreadWork(arrDeferred.size(), nRun,
               [&arrDeferred, &arrArenas, nLevel](size_t nBegin, size_t nEnd, size_t nWorker) {
                   for (size_t n = nBegin; n < nEnd; ++n) {
                       const DeferredItem& item = arrDeferred[n];
                       *item.pSlot = LayoutItemOrDefer<false>(*item.pNode, item.a, item.u, item.p, item.c, item.d,
                                                              nLevel, 0, nullptr, arrArenas[nWorker]);
                   }
               });
    SetTopReaches(*pRoot, 0);
    return pRoot;
}
