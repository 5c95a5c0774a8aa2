#pragma once
// A page in a scroll area. Given all the room the page needs it shows the
// page whole, with no scroll bar, as if it were not there; given less, its
// scroll bars reach the rest, so that no control is cut off. The page keeps
// its own coordinates inside.
//
// The room a page needs is its layout's minimum; a page whose controls sit
// at fixed places (no layout) needs the box around its shown controls with
// as much margin right and below as the controls keep from its left and
// top edges. A control that gets the keyboard focus is scrolled into view.
#include <QScrollArea>

class CPageScroller : public QScrollArea {
    Q_OBJECT
public:
    explicit CPageScroller(QWidget* pPage, QWidget* pParent = nullptr);

    QWidget* Page() const { return widget(); }
    // The room the page needs to show all of its controls.
    QSize PageSize() const;
    // The page whole: a layout holding the scroller gives it that much
    // where it can.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void UpdatePageSize();
    void OnFocusChanged(QWidget* pNow);
};
