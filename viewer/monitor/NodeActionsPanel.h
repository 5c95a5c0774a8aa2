#pragma once
// The actions of the selected node of the nodes monitor: "Set node
// information...", "Remove selected nodes" and "Learn more about this
// node..." (the node page, with the history graphs of its switch port).
#include "viewer/monitor/MonitorActionsPanel.h"

class CNodeActionsPanel : public CMonitorActionsPanel {
public:
    CNodeActionsPanel(CCustomDrawListCtrl& list, QWidget* pParent);

    // Whether node pages carry history graphs (the viewer's setting).
    // Unset: they do.
    std::function<bool()> m_fnHistoryGraphs;

    void OnSetNodeInformation();
    void OnRemoveNodes();
    void OnLearnMore(); // also a double-click of a row
};
