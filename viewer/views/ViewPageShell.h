#pragma once
// The painted shell of the two views' pages: the gradient, the options
// panel's white frame on the left (full height while expanded), the white
// view area with the status strip at its bottom, and the caption tabs over
// the view area's top edge with the white band that joins them to it.
#include <QLabel>
#include <QPainter>
#include <QRect>

#include <span>

// A caption tab: its command id and its left and right edges.
struct ViewCaptionTab {
    int nId;
    int nLeft;
    int nRight;
};

// A region of the page from (l, t) to (r, b), exclusive, with rounded
// corners, filled and, when bFrame, framed in the panels' grey.
void PaintRegion(QPainter& painter, int l, int t, int r, int b, int nCorner, const QColor& crFill, bool bFrame);
// The page's ground for a page of the size.
void PaintViewPage(QPainter& painter, const QSize& size, bool bOptionsExpanded);
// Tabs in their order: the selected one raised (its top at nTop) with its
// lines, the others two pixels lower, the hovered one with its lines; all
// reach down to y 40. The lowest line ends nLineEnd pixels short of the
// tab's right edge, each line above one more (the page's caption tabs 2,
// the options panels' tabs 1).
void PaintTabs(QPainter& painter, std::span<const ViewCaptionTab> arrTabs, int nSelected, int nHover, int nTop,
               int nLineEnd = 2);
// The page's tabs in their order (the selected one raised with its lines, the
// hovered one with its lines), then the band joining them to the view
// area of a page nWidth wide.
void PaintCaptionTabs(QPainter& painter, int nWidth, std::span<const ViewCaptionTab> arrTabs, int nSelected,
                      int nHover);
// The page title: bold Tahoma of the screen's small height in RGB(85, 85,
// 85), device names drawn as plain text.
void SetViewTitleLook(QLabel& title);
