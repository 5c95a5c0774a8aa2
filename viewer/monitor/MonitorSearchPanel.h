#pragma once
// The box beside a list of the monitor page: the information box about the
// selected row (the help text while nothing is selected), the row's actions
// panel, and the search that F3 continues.
#include "viewer/CustomDrawListCtrl.h"

#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <string>

// The actions of the selected row, below the information box; shown only
// while the list has a selected row.
class CMonitorActionsPanel : public QWidget {
public:
    explicit CMonitorActionsPanel(QWidget* pParent);
    // Runs on a double-click of a row while the panel is shown.
    std::function<void()> m_onDoubleClick;
};

class CDeviceActionsPanel : public CMonitorActionsPanel {
public:
    using CMonitorActionsPanel::CMonitorActionsPanel;
    // The device details of the selected row.
    void OnDeviceDetails();
};

class CNodeActionsPanel : public CMonitorActionsPanel {
public:
    using CMonitorActionsPanel::CMonitorActionsPanel;
    // The detail page of the selected node.
    void OnLearnMore();
};

class CMonitorSearchPanel : public QWidget {
public:
    // The searched record text of a row, by the row's column 0 (a device's
    // address list, a node's users); empty when the hub lacks the record.
    using RecordText = std::function<std::string(const std::string& strKey)>;
    // Runs for the row a search selects (a row as shown), as a click would.
    using RowFound = std::function<void(int nShownRow)>;

    CMonitorSearchPanel(CCustomDrawListCtrl& list, CMonitorActionsPanel* pActions, unsigned nHelpText,
                        unsigned nNoMoreText, QWidget* pParent);

    // Searches on from the row after the first selected one for m_strSearch
    // (upper case); the list does not wrap. Found: the row is selected and
    // reported; not found: the search is forgotten and a message says so.
    void SearchNext();
    // Repainting at once: with a selected row the information box on the
    // selection colour and the actions panel; else the help text alone.
    void Repaint();
    bool IsActionsVisible() const;

    QTextEdit m_ctlHelp; // the information box; plain text unless the page formats it
    std::string m_strSearch;
    RecordText m_recordText;
    RowFound m_onFound;
    bool m_bDeviceRecords = false; // the record text must hold the search text followed by ";"

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool RowMatches(int nShownRow) const;

    CCustomDrawListCtrl& m_list;
    CMonitorActionsPanel* m_pActions;
    unsigned m_nHelpText;
    unsigned m_nNoMoreText;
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
