// The map control's mouse, tooltips, animation and centring operations.
#include "viewer/views/controls/HyperAnimation.h"
#include "viewer/views/controls/HyperMapCtrl.h"
#include "viewer/views/controls/HoverTip.h"

#include <QMouseEvent>

#include <cstdlib>

namespace {

constexpr int kDragThreshold = 4; // pixels (Manhattan) a press moves before it drags

} // namespace

// AnimationFrames works from m_motion as it stands now, and each frame it returns is a complete
// motion of the disc, not a step added to the last one. The queue can therefore be dropped at any
// moment and the map stays where the last played frame put it.
void CHyperMapCtrl::Animate(DiscPoint from, DiscPoint to, int nFrames)
{
    std::vector<CHyperMoebius> arrFrames = AnimationFrames(m_motion, from, to, nFrames);
    // With no frames to play the queue is left as it was, so a glide already under way plays on.
    if (arrFrames.empty())
        return;
    m_arrFrames.assign(arrFrames.begin(), arrFrames.end());
}

// One call plays one frame. The update() at the end asks for the paint from which the next tick is
// timed, and an empty queue ends the chain without a repaint.
void CHyperMapCtrl::PlayFrame()
{
    m_tmFrame.stop();
    if (m_arrFrames.empty())
        return;
    m_motion = m_arrFrames.front();
    m_arrFrames.pop_front();
    update();
}

void CHyperMapCtrl::CenterPoint(int nFrames, bool /*bResetZoom*/)
{
    if (m_pLayout)
        Animate(ScreenPointOf(*m_pLayout), 0.0, nFrames);
    // The focus returns to the root even without a layout; only the glide needs one.
    m_pFocusNode = m_pRoot.get();
    ClearMarks();
    m_tmHover.stop();
}

// Unlike CenterNode this queues nothing and leaves the marks alone.
void CHyperMapCtrl::SelectNode(const CHyperLayoutItem& item)
{
    // A move at once: frames still queued would take it back.
    m_arrFrames.clear();
    ApplyMove(item.m_position, 0.0);
    m_pFocusNode = item.m_pNode;
    m_tmHover.stop();
    update();
}

void CHyperMapCtrl::CenterNode(const CHyperLayoutItem& item)
{
    Animate(ScreenPointOf(item), 0.0, 0);
    m_pFocusNode = item.m_pNode;
    ClearMarks();
    m_tmHover.stop();
    update();
}

void CHyperMapCtrl::AnimateToNode(const CHyperLayoutItem& item)
{
    // The way to the node the map stands on is the one marked already (or
    // none): a trace to it keeps the marks.
    if (item.m_pNode != m_pFocusNode) {
        // The path starts at the old focus, so it has to be collected before m_pFocusNode changes
        // below.
        ClearMarks();
        for (CNetMapNode* pChild : PathLinks(m_pFocusNode, item.m_pNode))
            m_arrMarks.push_back({pChild, pChild->m_pParent});
    }
    Animate(ScreenPointOf(item), 0.0, 0);
    m_pFocusNode = item.m_pNode;
    m_tmHover.stop();
    update();
}

void CHyperMapCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::RightButton) {
        PassToOwner(pt, false);
        return;
    }
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_ptLast = pt;
    // This also clears the flag a right-press leaves set, since only a left release resets it.
    m_bDragged = false;
    m_bButtonDown = true;
    m_tmHover.stop();
    // The map is taken where it is: an animation under way stops.
    m_arrFrames.clear();
    m_tmFrame.stop();
}

// m_ptLast moves on only after a step that DragMap accepted. From a press at (100, 100), a pointer
// at (102, 102) is 4 pixels away and waits; at (103, 102) it is 5 away and the map moves by the
// whole distance. The next step again needs more than 4 pixels.
void CHyperMapCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    m_ptPointer = pt;
    if (m_bButtonDown && (pEvent->buttons() & Qt::LeftButton)) {
        // Smaller moves add up until they pass the threshold.
        if (std::abs(pt.x() - m_ptLast.x()) + std::abs(pt.y() - m_ptLast.y()) <= kDragThreshold)
            return;
        if (!DragMap(m_ptLast, pt))
            return;
        m_bDragged = true;
        m_ptLast = pt;
        update();
        return;
    }
    Hover(pt);
}

// A release after a drag only ends the drag. Otherwise it is a click: on empty space it starts a
// glide, on another node it moves the focus without moving the map.
void CHyperMapCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QPoint pt = pEvent->position().toPoint();
    if (m_bDragged) {
        m_bDragged = false;
        // Must be false before the repaint, because a paint with the button down builds no hit
        // boxes.
        m_bButtonDown = false;
        repaint(); // the hit boxes the drag did not build
        return;
    }
    m_ptLast = pt;
    CNetMapNode* pNode = HitTestNode(pt);
    if (m_bButtonDown) {
        if (!pNode) {
            // The clicked place glides to the centre.
            if (Window().Usable())
                Animate(ScreenToDisc(pt.x(), pt.y()), 0.0, 0);
        } else if (pNode != m_pFocusNode) {
            ClearMarks();
            m_pFocusNode = pNode;
        }
    }
    m_bButtonDown = false;
    update();
}

void CHyperMapCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        PassToOwner(pEvent->position().toPoint(), true);
}

// Marking the press as dragged sends the left release after a double-click into the drag branch of
// mouseReleaseEvent, where it neither glides the map nor changes the focus.
void CHyperMapCtrl::PassToOwner(QPoint pt, bool bDoubleClick)
{
    update();
    m_tmHover.stop();
    m_bDragged = true; // the release that follows is no click
    if (CNetMapNode* pNode = HitTestNode(pt))
        FocusAndPass(pNode, mapToGlobal(pt), bDoubleClick);
}

void CHyperMapCtrl::FocusAndPass(CNetMapNode* pNode, QPoint ptGlobal, bool bDoubleClick)
{
    // Set before the signal, so that a directly connected slot already reads the new focus.
    m_pFocusNode = pNode;
    if (bDoubleClick)
        emit doubleClicked(ptGlobal);
    else
        emit rightClicked(ptGlobal);
}

// Resting on the node that is already hot matches neither branch, so the delay runs from entering
// the node and small moves do not restart it. A node without detail text does not become hot.
void CHyperMapCtrl::Hover(QPoint pt)
{
    CNetMapNode* pNode = HitTestNode(pt);
    if (pNode && pNode != m_pHotNode && !pNode->Detail().empty()) {
        m_tmHover.stop();
        m_pHotNode = pNode;
        m_strTip = MapNodeText(pNode->Detail());
        m_tmHover.start();
        repaint(); // the hot frame at once
    } else if (!pNode && m_pHotNode) {
        m_pHotNode = nullptr;
        m_tmHover.stop();
        update();
    }
    // Nodes go before links: a link is looked for only where no node box holds the point.
    if (!m_bLinkTips || pNode)
        return;
    CNetMapNode* pLink = HitTestLink(pt);
    if (pLink && pLink != m_pHotLink && (!pLink->LinkName().empty() || !pLink->LinkAddress().empty())) {
        m_tmHover.stop();
        m_pHotLink = pLink;
        if (m_bShowNames)
            m_strTip = MapNodeText(pLink->LinkName());
        if (m_bShowAddresses)
            m_strTip = MapNodeText(pLink->LinkAddress());
        m_tmHover.start();
        repaint();
    } else if (!pLink && m_pHotLink) {
        m_pHotLink = nullptr;
        m_tmHover.stop();
        update();
    }
}

// Text and position are copied here, so pointer moves between this tick and the paint do not
// change the tooltip that is due.
void CHyperMapCtrl::OnTimer()
{
    m_tmHover.stop();
    m_strTipShown = m_strTip;
    m_ptTip = m_ptPointer;
    m_bTipPending = true;
    update();
}

void CHyperMapCtrl::ClearHover()
{
    m_pHotNode = nullptr;
    m_pHotLink = nullptr;
    m_tmHover.stop();
    // Cancels a tooltip whose delay has run out but which has not been painted yet.
    m_bTipPending = false;
    update();
}

// The index must be below the number of hit boxes. The pointer leads into m_arrHitBoxes and holds
// only until that list is rebuilt.
const MapHitBox* CHyperMapCtrl::BoxOf(int i) const
{
    return &m_arrHitBoxes[static_cast<size_t>(i)];
}

int CHyperMapCtrl::PaintedItemCount() const
{
    return m_pLayout ? static_cast<int>(m_arrHitBoxes.size()) : 0;
}

QRect CHyperMapCtrl::PaintedItemRect(int i) const
{
    const MapHitBox* pBox = BoxOf(i);
    // The boxes are kept relative to the map's corner, so they are shifted into widget coordinates
    // here.
    return (pBox->rcLabel | pBox->rcPicture).translated(m_rcMap.topLeft());
}

QString CHyperMapCtrl::PaintedItemName(int i) const
{
    const CNetMapNode& node = *BoxOf(i)->pNode;
    // With neither name nor address the first line of the detail text serves; value(0) gives an
    // empty string when there are no lines.
    if (node.Name().empty() && node.Address().empty())
        return HoverTipLines(MapNodeText(node.Detail())).value(0);
    return MapNodeText(m_bShowNames && !node.Name().empty() ? node.Name() : node.Address());
}

QString CHyperMapCtrl::PaintedItemDescription(int i) const
{
    return HoverTipLines(MapNodeText(BoxOf(i)->pNode->Detail())).join(QLatin1Char('\n'));
}

// A part with an empty rectangle is left out, so the result holds at most two.
std::vector<PaintedItemPart> CHyperMapCtrl::PaintedItemParts(int i) const
{
    // The picture as drawn, then the label with its lines as drawn.
    const MapHitBox* pBox = BoxOf(i);
    std::vector<PaintedItemPart> arrParts;
    if (!pBox->rcShownPicture.isEmpty())
        arrParts.push_back(
            {QAccessible::Graphic, PaintedItemName(i), pBox->rcShownPicture.translated(m_rcMap.topLeft())});
    if (!pBox->rcLabel.isEmpty())
        arrParts.push_back({QAccessible::StaticText, pBox->strText, pBox->rcLabel.translated(m_rcMap.topLeft())});
    return arrParts;
}

void CHyperMapCtrl::PressPaintedItem(int i)
{
    const MapHitBox* pBox = BoxOf(i);
    // There is no pointer position here, so the centre of the item stands in for it.
    FocusAndPass(pBox->pNode, mapToGlobal(PaintedItemRect(i).center()), true);
    update();
}

void CHyperMapCtrl::ShowPaintedItemMenu(int i)
{
    const MapHitBox* pBox = BoxOf(i);
    FocusAndPass(pBox->pNode, mapToGlobal(PaintedItemRect(i).center()), false);
    update();
}
