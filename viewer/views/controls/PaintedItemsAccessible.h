#pragma once
// Screen readers' view of a control that paints its items itself (the bars
// of a chart, the nodes of the map): the control is a QAccessibleWidget of
// its own role whose children are its items as the last paint drew them,
// each with a name, a description, its place, a press action and, where
// the control has one, a menu action; an item may show parts of its own
// (a picture, a label), its children, each with a role, a text and its
// place as drawn. A control
// gives these through CPaintedItems and registers its class once with
// InstallPaintedItemsAccessible.
#include <QAccessible>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// A part of a painted item as drawn: its role, its text and its box in the
// control's coordinates.
struct PaintedItemPart {
    QAccessible::Role role = QAccessible::Graphic;
    QString strText;
    QRect rc;
};

class CPaintedItems {
public:
    virtual ~CPaintedItems() = default;
    virtual int PaintedItemCount() const = 0;
    // Item i in the control's coordinates.
    virtual QRect PaintedItemRect(int i) const = 0;
    virtual QString PaintedItemName(int i) const = 0;
    virtual QString PaintedItemDescription(int i) const = 0;
    // The parts item i shows; none unless the control tells them.
    virtual std::vector<PaintedItemPart> PaintedItemParts(int) const { return {}; }
    // What a click on item i does.
    virtual void PressPaintedItem(int i) = 0;
    // Whether items have a menu, and opening item i's.
    virtual bool HasPaintedItemMenu() const { return false; }
    virtual void ShowPaintedItemMenu(int) { }
};

// Makes widgets of the class (by its meta-object's class name), which must
// derive from CPaintedItems, show up with the role and their items.
void InstallPaintedItemsAccessible(const char* pszClassName, QAccessible::Role role);
