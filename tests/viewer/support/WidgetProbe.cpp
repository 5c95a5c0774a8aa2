#include "tests/viewer/support/WidgetProbe.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTimer>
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

bool WhileModal(const std::function<void()>& fnOpen, const std::function<void(QWidget&)>& fnInside)
{
    bool bSeen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QPointer<QWidget> pModal = QApplication::activeModalWidget();
        if (!pModal)
            return;
        timer.stop();
        bSeen = true;
        fnInside(*pModal);
        auto* pDialog = qobject_cast<QDialog*>(pModal.data());
        if (pDialog && pDialog->isVisible())
            pDialog->reject();
    });
    timer.start();
    fnOpen();
    timer.stop();
    return bSeen;
}
