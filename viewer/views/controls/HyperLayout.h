#pragma once
// The layout of a node tree on the unit disc: every node gets, once, a
// fixed position, the direction in which its children fan out, the half
// angle of its wedge and three extent points (behind, beside, ahead) that
// tell how much room it has. Moving the map only maps these through the
// current motion.
#include "viewer/views/controls/ArenaObjects.h"
#include "viewer/views/controls/HyperMoebius.h"

#include <limits>
#include <memory>
#include <memory_resource>
#include <new>
#include <vector>

class CNetMapNode;

class CHyperLayoutItem {
public:
    CNetMapNode* m_pNode = nullptr; // not owned
    DiscPoint m_direction;          // unit: away from the parent
    DiscPoint m_back;               // extent point towards the parent
    DiscPoint m_side;               // extent point beside the node (direction turned by +90 degrees)
    DiscPoint m_position;           // the node's place in the disc
    DiscPoint m_ahead;              // extent point towards the children
    int m_nExpanded = 1;            // children are drawn only when set
    double m_dHalfAngle = 0;        // half the angle of the node's wedge, radians
    // Hyperbolic radii around m_position of discs holding the positions of
    // every item of the subtree (m_dReach), and also their extent points
    // (m_dReachExtents); infinite when not known. Motions keep hyperbolic
    // distances, so from these the paint tells where on the screen a whole
    // subtree can lie without visiting it.
    double m_dReach = std::numeric_limits<double>::infinity();
    double m_dReachExtents = std::numeric_limits<double>::infinity();
    // tanh of half of each (1 when not known): the Euclidean radii of those
    // discs about the centre, which the paint works from on every frame.
    double m_dReachTanh = 1.0;
    double m_dReachExtentsTanh = 1.0;
    // One per child, in the child list's order; in the item's arena when it
    // has one.
    std::pmr::vector<std::unique_ptr<CHyperLayoutItem>> m_children;

    CHyperLayoutItem() = default;
    explicit CHyperLayoutItem(std::pmr::memory_resource* pMemory)
        : m_children(pMemory)
    {
    }

    // An item in the arena's memory, which it keeps alive; an arena that is
    // not thread safe serves one thread only.
    static std::unique_ptr<CHyperLayoutItem> MakeIn(std::shared_ptr<std::pmr::memory_resource> pArena);
    // Destroys the item and frees its memory where it was made (new or
    // MakeIn).
    void operator delete(CHyperLayoutItem* pItem, std::destroying_delete_t);

private:
    std::shared_ptr<std::pmr::memory_resource> m_pArena; // where MakeIn made the item; null: made by new
};

// The closest a child is placed (and a leaf's ahead extent).
inline constexpr double kLayoutMinDistance = 0.2365930599369085;

// A child's share of its parent's wedge: the zoom level when it is set;
// else 25 / n for the n (1 to 24) children of the root; else 1.
double GetWeight(const CNetMapNode& child, int nLevel);

// The item of node at position p with its wedge of half angle a around
// direction u, back extent c and side extent d (0: its own ahead extent),
// and its subtree. Positions and extents are kept inside the disc.
std::unique_ptr<CHyperLayoutItem> LayoutItem(CNetMapNode& node, double a, DiscPoint u, DiscPoint p, double c, double d,
                                             int nLevel);
// The whole tree: the root at 0, its wedge the full circle around i (down).
// The items are made in arenas of pArenas, kept by the caller across
// layouts (null: arenas of the layout's own).
std::unique_ptr<CHyperLayoutItem> LayoutTree(CNetMapNode& root, int nLevel, CMapArenaStore* pArenas = nullptr);
