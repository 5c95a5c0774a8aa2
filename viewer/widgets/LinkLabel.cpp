#include "viewer/widgets/LinkLabel.h"

#include "viewer/utils/LookKit.h"

#include <QMouseEvent>

CLinkLabel::CLinkLabel(const QString& strText, QWidget* pParent, int nPixelHeight)
    : QLabel(pParent)
{
    setTextFormat(Qt::PlainText);
    setText(strText);
    setFont(look::LookFont("Tahoma", nPixelHeight > 0 ? nPixelHeight : look::SmallFontHeight(*this), false, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, look::kLink);
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
    adjustSize();
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QLabel::mouseReleaseEvent(pEvent);
    if (pEvent->button() == Qt::LeftButton && rect().contains(pEvent->position().toPoint()))
        emit clicked();
}
