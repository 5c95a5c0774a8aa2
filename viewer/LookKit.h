#pragma once
// What many windows of the viewer paint alike: the light gradient
// background, the green caption band and the white rounded panel.
#include <QColor>
#include <QRect>

class QPainter;

namespace look {

inline const QColor kGradientTop {200, 240, 220};
inline const QColor kGradientBottom {230, 250, 240};
inline const QColor kCaption {0, 153, 0};
inline const QColor kPanelOutline {193, 193, 193};
inline const QColor kText {83, 83, 83};
inline const QColor kLink {0, 66, 26};
inline const QColor kSelectedBox {178, 234, 204};

// Each pixel row of rect from the top colour to the bottom one.
void PaintGradient(QPainter& painter, const QRect& rect);
// The caption band across the top: (0, 0) to (width, nHeight).
void PaintCaptionBand(QPainter& painter, int nWidth, int nHeight = 22);
// A white panel with 6-pixel rounded corners and a one-pixel outline.
void PaintPanel(QPainter& painter, const QRect& rect);

} // namespace look
