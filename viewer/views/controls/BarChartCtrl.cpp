/*
 * Draws a chart of bars with a 3-D look and answers the pointer and accessibility queries from
 * what was last drawn. Each paint takes the scale from the largest value, has FitMargins measure
 * the texts and set the plot's edges, then draws the grid and the bars. DrawBars stores each bar's
 * faces and value box at the bar's own index, and HitTest and the PaintedItem methods read them
 * back, so nothing can be hit before the first paint with bars. Two one-shot timers drive the
 * rest: one delays the hover tip, the other lets the bars grow step by step.
 */
#include "viewer/views/controls/BarChartCtrl.h"

#include "viewer/utils/LookKit.h"
#include "viewer/views/controls/BarChartGeometry.h"
#include "viewer/views/controls/ValueFormat.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGrid {193, 193, 193};
const QColor kChartText {85, 85, 85};
constexpr int kHoverMs = 1000;
constexpr int kGrowStepMs = 50;
// Some corners below carry this depth inside plain numbers, such as the 11 (kDepth + 1) in the
// back wall and the side face, so a change here has to reach them too.
constexpr int kDepth = 10; // the 3-D effect: 10 pixels up and to the right

// The long ticks reach 10 pixels left of the axis, so 12 keeps the texts clear of them.
constexpr int kScaleGap = 12;  // between the scale's texts and the axis
constexpr int kLabelGap = 5;   // between the floor and the labels
constexpr int kLabelInset = 1; // a label's box inside its slot, each side
// Also moves a value to the right, over the top face, and is the least top margin without values,
// which leaves the back wall room for its kDepth.
constexpr int kValueGap = 10;  // between a bar's top and its value
constexpr int kAxisClear = 2;  // the first bar's left edge from the value axis

// Lines drawn one under the other from the top of their box, each aligned
// in the box's width.
void DrawLines(QPainter& painter, const QRect& rcBox, int nAlign, const QStringList& arrLines)
{
    // The line step comes from the font set on the painter, so the caller sets the font first, the
    // same one the box was measured with.
    const int h = painter.fontMetrics().height();
    for (int i = 0; i < int(arrLines.size()); ++i)
        painter.drawText(QRect(rcBox.left(), rcBox.top() + i * h, rcBox.width(), h),
                         nAlign | Qt::AlignVCenter | Qt::TextSingleLine, arrLines[i]);
}

// The box (left, top)-(right, bottom), right and bottom excluded.
QRect Box(int nLeft, int nTop, int nRight, int nBottom)
{
    // The width is right minus left, so Box(10, 0, 30, 5) is 20 wide and its QRect::right() is 29.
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
    // The static's initialiser runs once, with the first chart made; later charts skip the
    // installation.
    static const bool bAccessible = (InstallPaintedItemsAccessible("CBarChartCtrl", QAccessible::Chart), true);
    (void)bAccessible;
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held and no hover would start.
    setMouseTracking(true);
    m_tmHover.setSingleShot(true);
    m_tmHover.setInterval(kHoverMs);
    connect(&m_tmHover, &QTimer::timeout, this, &CBarChartCtrl::OnTimer);
    // One shot, since paintEvent starts it again for each further step: while the chart is not
    // painted, the growth waits.
    m_tmGrow.setSingleShot(true);
    m_tmGrow.setInterval(kGrowStepMs);
    connect(&m_tmGrow, &QTimer::timeout, this, &CBarChartCtrl::OnGrowTick);
}

CBarChartCtrl::~CBarChartCtrl() = default;

bool CBarChartCtrl::SetValueFormat(const QString& strFormat)
{
    // A refused format leaves the one in use untouched. An accepted one shows with the next paint,
    // which is not asked for here.
    if (!IsValueFormat(strFormat))
        return false;
    m_strValueFormat = strFormat;
    return true;
}

void CBarChartCtrl::RemoveAllBars()
{
    m_arrBars.clear();
    // The hover and the click are plain pointers into the list just emptied, so they go with it,
    // and so does the wait that would show a tip for one of them. The regions stay until the next
    // paint, which is why their readers also check the number of bars.
    m_tmHover.stop();
    m_pHover = nullptr;
    m_pClicked = nullptr;
}

CBarChartItem* CBarChartCtrl::HitTest(int x, int y) const
{
    if (!m_bDrawn)
        return nullptr;
    const QPoint point(x, y);
    // All fronts are tried before the tops, and those before the sides, as the faces overlap: a
    // bar's side reaches 10 pixels over the next bar, whose front is painted later and covers it.
    // The point there belongs to the next bar.
    for (const auto* pFaces : {&m_arrFrontRegions, &m_arrTopRegions, &m_arrSideRegions})
        for (size_t i = 0; i < pFaces->size() && i < m_arrBars.size(); ++i)
            if ((*pFaces)[i].contains(point))
                return m_arrBars[i].get();
    return nullptr;
}

QFont CBarChartCtrl::LabelFont()
{
    // Measuring and drawing both take the font from here, so the texts fit the boxes FitMargins
    // gives them.
    return look::LookFont("Tahoma", 13);
}

QFont CBarChartCtrl::ValueFont()
{
    return look::LookFont("Tahoma", 11, true);
}

void CBarChartCtrl::FitMargins(double dScale, const QRect& rc)
{
    const QFont font = LabelFont();
    const QFontMetrics metrics(font);
    const int nLine = metrics.height();

    // The scale's texts right-aligned in the box left of the axis.
    const QString arrScale[] = {QStringLiteral("0"), FormatValue(m_strValueFormat, dScale)};
    int nScaleWidth = 0;
    for (const QString& strText : arrScale)
        nScaleWidth = std::max(nScaleWidth, metrics.horizontalAdvance(strText));
    // The margin grows only when the scale's text needs it: a text 40 pixels wide needs 52.
    m_nPlotLeft = std::max(m_nLeftMargin, nScaleWidth + kScaleGap);

    // The labels broken to their slots; the bottom margin holds the
    // longest, though never more than half of the chart.
    const int W = rc.width() - m_nRightMargin - m_nPlotLeft;
    // At least one slot, so the divisions below never divide by zero.
    const int N = std::max(m_nDivisions, 1);
    std::vector<QStringList> arrLabels;
    int nLines = 1;
    for (int i = 0; i < int(m_arrBars.size()) && i < N; ++i) {
        // Multiplying before dividing spreads the rounding and leaves no gaps: a W of 100 in 3
        // slots gives edges at 0, 33, 66 and 100. The grid and the bars use the same formula, so
        // they meet at the same pixels.
        const int xL = m_nPlotLeft + W * i / N;
        const int xR = m_nPlotLeft + W * (i + 1) / N;
        arrLabels.push_back(BarLabelLines(m_arrBars[size_t(i)]->m_strLabel, font, xR - xL - 2 * kLabelInset));
        nLines = std::max(nLines, int(arrLabels.back().size()));
    }
    // The values above their bars, inside the chart: the top margin holds
    // the tallest.
    int nValueLines = 0;
    if (m_bShowValues) {
        const QFont valueFont = ValueFont();
        for (int i = 0; i < int(m_arrBars.size()) && i < N; ++i) {
            const QString strValue = FormatValue(m_strValueFormat, m_arrBars[size_t(i)]->m_dValue);
            // Must match the width DrawBars gives the value, or the number of lines reserved here
            // differs from the number drawn. The first bar starts kAxisClear further right, so its
            // slot is that much narrower.
            const int nSlot = W * (i + 1) / N - W * i / N - (i == 0 ? kAxisClear : 0);
            nValueLines =
                std::max(nValueLines, int(BarValueLines(strValue, valueFont, nSlot - 2 * kLabelInset).size()));
        }
    }
    // Two value lines of 14 pixels need 2 * 14 + 10 = 38 above the plot, so that even a bar as
    // high as the plot keeps its value inside the chart.
    m_nPlotTop = std::max(m_nTopMargin, nValueLines * QFontMetrics(ValueFont()).height() + kValueGap);
    // At least one line, however low the chart. With a height of 200, a top of 38 and lines of 16,
    // (162 / 2 - 5) / 16 allows 4 lines.
    const int nMaxLines = std::max((rc.height() - m_nPlotTop) / 2 - kLabelGap, nLine) / nLine;
    nLines = std::min(nLines, nMaxLines);
    m_nPlotBottom = std::max(m_nBottomMargin, kLabelGap + nLines * nLine + kLabelGap);

    const int nBase = rc.height() - m_nPlotBottom;
    m_arrScaleTexts.clear();
    // The 0 stands at the floor and the scale at the plot's top, each centred on its height.
    for (const int y : {nBase, m_nPlotTop})
        m_arrScaleTexts.push_back(
            {Box(0, y - nLine / 2, m_nPlotLeft - kScaleGap, y - nLine / 2 + nLine), {arrScale[y == nBase ? 0 : 1]}});
    m_arrLabelTexts.clear();
    for (int i = 0; i < int(arrLabels.size()); ++i) {
        QStringList& arrLines = arrLabels[size_t(i)];
        const int xL = m_nPlotLeft + W * i / N + kLabelInset;
        const int xR = m_nPlotLeft + W * (i + 1) / N - kLabelInset;
        if (arrLines.size() > nLines) {
            // Only on a chart too low for the label: its last line ends it.
            const QString strRest = arrLines.mid(nLines - 1).join(QLatin1Char(' '));
            // With room for 2 lines, a label of 4 keeps its first, and the other three are joined
            // and cut with an ellipsis.
            arrLines = arrLines.mid(0, nLines - 1);
            arrLines << metrics.elidedText(strRest, Qt::ElideRight, std::max(xR - xL, 0));
        }
        m_arrLabelTexts.push_back(
            {Box(xL, nBase + kLabelGap, xR, nBase + kLabelGap + int(arrLines.size()) * nLine), arrLines});
    }
}

void CBarChartCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect rc = rect();
    const int N = std::max(m_nDivisions, 1);

    // The scale: the largest value (at least 0) and a tenth more.
    double dLargest = 0;
    for (const auto& pBar : m_arrBars)
        dLargest = std::max(dLargest, pBar->m_dValue);
    const double dScale = ChartScale(dLargest, N);
    // Comes before the plot's edges are read below, since it sets them anew for this size, scale
    // and set of bars.
    FitMargins(dScale, rc);

    const int nRight = rc.width();
    const int nBottom = rc.height();
    const int nLeft = m_nPlotLeft;
    const int nBase = nBottom - m_nPlotBottom;
    const int nPlotTop = m_nPlotTop;
    const int W = nRight - m_nRightMargin - nLeft;
    const int H = nBottom - nPlotTop - m_nPlotBottom;
    painter.fillRect(rc, Qt::white);

    // The grid: dashed lines up the floor and the back wall, the wall's
    // frame and the lines across, then the axes and their ticks.
    painter.setPen(QPen(kGrid, 1, Qt::DashLine));
    for (int i = 0; i <= N; ++i) {
        const int x = nLeft + W * i / N;
        painter.drawLine(x, nBase, x + kDepth, nBase - kDepth);
        painter.drawLine(x + kDepth, nBase - kDepth, x + kDepth, nPlotTop - kDepth);
    }
    painter.setPen(QPen(kGrid, 1));
    painter.setBrush(Qt::NoBrush);
    // The wall is the plot moved by kDepth up and right. Its right and bottom are excluded, hence
    // 11 and nBase + 1, and drawRect's outline reaches one pixel past the size, hence the -1
    // below.
    const QRect rcWall = Box(nLeft + kDepth, nPlotTop - kDepth, nRight - m_nRightMargin + 11, nBase + 1 - kDepth);
    painter.drawRect(rcWall.adjusted(0, 0, -1, -1));
    for (int i = 0; i <= N; ++i) {
        const int y = nBase - H * i / N;
        painter.drawLine(nLeft, y, nLeft + kDepth, y - kDepth);
        painter.drawLine(nLeft + kDepth, y - kDepth, nRight - m_nRightMargin + kDepth, y - kDepth);
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(nLeft, nBase, nRight - m_nRightMargin, nBase);
    painter.drawLine(nLeft, nBase, nLeft, nPlotTop);
    for (int i = 0; i <= N; ++i) {
        const int y = nBase - H * i / N;
        // Long ticks mark the floor, the middle and the top: with 10 divisions, ticks 0, 5 and 10.
        const int nLength = (i == 0 || i == N / 2 || i == N) ? 10 : 5;
        painter.drawLine(nLeft - nLength, y, nLeft, y);
    }

    // The scale's labels at the floor and the top.
    painter.setFont(LabelFont());
    painter.setPen(kChartText);
    for (const DrawnText& text : m_arrScaleTexts)
        DrawLines(painter, text.rcBox, Qt::AlignRight, text.arrLines);

    // Emptied on every paint, also when no bars are left, so that hits and accessible items follow
    // what is on the screen.
    m_arrFrontRegions.clear();
    m_arrTopRegions.clear();
    m_arrSideRegions.clear();
    m_arrValueTexts.clear();
    if (m_arrBars.empty()) {
        m_bDrawn = false;
        painter.setFont(look::LookFont("Tahoma", 13, true));
        const int h = painter.fontMetrics().height();
        painter.drawText(Box(nLeft, nPlotTop, nRight - m_nRightMargin, nBase - h / 2 - 10),
                         Qt::AlignCenter | Qt::TextSingleLine, m_strEmptyText);
    } else {
        // While growing, the bars are measured against a multiple of the scale: with 4 steps left
        // four times the scale, then three times, twice and at last the scale itself. The scale's
        // texts show the final scale throughout.
        DrawBars(painter, dScale * m_nGrowSteps, rc);
        m_bDrawn = true;
        // A paint for another reason, such as a hover, must not restart a wait already running, or
        // frequent paints would hold up the growth.
        if (m_nGrowSteps > 1 && !m_tmGrow.isActive())
            m_tmGrow.start();
    }

    // The tip is drawn last, over the bars, and for one paint only: the next paint of its place
    // removes it.
    if (m_bTipPending) {
        PaintHoverTip(painter, HoverTipLines(m_strTip), m_ptTip, rc, m_crTipBack);
        m_bTipPending = false;
    }
}

void CBarChartCtrl::DrawBars(QPainter& painter, double dScale, const QRect& rc)
{
    // Relies on the edges and label boxes FitMargins has just set. Bars go from left to right, so
    // each front covers the side face of the bar before it; bars beyond the divisions are not
    // drawn.
    const int nBase = rc.height() - m_nPlotBottom;
    const int W = rc.width() - m_nRightMargin - m_nPlotLeft;
    const int H = rc.height() - m_nPlotTop - m_nPlotBottom;
    const int N = std::max(m_nDivisions, 1);
    const QFont labelFont = LabelFont();
    const QFont valueFont = ValueFont();
    const QFontMetrics valueMetrics(valueFont);
    int xL = m_nPlotLeft + kAxisClear;
    int hPrev = 0;
    int k = 0;
    for (int i = 0; i < int(m_arrBars.size()) && i < N; ++i) {
        const CBarChartItem& bar = *m_arrBars[size_t(i)];
        const int xR = m_nPlotLeft + W * (i + 1) / N;
        const int h = BarHeight(H, bar.m_dValue, dScale);
        // The front is h + 1 rows tall, so a bar of height 0 still has a row and a top face to
        // point at.
        const int y0 = nBase - h - 1;

        painter.setPen(kChartText);
        painter.setFont(labelFont);
        const DrawnText& label = m_arrLabelTexts[size_t(i)];
        DrawLines(painter, label.rcBox, Qt::AlignHCenter, label.arrLines);
        if (m_bShowValues) {
            // Over the bar's top, as wide as its slot, moved right with the
            // top face: on one line, or its number over its unit.
            const QString strValue = FormatValue(m_strValueFormat, bar.m_dValue);
            const int nWidth = xR - xL - 2 * kLabelInset;
            const QStringList arrLines = BarValueLines(strValue, valueFont, nWidth);
            const int nBottom = nBase - h - kValueGap;
            const int nLeft = xL + kLabelInset + kValueGap;
            // One entry for each bar drawn, so the index here is the bar's own, as
            // PaintedItemParts expects.
            m_arrValueTexts.push_back(
                {Box(nLeft, nBottom - int(arrLines.size()) * valueMetrics.height(), nLeft + nWidth, nBottom),
                 arrLines});
            // On the chart's white, clear of the grid's lines behind it.
            const QRect& rcValue = m_arrValueTexts.back().rcBox;
            for (int n = 0; n < int(arrLines.size()); ++n) {
                // One pixel more on each side of the centred text.
                const int w = valueMetrics.horizontalAdvance(arrLines[n]) + 2;
                painter.fillRect(QRect(rcValue.left() + (rcValue.width() - w) / 2,
                                       rcValue.top() + n * valueMetrics.height(), w, valueMetrics.height()),
                                 Qt::white);
            }
            painter.setFont(valueFont);
            DrawLines(painter, rcValue, Qt::AlignHCenter, arrLines);
        }

        // The three faces, each framed in white: front, top, side.
        const QColor c1 = BarShadeColour(m_crBar, k);
        const QColor c2 = BarFrontColour(c1);
        // With xL 50, xR 90, nBase 200 and h 60, y0 is 139: the front spans 50 to 90 and 139 to
        // 199, the top's back edge runs from (60, 129) to (100, 129), and the side ends at (100,
        // 189) and (90, 199).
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
            // The step k rises by 5 a bar, so k - 5 gives the previous bar's shade again.
            const QColor c3 = BarShadeColour(m_crBar, k - 5);
            const QColor c4 = BarFrontColour(c3);
            FillPolygon(painter, QPolygon({{xL + 2, y0 - 1}, {xL + 9, y0 - 8}, {xL + 9, y0 - 1}}), c3);
            // The previous bar is at least as high, so its strip runs the full height of this
            // front. A front of 2 pixels or less has no room for it, and under 10 the std::max
            // keeps the lower right corner from rising above the upper one.
            if (h > 2 && h <= hPrev)
                FillPolygon(painter,
                            QPolygon({{xL + 1, y0 + 1},
                                      {xL + 9, y0 + 1},
                                      {xL + 9, std::max(y0 + 1, nBase - 10)},
                                      {xL + 1, nBase - 2}}),
                            c4);
            // This bar is higher, so the strip ends in a slant at the previous bar's height, but
            // not above this bar's top: with hPrev 40 the slant ends 49 above the floor for an h
            // of 100, and 45 for an h of 45.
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
    // The height counted from the plot's top reaches past the widget; Qt clips it.
    update(QRect(0, m_nPlotTop, width(), height()));
}

void CBarChartCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    // Kept up to date on every move, so the tip appears where the pointer is when the wait ends,
    // not where it entered the bar.
    m_ptPointer = pEvent->position().toPoint();
    if (!m_bDrawn)
        return;
    CBarChartItem* pBar = HitTest(m_ptPointer.x(), m_ptPointer.y());
    // The wait runs from entering a bar, and moves within it do not restart it. Changing bars
    // repaints the band, which takes away a tip already shown there.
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
    // A press ends the hover, so the next move over the bar starts a new wait.
    if (m_pHover) {
        m_tmHover.stop();
        m_pHover = nullptr;
        InvalidateBand();
    }
    // A press beside the bars leaves none clicked.
    m_pClicked = nullptr;
    if (CBarChartItem* pBar = HitTest(m_ptPointer.x(), m_ptPointer.y()))
        Click(pBar);
}

void CBarChartCtrl::Click(CBarChartItem* pBar)
{
    // Set before the signal, so that a slot already finds the new clicked bar. Mouse and
    // accessible presses both come through here.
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
    // The text is copied, so the pending paint no longer needs the bar.
    m_strTip = pBar->m_strDetail;
    m_ptTip = m_ptPointer;
    m_bTipPending = true;
    update();
}

void CBarChartCtrl::OnGrowTick()
{
    m_tmGrow.stop();
    // The bars may have been removed while the timer ran.
    if (m_arrBars.empty() || m_nGrowSteps <= 1)
        return;
    --m_nGrowSteps;
    // Paints at once, and that paint starts the timer for the next step. From 3 steps, two ticks
    // lead to 1, where paintEvent starts it no more.
    repaint();
}

int CBarChartCtrl::PaintedItemCount() const
{
    // The smaller count holds after RemoveAllBars, when the regions outlive the bars, and with
    // more bars than divisions, when the last have no regions. The methods below do not check
    // their index, so it must be below this count.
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
    // The value comes first, also when the chart does not show values above its bars.
    if (const QString strValue = FormatValue(m_strValueFormat, bar.m_dValue); !strValue.isEmpty())
        arrLines.prepend(strValue);
    return arrLines.join(QLatin1Char('\n'));
}

std::vector<PaintedItemPart> CBarChartCtrl::PaintedItemParts(int i) const
{
    // The label under the bar, then its value above it, each with its
    // lines as drawn, in the box they are drawn in.
    std::vector<PaintedItemPart> arrParts;
    // Without shown values the second list is empty and the bar has its label only.
    for (const std::vector<DrawnText>* pTexts : {&m_arrLabelTexts, &m_arrValueTexts})
        if (size_t(i) < pTexts->size()) {
            const DrawnText& text = (*pTexts)[size_t(i)];
            arrParts.push_back({QAccessible::StaticText, text.arrLines.join(QLatin1Char('\n')), text.rcBox});
        }
    return arrParts;
}

void CBarChartCtrl::PressPaintedItem(int i)
{
    Click(m_arrBars[size_t(i)].get());
}
