#pragma once
// What the panels of the summary pages (monitor, alerts, reports, views)
// share: their white ground, the fonts and colours of their texts, places
// given in dialog units, the header frame, the beads beside the numbers,
// the page's gradient with its two boxes, and labels that report clicks.
#include "viewer/utils/LookKit.h"

#include <QColor>
#include <QLabel>
#include <QRect>

class QPainter;

namespace summary_look {

inline const QColor kPanelGround {255, 255, 255};
inline const QColor kSilentLabel {172, 168, 153}; // a scanner label whose scanner is off
inline const QColor kInactiveState {255, 0, 0};   // the state text of a scanner that is off
// The alerts details' beads: lighter toward their top left corner.
extern const look::BeadColours kShadedBead;

// A place of the panels' templates (font "MS Sans Serif" 8: a dialog unit
// is 6/4 pixels across and 13/8 pixels down) in pixels.
QRect DialogRect(int x, int y, int cx, int cy);

// Tahoma 13 pixels (bold, underlined as asked).
QFont TextFont(bool bBold = false, bool bUnderline = false);
// Tahoma bold, the screen's pixels per inch divided by 7.
QFont HeadingFont(const QWidget& widget);

// A label drawn in a colour and font of its own.
void SetLabelLook(QLabel& label, const QColor& colour, const QFont& font);
// A plain text in the panels' text colour and font (bold as asked).
void TextLook(QLabel& label, bool bBold = false);
// A panel's title: plain text in the heading font, sized to its text.
void HeadingLook(QLabel& label);
// Places a text at place, widened to its whole text when the font is
// wider than the template's.
void PlaceText(QLabel& label, const QRect& place);
// Shows a count in its field (a bold text): where the count is wider than
// the field, the font steps down a pixel at a time until the count fits,
// so that it is never cut; a count that fits again takes the full size.
void ShowCount(QLabel& label, const QString& strCount);
// Fills the widget with the panel ground.
void PaintGround(QPainter& painter, const QWidget& widget);
// The frame of a closed header strip: the rounded rectangle (0, 0)-(165, 30)
// with only its top and left edges showing.
void PaintHeaderFrame(QPainter& painter);
// A panel's face: the ground, the header frame when asked, and where beads
// are given, four of them at x 13 from y 35, beside the numbers.
void PaintPanelFace(QPainter& painter, const QWidget& panel, bool bHeaderFrame,
                    const look::BeadColours* pBeads = nullptr);
// A summary page's ground: the gradient across and the two white boxes,
// the left one (20, 20)-(199, nLeftBottom) and the right one from x 210 to
// 20 pixels from the page's right and bottom edges.
void PaintPageBoxes(QPainter& painter, const QWidget& page, int nLeftBottom);

} // namespace summary_look

// A static text of a panel that reports clicks while it is enabled and
// active ("notify"). As a link it is drawn green and underlined while
// enabled and active; a silent label (not active) is drawn grey when asked
// to; a disabled one is left to the style's disabled look.
class CPanelLabel : public QLabel {
    Q_OBJECT
public:
    enum class Kind {
        Text,
        Link
    };
    CPanelLabel(const QString& strText, Kind kind, QWidget* pParent);

    // Active: clicks are reported (and the label drawn in its active look).
    void SetNotify(bool bNotify);
    bool IsNotify() const { return m_bNotify; }
    // What a click does (a screen reader's press comes here).
    Q_INVOKABLE void press();
    // Silent labels are drawn grey (the scanner labels).
    void SetGreyWhenSilent(bool bGrey);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void UpdateLook();

    Kind m_kind;
    bool m_bNotify = true;
    bool m_bGreyWhenSilent = false;
};
