#pragma once
// A list of texts by row and column for a QTableView, with the by-row,
// by-column calls the pages use (insert a column or an item, set and read
// an item's text).
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <string>
#include <vector>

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
    // Appends many rows at once (one notification), for large lists, with
    // their cell images (by row, then column; -1 none) when given.
    void AppendRows(std::vector<std::vector<std::string>> arrRows, std::vector<std::vector<int>> arrImages = {});
    // Removes one row, or all of them; the removal is announced before it
    // happens (rowsAboutToBeRemoved), while the row still counts.
    void DeleteItem(int nRow);
    void DeleteAllItems();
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
    int GetItemCount() const { return int(m_arrRows.size()); }
    int GetColumnCount() const { return int(m_arrHeaders.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

private:
    std::vector<std::string> m_arrHeaders;
    std::vector<Qt::Alignment> m_arrAlignments;
    std::vector<std::vector<std::string>> m_arrValueNames; // by column
    std::vector<std::vector<int>> m_arrImages;             // by row, then column; -1 none
    std::vector<std::vector<std::string>> m_arrRows;
};

// Sorts by the bytes of the texts, as unsigned characters: case-sensitive,
// with no sense of numbers ("10" before "9").
class CByteOrderProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
