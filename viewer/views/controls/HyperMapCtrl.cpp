#include "viewer/views/controls/HyperMapCtrl.h"

#include "viewer/views/controls/HoverTip.h"
#include "viewer/views/controls/MapLabels.h"
#include "viewer/views/controls/MapPictures.h"
#include "viewer/views/controls/ThinLine.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

QColor ColourOf(MapColour cr)
{
    return QColor(static_cast<int>((cr >> 16) & 0xFF), static_cast<int>((cr >> 8) & 0xFF), static_cast<int>(cr & 0xFF));
}

constexpr int kMargin = 8;          // right and bottom strip the disc never reaches
constexpr int kLinkHitDistance = 2; // pixels either side of a link that hover over it
constexpr int kMapHoverMs = 1000;   // the pointer rests this long before a tooltip
constexpr int kFrameMs = 50;        // between two frames of an animation

// Squared distance of p from the segment a-b, in pixels.
double SegmentDistance2(QPoint p, QPoint a, QPoint b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double px = p.x() - a.x(), py = p.y() - a.y();
    const double dLength2 = dx * dx + dy * dy;
    double t = dLength2 > 0 ? (px * dx + py * dy) / dLength2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

} // namespace

// One paint: the painter on the image, the label font's measures, and the
// drawing of links and nodes down the layout tree.
class CHyperMapCtrl::CPaint {
public:
    CPaint(CHyperMapCtrl& ctrl, QPainter& painter)
        : m_ctrl(ctrl),
          m_painter(painter),
          m_image(ctrl.m_image),
          m_metrics(ctrl.m_fontLabel),
          m_nAscent(m_metrics.ascent()),
          m_nHeight(m_metrics.height()),
          m_nCharWidth(std::max(1, m_metrics.horizontalAdvance(QLatin1Char('J')))),
          m_dSlack(1e-9 + 64 * std::numeric_limits<double>::epsilon() / (1.0 - std::norm(ctrl.m_motion.A())))
    {
        // A marked or hot link is drawn even where its two ends share a
        // pixel: the subtrees that hold one are always visited.
        auto keep = [this](const CNetMapNode* pNode) {
            for (; pNode != nullptr; pNode = pNode->m_pParent)
                m_arrKept.push_back(pNode);
        };
        for (const MapEdgeMark& mark : ctrl.m_arrMarks) {
            keep(mark.pChild);
            keep(mark.pParent);
        }
        keep(ctrl.m_pHotLink);
        std::sort(m_arrKept.begin(), m_arrKept.end());
    }

    // The links as the walk meets them, then the nodes over them.
    void DrawTree(const CHyperLayoutItem& root)
    {
        const DiscPoint point = m_ctrl.ScreenPointOf(root);
        DrawSubtree(root, point, true, true, Pixel(point));
        PlaceLabels();
        DrawNodes();
    }

private:
    QPoint Pixel(DiscPoint z) const { return {m_ctrl.m_window.PixelX(z), m_ctrl.m_window.PixelY(z)}; }

    // The item's links to its children, the item, then the children's
    // subtrees. Each child's point is worked out once, for its link and its
    // own drawing (m_arrPoints is the stack of the children's points).
    // bLabels is false once no room in the subtree can take a label: its
    // nodes then draw nothing, and their rooms are not worked out.
    void DrawSubtree(const CHyperLayoutItem& item, DiscPoint point, bool bRoot, bool bLabels, QPoint ptParent)
    {
        if (!bRoot) {
            bLabels = bLabels && !LabelsCannotFit(item, point);
            if (!bLabels && OnOnePixel(item, point) && !Kept(item))
                return;
        }
        const size_t nFirst = m_arrPoints.size();
        const std::span<CHyperLayoutItem> children = item.Children();
        for (const CHyperLayoutItem& child : children)
            m_arrPoints.push_back(m_ctrl.ScreenPointOf(child));
        DrawLinks(item, point, nFirst);
        if (bLabels || bRoot)
            DrawNode(item, point, bRoot, ptParent);
        for (size_t n = 0; n < children.size(); ++n)
            DrawSubtree(children[n], m_arrPoints[nFirst + n], false, bLabels, Pixel(point));
        m_arrPoints.resize(nFirst);
    }

    // The disc on the screen that holds every point of a subtree whose
    // item is at point q and whose points lie within hyperbolic distance
    // dReach of it (a hyperbolic disc is a Euclidean one): its centre and
    // radius, widened for rounding. t is tanh(dReach / 2), 1 for an
    // unknown reach: the whole disc.
    std::pair<DiscPoint, double> ReachDisc(DiscPoint q, double t) const
    {
        const double s2 = std::norm(q);
        const double k = 1.0 - s2 * t * t;
        const double r = t * (1.0 - s2) / k;
        return {q * ((1.0 - t * t) / k), r * (1.0 + 1e-6) + m_dSlack};
    }

    // A subtree whose every room is below a label's height draws no node,
    // and one whose every point also falls on one pixel draws nothing and
    // adds no hit box: no thin link joins two pixels, and unless a link in
    // it is marked or hot (Kept) none is drawn. (The whole disc is always
    // inside the window: a subtree far off the view lies on the rim and is
    // caught here.) Its links' tips are all on that pixel, where the link to
    // the item, kept before them, already answers hover tests.

    // True when no room in the item's subtree reaches a label's height: a
    // room's half height is at most 2 sqrt(2) times the radius of a disc
    // holding the node's point and its three extent points (NodeExtent),
    // stretched as the disc's height is. A subtree's disc holds those of
    // its items' subtrees, so this holds for them too.
    bool LabelsCannotFit(const CHyperLayoutItem& item, DiscPoint q) const
    {
        const double dExtentRadius = ReachDisc(q, item.m_reachExtentsTanh).second;
        return 2.0 * std::numbers::sqrt2 * dExtentRadius * m_ctrl.m_window.nHalfHeight < m_nHeight;
    }

    // True when every point of the item's subtree falls on one pixel.
    bool OnOnePixel(const CHyperLayoutItem& item, DiscPoint q) const
    {
        const DiscWindow& window = m_ctrl.m_window;
        const auto [centre, dRadius] = ReachDisc(q, item.m_reachTanh);
        auto onePixel = [dRadius](double dCentre, int nHalf) {
            const double d0 = (dCentre - dRadius + 1.0) * nHalf + 0.5;
            const double d1 = (dCentre + dRadius + 1.0) * nHalf + 0.5;
            return d0 >= 0 && std::floor(d0) == std::floor(d1);
        };
        return onePixel(centre.real(), window.nHalfWidth) && onePixel(centre.imag(), window.nHalfHeight);
    }

    // True when the item's subtree holds a marked or hot link.
    bool Kept(const CHyperLayoutItem& item) const
    {
        return std::binary_search(m_arrKept.begin(), m_arrKept.end(), item.m_pNode);
    }

    // The links from the item to its children, whose points are in
    // m_arrPoints from nFirst on.
    void DrawLinks(const CHyperLayoutItem& item, DiscPoint point, size_t nFirst)
    {
        const QPoint ptParent = Pixel(point);
        const std::span<CHyperLayoutItem> children = item.Children();
        for (size_t n = 0; n < children.size(); ++n) {
            const QPoint ptChild = Pixel(m_arrPoints[nFirst + n]);
            CNetMapNode* pNode = children[n].m_pNode;
            const bool bMarked =
                std::any_of(m_ctrl.m_arrMarks.begin(), m_ctrl.m_arrMarks.end(), [&](const MapEdgeMark& mark) {
                    return mark.pParent == item.m_pNode && mark.pChild == pNode;
                });
            if (m_ctrl.m_bLinkTips)
                m_ctrl.m_arrLinks.push_back({pNode, ptChild, ptParent});
            if (bMarked)
                Line(ptChild, ptParent, 5, m_ctrl.m_crMark);
            if (pNode == m_ctrl.m_pHotLink)
                Line(ptChild, ptParent, 3, m_ctrl.m_crHighlight);
            // Near the rim whole subtrees meet in one pixel: a thin line
            // there would draw nothing.
            if (ptChild != ptParent || bMarked)
                Line(ptChild, ptParent, 1, pNode->m_crLink != 0 ? pNode->m_crLink : m_ctrl.m_crLink);
        }
    }

    void Line(QPoint a, QPoint b, int nWidth, MapColour cr)
    {
        // Near the rim many siblings fall on one pixel: a line just drawn,
        // with nothing drawn since, is not drawn again (without
        // antialiasing, in an opaque colour, it would change no pixel).
        if (m_bLastLine && a == m_ptLastA && b == m_ptLastB && cr == m_crLast && nWidth == m_nWidthLast)
            return;
        if (nWidth == 1) {
            DrawThinLine(m_image, a, b, ColourOf(cr).rgb());
        } else {
            // The few wide lines (marked, hot) share a few pens: the pen is
            // set only when it changes.
            if (!m_bPen || cr != m_crPen || nWidth != m_nPenWidth) {
                m_painter.setPen(QPen(ColourOf(cr), nWidth, Qt::SolidLine, Qt::RoundCap));
                m_bPen = true;
                m_crPen = cr;
                m_nPenWidth = nWidth;
            }
            m_painter.drawLine(a, b);
        }
        m_bLastLine = true;
        m_ptLastA = a;
        m_ptLastB = b;
        m_crLast = cr;
        m_nWidthLast = nWidth;
    }

    void DrawNode(const CHyperLayoutItem& item, DiscPoint point, bool bRoot, QPoint ptParent)
    {
        const CHyperMoebius& motion = m_ctrl.m_motion;
        const CHyperLayoutItem::Extents extents = item.ExtentPoints();
        const std::optional<NodeRoom> room =
            NodeExtent(point, ClampToDisc(motion(extents.back)), ClampToDisc(motion(extents.ahead)),
                       ClampToDisc(motion(extents.side)), m_ctrl.m_window);
        if (!room && !bRoot)
            return; // too small to work out: not drawn
        const QPoint ptNode = Pixel(point);
        const QPoint ptMiddle = room ? Pixel(room->middle) : ptNode;
        DrawLabel(ptNode, ptMiddle, ptParent, room ? room->rx : 0, room ? room->ry : 0, *item.m_pNode, bRoot);
    }

    // Works out the node's picture and label where the node stands; they
    // are drawn by DrawNodes once every node of the paint has its place.
    void DrawLabel(QPoint ptNode, QPoint ptMiddle, QPoint ptParent, int rx, int ry, CNetMapNode& node, bool bRoot)
    {
        if (!bRoot && ry < m_nHeight)
            return;
        MapPlacedNode placed;
        placed.pNode = &node;
        placed.ptNode = ptNode;
        placed.ptParent = ptParent;
        placed.rx = rx;
        placed.ry = ry;
        placed.bRoot = bRoot;
        const int nx = ptNode.x(), ny = ptNode.y();
        const int mx = ptMiddle.x(), my = ptMiddle.y();
        placed.crBox = node.m_crLabelBack;
        if (placed.crBox == 0)
            placed.crBox = bRoot ? m_ctrl.m_crRootLabelBack : m_ctrl.m_crLabelBack;
        const std::string_view strTitle = node.Name().empty() && node.Address().empty()
            ? node.Detail()
            : (m_ctrl.m_bShowNames ? node.Name() : node.Address());
        placed.strTitle = MapNodeText(strTitle);
        placed.nFit = std::max(0, (2 * rx) / m_nCharWidth);
        if (m_ctrl.m_bPictures && node.m_nType >= 0 && node.m_nType < static_cast<int>(m_ctrl.m_imlNodes.size())
            && !m_ctrl.m_imlNodes[static_cast<size_t>(node.m_nType)].isNull())
            placed.pPicture = &m_ctrl.m_imlNodes[static_cast<size_t>(node.m_nType)];
        // The title cut to the characters its room holds, where it stands
        // when nothing else is in the way.
        QString strCut = placed.strTitle;
        if (strCut.size() > placed.nFit)
            strCut.truncate(placed.nFit);
        const int w = m_metrics.horizontalAdvance(strCut);
        int x = std::max(std::min(mx - rx + (2 * rx - w) / 2, nx), nx - w);
        int b = std::max(std::min(my, ny + m_nAscent), ny + m_nAscent - m_nHeight);
        if (placed.pPicture != nullptr) {
            const int pw = placed.pPicture->width(), ph = placed.pPicture->height();
            const QRect rcPicture(std::max(0, nx - pw / 2), std::max(0, ny - ph + m_nAscent - 3), pw, ph);
            x = std::max(0, nx - w / 2);
            b = std::max(0, ny + ph / 2 - 3);
            if (pw / 4 < rx && ph / 4 < ry)
                placed.rcPicture = rcPicture;
            placed.rcPictureHit = placed.nFit > 4 ? rcPicture : QRect();
            placed.rcAround = rcPicture;
        }
        placed.ptLabel = QPoint(x - 3, b - m_nAscent - 3);
        if (placed.pPicture == nullptr)
            placed.rcAround = QRect(placed.ptLabel, QSize(w + 6, m_nHeight + 6));
        m_arrPlaced.push_back(std::move(placed));
    }

    void PlaceLabels() { PlaceMapLabels(m_arrPlaced, m_ctrl.m_pFocusNode, m_image.size(), m_ctrl.m_fontLabel); }

    // Draws the pictures and labels, in drawing order, and keeps their
    // hit boxes.
    void DrawNodes()
    {
        for (MapPlacedNode& placed : m_arrPlaced) {
            CNetMapNode& node = *placed.pNode;
            if (!placed.rcPicture.isEmpty())
                m_painter.drawImage(placed.rcPicture.topLeft(), *placed.pPicture);
            const bool bShown = !placed.rcLabel.isEmpty();
            if (!m_ctrl.m_bButtonDown) {
                // A node without its label is found by its picture.
                const QRect rcHit = bShown ? placed.rcPictureHit : placed.rcPicture;
                m_ctrl.m_arrHitBoxes.push_back({&node, placed.rcLabel, rcHit, placed.rcPicture, placed.ptNode,
                                                placed.rx, placed.ry, placed.arrLines.join('\n')});
            }
            if (!bShown)
                continue;
            const QRect& rcLabel = placed.rcLabel;
            const bool bFocus = &node == m_ctrl.m_pFocusNode;
            m_painter.fillRect(rcLabel, ColourOf(bFocus ? m_ctrl.m_crHighlight : placed.crBox));
            if (&node == m_ctrl.m_pHotNode) {
                m_painter.setPen(QPen(ColourOf(m_ctrl.m_crHighlight), 1));
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(rcLabel.adjusted(0, 0, -1, -1));
            }
            MapColour crText = node.m_crLabelText != 0 ? node.m_crLabelText : m_ctrl.m_crLabelText;
            if (bFocus)
                crText = m_ctrl.m_crFocusText;
            m_painter.setPen(ColourOf(crText));
            m_bPen = false; // the link pen is set again
            const int x = rcLabel.left() + 3;
            int nBaseline = rcLabel.top() + 3 + m_nAscent - m_nHeight + 1 + m_nAscent;
            for (const QString& strLine : placed.arrLines) {
                m_painter.drawText(QPoint(x + (placed.w - m_metrics.horizontalAdvance(strLine)) / 2, nBaseline),
                                   UnjoinedLetters(strLine));
                nBaseline += m_nHeight;
            }
        }
    }

    CHyperMapCtrl& m_ctrl;
    QPainter& m_painter;
    QImage& m_image; // what the painter paints on, RGB32 with no transform: thin links go straight in
    QFontMetrics m_metrics;
    int m_nAscent;
    int m_nHeight;
    int m_nCharWidth;
    bool m_bPen = false; // the painter holds the pen of m_crPen, m_nPenWidth
    MapColour m_crPen = 0;
    int m_nPenWidth = 0;
    bool m_bLastLine = false; // the last thing drawn is the line m_ptLastA to m_ptLastB, m_crLast, m_nWidthLast
    QPoint m_ptLastA;
    QPoint m_ptLastB;
    MapColour m_crLast = 0;
    int m_nWidthLast = 0;
    std::vector<DiscPoint> m_arrPoints;
    std::vector<MapPlacedNode> m_arrPlaced;    // the nodes of this paint, in drawing order
    double m_dSlack;                           // the rounding of points worked out through the motion, in disc units
    std::vector<const CNetMapNode*> m_arrKept; // sorted: the nodes whose subtrees hold a marked or hot link
};

CHyperMapCtrl::CHyperMapCtrl(QWidget* pParent)
    : QWidget(pParent)
{
    static const bool bAccessible = (InstallPaintedItemsAccessible("CHyperMapCtrl", QAccessible::Graphic), true);
    (void)bAccessible;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_tmHover.setSingleShot(true);
    m_tmHover.setInterval(kMapHoverMs);
    connect(&m_tmHover, &QTimer::timeout, this, &CHyperMapCtrl::OnTimer);
    m_tmFrame.setSingleShot(true);
    m_tmFrame.setInterval(kFrameMs);
    connect(&m_tmFrame, &QTimer::timeout, this, &CHyperMapCtrl::PlayFrame);
    setAccessibleName(QStringLiteral("Network map"));
    m_fontLabel = QFont(QStringLiteral("Tahoma"));
    m_fontLabel.setPixelSize(std::max(1, qRound(8.0 * logicalDpiY() / 72.0)));
    // Shaped as a whole text, with the advances of the hinted letters: at
    // this size without antialiasing the font's own advances leave a gap
    // after one letter and run the next two together ("exam ple",
    // "accent"). The joined letters ("fl") are kept apart where the label
    // is drawn (UnjoinedLetters).
    m_fontLabel.setStyleStrategy(QFont::NoAntialias);
    m_fontLabel.setHintingPreference(QFont::PreferFullHinting);
    m_fontEmpty = QFont(QStringLiteral("Tahoma"));
    m_fontEmpty.setPixelSize(13);
    m_fontEmpty.setBold(true);
    m_fontEmpty.setStyleStrategy(QFont::NoAntialias);
    UpdateMapRect();
}

CHyperMapCtrl::~CHyperMapCtrl()
{
    RemoveAll();
}

void CHyperMapCtrl::CreateImageList()
{
    m_imlNodes = MapPictureImages();
    m_bPictures = true;
}

void CHyperMapCtrl::SetRoot(std::unique_ptr<CNetMapNode> pRoot)
{
    SetRoot(std::move(pRoot), nullptr);
}

void CHyperMapCtrl::SetRoot(std::unique_ptr<CNetMapNode> pRoot, std::unique_ptr<CHyperLayoutItem> pLayout)
{
    m_pLayout = std::move(pLayout);
    m_pRoot = std::move(pRoot);
    m_pFocusNode = m_pRoot.get();
    m_pHotNode = nullptr;
    m_pHotLink = nullptr;
    ClearMarks(); // they point into the tree that went
    setAccessibleDescription(m_strHint);
    emit hintChanged(m_strHint);
    if (!m_pRoot)
        m_pLayout.reset();
    else if (!m_pLayout)
        m_pLayout = LayoutTree(*m_pRoot, m_nZoomLevel);
    ResetMotion();
}

void CHyperMapCtrl::RemoveAll()
{
    ClearMarks();
    m_imlNodes.clear();
    m_bPictures = false;
    m_arrHitBoxes.clear();
    m_arrLinks.clear();
    m_pLayout.reset();
    m_pRoot.reset();
    m_pFocusNode = nullptr;
    m_pHotNode = nullptr;
    m_pHotLink = nullptr;
    m_arrFrames.clear();
    m_tmFrame.stop();
    m_tmHover.stop();
    m_bTipPending = false;
}

DiscPoint CHyperMapCtrl::ScreenToDisc(int x, int y) const
{
    if (!m_window.Usable())
        return {0.0, 0.0};
    return m_window.ScreenToDisc(x - m_rcMap.left(), y - m_rcMap.top());
}

DiscPoint CHyperMapCtrl::ScreenPointOf(const CHyperLayoutItem& item) const
{
    return ClampToDisc(m_motion(item.m_position));
}

CHyperMoebius CHyperMapCtrl::GetMove(DiscPoint from, DiscPoint to) const
{
    return ::GetMove(m_motion, from, to);
}

void CHyperMapCtrl::ApplyMove(DiscPoint from, DiscPoint to)
{
    m_motion = ::ApplyMove(m_motion, from, to);
}

bool CHyperMapCtrl::DragMap(QPoint ptFrom, QPoint ptTo)
{
    UpdateMapRect();
    if (!m_window.Usable())
        return false;
    ApplyMove(ScreenToDisc(ptFrom.x(), ptFrom.y()), ScreenToDisc(ptTo.x(), ptTo.y()));
    return true;
}

CNetMapNode* CHyperMapCtrl::HitTestNode(QPoint pt) const
{
    pt -= m_rcMap.topLeft();
    // Later nodes are drawn over earlier ones: the one the user sees wins.
    for (auto it = m_arrHitBoxes.rbegin(); it != m_arrHitBoxes.rend(); ++it) {
        if (it->rcLabel.contains(pt) || it->rcPicture.contains(pt))
            return it->pNode;
    }
    return nullptr;
}

CNetMapNode* CHyperMapCtrl::HitTestLink(QPoint pt) const
{
    pt -= m_rcMap.topLeft();
    constexpr double kLimit2 = kLinkHitDistance * kLinkHitDistance;
    for (const MapLinkSegment& link : m_arrLinks) {
        if (SegmentDistance2(pt, link.ptChild, link.ptParent) <= kLimit2)
            return link.pChild;
    }
    return nullptr;
}

void CHyperMapCtrl::UpdateMapRect()
{
    m_rcMap = QRect(0, 0, std::max(0, width() - kMargin), std::max(0, height() - kMargin));
    m_window = DiscWindow::FromMapSize(m_rcMap.width(), m_rcMap.height());
}

const QImage& CHyperMapCtrl::RenderMap()
{
    UpdateMapRect();
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(ColourOf(m_crBack));
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(m_fontLabel);
    if (m_pLayout) {
        m_arrHitBoxes.clear();
        m_arrLinks.clear();
        if (m_bLinkTips)
            m_arrLinks.reserve(static_cast<size_t>(std::max(0, m_nItemCount)));
        CPaint(*this, painter).DrawTree(*m_pLayout);
    } else if (!m_strEmptyText.isEmpty()) {
        painter.setFont(m_fontEmpty);
        painter.setPen(QColor(85, 85, 85));
        painter.drawText(m_rcMap, Qt::AlignCenter | Qt::TextSingleLine, m_strEmptyText);
    }
    return m_image;
}

void CHyperMapCtrl::paintEvent(QPaintEvent*)
{
    const QImage& image = RenderMap();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    // The tooltip lies over the picture for this paint only.
    if (m_bTipPending) {
        PaintHoverTip(painter, HoverTipLines(m_strTipShown), m_ptTip, m_rcMap, ColourOf(m_crTipBack));
        m_bTipPending = false;
    }
    // The next frame of an animation after a pause.
    if (m_pLayout && !m_arrFrames.empty() && !m_tmFrame.isActive())
        m_tmFrame.start();
}

void CHyperMapCtrl::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    UpdateMapRect();
}
