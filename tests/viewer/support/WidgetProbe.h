#pragma once
// Looking at what a widget paints: its grab() image, the colour of one
// pixel, and a PNG kept in the build folder (viewer-shots/) for people to
// look at.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// The widget as it paints itself now, at its own size.
QImage GrabImage(QWidget& widget);
// The colour at a point of the widget's grab.
QColor PixelAt(QWidget& widget, QPoint point);
// Saves the grab as viewer-shots/<strName>.png in the build folder and
// returns the file's path.
QString KeepShot(QWidget& widget, const QString& strName);
// Saves what the screen shows over a window's frame, other windows over it
// included (on a real display; elsewhere the window alone), as
// viewer-shots/<strName>.png; returns the file's path.
QString KeepScreenShot(QWidget& window, const QString& strName);

// Runs fnOpen, which is to show a modal dialog and run it; while the dialog
// is up, fnInside gets it, and the dialog is then rejected unless fnInside
// ended it. False when no modal dialog came up.
bool WhileModal(const std::function<void()>& fnOpen, const std::function<void(QWidget&)>& fnInside);
// The same for a pop-up (a menu) that fnOpen opens and runs: fnInside gets
// it once it is up, however long that takes; it is closed after unless
// fnInside closed it. False when no pop-up came up.
bool WhilePopup(const std::function<void()>& fnOpen, const std::function<void(QWidget&)>& fnInside);

// The first label at or below root that holds exactly this text; null when
// there is none.
QLabel* FindLabel(QWidget& root, const QString& strText);
// The text a label shows, as a screen reader reads it: markup rendered,
// plain text as it is.
QString ShownText(QLabel& label);
