#pragma once
// The hyperbolic network map: a tree of CNetMapNode laid out once on the
// unit disc (see HyperLayout.h) and drawn through the current motion of the
// disc, the disc stretched over the window less 8 pixels on the right and
// at the bottom. From SetRoot on the control owns the tree.
//
// Every paint draws into an image of the window's size (no antialiasing),
// links first and then the node, depth first, so later nodes lie on top,
// and rebuilds the hit boxes of the drawn nodes (not while the left button
// is down) and, with link tips on, the drawn links for hover tests. A
// subtree that would change no pixel there (all of it on one pixel near
// the rim, with no room for a label and no marked or hot link) is not
// visited: its extent on the screen comes from the layout's reaches.
//
// The user drags the map, clicks empty space to glide that place to the
// centre, clicks a node to make it the focus, and rests the pointer on a
// node or link for its tooltip (a second later, drawn by the next paint
// and gone with the one after). A double-click or a right-click focuses the
// node under the pointer and is passed on with doubleClicked or
// rightClicked. Animations play one frame per paint, 50 ms apart.
#include "viewer/views/controls/DiscGeometry.h"
#include "viewer/views/controls/HyperLayout.h"
#include "viewer/views/controls/NetMapNode.h"
#include "viewer/views/controls/PaintedItemsAccessible.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

// A node's text (a view of the node's memory) as Qt text.
inline QString MapNodeText(std::string_view strText)
{
    return QString::fromUtf8(strText.data(), static_cast<qsizetype>(strText.size()));
}

// One node drawn by the last paint: its label box and picture box (empty
// when no picture is shown or too few characters fit), its pixel and the
// half width and height of its room.
struct MapHitBox {
    CNetMapNode* pNode = nullptr;
    QRect rcLabel;
    QRect rcPicture;
    QRect rcShownPicture; // the picture as drawn, empty when none is
    QPoint ptNode;
    int rx = 0;
    int ry = 0;
    QString strText; // the label as drawn, its lines joined by '\n'
};

// One link drawn by the last paint (kept only with link tips on): the
// child end's node and the two pixels.
struct MapLinkSegment {
    CNetMapNode* pChild = nullptr;
    QPoint ptChild;
    QPoint ptParent;
};

// A marked link (a traced path): the child node and the parent it joins.
struct MapEdgeMark {
    CNetMapNode* pChild = nullptr;
    CNetMapNode* pParent = nullptr;
};

class CHyperMapCtrl : public QWidget, public CPaintedItems {
    Q_OBJECT

public:
    explicit CHyperMapCtrl(QWidget* pParent = nullptr);
    ~CHyperMapCtrl() override;

    // The node pictures: the 40 of the picture painter, picture n for type n.
    void CreateImageList();

    // Takes the tree, makes its root the focus, drops the marks, announces
    // the hint, lays the tree out and resets the motion. Does not repaint. Null leaves the map
    // empty (the empty text is painted).
    void SetRoot(std::unique_ptr<CNetMapNode> pRoot);
    // The same with the tree's layout made elsewhere (a worker thread) at
    // the zoom level m_nZoomLevel holds; a null layout lays it out here.
    void SetRoot(std::unique_ptr<CNetMapNode> pRoot, std::unique_ptr<CHyperLayoutItem> pLayout);
    // Drops the marks, pictures, hit data, layout and tree; the root, focus,
    // hot node and hot link become null.
    void RemoveAll();
    void ClearMarks() { m_arrMarks.clear(); }

    // The map rectangle and the disc on it as the last paint (or resize)
    // left them.
    const QRect& MapRect() const { return m_rcMap; }
    const DiscWindow& Window() const { return m_window; }
    // A client pixel as a disc point (pulled in to 0.97 beyond |z|^2 0.95);
    // the centre while the map is too small for input.
    DiscPoint ScreenToDisc(int x, int y) const;
    // The screen point in the disc of a layout item: the motion applied.
    DiscPoint ScreenPointOf(const CHyperLayoutItem& item) const;
    const CHyperMoebius& Motion() const { return m_motion; }
    void ResetMotion() { m_motion = CHyperMoebius(); }
    CHyperMoebius GetMove(DiscPoint from, DiscPoint to) const;
    void ApplyMove(DiscPoint from, DiscPoint to);
    // A drag step from one client pixel to another; ignored (false) while
    // the map is smaller than 2 x 2 pixels.
    bool DragMap(QPoint ptFrom, QPoint ptTo);

    // The node whose label or picture box holds the point, the last drawn
    // (the one on top) when boxes overlap; null when none.
    CNetMapNode* HitTestNode(QPoint pt) const;
    // The child end of the first link drawn within 2 pixels of the point
    // (with link tips on); null when none.
    CNetMapNode* HitTestLink(QPoint pt) const;

    // Glides the root back to the centre in nFrames frames (0: as far as it
    // is) and makes it the focus; clears the marks. bResetZoom changes
    // nothing. Does not repaint.
    void CenterPoint(int nFrames, bool bResetZoom);
    // Moves the item's layout position to the centre at once and makes its
    // node the focus.
    void SelectNode(const CHyperLayoutItem& item);
    // Glides the item to the centre and makes its node the focus; clears
    // the marks.
    void CenterNode(const CHyperLayoutItem& item);
    // Marks the links from the focus node to the item's node (in place of
    // the marks there were; to the focus node itself the marks stay),
    // glides the item to the centre and makes its node the focus.
    void AnimateToNode(const CHyperLayoutItem& item);
    // Queues the frames from one screen point of the disc to another (see
    // AnimationFrames), in place of any still queued: they start from the
    // motion as it is now.
    void Animate(DiscPoint from, DiscPoint to, int nFrames);
    const std::deque<CHyperMoebius>& Frames() const { return m_arrFrames; }
    // The next frame becomes the motion and is painted (the frame timer's
    // tick, 50 ms after the paint before).
    void PlayFrame();
    // The hover delay's end (timer 100): the pending tooltip is drawn by
    // the next paint.
    void OnTimer();
    // No hot node or link, no pending tooltip (the owner calls it when the
    // pointer leaves the map).
    void ClearHover();
    const QTimer& HoverTimer() const { return m_tmHover; }
    const QTimer& FrameTimer() const { return m_tmFrame; }
    const QString& PendingTip() const { return m_strTip; }
    bool IsTipPending() const { return m_bTipPending; }

    // The drawn nodes for screen readers: pressing one opens it like a
    // double-click, its menu comes as with a right-click.
    int PaintedItemCount() const override;
    QRect PaintedItemRect(int i) const override;
    QString PaintedItemName(int i) const override;
    QString PaintedItemDescription(int i) const override;
    std::vector<PaintedItemPart> PaintedItemParts(int i) const override;
    void PressPaintedItem(int i) override;
    bool HasPaintedItemMenu() const override { return true; }
    void ShowPaintedItemMenu(int i) override;

    // Paints the map as the window shows it into an image of the window's
    // size, and returns it.
    const QImage& RenderMap();
    QFont LabelFont() const { return m_fontLabel; }

    // What the last paint drew, in drawing order.
    const std::vector<MapHitBox>& HitBoxes() const { return m_arrHitBoxes; }
    const std::vector<MapLinkSegment>& LinkSegments() const { return m_arrLinks; }

    // Written by the owner.
    int m_nZoomLevel = 0;          // 1 to 9 from the zoom slider; 0 lets the layout choose weights
    bool m_bShowNames = true;      // labels and link tips by name
    bool m_bShowAddresses = false; // link tips by address
    bool m_bLinkTips = false;      // links are kept for hover tests
    int m_nItemCount = 0;          // the tree builders' count; a paint reserves that many links
    QString m_strHint;             // announced by SetRoot
    QString m_strEmptyText;        // painted without a map
    bool m_bButtonDown = false;    // a press is under way: paints build no hit boxes
    std::vector<MapEdgeMark> m_arrMarks;

    // Read by the owner.
    std::unique_ptr<CNetMapNode> m_pRoot;
    std::unique_ptr<CHyperLayoutItem> m_pLayout;
    CNetMapNode* m_pFocusNode = nullptr;
    CNetMapNode* m_pHotNode = nullptr;
    CNetMapNode* m_pHotLink = nullptr;

    // Fixed colours.
    static constexpr MapColour m_crBack = MapRgb(255, 255, 255);
    static constexpr MapColour m_crLabelBack = MapRgb(128, 128, 128);
    static constexpr MapColour m_crRootLabelBack = MapRgb(255, 255, 255);
    static constexpr MapColour m_crLabelText = MapRgb(0, 0, 0);
    static constexpr MapColour m_crLink = MapRgb(0, 0, 0);
    static constexpr MapColour m_crMark = MapRgb(49, 106, 197);
    static constexpr MapColour m_crHighlight = MapRgb(49, 106, 197);
    static constexpr MapColour m_crFocusText = MapRgb(255, 255, 255);
    static constexpr MapColour m_crTipBack = MapRgb(255, 255, 204);

signals:
    void hintChanged(const QString& strHint);
    // A double-click or right-click that found a node, after it became the
    // focus; the point in screen coordinates.
    void doubleClicked(QPoint ptGlobal);
    void rightClicked(QPoint ptGlobal);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    class CPaint;
    void UpdateMapRect();
    // A double-click or right-press: the node under the point becomes the
    // focus and the owner hears of it; the release that follows ends it
    // like a drag.
    void PassToOwner(QPoint pt, bool bDoubleClick);
    // Focus on the node and tell the owner, at the screen point.
    void FocusAndPass(CNetMapNode* pNode, QPoint ptGlobal, bool bDoubleClick);
    void Hover(QPoint pt);
    const MapHitBox* BoxOf(int i) const;

    QRect m_rcMap;
    DiscWindow m_window;
    CHyperMoebius m_motion;
    std::vector<QImage> m_imlNodes;
    bool m_bPictures = false;
    QFont m_fontLabel;
    QFont m_fontEmpty;
    QImage m_image;
    std::vector<MapHitBox> m_arrHitBoxes;
    std::vector<MapLinkSegment> m_arrLinks;

    QPoint m_ptLast;         // pointer at the last press or drag step
    bool m_bDragged = false; // the current press has moved the map
    QPoint m_ptPointer;      // pointer at the last move
    QString m_strTip;        // text of the pending tooltip
    bool m_bTipPending = false;
    QString m_strTipShown;
    QPoint m_ptTip;
    std::deque<CHyperMoebius> m_arrFrames;
    QTimer m_tmHover; // timer 100: the tooltip delay
    QTimer m_tmFrame; // the pause between animation frames
};
