#include "tests/viewer/support/WidgetProbe.h"

#include <QDir>
#include <QWidget>

QImage GrabImage(QWidget& widget)
{
    return widget.grab().toImage();
}

QColor PixelAt(QWidget& widget, QPoint point)
{
    return GrabImage(widget).pixelColor(point);
}

QString KeepShot(QWidget& widget, const QString& strName)
{
    const QString strFolder = QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots";
    QDir().mkpath(strFolder);
    const QString strPath = strFolder + "/" + strName + ".png";
    GrabImage(widget).save(strPath, "PNG");
    return strPath;
}
