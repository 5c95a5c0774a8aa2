#pragma once
// What many windows of the viewer paint alike: the light gradient
// background, the green caption band and the white rounded panel.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>

#include <initializer_list>
#include <QString>

class QGroupBox;
class QLabel;
class QPainter;
class QString;
class QTableView;
class QTreeWidget;
class QWidget;
class QPaintDevice;

namespace look {

inline const QColor kGradientTop {200, 240, 220};
inline const QColor kGradientBottom {230, 250, 240};
inline const QColor kCaption {0, 153, 0};
inline const QColor kPanelOutline {193, 193, 193};
inline const QColor kText {83, 83, 83};
inline const QColor kLink {0, 66, 26};
inline const QColor kSelectedBox {178, 234, 204};

inline const QColor kHotText {0, 66, 26};
// The main view's header band: its gradient and its grey outline.
inline const QColor kBandLeft {0, 150, 10};
inline const QColor kBandRight {100, 220, 128};
inline const QColor kBandOutline {135, 135, 135};
inline const QColor kSummaryTitle {20, 145, 60};

// One channel at step x of nSteps: nStart + (nEnd - nStart) * x / nSteps,
// in integers (truncated toward zero).
int GradientChannel(int nStart, int nEnd, int x, int nSteps);
QColor GradientColour(const QColor& crStart, const QColor& crEnd, int x, int nSteps);

// Each pixel row of rect from the top colour to the bottom one.
void PaintGradient(QPainter& painter, const QRect& rect);
// Each pixel column of rect from the left colour (the gradient's top) to the
// right one, every channel start + (end - start) * x / width.
void PaintGradientAcross(QPainter& painter, const QRect& rect);
// The same from crLeft to crRight; x counts from rect's left, over nSteps
// (rect's width when 0).
void PaintGradientAcross(QPainter& painter, const QRect& rect, const QColor& crLeft, const QColor& crRight,
                         int nSteps = 0);

// A bead: 4 by 4 pixels, rows from its top.
using BeadColours = QRgb[4][4];
// The green beads of the flat toolbars' spacers and the grey ones of the
// summary panel.
extern const BeadColours kGreenBead;
extern const BeadColours kGreyBead;
// The beads left of "Take Me To:" in the main view's header band.
extern const BeadColours kHeaderBead;
// A column of beads 7 pixels apart at x (its left column): one at each
// b = nFirst, nFirst + 7, ... while b - 2 < nLimit, covering b - 2 to b + 1.
void PaintBeadColumn(QPainter& painter, int nX, int nFirst, int nLimit, const BeadColours& colours);

// The font a look names, its height in pixels.
QFont LookFont(const QString& strFamily, int nPixelHeight, bool bBold = false, bool bUnderline = false,
               bool bItalic = false);
// The font height of the toolbars and labels: the painter's horizontal
// pixels per inch divided by 7.
int SmallFontHeight(const QPaintDevice& device);
// A font height that follows the screen: the device's horizontal pixels per
// inch times nNumerator / nDenominator (at least 1).
int DpiFontHeight(const QPaintDevice& device, int nNumerator, int nDenominator);

// Dialogs are laid out in dialog units of their font: a horizontal unit is
// a quarter of the font's average character width, a vertical one an
// eighth of its height.
QFont DialogFont(); // "MS Sans Serif", 8 points
QRect DialogUnitsToPixels(const QFont& font, const QRect& rcUnits);
// A place in dialog units of DialogFont() in pixels.
QRect DialogUnits(int x, int y, int cx, int cy);

// The images of a strip bitmap nWidth pixels wide each, magenta
// (255, 0, 255) transparent.
QList<QPixmap> LoadImageList(const QString& strPath, int nWidth);
// One bitmap, magenta transparent.
QPixmap LoadBitmap(const QString& strPath);
// The caption band across the top: (0, 0) to (width, nHeight).
void PaintCaptionBand(QPainter& painter, int nWidth, int nHeight = 22);
// A white panel with 6-pixel rounded corners and a one-pixel outline.
void PaintPanel(QPainter& painter, const QRect& rect);

// A list page's details panel: a rounded frame filled with crFill over the
// whole panel, the rule under its caption at y 33 and the bold "Details"
// caption.
void PaintDetailsFrame(QPainter& painter, const QWidget& panel, const QColor& crFill);

// A list page's header panel: its title in bold and its other labels in
// plain grey Tahoma text, 13 pixels high; never rich text.
void SetHeaderLabels(QLabel& title, std::initializer_list<QLabel*> labels);
// The tab-shaped outline behind a header panel's title: the top and left
// edges with the rounded top-left corner, the rest fading into crGround.
void PaintHeaderTab(QPainter& painter, const QColor& crGround);

// A floating pop-up's ground (its palette's window colour), its frame in
// RGB(172, 168, 153), the rule under its caption at y 25 and the three-step
// grey shadow on its right and bottom edges.
void PaintPopupFrame(QPainter& painter, const QWidget& popup);

// A dialog's look: the gradient, the caption band, and the white panel
// from 35 pixels down to 15 pixels above the bottom button, with as much
// room on its left as the button leaves on its right.
void PaintDialogLook(QPainter& painter, const QWidget& dialog, const QWidget& bottomButton);

// The caption band's links in a row from the right edge nRight leftwards,
// 20 pixels apart; hidden links keep their place.
void PlaceCaptionLinks(int nRight, std::initializer_list<QWidget*> links);

// Moves a window, frame included, to the middle of its screen's free area.
void CentreOnScreen(QWidget& window);

// The style sheets many widgets share; each replaces the widget's sheet.
// A list's rows in the grey text.
void SetGreyRows(QTreeWidget& list);
void SetGreyRows(QTableView& list);
// The grey text; on a panel, nothing painted behind it, and there in Tahoma
// of nPixels, bold or not.
void SetGreyText(QWidget& widget);
void SetPanelText(QWidget& widget);
void SetPanelText(QWidget& widget, int nPixels, bool bBold);
// A dialog's body text: grey Tahoma of 13 pixels, bold or not; a group
// box's caption alike.
void SetBodyText(QWidget& widget, bool bBold = false);
void SetGroupCaption(QGroupBox& box);
// Texts on the caption band: a dialog's title (white bold Tahoma of 13
// pixels); white with nothing painted behind it, and that in Tahoma of
// nPixels, bold or not.
void SetCaptionTitle(QWidget& widget);
void SetCaptionText(QWidget& widget);
void SetCaptionText(QWidget& widget, int nPixels, bool bBold);
// Tahoma of nPixels in the palette's colours.
void SetTahomaText(QWidget& widget, int nPixels, bool bBold = false);
// A push button shown as its text alone, in the colour, underlined or not.
void SetLinkText(QWidget& button, const QColor& colour, bool bUnderline);

} // namespace look
