/*
 * Paints the small pictures of the monitor's lists into transparent pixmaps of fixed size. The
 * position of a picture in its returned vector is its meaning: rows store these positions as
 * state, level or tag numbers, so the order here must agree with the enums and constants that name
 * them.
 */
#include "viewer/details/MonitorImages.h"

#include "viewer/utils/LookKit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap Transparent(int nWidth, int nHeight)
{
    QPixmap pixmap(nWidth, nHeight);
    // A new pixmap has undefined content, so it must be filled before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QFont SmallFont(int nPixels, bool bBold)
{
    QFont font("Tahoma");
    // The size is in pixels, not points, so the text keeps its proportion to the fixed-size
    // pictures at any screen resolution.
    font.setPixelSize(nPixels);
    font.setBold(bBold);
    return font;
}

// A filled disc with a white glyph in it.
QPixmap GlyphIcon(const QColor& colour, const QString& strGlyph)
{
    QPixmap pixmap = Transparent(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::white);
    painter.setFont(SmallFont(11, true));
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, strGlyph);
    return pixmap;
}

QPixmap TickIcon()
{
    QPixmap pixmap = Transparent(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(monitor_look::kTick, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pen reaches 1.5 pixels beyond the points: the outermost x values 2.5 and 13.5 cover 1 to
    // 15, which stays inside the 16 pixels.
    painter.drawPolyline(QPolygonF({{2.5, 8.5}, {6.0, 12.5}, {13.5, 3.5}}));
    return pixmap;
}

QPixmap CrossIcon()
{
    QPixmap pixmap = Transparent(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(monitor_look::kCross, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return pixmap;
}

} // namespace

std::vector<QPixmap> PaintStateImages()
{
    // The exclamation mark holds place 1, which keeps the cross at STATE_INACTIVE (2) and the
    // question mark at STATE_UNKNOWN (3).
    return {TickIcon(), GlyphIcon(monitor_look::kExclamation, "!"), CrossIcon(),
            GlyphIcon(monitor_look::kQuestion, "?")};
}

std::vector<QPixmap> PaintLevelImages(bool bSelected)
{
    static const char* const kWords[6] = {"None", "Low", "Moderate", "Elevated", "High", "Severe"};
    std::vector<QPixmap> images;
    for (int nLevel = 0; nLevel < 6; ++nLevel) {
        QPixmap pixmap = Transparent(69, 13);
        QPainter painter(&pixmap);
        const QColor empty = bSelected ? QColor(214, 244, 228) : QColor(236, 236, 236);
        for (int s = 0; s < 5; ++s) {
            // Segments are 12 pixels wide and start every 13, at x = 2, 15, 28, 41 and 54, which
            // leaves a gap of one pixel. Level 3 fills segments 0 to 2, level 0 none.
            const QRect segment(2 + s * 13, 2, 12, 9);
            painter.fillRect(segment, s < nLevel ? monitor_look::kSegments[s] : empty);
        }
        painter.setPen(bSelected ? QColor(120, 160, 140) : look::kPanelOutline);
        // An outline drawn with a one-pixel pen is one pixel larger than its rectangle, so 68 x 12
        // frames the full 69 x 13.
        painter.drawRect(QRect(0, 0, 68, 12));
        // The word in dark grey on a light halo, readable on every segment.
        painter.setFont(SmallFont(9, nLevel > 0));
        // The halo is the word drawn four times, one pixel off to each side; it must come before
        // the dark word, which would otherwise be covered.
        painter.setPen(QColor(255, 255, 255, 200));
        for (const QPoint& offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            painter.drawText(QRect(0, 0, 69, 13).translated(offset), Qt::AlignCenter, kWords[nLevel]);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(QRect(0, 0, 69, 13), Qt::AlignCenter, kWords[nLevel]);
        images.push_back(pixmap);
    }
    return images;
}

std::vector<QPixmap> PaintMoreImages()
{
    QPixmap pixmap = Transparent(29, 14);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(monitor_look::kMoreTag);
    painter.drawRoundedRect(QRectF(0.5, 1.5, 28, 12), 5, 5);
    painter.setPen(Qt::white);
    painter.setFont(SmallFont(9, true));
    painter.drawText(QRect(0, 1, 29, 13), Qt::AlignCenter, "more");
    return {pixmap};
}
