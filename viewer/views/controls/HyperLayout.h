#pragma once
// The layout of a node tree on the unit disc: every node gets, once, a
// fixed position and three extent points (behind, beside, ahead; the first
// and the last along the direction in which its children fan out) that
// tell how much room it has. Moving the map only maps these through the
// current motion.
#include "viewer/views/controls/ArenaObjects.h"
#include "viewer/views/controls/HyperMoebius.h"

#include <cstdint>
#include <memory>
#include <new>
#include <span>

class CNetMapNode;

// An item of a layout: what the paint reads (the node's direction and the
// angle of its wedge go only into its children's places). A layout's items
// lie in its arenas, made once and never moved, the children of an item
// side by side in one array: the root that LayoutTree (or LayoutItem) hands
// out holds the arenas, and deleting it lets every item of the layout go at
// once. An item holds no memory of its own (no list, no arena handle): a
// whole network's layout is a quarter million of them, each fresh memory
// for a first build. What the paint reads of every item it passes comes
// first, the extent points (read only for the nodes it draws) after.
class CHyperLayoutItem {
public:
    CNetMapNode* m_pNode = nullptr; // not owned
    DiscPoint m_position;           // the node's place in the disc
    // tanh of half of the hyperbolic radii around m_position of discs
    // holding the positions of every item of the subtree (m_reachTanh),
    // and also their extent points (m_reachExtentsTanh); 1 when not known.
    // Motions keep hyperbolic distances, so from these (the Euclidean radii
    // of those discs about the centre) the paint tells where on the screen
    // a whole subtree can lie without visiting it. Rounded up: a disc a
    // little too large only costs the paint a visit.
    float m_reachTanh = 1.0F;
    float m_reachExtentsTanh = 1.0F;

    // The children's items, in the child list's order: items of the same
    // layout, which lives as long as its root.
    std::span<CHyperLayoutItem> Children() const { return {m_pChildren, m_nChildren}; }

private:
    CHyperLayoutItem* m_pChildren = nullptr;
    uint32_t m_nChildren = 0;
    // The extent points are worked out when read, from the node's direction
    // and its three distances in its own frame (where the node is the
    // centre): floats there lose nothing a screen can show, while points
    // kept near the rim need doubles. 64 bytes an item rather than 96.
    float m_fDirection = 0.0F; // the angle of the direction its children fan out in
    float m_fBack = 0.0F;
    float m_fSide = 0.0F;
    float m_fAhead = 0.0F;
    bool m_bHoldsLayout = false; // the root handed out, with the layout's arenas

public:
    // The three extent points at once, as the paint reads them.
    struct Extents {
        DiscPoint back;
        DiscPoint side;
        DiscPoint ahead;
    };
    Extents ExtentPoints() const;
    // Towards the parent; beside the node (its direction turned by +90
    // degrees); towards the children.
    DiscPoint Back() const { return ExtentPoints().back; }
    DiscPoint Side() const { return ExtentPoints().side; }
    DiscPoint Ahead() const { return ExtentPoints().ahead; }

    // Deleting the root of a layout deletes the layout; any other item goes
    // with its layout's root, and deleting it does nothing.
    void operator delete(CHyperLayoutItem* pItem, std::destroying_delete_t);

private:
    friend class CHyperLayoutRoot;
    friend struct HyperLayoutBuild;
};

// The closest a child is placed (and a leaf's ahead extent).
inline constexpr double kLayoutMinDistance = 0.2365930599369085;

// A child's share of its parent's wedge: the zoom level when it is set;
// else 25 / n for the n (1 to 24) children of the root; else 1.
double GetWeight(const CNetMapNode& child, int nLevel);

// The item of node at position p with its wedge of half angle a around
// direction u, back extent c and side extent d (0: its own ahead extent),
// and its subtree, in an arena of the layout's own. Positions and extents
// are kept inside the disc.
std::unique_ptr<CHyperLayoutItem> LayoutItem(CNetMapNode& node, double a, DiscPoint u, DiscPoint p, double c, double d,
                                             int nLevel);
// The whole tree: the root at 0, its wedge the full circle around i (down).
// The items are made in arenas of pArenas, kept by the caller across
// layouts (null: arenas of the layout's own).
std::unique_ptr<CHyperLayoutItem> LayoutTree(CNetMapNode& root, int nLevel, CMapArenaStore* pArenas = nullptr);
