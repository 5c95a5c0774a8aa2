#pragma once
// The map's moves that glide: the frames of an animation from one screen
// point of the disc to another, and the path of links between two nodes of
// the tree that a trace marks.
#include "viewer/views/controls/HyperMoebius.h"

#include <vector>

class CNetMapNode;

// The frames that carry from to to, starting from the motion: nFrames
// interpolated ones (0: 2.5 d + 1 rounded, halves upwards, for the
// hyperbolic distance d) along a path bent by the way the root lies, then
// the exact one. None when the points coincide.
std::vector<CHyperMoebius> AnimationFrames(const CHyperMoebius& motion, DiscPoint from, DiscPoint to, int nFrames);

// The links between two nodes, each named by its child end (the link joins
// it to its parent): from pFrom up to where the two lines of ancestors
// meet, then down to pTo. Without a common link below the root, all of
// both lines up to the root; from the root (or no node), pTo's line; none
// from a node to itself.
std::vector<CNetMapNode*> PathLinks(const CNetMapNode* pFrom, const CNetMapNode* pTo);
