#pragma once
// What the viewer's painted controls share to appear to screen readers and
// UI tests: the factory that gives a widget class its accessibility
// interface, and the base of an item that a widget paints (a toolbar's
// button, a gauge) and that is no widget of its own.
#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// Registers TInterface (built from a TWidget*) as the accessibility of the
// widgets of class TWidget; once, however often it is called.
template <class TWidget, class TInterface>
void InstallWidgetAccessibility()
{
    static const bool bInstalled = [] {
        QAccessible::installFactory([](const QString& strClassName, QObject* pObject) -> QAccessibleInterface* {
            if (strClassName == QLatin1String(TWidget::staticMetaObject.className()) && pObject
                && pObject->isWidgetType())
                return new TInterface(static_cast<TWidget*>(pObject));
            return nullptr;
        });
        return true;
    }();
    (void)bInstalled;
}

// A label that shows a value or a text (a count, a hint, a title): a screen
// reader gets a label only by its name, so the name is the text. It is left
// unset, so that the label's text is its name and follows every new text
// (the label tells readers of it); the caption the value answers to is the
// description.
inline void SetValueLabel(QLabel& label, const QString& strCaption)
{
    label.setAccessibleName(QString());
    label.setAccessibleDescription(strCaption);
}

// The part of rc (in widget's coordinates) that shows: clipped to the
// widget and to every parent up to its window, on the screen; empty when
// none of it shows. A widget may reach past its parent (a bar laid out
// wider than the window): its items are where they are drawn, not where
// the layout put them.
inline QRect ShownOnScreen(const QWidget& widget, QRect rc)
{
    rc &= widget.rect();
    const QWidget* pWidget = &widget;
    while (!pWidget->isWindow() && pWidget->parentWidget()) {
        rc.translate(pWidget->pos());
        pWidget = pWidget->parentWidget();
        rc &= pWidget->rect();
    }
    return rc.isEmpty() ? QRect() : QRect(pWidget->mapToGlobal(rc.topLeft()), rc.size());
}

// An item painted by pOwner: no children, no widget; its parent in the tree
// is its owner's interface. Subclasses give its name, place, role and state.
class CPaintedItemAccessible : public QAccessibleInterface {
public:
    explicit CPaintedItemAccessible(QWidget* pOwner)
        : m_pOwner(pOwner)
    {
    }

    bool isValid() const override { return !m_pOwner.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_pOwner && m_pOwner->window() ? m_pOwner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pOwner); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }

protected:
    // What shows of rc of the owner, on the screen.
    QRect OnScreen(const QRect& rc) const { return m_pOwner ? ShownOnScreen(*m_pOwner, rc) : QRect(); }

    QPointer<QWidget> m_pOwner;
};
