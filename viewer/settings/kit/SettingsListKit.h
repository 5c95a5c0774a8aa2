#pragma once
// What the list pages of the settings build alike: the grey report lists
// (one or two columns, rows of plain text), the look-up of a row by its
// first column's text (case ignored), the removal of the selected row, and
// the number a page takes from a spin box's text.
#include "common/settings/SettingsEntries.h"
#include "viewer/settings/kit/SettingsContext.h"

#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <optional>
#include <string>

namespace settings_list {

// A report list with the given column titles (one empty title: no header),
// each nWidth pixels wide, text in look::kText, single selection; rows
// are plain text.
QTreeWidget* NewList(const QStringList& arrColumns, int nWidth, bool bFullRow, QWidget* pParent);
// Appends a row of plain texts.
QTreeWidgetItem* AppendRow(QTreeWidget& list, const QStringList& arrTexts);
// Appends a row of a stored entry's two parts: what stands before its first
// cSeparator and what follows it (empty when there is none).
QTreeWidgetItem* AppendEntryRow(QTreeWidget& list, const std::string& strEntry, char cSeparator);
// A text of the string table.
QString TableText(unsigned nId);
// The row whose column nColumn equals strText, case ignored; -1 when none.
int FindRow(const QTreeWidget& list, const QString& strText, int nColumn = 0);
// Deletes the first selected row; false when none is selected.
bool RemoveSelectedRow(QTreeWidget& list);
// Every row's columns joined by strSeparator, top to bottom.
QStringList RowTexts(const QTreeWidget& list, const QString& strSeparator);

// A text typed for a list entry with the blanks around it dropped; nothing,
// after telling the user why, when CheckEntryText refuses it: a separator
// of the entry's format (IDS_ENTRY_SEPARATORS), a line break or another
// control character (IDS_ENTRY_CONTROL), more than nMaxLength characters
// (IDS_ENTRY_TOO_LONG).
std::optional<QString> AcceptedEntryText(const SettingsContext& context, const QString& strTyped,
                                         const char* pszSeparators, size_t nMaxLength = kMaxEntryName);

// The decimal number at the start of a spin box's text (0 when there is
// none), held within nMin to nMax.
int NumberWithin(const QSpinBox& number, int nMin, int nMax);

} // namespace settings_list
