#pragma once
// The viewer's one link: underlined Tahoma text in a link colour, drawn flat
// over whatever lies behind it, with the pointing-hand cursor. It is a push
// button to everything else: a click, the space key once tabbed to, or a
// screen reader's press sends clicked(). It takes the focus from the
// keyboard only, so a click leaves the focus where it was, and it is never a
// dialog's default button.
#include "viewer/utils/LookKit.h"

#include <QColor>
#include <QPushButton>
#include <QString>

class CLinkLabel : public QPushButton {
    Q_OBJECT
public:
    // nPixelHeight 0: the small height of the screen (pixels per inch / 7).
    explicit CLinkLabel(const QString& strText, QWidget* pParent = nullptr, int nPixelHeight = 0,
                        const QColor& colour = look::kLink);

    // The link takes the size of its text in the new colour.
    void SetColour(const QColor& colour);
};

// A link of a dialog's caption band: white, 13 pixels high.
CLinkLabel* NewCaptionLink(const QString& strText, QWidget* pParent);
