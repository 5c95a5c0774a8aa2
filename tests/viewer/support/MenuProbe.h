#pragma once
// Looking at a popup menu: its items as texts, and an item found by text.
#include <QString>

#include <string>
#include <vector>

class QAction;
class QMenu;

// The texts of a popup's items, separators left out, a submenu as "name>"
// followed by its items indented by two spaces.
std::vector<std::string> MenuItems(const QMenu& menu);
// The first item with the text, submenus searched too; null when none.
QAction* FindMenuAction(const QMenu& menu, const QString& strText);
