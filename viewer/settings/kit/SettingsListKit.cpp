/*
 * Shared helpers for settings pages that edit lists. Rows are built from texts or from stored
 * entries split at a separator, and can be found, removed and read back as joined strings. Typed
 * input passes through AcceptedEntryText or NumberWithin, which refuse or limit it before a page
 * uses it.
 */
#include "viewer/settings/kit/SettingsListKit.h"

#include "viewer/resources/StringTable.h"
#include "viewer/utils/LookKit.h"

#include <QHeaderView>

#include <algorithm>

namespace settings_list {

QTreeWidget* NewList(const QStringList& arrColumns, int nWidth, bool bFullRow, QWidget* pParent)
{
    auto* pList = new QTreeWidget(pParent);
    pList->setColumnCount(int(arrColumns.size()));
    pList->setHeaderLabels(arrColumns);
    // Only a single empty title hides the header; two empty titles would still show it.
    pList->setHeaderHidden(arrColumns.size() == 1 && arrColumns.front().isEmpty());
    for (int i = 0; i < arrColumns.size(); ++i)
        pList->setColumnWidth(i, nWidth);
    pList->setRootIsDecorated(false);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setSelectionBehavior(bFullRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    pList->setAllColumnsShowFocus(bFullRow);
    look::SetGreyRows(*pList);
    return pList;
}

QTreeWidgetItem* AppendRow(QTreeWidget& list, const QStringList& arrTexts)
{
    // Item texts are never read as markup.
    return new QTreeWidgetItem(&list, arrTexts);
}

QTreeWidgetItem* AppendEntryRow(QTreeWidget& list, const std::string& strEntry, char cSeparator)
{
    // Splits at the first separator only: with '/', "a/b/c" becomes "a" and "b/c". Without a
    // separator, find gives npos and substr(0, npos) puts the whole entry in the first column.
    const size_t nSeparator = strEntry.find(cSeparator);
    return AppendRow(
        list,
        {QString::fromStdString(strEntry.substr(0, nSeparator)),
         nSeparator == std::string::npos ? QString() : QString::fromStdString(strEntry.substr(nSeparator + 1))});
}

QString TableText(unsigned nId)
{
    return QString::fromStdString(LoadString(nId));
}

int FindRow(const QTreeWidget& list, const QString& strText, int nColumn)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->text(nColumn).compare(strText, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool RemoveSelectedRow(QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> arrSelected = list.selectedItems();
    if (arrSelected.isEmpty())
        return false;
    // Deleting an item also takes it out of its tree, so no separate removal is needed. Pointers
    // to that row are invalid afterwards.
    delete arrSelected.front();
    return true;
}

QStringList RowTexts(const QTreeWidget& list, const QString& strSeparator)
{
    QStringList arrRows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = list.topLevelItem(i);
        QStringList arrColumns;
        // An empty column still gets its separator: "a" and "" joined by "/" give "a/".
        for (int c = 0; c < list.columnCount(); ++c)
            arrColumns << pItem->text(c);
        arrRows << arrColumns.join(strSeparator);
    }
    return arrRows;
}

int NumberWithin(const QSpinBox& number, int nMin, int nMax)
{
    const QString strText = number.cleanText().trimmed();
    qsizetype nDigits = 0;
    // Stops after nine digits, so the largest value, 999999999, fits an int. "12ab" gives 12; "-5"
    // starts with no digit and gives 0, which the clamp then raises to nMin if that is higher.
    while (nDigits < strText.size() && nDigits < 9 && strText[nDigits].isDigit())
        ++nDigits;
    const int nValue = nDigits == 0 ? 0 : strText.left(nDigits).toInt();
    return std::clamp(nValue, nMin, nMax);
}

std::optional<QString> AcceptedEntryText(const SettingsContext& context, const QString& strTyped,
                                         const char* pszSeparators, size_t nMaxLength)
{
    // Trimmed before the check, so blanks around the text neither count towards nMaxLength nor
    // reach the stored entry.
    const QString strText = strTyped.trimmed();
    unsigned nRefusal = 0;
    switch (CheckEntryText(strText.toStdString(), pszSeparators, nMaxLength)) {
    case EntryTextFault::None:
        return strText;
    case EntryTextFault::Separator:
        nRefusal = IDS_ENTRY_SEPARATORS;
        break;
    case EntryTextFault::ControlCharacter:
        nRefusal = IDS_ENTRY_CONTROL;
        break;
    case EntryTextFault::TooLong:
        nRefusal = IDS_ENTRY_TOO_LONG;
        break;
    }
    // Reached only on a refusal. The context must have fnMessage set, since calling an empty
    // std::function throws.
    context.fnMessage(QMessageBox::Information, nRefusal);
    return std::nullopt;
}

} // namespace settings_list
