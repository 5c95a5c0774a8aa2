#include "viewer/views/controls/HyperLayout.h"

#include "viewer/views/controls/ArenaObjects.h"
#include "viewer/views/controls/NetMapNode.h"
#include "viewer/core/hub/SpreadWork.h"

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
    CHyperLayoutItem* pItem; // made, to be filled
    double dReach = 0;       // the subtree's reaches, once laid out (SubtreeReach)
    double dReachExtents = 0;
};

// The subtrees from this depth down are laid out apart (SpreadWork): each
// subtree's layout depends only on its own parameters.
constexpr int kDeferDepth = 3;

// The hyperbolic reaches of a subtree (see CHyperLayoutItem): kept only
// while its parent's are worked out from them.
struct SubtreeReach {
    double dReach = 0;
    double dExtents = 0;
};

// The least float not below d (a value from 0 to 1).
float RoundedUp(double d)
{
    const auto f = static_cast<float>(d);
    return f < d ? std::nextafter(f, 2.0F) : f;
}

// A distance that cannot be worked out makes a reach unknown.
double ReachDistance(DiscPoint a, DiscPoint b)
{
    const double d = DiscDistance(a, b);
    return d >= 0 && d <= std::numeric_limits<double>::max() ? d : std::numeric_limits<double>::infinity();
}

// Adds a child's subtree to its parent's reaches (by the triangle
// inequality): the parent at p, the child at q.
void AddChildReach(SubtreeReach& reach, DiscPoint p, DiscPoint q, const SubtreeReach& child)
{
    const double d = ReachDistance(p, q);
    reach.dReach = std::max(reach.dReach, d + child.dReach);
    reach.dExtents = std::max(reach.dExtents, d + child.dExtents);
}

// The item's reaches from its extent points and its children's (added to
// reach), set on the item and handed back for its parent.
SubtreeReach SetReach(CHyperLayoutItem& item, SubtreeReach reach)
{
    const DiscPoint p = item.m_position;
    const CHyperLayoutItem::Extents extents = item.ExtentPoints();
    reach.dExtents = std::max({reach.dExtents, ReachDistance(p, extents.back), ReachDistance(p, extents.ahead),
                               ReachDistance(p, extents.side)});
    // Widened for the rounding of the distances: along a straight line of
    // descendants the sum is the distance itself.
    constexpr double kWiden = 1.0 + 1e-9;
    reach.dReach *= kWiden;
    reach.dExtents *= kWiden;
    item.m_reachTanh = RoundedUp(std::tanh(reach.dReach / 2));
    item.m_reachExtentsTanh = RoundedUp(std::tanh(reach.dExtents / 2));
    return reach;
}

// The reaches of the items above kDeferDepth, once the subtrees below are
// laid out: those come from pDeferred, in the order they were listed.
SubtreeReach SetTopReaches(CHyperLayoutItem& item, int nDepth, const DeferredItem*& pDeferred)
{
    SubtreeReach reach;
    for (CHyperLayoutItem& child : item.Children()) {
        const SubtreeReach childReach = nDepth + 1 < kDeferDepth
            ? SetTopReaches(child, nDepth + 1, pDeferred)
            : SubtreeReach {pDeferred->dReach, pDeferred->dReachExtents};
        if (nDepth + 1 == kDeferDepth)
            ++pDeferred;
        AddChildReach(reach, item.m_position, child.m_position, childReach);
    }
    return SetReach(item, reach);
}

// The items of a layout come from arenas, one per thread: whole blocks,
// growing, rather than one heap block each.
using Arena = MapArena;

template <bool bDefer>
SubtreeReach LayoutItemOrDefer(CHyperLayoutItem& item, CNetMapNode& node, double a, DiscPoint u, DiscPoint p, double c,
                               double d, int nLevel, int nDepth, std::vector<DeferredItem>* pDeferred,
                               std::pmr::memory_resource& arena);

} // namespace

// 64 bytes on a 64-bit system (an item to a cache line), with no list of
// pointers to the children.
static_assert(sizeof(void*) != 8 || sizeof(CHyperLayoutItem) <= 64, "CHyperLayoutItem grew");

CHyperLayoutItem::Extents CHyperLayoutItem::ExtentPoints() const
{
    const DiscPoint u = Polar(m_fDirection);
    return {Translate(m_position, static_cast<double>(m_fBack) * -u),
            Translate(m_position, static_cast<double>(m_fSide) * (DiscPoint(0.0, 1.0) * u)),
            Translate(m_position, static_cast<double>(m_fAhead) * u)};
}

// What the layout's making sets of an item that no one else may.
struct HyperLayoutBuild {
    // Children items for n children, side by side in the arena.
    static std::span<CHyperLayoutItem> MakeChildren(CHyperLayoutItem& item, size_t nCount,
                                                    std::pmr::memory_resource& arena)
    {
        auto* pChildren = static_cast<CHyperLayoutItem*>(
            arena.allocate(nCount * sizeof(CHyperLayoutItem), alignof(CHyperLayoutItem)));
        for (size_t n = 0; n < nCount; ++n)
            ::new (pChildren + n) CHyperLayoutItem();
        item.m_pChildren = pChildren;
        item.m_nChildren = static_cast<uint32_t>(nCount);
        return item.Children();
    }
    // The extent points of the node at p with direction u and distances
    // (in its own frame) behind, beside and ahead.
    static void SetExtents(CHyperLayoutItem& item, DiscPoint u, double dBack, double dSide, double dAhead)
    {
        item.m_fDirection = static_cast<float>(std::arg(u));
        item.m_fBack = static_cast<float>(dBack);
        item.m_fSide = static_cast<float>(dSide);
        item.m_fAhead = static_cast<float>(dAhead);
    }
};

// The root a layout is handed out as: the root's item with the arenas all
// the layout's items lie in.
class CHyperLayoutRoot : public CHyperLayoutItem {
public:
    explicit CHyperLayoutRoot(std::vector<Arena> arrArenas)
        : m_arrArenas(std::move(arrArenas))
    {
        m_bHoldsLayout = true;
    }
    // On the heap: only the arenas' memory is the layout's.
    static std::unique_ptr<CHyperLayoutItem> Make(std::vector<Arena> arrArenas)
    {
        void* pMemory = ::operator new(sizeof(CHyperLayoutRoot));
        return std::unique_ptr<CHyperLayoutItem>(::new (pMemory) CHyperLayoutRoot(std::move(arrArenas)));
    }
    static void Delete(CHyperLayoutItem* pItem)
    {
        auto* pRoot = static_cast<CHyperLayoutRoot*>(pItem);
        pRoot->~CHyperLayoutRoot();
        ::operator delete(pRoot, sizeof(CHyperLayoutRoot));
    }

private:
    std::vector<Arena> m_arrArenas;
};

void CHyperLayoutItem::operator delete(CHyperLayoutItem* pItem, std::destroying_delete_t)
{
    // The other items hold nothing that needs destroying; their memory is
    // the arenas', which go with the root.
    if (pItem->m_bHoldsLayout)
        CHyperLayoutRoot::Delete(pItem);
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
    Arena pArena = TakeArena(nullptr);
    std::pmr::memory_resource& arena = *pArena;
    auto pRoot = CHyperLayoutRoot::Make({std::move(pArena)});
    LayoutItemOrDefer<false>(*pRoot, node, a, u, p, c, d, nLevel, 0, nullptr, arena);
    return pRoot;
}

namespace {

// LayoutItem into item, its children's items made in arena; with bDefer,
// the children at kDeferDepth (the node being at nDepth) get an empty item
// and are listed in pDeferred instead.
template <bool bDefer>
SubtreeReach LayoutItemOrDefer(CHyperLayoutItem& item, CNetMapNode& node, double a, DiscPoint u, DiscPoint p, double c,
                               double d, int nLevel, int nDepth, std::vector<DeferredItem>* pDeferred,
                               std::pmr::memory_resource& arena)
{
    CHyperLayoutItem* const pItem = &item;
    SubtreeReach reach;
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
        // The children's items, then each child's layout.
        const std::span<CHyperLayoutItem> children =
            HyperLayoutBuild::MakeChildren(*pItem, static_cast<size_t>(nChildren), arena);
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
            CHyperLayoutItem& child = children[static_cast<size_t>(n)];
            if constexpr (bDefer) {
                if (nDepth + 1 == kDeferDepth) {
                    pDeferred->push_back(
                        {node.Child(n), dChildAngle, childDirection, childPosition, dAhead, dSide, &child});
                } else {
                    LayoutItemOrDefer<true>(child, *node.Child(n), dChildAngle, childDirection, childPosition, dAhead,
                                            dSide, nLevel, nDepth + 1, pDeferred, arena);
                }
            } else {
                AddChildReach(reach, p, childPosition,
                              LayoutItemOrDefer<false>(child, *node.Child(n), dChildAngle, childDirection,
                                                       childPosition, dAhead, dSide, nLevel, 0, nullptr, arena));
            }
        }
    }
    const double dBack = c != 0 ? c : dAhead;
    const double dSide = d != 0 ? d : dAhead;
    pItem->m_pNode = &node;
    pItem->m_position = p;
    HyperLayoutBuild::SetExtents(*pItem, u, dBack, dSide, dAhead);
    if constexpr (!bDefer)
        return SetReach(*pItem, reach);
    return reach; // set later, by SetTopReaches
}

} // namespace

std::unique_ptr<CHyperLayoutItem> LayoutTree(CNetMapNode& root, int nLevel, CMapArenaStore* pArenas)
{
    // The top of the tree first, then its subtrees from kDeferDepth down.
    std::vector<DeferredItem> arrDeferred;
    std::vector<Arena> arrArenas(kSpreadThreads); // one per thread of SpreadWork, 0 being this one
    std::vector<std::pmr::memory_resource*> arrMemory;
    for (Arena& pArena : arrArenas) {
        pArena = TakeArena(pArenas);
        arrMemory.push_back(pArena.get());
    }
    auto pRoot = CHyperLayoutRoot::Make(std::move(arrArenas));
    LayoutItemOrDefer<true>(*pRoot, root, std::numbers::pi, DiscPoint(0.0, 1.0), 0.0, 0.0, 0.0, nLevel, 0, &arrDeferred,
                            *arrMemory[0]);
    // Many small subtrees go in runs, a few big ones one by one.
    const size_t nRun = std::max<size_t>(1, arrDeferred.size() / 256);
    SpreadWork(arrDeferred.size(), nRun,
               [&arrDeferred, &arrMemory, nLevel](size_t nBegin, size_t nEnd, size_t nWorker) {
                   for (size_t n = nBegin; n < nEnd; ++n) {
                       DeferredItem& item = arrDeferred[n];
                       const SubtreeReach reach =
                           LayoutItemOrDefer<false>(*item.pItem, *item.pNode, item.a, item.u, item.p, item.c, item.d,
                                                    nLevel, 0, nullptr, *arrMemory[nWorker]);
                       item.dReach = reach.dReach;
                       item.dReachExtents = reach.dExtents;
                   }
               });
    const DeferredItem* pNextDeferred = arrDeferred.data();
    SetTopReaches(*pRoot, 0, pNextDeferred);
    return pRoot;
}
