#pragma once
// The box beside a list of the monitor page: the information box about the
// selected row (the help text while nothing is selected), the row's actions
// panel, and the search that F3 continues.
#include "viewer/widgets/CustomDrawListCtrl.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/monitor/DeviceActionsPanel.h"
#include "viewer/monitor/NodeActionsPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <string>

class CMonitorSearchPanel : public QWidget {
public:
    // The searched record text of a row, by the row's column 0 (a device's
    // address list, a node's users); empty when the hub lacks the record.
    using RecordText = std::function<std::string(const std::string& strKey)>;
    // Runs for the row a search selects (a row as shown), as a click would.
    using RowFound = std::function<void(int nShownRow)>;

    // What tells the twins apart.
    struct Texts {
        unsigned nHelp;     // the help text while nothing is selected
        unsigned nNotFound; // a search found nothing
        unsigned nNoMore;   // a search next found nothing more
    };

    CMonitorSearchPanel(CCustomDrawListCtrl& list, CMonitorActionsPanel* pActions, const Texts& texts,
                        QWidget* pParent);

    // Enter in the search box or a click on "Search:": searches the list
    // from its first row for the box's text (upper case). Found: the row is
    // selected and reported; not found: a message says so. An empty text
    // only focuses the list.
    void OnSearch();
    // Searches on from the row after the first selected one for m_strSearch
    // (upper case); the list does not wrap. Found: the row is selected and
    // reported; not found: the search is forgotten and a message says so.
    void SearchNext();
    // Repainted when the GUI thread is next free: with a selected row the
    // information box on the selection colour and the actions panel; else
    // the help text alone.
    void Repaint();
    bool IsActionsVisible() const;

    CLinkLabel m_ctlSearchLabel; // "Search:"
    QLineEdit m_edtSearch;
    QTextEdit m_ctlHelp; // the information box; plain text unless the page formats it
    std::string m_strSearch;
    RecordText m_recordText;
    RowFound m_onFound;
    bool m_bDeviceRecords = false; // the record text must hold the search text followed by ";"

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    bool RowMatches(int nShownRow) const;
    // Tests the rows from nStart on; selects and reports the first match.
    bool FindFrom(int nStart);

    CCustomDrawListCtrl& m_list;
    CMonitorActionsPanel* m_pActions;
    Texts m_texts;
};

class CDevicesSearchPanel : public CMonitorSearchPanel {
public:
    CDevicesSearchPanel(CCustomDrawListCtrl& list, QWidget* pParent);
    CDeviceActionsPanel m_wndActions;
};

class CNodesSearchPanel : public CMonitorSearchPanel {
public:
    CNodesSearchPanel(CCustomDrawListCtrl& list, QWidget* pParent);
    CNodeActionsPanel m_wndActions;
};
