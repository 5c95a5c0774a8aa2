#include "viewer/monitor/MonitorLink.h"

#include "viewer/utils/LookKit.h"

#include <QLabel>

void StyleMonitorLink(QLabel& label)
{
    label.setFont(look::LookFont("Tahoma", 13, false, true));
    label.setTextFormat(Qt::PlainText);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, look::kLink);
    label.setPalette(palette);
    label.setCursor(Qt::PointingHandCursor);
    label.adjustSize();
}

void SetMonitorPicture(QLabel& label, const char* pszBitmap)
{
    label.setPixmap(look::LoadBitmap(pszBitmap));
    label.adjustSize();
}
