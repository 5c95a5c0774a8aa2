/*
 * Turns a label into a button: mouse release and key press both end in the clicked signal, and
 * painting adds a frame while the label has the focus.
 */
#include "viewer/widgets/IconButton.h"

#include "viewer/widgets/ClickableAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

CIconButton::CIconButton(QWidget* pParent, QAccessible::Role role)
    : QLabel(pParent)
{
    MakeClickableAccessible(this, role);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void CIconButton::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // Releasing outside the picture sends nothing, so a press can be called off by dragging away.
    if (pEvent->button() == Qt::LeftButton && rect().contains(pEvent->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(pEvent);
}

void CIconButton::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter || pEvent->key() == Qt::Key_Space) {
        emit clicked();
        // Skipping the base class leaves the key accepted, so the parent does not get it too.
        return;
    }
    QLabel::keyPressEvent(pEvent);
}

void CIconButton::paintEvent(QPaintEvent* pEvent)
{
    QLabel::paintEvent(pEvent);
    if (!hasFocus())
        return;
    // Only the keyboard's focus adds a frame to the picture.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
