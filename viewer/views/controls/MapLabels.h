#pragma once
// Where the network map's labels go in one paint. The paint works out each
// drawn node's picture and the place its label has where the node stands
// (MapPlacedNode); PlaceMapLabels then gives every label a free place
// around its node, or leaves it out, so that no label lies over another
// label or another node's picture, and every label stays in the image.
// Plain geometry over the label font's measures: no painting.
#include "viewer/views/controls/NetMapNode.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// One node of a paint: its picture (rcPicture as drawn, empty when it is
// not; rcPictureHit the box that finds the node while its label shows) and
// its label, whose place PlaceMapLabels chooses (empty: left out).
struct MapPlacedNode {
    CNetMapNode* pNode = nullptr;
    QPoint ptNode;
    QPoint ptParent; // the parent's pixel; the node's own for the root
    int rx = 0;
    int ry = 0;
    bool bRoot = false;
    MapColour crBox = 0;
    QString strTitle;
    int nFit = 0;                     // the characters the room holds
    const QImage* pPicture = nullptr; // null: the node has none
    QRect rcPicture;
    QRect rcPictureHit;
    QRect rcAround; // the picture, else the label box where the node stands
    QPoint ptLabel; // the label box's corner where the node stands
    QStringList arrLines;
    int w = 0; // the widest line
    QRect rcLabel;
};

// Gives every label a place that no label placed before it and no picture
// takes, in an image of the size, the labels of the larger rooms first
// (the root and the focus node before all): where the node stands, else
// above, beside or a few rows off its picture. Labels that find none
// there, once every label has had its near places, take the nearest free
// place further around their nodes (on a crowded ring the space beside it
// is often free). A label is whole when such a place holds it, else cut,
// at a near place only (a few characters far off would tell nothing): the
// title's first characters and a mark ("…"), as many as its room holds
// but never so few that they start another node's title, so no cut label
// reads as another node's name or as another's cut label. A label with no
// free place is left out (its node's tooltip still tells its title); the
// root's label is always drawn.
// Sets arrLines, w and rcLabel of each node.
void PlaceMapLabels(std::vector<MapPlacedNode>& arrPlaced, const CNetMapNode* pFocus, QSize size, const QFont& font);

// A label's text as it is drawn: a zero-width non-joiner after each "f"
// followed by a letter, so the font does not join them into one glyph
// ("fl", "fi"), which at the label's size without antialiasing reads as
// other letters ("fbor2-sw"). It takes no room: the text's width is the
// label's.
QString UnjoinedLetters(const QString& strText);
