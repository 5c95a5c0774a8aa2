#pragma once
// A picture the user clicks (the main bar's service and devices icons): a
// label that sends clicked on a left click, and on Enter or Space when Tab
// has brought the focus to it, which a focus frame then shows. Screen
// readers and UI tests see a push button named by its accessible name,
// with a press action that does what a click does.
#include <QAccessible>
#include <QLabel>

class CIconButton : public QLabel {
    Q_OBJECT
public:
    // role: what screen readers see it as (a page tab, say).
    explicit CIconButton(QWidget* pParent = nullptr, QAccessible::Role role = QAccessible::Button);

    // What a click does.
    void Press() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
};
