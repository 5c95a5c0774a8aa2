#pragma once
// What a screen reader finds of a widget tree.
#include <QAccessible>
#include <QString>

// The first visible interface at or below pRoot (depth first) with this
// name and role; null when there is none.
QAccessibleInterface* FindAccessible(QAccessibleInterface* pRoot, const QString& strName, QAccessible::Role role);
