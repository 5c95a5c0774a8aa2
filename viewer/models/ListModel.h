#pragma once
// A list of texts by row and column for a QTableView, with the by-row,
// by-column calls the pages use (insert a column or an item, set and read
// an item's text).
//
// A report's rows (CReportRows) are held as they come, views into the
// snapshots they keep: the list writes a cell's text only when the cell is
// shown or read. They become texts of the list's own when the list is
// changed or a text is asked for by reference (ItemText).
#include "viewer/core/reporting/ReportRows.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A list's rows as taken out of it at once: texts of the list's own, or
// rows as held, with their images (by row, then column; -1 none).
struct ListItems {
    std::vector<std::vector<std::string>> arrTexts;
    std::vector<std::vector<int>> arrImages;
    std::optional<CReportRows> held;
};

class CListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // data() gives a cell's image index under this role (-1: none), so that a
    // proxy in front of the list passes it on.
    static constexpr int kImageRole = Qt::UserRole + 1;

    int InsertColumn(int nColumn, const std::string& strHeader);
    // Inserts a row with the text of its first column; returns its index.
    int InsertItem(int nRow, const std::string& strText);
    void SetItemText(int nRow, int nColumn, const std::string& strText);
    std::string GetItemText(int nRow, int nColumn) const;
    // The text without a copy; an empty text outside the list.
    const std::string& ItemText(int nRow, int nColumn) const;
    // The same, as a view that lasts until the list changes; held rows
    // stay held.
    std::string_view CellText(int nRow, int nColumn) const;
    // Appends many rows at once (one notification), for large lists, with
    // their cell images (by row, then column; -1 none) when given.
    void AppendRows(std::vector<std::vector<std::string>> arrRows, std::vector<std::vector<int>> arrImages = {});
    // Appends a report's rows, held as they are when the list has no rows,
    // with their cell images when given.
    void AppendRows(CReportRows rows, std::vector<std::vector<int>> arrImages = {});
    // Removes one row, or all of them; the removal is announced before it
    // happens (rowsAboutToBeRemoved), while the row still counts.
    void DeleteItem(int nRow);
    void DeleteAllItems();
    // Removes every row as DeleteAllItems does, and hands back the rows the
    // list had (its texts or the rows held, and the images), to be freed
    // elsewhere.
    ListItems TakeAllItems();
    // Puts arrRows (with their images, as AppendRows takes them) in place of
    // every row in one reset of the model, and hands back the rows the list
    // owned. A removal and an insertion of a whole large list each cost the
    // views and proxies a pass over every row; a reset costs one, and drops
    // the selection and current row as a removal does.
    ListItems ReplaceAllItems(std::vector<std::vector<std::string>> arrRows,
                              std::vector<std::vector<int>> arrImages = {});
    // The same with a report's rows, held as they are.
    ListItems ReplaceAllItems(CReportRows rows, std::vector<std::vector<int>> arrImages = {});
    // Removes every column with its cells and alignment (rows stay, empty).
    void DeleteAllColumns();
    std::string GetHeaderText(int nColumn) const;
    // The image index of a cell (-1: none).
    void SetItemImage(int nRow, int nColumn, int nImage);
    int GetItemImage(int nRow, int nColumn) const;
    // Alignment of a column's texts and header: left, right or centred.
    void SetColumnAlignment(int nColumn, Qt::Alignment alignment);
    Qt::Alignment ColumnAlignment(int nColumn) const;
    // The words a screen reader says for a column whose cells hold numbers
    // shown as pictures (a level bar's "2" is "Moderate"): entry n for the
    // text "n", given to accessibility (Qt::AccessibleTextRole).
    void SetColumnValueNames(int nColumn, std::vector<std::string> arrNames);
    // The same for a column whose cells show only their image (the text
    // being a sort key): entry n for the image n.
    void SetColumnImageNames(int nColumn, std::vector<std::string> arrNames);
    int GetItemCount() const { return int(m_held ? m_held->size() : m_arrRows.size()); }
    int GetColumnCount() const { return int(m_arrHeaders.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

private:
    // The held rows as texts of the list's own.
    void OwnRows() const;

    std::vector<std::string> m_arrHeaders;
    std::vector<Qt::Alignment> m_arrAlignments;
    std::vector<std::vector<std::string>> m_arrValueNames; // by column
    std::vector<std::vector<std::string>> m_arrImageNames; // by column
    std::vector<std::vector<int>> m_arrImages;             // by row, then column; -1 none
    // The rows: texts of the list's own, or a report's rows as held. Held
    // rows are owned (OwnRows) on a const call too: the texts stay the same.
    mutable std::vector<std::vector<std::string>> m_arrRows;
    mutable std::optional<CReportRows> m_held;
    // A held column of dates written whole, by column, when a caller reads
    // more than the shown cells of it (a sort); empty until then.
    mutable std::vector<std::vector<std::string>> m_arrHeldTexts;
};

// Sorts by the bytes of the texts, as unsigned characters: case-sensitive,
// with no sense of numbers ("10" before "9").
class CByteOrderProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
