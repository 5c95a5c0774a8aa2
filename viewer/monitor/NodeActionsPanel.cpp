/*
 * Adds three links to an actions panel and answers them. Setting notes and removing nodes go to
 * the base class, the latter with the hub call that does the removal. The node page is built here
 * from the first selected row and the hub's snapshots.
 */
#include "viewer/monitor/NodeActionsPanel.h"

#include "viewer/utils/WaitCursor.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/details/NodePage.h"
#include "viewer/resources/StringTable.h"

CNodeActionsPanel::CNodeActionsPanel(CCustomDrawListCtrl& list, QWidget* pParent)
    : CMonitorActionsPanel(list, pParent)
{
    AddLink("Set node information...", PaintActionIcon(ActionIcon::Notes), 29, [this] { OnSetNodeInformation(); });
    AddLink("Remove selected nodes", PaintActionIcon(ActionIcon::Remove), 44, [this] { OnRemoveNodes(); });
    AddLink("Learn more about this node...", PaintActionIcon(ActionIcon::LearnMore), 59, [this] { OnLearnMore(); });
    // 80 * 13 is worked out first, so the height is 1040 / 8 = 130; dividing 13 / 8 first would
    // give 80.
    resize(240, 80 * 13 / 8);
}

void CNodeActionsPanel::OnSetNodeInformation()
{
    SetNotes(CItemNotesDlg::Item::Node);
}

void CNodeActionsPanel::OnRemoveNodes()
{
    RemoveSelected(IDS_REMOVE_NODES_CONFIRM,
                   [](CDataHub& hub, const std::vector<std::string>& arrKeys) { return hub.RemoveNodes(arrKeys); });
}

void CNodeActionsPanel::OnLearnMore()
{
    const auto arrRow = FirstSelectedRow();
    if (arrRow && m_pHub) {
        NodePage page;
        {
            const CWaitCursor wait;
            // The port history is read afresh for each page with graphs.
            std::shared_ptr<const PortHistory> pHistory;
            // With no callback set, history is wanted. If it is switched off or cannot be loaded,
            // pHistory stays null and the page is built from a null history.
            if ((!m_fnHistoryGraphs || m_fnHistoryGraphs()) && m_pHub->LoadPortsHistory())
                pHistory = m_pHub->CopyPortsHistory();
            page = BuildNodePage((*arrRow)[0], (*arrRow)[1], (*arrRow)[2], *m_pHub->CopyNodes(), *m_pHub->CopyDevices(),
                                 *m_pHub->CopyPorts(), *m_pHub->CopySettings(), pHistory.get());
        }
        ShowPage("Node Information", page.strPage, page.strAddress);
    }
    FocusList();
}
