#include "viewer/views/controls/BarChartCtrl.h"

#include "viewer/utils/LookKit.h"
#include "viewer/views/controls/BarChartGeometry.h"
#include "viewer/views/controls/ValueFormat.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

const QColor kGrid {193, 193, 193};
const QColor kChartText {85, 85, 85};
constexpr int kHoverMs = 1000;
constexpr int kGrowStepMs = 50;
constexpr int kDepth = 10; // the 3-D effect: 10 pixels up and to the right

// A text in a box, each of its lines cut with an ellipsis where it is too
// long (a bar's label may be a device's name over its port's).
void DrawBoxText(QPainter& painter, const QRect& rcBox, int nAlign, const QString& strText)
{
    QStringList arrLines = strText.split(QLatin1Char('\n'));
    for (QString& strLine : arrLines)
        strLine = painter.fontMetrics().elidedText(strLine, Qt::ElideRight, std::max(rcBox.width(), 0));
    painter.drawText(rcBox, nAlign, arrLines.join(QLatin1Char('\n')));
}

// The box (left, top)-(right, bottom), right and bottom excluded.
QRect Box(int nLeft, int nTop, int nRight, int nBottom)
{
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

// Fills a polygon in a colour, its outline too.
void FillPolygon(QPainter& painter, const QPolygon& polygon, const QColor& colour)
{
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
}

} // namespace

CBarChartCtrl::CBarChartCtrl(QWidget* pParent)
    : QWidget(pParent)
{
    static const bool bAccessible = (InstallPaintedItemsAccessible("CBarChartCtrl", QAccessible::Chart), true);
    (void)bAccessible;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_tmHover.setSingleShot(true);
    m_tmHover.setInterval(kHoverMs);
    connect(&m_tmHover, &QTimer::timeout, this, &CBarChartCtrl::OnTimer);
    m_tmGrow.setSingleShot(true);
    m_tmGrow.setInterval(kGrowStepMs);
    connect(&m_tmGrow, &QTimer::timeout, this, &CBarChartCtrl::OnGrowTick);
}

CBarChartCtrl::~CBarChartCtrl() = default;

bool CBarChartCtrl::SetValueFormat(const QString& strFormat)
{
    if (!IsValueFormat(strFormat))
        return false;
    m_strValueFormat = strFormat;
    return true;
}

void CBarChartCtrl::RemoveAllBars()
{
    m_arrBars.clear();
    m_tmHover.stop();
    m_pHover = nullptr;
    m_pClicked = nullptr;
}

CBarChartItem* CBarChartCtrl::HitTest(int x, int y) const
{
    if (!m_bDrawn)
        return nullptr;
    const QPoint point(x, y);
    for (const auto* pFaces : {&m_arrFrontRegions, &m_arrTopRegions, &m_arrSideRegions})
        for (size_t i = 0; i < pFaces->size() && i < m_arrBars.size(); ++i)
            if ((*pFaces)[i].contains(point))
                return m_arrBars[i].get();
    return nullptr;
}

void CBarChartCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect rc = rect();
    const int nRight = rc.width();
    const int nBottom = rc.height();
    const int nBase = nBottom - m_nBottomMargin;
    const int nPlotTop = m_nTopMargin;
    const int W = nRight - m_nRightMargin - m_nLeftMargin;
    const int H = nBottom - m_nTopMargin - m_nBottomMargin;
    const int N = std::max(m_nDivisions, 1);
    painter.fillRect(rc, Qt::white);

    // The grid: dashed lines up the floor and the back wall, the wall's
    // frame and the lines across, then the axes and their ticks.
    painter.setPen(QPen(kGrid, 1, Qt::DashLine));
    for (int i = 0; i <= N; ++i) {
        const int x = m_nLeftMargin + W * i / N;
        painter.drawLine(x, nBase, x + kDepth, nBase - kDepth);
        painter.drawLine(x + kDepth, nBase - kDepth, x + kDepth, nPlotTop - kDepth);
    }
    painter.setPen(QPen(kGrid, 1));
    painter.setBrush(Qt::NoBrush);
    const QRect rcWall =
        Box(m_nLeftMargin + kDepth, nPlotTop - kDepth, nRight - m_nRightMargin + 11, nBottom - m_nBottomMargin - 9);
    painter.drawRect(rcWall.adjusted(0, 0, -1, -1));
    for (int i = 0; i <= N; ++i) {
        const int y = nBase - H * i / N;
        painter.drawLine(m_nLeftMargin, y, m_nLeftMargin + kDepth, y - kDepth);
        painter.drawLine(m_nLeftMargin + kDepth, y - kDepth, nRight - m_nRightMargin + kDepth, y - kDepth);
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(m_nLeftMargin, nBase, nRight - m_nRightMargin, nBase);
    painter.drawLine(m_nLeftMargin, nBase, m_nLeftMargin, nPlotTop);
    for (int i = 0; i <= N; ++i) {
        const int y = nBase - H * i / N;
        const int nLength = (i == 0 || i == N / 2 || i == N) ? 10 : 5;
        painter.drawLine(m_nLeftMargin - nLength, y, m_nLeftMargin, y);
    }

    // The scale and its labels at the floor and the top.
    double dLargest = 0;
    for (const auto& pBar : m_arrBars)
        dLargest = std::max(dLargest, pBar->m_dValue);
    const double dScale = ChartScale(dLargest, N);
    painter.setFont(look::LookFont("Tahoma", 13));
    painter.setPen(kChartText);
    const int nLabelHeight = painter.fontMetrics().height();
    const int nLabelRight = m_nLeftMargin - 12;
    DrawBoxText(painter, Box(0, nBase - nLabelHeight / 2, nLabelRight, nBase + nLabelHeight / 2),
                Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    DrawBoxText(painter, Box(0, nPlotTop - nLabelHeight / 2, nLabelRight, nPlotTop + nLabelHeight / 2),
                Qt::AlignRight | Qt::AlignVCenter, FormatValue(m_strValueFormat, dScale));

    m_arrFrontRegions.clear();
    m_arrTopRegions.clear();
    m_arrSideRegions.clear();
    if (m_arrBars.empty()) {
        m_bDrawn = false;
        painter.setFont(look::LookFont("Tahoma", 13, true));
        const int h = painter.fontMetrics().height();
        painter.drawText(Box(m_nLeftMargin, nPlotTop, nRight - m_nRightMargin, nBottom - h / 2 - m_nBottomMargin - 10),
                         Qt::AlignCenter | Qt::TextSingleLine, m_strEmptyText);
    } else {
        DrawBars(painter, dScale * m_nGrowSteps, rc);
        m_bDrawn = true;
        if (m_nGrowSteps > 1 && !m_tmGrow.isActive())
            m_tmGrow.start();
    }

    if (m_bTipPending) {
        PaintHoverTip(painter, HoverTipLines(m_strTip), m_ptTip, rc, m_crTipBack);
        m_bTipPending = false;
    }
}

void CBarChartCtrl::DrawBars(QPainter& painter, double dScale, const QRect& rc)
{
    const int nBase = rc.height() - m_nBottomMargin;
    const int W = rc.width() - m_nRightMargin - m_nLeftMargin;
    const int H = rc.height() - m_nTopMargin - m_nBottomMargin;
    const int N = std::max(m_nDivisions, 1);
    const QFont labelFont = look::LookFont("Tahoma", 13);
    const QFont valueFont = look::LookFont("Tahoma", 11, true);
    int xL = m_nLeftMargin;
    int hPrev = 0;
    int k = 0;
    for (int i = 0; i < int(m_arrBars.size()) && i < N; ++i) {
        const CBarChartItem& bar = *m_arrBars[size_t(i)];
        const int xR = m_nLeftMargin + W * (i + 1) / N;
        const int h = BarHeight(H, bar.m_dValue, dScale);
        const int y0 = nBase - h - 1;

        painter.setPen(kChartText);
        painter.setFont(labelFont);
        DrawBoxText(painter, Box(xL + 5, nBase + 5, xR - 5, nBase + 50), Qt::AlignHCenter | Qt::AlignTop,
                    bar.m_strLabel);
        if (m_bShowValues) {
            painter.setFont(valueFont);
            const int th = painter.fontMetrics().height();
            DrawBoxText(painter, Box(xL + 15, nBase - th - h - 10, xR + 5, nBase - h - 10),
                        Qt::AlignHCenter | Qt::AlignTop, FormatValue(m_strValueFormat, bar.m_dValue));
        }

        // The three faces, each framed in white: front, top, side.
        const QColor c1 = BarShadeColour(m_crBar, k);
        const QColor c2 = BarFrontColour(c1);
        const QRect rcFront = Box(xL, y0, xR + 1, nBase);
        const QPolygon top({{xL, y0}, {xL + kDepth, y0 - kDepth}, {xR + kDepth, y0 - kDepth}, {xR, y0}});
        const QPolygon side({{xR, y0}, {xR + kDepth, y0 - kDepth}, {xR + kDepth, nBase - 11}, {xR, nBase - 1}});
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(c2);
        painter.drawRect(rcFront.adjusted(0, 0, -1, -1));
        painter.setBrush(c1);
        painter.drawPolygon(top, Qt::OddEvenFill);
        painter.drawPolygon(side, Qt::OddEvenFill);
        m_arrFrontRegions.emplace_back(rcFront);
        m_arrTopRegions.emplace_back(top, Qt::OddEvenFill);
        m_arrSideRegions.emplace_back(side, Qt::OddEvenFill);

        // The left edge touched up in the previous bar's colours, where its
        // side face meets this bar.
        if (i > 0) {
            const QColor c3 = BarShadeColour(m_crBar, k - 5);
            const QColor c4 = BarFrontColour(c3);
            FillPolygon(painter, QPolygon({{xL + 2, y0 - 1}, {xL + 9, y0 - 8}, {xL + 9, y0 - 1}}), c3);
            if (h > 2 && h <= hPrev)
                FillPolygon(painter,
                            QPolygon({{xL + 1, y0 + 1},
                                      {xL + 9, y0 + 1},
                                      {xL + 9, std::max(y0 + 1, nBase - 10)},
                                      {xL + 1, nBase - 2}}),
                            c4);
            if (hPrev > 2 && h > hPrev) {
                const int m = std::max(nBase - hPrev - 9, nBase - h);
                FillPolygon(painter,
                            QPolygon({{xL + 1, nBase - hPrev - 1},
                                      {xL + 9, m},
                                      {xL + 9, std::max(m, nBase - 10)},
                                      {xL + 1, nBase - 2}}),
                            c4);
            }
            if (h > hPrev) {
                const int t = std::max(nBase - hPrev - 10, nBase - h);
                FillPolygon(painter, QPolygon({{xL + 1, t}, {xL + 7, t}, {xL + 1, nBase - hPrev - 4}}), c4);
            }
        }
        xL = xR;
        hPrev = h;
        k += 5;
    }
}

void CBarChartCtrl::InvalidateBand()
{
    update(QRect(0, m_nTopMargin, width(), height()));
}

void CBarChartCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    m_ptPointer = pEvent->position().toPoint();
    if (!m_bDrawn)
        return;
    CBarChartItem* pBar = HitTest(m_ptPointer.x(), m_ptPointer.y());
    if (pBar && pBar != m_pHover) {
        m_tmHover.stop();
        m_pHover = pBar;
        InvalidateBand();
        m_tmHover.start();
    } else if (!pBar && m_pHover) {
        m_tmHover.stop();
        m_pHover = nullptr;
        InvalidateBand();
    }
}

void CBarChartCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    m_ptPointer = pEvent->position().toPoint();
    if (pEvent->button() != Qt::LeftButton || !m_bDrawn)
        return;
    if (m_pHover) {
        m_tmHover.stop();
        m_pHover = nullptr;
        InvalidateBand();
    }
    m_pClicked = nullptr;
    if (CBarChartItem* pBar = HitTest(m_ptPointer.x(), m_ptPointer.y()))
        Click(pBar);
}

void CBarChartCtrl::Click(CBarChartItem* pBar)
{
    m_pClicked = pBar;
    emit barClicked(pBar);
}

void CBarChartCtrl::OnTimer()
{
    m_tmHover.stop();
    ShowTooltip(m_pHover);
}

void CBarChartCtrl::ShowTooltip(CBarChartItem* pBar)
{
    if (!pBar)
        return;
    m_strTip = pBar->m_strDetail;
    m_ptTip = m_ptPointer;
    m_bTipPending = true;
    update();
}

void CBarChartCtrl::OnGrowTick()
{
    m_tmGrow.stop();
    if (m_arrBars.empty() || m_nGrowSteps <= 1)
        return;
    --m_nGrowSteps;
    repaint();
}

int CBarChartCtrl::PaintedItemCount() const
{
    return m_bDrawn ? int(std::min(m_arrFrontRegions.size(), m_arrBars.size())) : 0;
}

QRect CBarChartCtrl::PaintedItemRect(int i) const
{
    const size_t n = size_t(i);
    return m_arrFrontRegions[n].boundingRect() | m_arrTopRegions[n].boundingRect() | m_arrSideRegions[n].boundingRect();
}

QString CBarChartCtrl::PaintedItemName(int i) const
{
    return m_arrBars[size_t(i)]->m_strLabel;
}

QString CBarChartCtrl::PaintedItemDescription(int i) const
{
    const CBarChartItem& bar = *m_arrBars[size_t(i)];
    QStringList arrLines = HoverTipLines(bar.m_strDetail);
    if (const QString strValue = FormatValue(m_strValueFormat, bar.m_dValue); !strValue.isEmpty())
        arrLines.prepend(strValue);
    return arrLines.join(QLatin1Char('\n'));
}

void CBarChartCtrl::PressPaintedItem(int i)
{
    Click(m_arrBars[size_t(i)].get());
}
