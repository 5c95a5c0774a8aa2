#pragma once
// The list of the large pages: rows painted by the viewer's look. A selected
// row gets the green band, a grey outline and black text (other rows grey
// text); cells may be a bold first line over normal lines; icon columns
// show the image whose index is the cell's text; an empty list shows a
// text in its middle.
#include "viewer/models/ListModel.h"

#include <QPixmap>
#include <QRect>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTableView>

#include <functional>
#include <vector>

class CCustomDrawListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CCustomDrawListCtrl(QWidget* pParent = nullptr);

    // The rows as filled: row numbers of the list are these, in fill order.
    CListModel& List() { return m_list; }
    const CListModel& List() const { return m_list; }

    // Shows the list through pProxy (a sort order of its own, which the
    // caller keeps alive); rows as shown then map to the list's rows.
    void SetSortProxy(QSortFilterProxyModel* pProxy);
    // The list's row of a row as shown, and back; -1 outside.
    int SourceRow(int nShownRow) const;
    int ShownRow(int nSourceRow) const;
    // Marks the sorted header item and clears the mark of the others; a
    // column without a header item leaves no mark.
    void SetSortArrow(int nColumn, bool bAscending);

    bool m_bBoldFirstLine = false;
    // Selected rows keep the band without the focus. The selection model
    // keeps them selected either way, so the band always shows.
    bool m_bHighlightSelection = false;
    QString m_strEmptyText;
    int m_nImageAlign = 0;                                  // sub-item images: 0 left, 1 right, 2 centre
    const std::vector<QPixmap>* m_pSubItemImages = nullptr; // cell images (columns 1 and on) by image index
    const std::vector<QPixmap>* m_pSmallImages = nullptr;   // column 0: the image left of the text
    const std::vector<QPixmap>* m_pIconImages = nullptr;    // icon columns of rows not selected
    const std::vector<QPixmap>* m_pIconImagesSelected = nullptr;
    std::vector<int> m_arrIconColumns; // column 0 is never one

    // The font of the rows: MS Sans Serif, L pixels high (dpi / 7).
    QFont RowFont(bool bBold = false) const;
    // Where a cell's bold first line and the rest of its text go in the
    // cell's text box: the first line from the top, its lines broken
    // between words; the rest below its last line.
    struct FirstLineBoxes {
        QRect rcFirst;
        QRect rcRest;
    };
    FirstLineBoxes FirstLineLayout(const QRect& rcText, const QString& strFirst) const;
    bool IsIconColumn(int nColumn) const;
    bool IsRowSelected(int nRow) const; // a row as shown

    // Fills the list again through fnFill, keeping the user's place: the
    // selected rows and the current row, found again by the text of
    // nKeyColumn, the row at the top of the view (or, when it is gone, the
    // scroll value) and the horizontal scroll. Returns the row as shown that
    // the owner's details should show: the current row when it is selected
    // again, else the first selected row; -1 when none is.
    int RefillKeepingPlace(int nKeyColumn, const std::function<void()>& fnFill);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CListModel m_list;
};
