#pragma once
// A list whose chosen cells are links: their text is drawn underlined in
// dark green, and the mouse shows a hand over that text (not over the blank
// rest of the cell). A click on a link's text, Enter or Space on the current
// cell when it is a link, and a screen reader's press on a link cell all send
// linkActivated; what it does is the owner's choice. The current cell shows
// the style's focus frame while the list has the focus.
#include "viewer/models/ListModel.h"

#include <QFont>
#include <QTableView>

#include <string>
#include <unordered_map>

class CLinkListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CLinkListCtrl(QWidget* pParent = nullptr);

    CListModel& List() { return m_list; }

    // Makes a cell a link (key "item/sub-item"), or changes its text.
    void SetLink(int nItem, int nSubItem, const std::string& strText);
    // Owners call it before they refill the list: keys are row numbers.
    void RemoveAllLinks();
    bool IsLink(int nItem, int nSubItem) const;
    // Whether a point of the viewport lies on the text of that cell: the
    // cell less 6 pixels on either side, narrowed to the text's width and
    // height where the column's alignment puts it.
    bool HitTestLink(QPoint point, int nItem, int nSubItem) const;
    // Marks the sort column in the header.
    void SetSortArrow(int nColumn, bool bAscending);
    // Sends linkActivated for a link cell (nothing for another cell).
    void ActivateLink(int nItem, int nSubItem);

    static constexpr int kTextMargin = 6;

signals:
    void linkActivated(int nItem, int nSubItem);

protected:
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    static std::string Key(int nItem, int nSubItem);
    // The link text under a point, or an invalid index.
    QModelIndex LinkAt(QPoint point) const;

    CListModel m_list;
    std::unordered_map<std::string, std::string> m_mapLinks;
    bool m_bOverLink = false;
    QPersistentModelIndex m_pressedLink; // a left press on a link's text, until its release
};
