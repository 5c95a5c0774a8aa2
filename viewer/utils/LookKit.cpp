/*
 * Paints the look the viewer's windows share and supplies the matching fonts, dialog-unit
 * conversions, bitmaps, widget positions and style sheets. Gradients are computed channel by
 * channel and drawn as one-pixel lines, and the style sheets are joined from small text fragments.
 * Nothing is remembered between calls apart from constant tables. Some painters put the QPainter
 * back with save and restore, while the gradients, PaintDetailsFrame and PaintHeaderTab leave
 * their pen or font set, so a caller chooses its own before painting on.
 */
#include "viewer/utils/LookKit.h"

#include "viewer/utils/FontSubstitution.h"

#include <QBitmap>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPaintDevice>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>

namespace look {

int GradientChannel(int nStart, int nEnd, int x, int nSteps)
{
    // Multiplies before dividing, or the integer fraction would be 0 for each x below nSteps. The
    // end value is reached only at x = nSteps: from 200 to 230 over 100 steps, x = 99 gives 229.
    return nSteps <= 0 ? nStart : nStart + (nEnd - nStart) * x / nSteps;
}

QColor GradientColour(const QColor& crStart, const QColor& crEnd, int x, int nSteps)
{
    return QColor(GradientChannel(crStart.red(), crEnd.red(), x, nSteps),
                  GradientChannel(crStart.green(), crEnd.green(), x, nSteps),
                  GradientChannel(crStart.blue(), crEnd.blue(), x, nSteps));
}

void PaintGradient(QPainter& painter, const QRect& rect)
{
    const int nHeight = std::max(rect.height(), 1);
    for (int y = 0; y < rect.height(); ++y) {
        painter.setPen(GradientColour(kGradientTop, kGradientBottom, y, nHeight));
        painter.drawLine(rect.left(), rect.top() + y, rect.right(), rect.top() + y);
    }
}

void PaintGradientAcross(QPainter& painter, const QRect& rect)
{
    PaintGradientAcross(painter, rect, kGradientTop, kGradientBottom);
}

void PaintGradientAcross(QPainter& painter, const QRect& rect, const QColor& crLeft, const QColor& crRight, int nSteps)
{
    // A caller may pass more steps than the rectangle is wide to show just the first part of a
    // gradient: 50 columns over 100 steps stop about halfway to crRight.
    if (nSteps <= 0)
        nSteps = std::max(rect.width(), 1);
    for (int x = 0; x < rect.width(); ++x) {
        painter.setPen(GradientColour(crLeft, crRight, x, nSteps));
        painter.drawLine(rect.left() + x, rect.top(), rect.left() + x, rect.bottom());
    }
}

const BeadColours kGreenBead = {
    {qRgb(189, 227, 207), qRgb(161, 229, 186), qRgb(170, 231, 191), qRgb(198, 239, 216)},
    {qRgb(152, 226, 179), qRgb(181, 235, 200), qRgb(196, 239, 214), qRgb(184, 235, 203)},
    {qRgb(162, 229, 187), qRgb(196, 239, 214), qRgb(177, 247, 236), qRgb(198, 239, 216)},
    {qRgb(196, 238, 214), qRgb(184, 235, 203), qRgb(198, 239, 216), qRgb(206, 241, 220)},
};

const BeadColours kGreyBead = {
    {qRgb(235, 235, 235), qRgb(225, 225, 225), qRgb(229, 229, 229), qRgb(245, 245, 245)},
    {qRgb(220, 220, 220), qRgb(233, 233, 233), qRgb(240, 240, 240), qRgb(235, 235, 235)},
    {qRgb(225, 225, 225), qRgb(240, 240, 240), qRgb(252, 252, 252), qRgb(241, 241, 241)},
    {qRgb(244, 244, 244), qRgb(235, 235, 235), qRgb(241, 241, 241), qRgb(249, 249, 249)},
};

const BeadColours kHeaderBead = {
    {qRgb(61, 187, 90), qRgb(55, 200, 96), qRgb(67, 204, 105), qRgb(72, 208, 103)},
    {qRgb(51, 198, 94), qRgb(105, 215, 133), qRgb(131, 223, 156), qRgb(102, 214, 131)},
    {qRgb(66, 203, 104), qRgb(131, 223, 156), qRgb(178, 237, 190), qRgb(127, 222, 149)},
    {qRgb(70, 207, 102), qRgb(102, 214, 131), qRgb(128, 222, 150), qRgb(87, 212, 114)},
};

void PaintBeadColumn(QPainter& painter, int nX, int nFirst, int nLimit, const BeadColours& colours)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // b is the third row of a bead, hence the b - 2. With nFirst 2 and nLimit 20 the beads start
    // at rows 0, 7 and 14. A bead that starts just before nLimit is still drawn whole, up to 3
    // rows beyond it, so the caller clips if that matters.
    for (int b = nFirst; b - 2 < nLimit; b += 7) {
        for (int nRow = 0; nRow < 4; ++nRow) {
            for (int nColumn = 0; nColumn < 4; ++nColumn) {
                painter.setPen(QColor(colours[nRow][nColumn]));
                painter.drawPoint(nX + nColumn, b - 2 + nRow);
            }
        }
    }
    painter.restore();
}

QFont LookFont(const QString& strFamily, int nPixelHeight, bool bBold, bool bUnderline, bool bItalic)
{
    QFont font(strFamily);
    // A stretch of 100 is the normal width, so the font's own setting is left alone then.
    if (const int nStretch = FontStretch(strFamily.toLatin1().constData()); nStretch != 100)
        font.setStretch(nStretch);
    // Qt refuses a pixel size of 0 or less, so the height is raised to 1.
    font.setPixelSize(std::max(nPixelHeight, 1));
    font.setBold(bBold);
    font.setUnderline(bUnderline);
    font.setItalic(bItalic);
    return font;
}

int SmallFontHeight(const QPaintDevice& device)
{
    return DpiFontHeight(device, 1, 7);
}

int DpiFontHeight(const QPaintDevice& device, int nNumerator, int nDenominator)
{
    // Truncates: 96 pixels per inch times 1 / 7 gives 13. The inner max guards the division
    // against a denominator of 0, the outer one keeps the height usable as a font size.
    return std::max(device.logicalDpiX() * nNumerator / std::max(nDenominator, 1), 1);
}

QFont DialogFont()
{
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    return font;
}

QRect DialogUnitsToPixels(const QFont& font, const QRect& rcUnits)
{
    const QFontMetrics metrics(font);
    static const QString kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The average width over 52 letters, rounded to the nearest pixel: dividing by 26 gives twice
    // the average, and adding 1 before halving rounds up. An advance of 338 gives 13, then 14 / 2
    // = 7, where the exact average is 6.5.
    const int nBaseX = (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    const int nBaseY = metrics.height();
    auto X = [&](int n) { return n * nBaseX / 4; };
    auto Y = [&](int n) { return n * nBaseY / 8; };
    // Position and size are converted apart, each truncated, so a right edge can fall a pixel
    // short of the converted sum. With nBaseX 6, a width of 50 units becomes 75 pixels.
    return QRect(X(rcUnits.x()), Y(rcUnits.y()), X(rcUnits.width()), Y(rcUnits.height()));
}

QRect DialogUnits(int x, int y, int cx, int cy)
{
    return DialogUnitsToPixels(DialogFont(), QRect(x, y, cx, cy));
}

QPixmap LoadBitmap(const QString& strPath)
{
    QPixmap image(strPath);
    // Only pixels of exactly this colour become transparent; a blended, near-magenta edge pixel
    // stays visible.
    image.setMask(image.createMaskFromColor(QColor(255, 0, 255)));
    return image;
}

QList<QPixmap> LoadImageList(const QString& strPath, int nWidth)
{
    QList<QPixmap> images;
    const QImage strip(strPath);
    // The test of nWidth keeps a width of 0 from looping for ever. A remainder narrower than one
    // image is dropped: a strip of 100 pixels cut at 16 yields 6 images. A strip that fails to
    // load has width 0 and yields an empty list.
    for (int x = 0; nWidth > 0 && x + nWidth <= strip.width(); x += nWidth) {
        QPixmap image = QPixmap::fromImage(strip.copy(x, 0, nWidth, strip.height()));
        image.setMask(image.createMaskFromColor(QColor(255, 0, 255)));
        images.append(image);
    }
    return images;
}

void PaintCaptionBand(QPainter& painter, int nWidth, int nHeight)
{
    painter.fillRect(QRect(0, 0, nWidth, nHeight), kCaption);
}

void PaintPanel(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kPanelOutline);
    painter.setBrush(Qt::white);
    // The radius is 3 on each axis. Qt strokes one pixel beyond the rectangle's right and bottom
    // edges here, so the outlined panel is a pixel larger than rect both ways.
    painter.drawRoundedRect(rect, 3, 3);
    painter.restore();
}

void PaintDetailsFrame(QPainter& painter, const QWidget& panel, const QColor& crFill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel offsets put the one-pixel outline on pixel centres, which keeps its straight
    // edges sharp under antialiasing. The frame starts at row 3, and the rows above it are not
    // painted.
    frame.addRoundedRect(QRectF(0.5, 3.5, panel.width() - 1, panel.height() - 4), 3, 3);
    painter.fillPath(frame, crFill);
    painter.setPen(kPanelOutline);
    painter.drawPath(frame);
    // Turned off again so that the rule at y 33 fills one pixel row instead of being blurred over
    // two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawLine(0, 33, panel.width() - 1, 33);
    QFont font("Tahoma");
    font.setPixelSize(SmallFontHeight(panel));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 8, 100, 22), Qt::AlignLeft | Qt::AlignVCenter, "Details");
}

void SetHeaderLabels(QLabel& title, std::initializer_list<QLabel*> labels)
{
    const auto fnStyle = [](QLabel& label, bool bBold) {
        // By default a QLabel guesses the format from its text, so a name containing tags would be
        // rendered as markup.
        label.setTextFormat(Qt::PlainText);
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, kText);
        label.setPalette(palette);
        label.setFont(LookFont("Tahoma", 13, bBold));
    };
    fnStyle(title, true);
    for (QLabel* pLabel : labels)
        fnStyle(*pLabel, false);
}

void PaintHeaderTab(QPainter& painter, const QColor& crGround)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 3.5, 135, 27), 3, 3);
    painter.setPen(kPanelOutline);
    painter.drawPath(outline);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Erases what the tab should not show. The outline covers columns 0 to 135 and rows 3 to 30;
    // this fill removes rows 25 to 30 with the bottom corners, the next one columns 130 to 135
    // with the right edge.
    painter.fillRect(QRect(0, 25, 136, 6), crGround);
    painter.fillRect(QRect(130, 3, 6, 28), crGround);
}

void PaintPopupFrame(QPainter& painter, const QWidget& popup)
{
    static const QColor kFrame {172, 168, 153};
    static const QColor kShadow[3] = {{142, 142, 142}, {171, 171, 171}, {212, 212, 212}};
    const int w = popup.width();
    const int h = popup.height();
    // Rectangles (left, top)-(right, bottom), right and bottom excluded.
    const auto Fill = [&painter](int l, int t, int r, int b, const QColor& colour) {
        painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), colour);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, w, h), popup.palette().color(QPalette::Window));
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w - 4, h - 4); // covers (0, 0)-(w - 3, h - 3)
    painter.drawLine(4, 25, w - 10, 25);
    // Runs from the dark inner step to the light outer one, so where the strips cross near the
    // corner the lighter colour overpaints. Each step starts a pixel further in, and the last
    // stops one pixel short, leaving the corner pixel (w - 1, h - 1) in the ground colour.
    for (int i = 0; i < 3; ++i) {
        Fill(4 + i, h - 3 + i, w - (i == 2 ? 1 : 0), h - 2 + i, kShadow[i]);
        Fill(w - 3 + i, 4 + i, w - 2 + i, h - (i == 2 ? 1 : 0), kShadow[i]);
    }
    painter.restore();
}

void PaintDialogLook(QPainter& painter, const QWidget& dialog, const QWidget& bottomButton)
{
    // The gradient covers the whole dialog, so it has to come before the band and the panel.
    PaintGradient(painter, dialog.rect());
    PaintCaptionBand(painter, dialog.width());
    const int nRight = bottomButton.geometry().right();
    // The button's geometry is in its parent's coordinates, so it must be a direct child of the
    // dialog and already laid out. In a dialog 400 wide with the button's right edge at 380, the
    // panel runs from 20 to 380.
    PaintPanel(painter, QRect(QPoint(dialog.width() - nRight, 35), QPoint(nRight, bottomButton.y() - 15)));
}

void PlaceCaptionLinks(int nRight, std::initializer_list<QWidget*> links)
{
    for (QWidget* pLink : links) {
        // Links need their final widths before this call. With nRight 400 and widths 50 and 30,
        // the first goes to x 350 and the second to x 300, ending 20 pixels before the first.
        pLink->move(nRight - pLink->width(), 1);
        nRight = pLink->x() - 20;
    }
}

void CentreOnScreen(QWidget& window)
{
    // Shifts the position by the distance between the two centres, since move() places the frame's
    // corner, not its centre. A window without a screen stays where it is.
    if (const QScreen* pScreen = window.screen())
        window.move(pScreen->availableGeometry().center() - window.frameGeometry().center() + window.pos());
}

namespace {

QString GreySheet()
{
    // Each fragment ends with ";" so that the setters below can join them in sequence.
    return QString("color:%1;").arg(kText.name());
}

constexpr const char* kTransparentSheet = "background:transparent;";

QString TahomaSheet(int nPixels, bool bBold)
{
    return QString("font-family:Tahoma;font-size:%1px;%2").arg(nPixels).arg(bBold ? "font-weight:bold;" : "");
}

} // namespace

void SetGreyRows(QTreeWidget& list)
{
    // The type selector keeps the colour rule from being applied directly to child widgets of
    // other types, which a sheet of bare declarations would also match.
    list.setStyleSheet(QString("QTreeWidget{%1}").arg(GreySheet()));
}

void SetGreyRows(QTableView& list)
{
    list.setStyleSheet(QString("QTableView{%1}").arg(GreySheet()));
}

void SetGreyText(QWidget& widget)
{
    widget.setStyleSheet(GreySheet());
}

void SetPanelText(QWidget& widget)
{
    widget.setStyleSheet(GreySheet() + kTransparentSheet);
}

void SetPanelText(QWidget& widget, int nPixels, bool bBold)
{
    // Replaces the whole sheet, so calling another of these setters afterwards drops this one's
    // font and background instead of adding to them.
    widget.setStyleSheet(GreySheet() + kTransparentSheet + TahomaSheet(nPixels, bBold));
}

void SetBodyText(QWidget& widget, bool bBold)
{
    widget.setStyleSheet(GreySheet() + TahomaSheet(13, bBold));
}

void SetGroupCaption(QGroupBox& box)
{
    box.setStyleSheet(QString("QGroupBox{") + GreySheet() + TahomaSheet(13, false) + "}");
}

void SetCaptionTitle(QWidget& widget)
{
    widget.setStyleSheet("color:white;" + TahomaSheet(13, true));
}

void SetCaptionText(QWidget& widget)
{
    widget.setStyleSheet(QString("color:white;") + kTransparentSheet);
}

void SetCaptionText(QWidget& widget, int nPixels, bool bBold)
{
    widget.setStyleSheet(QString("color:white;") + kTransparentSheet + TahomaSheet(nPixels, bBold));
}

void SetTahomaText(QWidget& widget, int nPixels, bool bBold)
{
    widget.setStyleSheet(TahomaSheet(nPixels, bBold));
}

// The rules sit under a QPushButton selector, so a widget of another type passed here would not
// take them.
void SetLinkText(QWidget& button, const QColor& colour, bool bUnderline)
{
    // No frame, no padding, nothing painted behind: only the text.
    button.setStyleSheet(QString("QPushButton{border:none;background:transparent;padding:0;margin:0;color:%1;"
                                 "text-decoration:%2;}")
                             .arg(colour.name(), bUnderline ? "underline" : "none"));
}

} // namespace look
