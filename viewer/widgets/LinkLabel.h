#pragma once
// A link of the viewer's look: plain text in the link colour, underlined,
// with the hand cursor; a left click sends clicked().
#include <QLabel>
#include <QString>

class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    // nPixelHeight 0: the small height of the screen (pixels per inch / 7).
    explicit CLinkLabel(const QString& strText, QWidget* pParent = nullptr, int nPixelHeight = 0);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
};
