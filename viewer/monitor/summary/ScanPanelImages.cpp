/*
 * Draws the page's small pictures in code, each on a transparent pixmap of fixed size that is
 * returned by value. The two stars share one routine that scales with the size. The font and the
 * line breaks of the Run New Scan text come from functions of their own, which the painting uses
 * too, so a caller that asks for them gets what the picture shows.
 */
#include "viewer/monitor/summary/ScanPanelImages.h"

#include "viewer/utils/LookKit.h"
#include "viewer/utils/TextLines.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

const QColor kGreen {20, 145, 60};
const QColor kStarFill {255, 210, 0};
const QColor kStarEdge {200, 140, 0};

// A new QPixmap has undefined content; without the fill, the parts not painted over could show
// anything.
QPixmap Blank(int cx, int cy)
{
    QPixmap pixmap(cx, cy);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap PaintStar(int nSize)
{
    QPixmap pixmap = Blank(nSize, nSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // The radius leaves half a pixel for the outline. For size 16: centre 8, outer radius 7.5,
    // inner radius 3.375.
    const double c = nSize / 2.0, r = nSize / 2.0 - 0.5, ri = r * 0.45;
    // Ten corners 36 degrees apart, starting straight up: even ones are tips, odd ones notches.
    // The added 0.5 moves the star down, since its lower tips reach less far than the top one; at
    // size 16 the top tip is at y 1.
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double d = i % 2 == 0 ? r : ri;
        star << QPointF(c + d * std::cos(a), c + 0.5 + d * std::sin(a));
    }
    painter.setPen(QPen(kStarEdge, 1));
    painter.setBrush(kStarFill);
    painter.drawPolygon(star);
    return pixmap;
}

// A circular arrow in a square of nSize at (x, y).
void PaintCircularArrow(QPainter& painter, QRectF rect, const QColor& colour)
{
    painter.setPen(QPen(colour, rect.width() / 7, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF arc = rect.adjusted(rect.width() / 6, rect.height() / 6, -rect.width() / 6, -rect.height() / 6);
    // Qt counts in sixteenths of a degree, anticlockwise from three o'clock. The arc runs from 60
    // to 340 degrees and leaves a gap of 80; the head sits at the 60 degree end.
    painter.drawArc(arc, 60 * 16, 280 * 16);
    // The head at the arc's open end, pointing along it.
    const QPointF tip(arc.center().x() + arc.width() / 2 * std::cos(std::numbers::pi / 3),
                      arc.center().y() - arc.height() / 2 * std::sin(std::numbers::pi / 3));
    const double s = rect.width() / 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({tip + QPointF(s, -s / 4), tip + QPointF(-s / 3, -s), tip + QPointF(0, s / 2)}));
}

} // namespace

QPixmap PaintRunScanPicture()
{
    QPixmap pixmap = Blank(160, 44);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(look::kPanelOutline);
    painter.setBrush(QColor(240, 250, 244));
    // The half-pixel offset centres the one-pixel outline on whole pixels, so it stays sharp and
    // inside the 160 x 44 picture.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 159, 43), 6, 6);
    PaintCircularArrow(painter, QRectF(8, 6, 32, 32), kGreen);
    painter.setPen(look::kText);
    painter.setFont(RunScanFont());
    // The text starts 8 pixels after the arrow's square, which ends at x 40, and ends at 158. No
    // wrap flag is needed: RunScanLines has broken the text for this same font and width.
    painter.drawText(QRect(48, 0, kRunScanTextWidth, 44), Qt::AlignVCenter | Qt::AlignLeft,
                     RunScanLines().join(QLatin1Char('\n')));
    return pixmap;
}

QFont RunScanFont()
{
    return look::LookFont("Tahoma", 15, true);
}

QStringList RunScanLines()
{
    return ztext::WordLines(QStringLiteral("Run New Scan"), QFontMetricsF(RunScanFont()), kRunScanTextWidth);
}

QPixmap PaintActiveStar()
{
    return PaintStar(16);
}

QPixmap PaintLargeStar()
{
    return PaintStar(32);
}

QPixmap PaintInactiveCross()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(210, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return pixmap;
}

QPixmap PaintBullet()
{
    QPixmap pixmap = Blank(8, 8);
    QPainter painter(&pixmap);
    painter.setPen(QPen(kGreen, 1.5));
    // Two chevrons side by side, from x 1 to 4 and from 4 to 7, which keeps both within the 8
    // pixels.
    for (int x : {1, 4}) {
        painter.drawLine(QPointF(x, 1), QPointF(x + 3, 4));
        painter.drawLine(QPointF(x + 3, 4), QPointF(x, 7));
    }
    return pixmap;
}

QPixmap PaintExpandIcon(bool bOpen)
{
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGreen);
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setBrush(Qt::white);
    // The two arrows mirror each other about the middle line y 8: 6 becomes 10, and 11 becomes 5.
    const QPolygonF down({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)});
    const QPolygonF up({QPointF(4, 10), QPointF(12, 10), QPointF(8, 5)});
    painter.drawPolygon(bOpen ? up : down);
    return pixmap;
}
