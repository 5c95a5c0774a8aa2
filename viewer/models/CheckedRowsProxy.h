#pragma once
// The sort order and the check boxes of a list with a check box in its
// first column: the boxes belong to the list's rows (they follow a row
// through every sort). The "IP Address" column sorts by the addresses as
// numbers, the others by the bytes of their texts.
#include "viewer/models/ListModel.h"

#include <QRect>

#include <vector>

class QAbstractItemView;

class CCheckedRowsProxy : public CByteOrderProxy {
public:
    explicit CCheckedRowsProxy(int nAddressColumn, QObject* pParent = nullptr);

    // By the rows as shown.
    bool IsChecked(int nRow) const;
    void SetChecked(int nRow, bool bChecked);
    void SetAllChecked(bool bChecked);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int nRole) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int SourceRow(int nRow) const;

    int m_nAddressColumn;
    mutable std::vector<char> m_arrChecked; // by the list's rows; grows with them
};

// Where the item delegate puts the box of a cell with a check box and a
// text, in the view's viewport.
QRect ItemCheckBoxRect(const QAbstractItemView& view, const QModelIndex& index);
