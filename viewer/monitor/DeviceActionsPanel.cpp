/*
 * Fills the actions panel with the device links and connects each to its handler. The handlers
 * take the first selected row from the base panel, run a dialog or build a page for it, and give
 * the focus back to the list. Removal goes to the base's RemoveSelected, which covers all selected
 * rows and moves the focus itself.
 */
#include "viewer/monitor/DeviceActionsPanel.h"

#include "viewer/utils/WaitCursor.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/details/DevicePage.h"
#include "viewer/resources/StringTable.h"

CDeviceActionsPanel::CDeviceActionsPanel(CCustomDrawListCtrl& list, QWidget* pParent)
    : CMonitorActionsPanel(list, pParent)
{
    // The heights step by 15 units, which AddLink scales by 13/8: 19 becomes 30 pixels and 34
    // becomes 55.
    AddLink("Device details...", PaintActionIcon(ActionIcon::Details), 19, [this] { OnDeviceDetails(); });
    AddLink("Manage device...", PaintActionIcon(ActionIcon::Manage), 34, [this] { OnManageDevice(); });
    AddLink("Set device information...", PaintActionIcon(ActionIcon::Notes), 49, [this] { OnSetDeviceInformation(); });
    AddLink("Remove selected devices", PaintActionIcon(ActionIcon::Remove), 64, [this] { OnRemoveDevices(); });
    AddLink("Learn more about this device...", PaintActionIcon(ActionIcon::LearnMore), 79, [this] { OnLearnMore(); });
    resize(240, 100 * 13 / 8);
}

void CDeviceActionsPanel::RunRowDialog(const RowDialog& fnDialog)
{
    // The texts are copies, so they stay valid whatever the dialog does to the list.
    const auto arrRow = FirstSelectedRow();
    if (arrRow && fnDialog)
        fnDialog(m_list, *arrRow);
    FocusList();
}

void CDeviceActionsPanel::OnDeviceDetails()
{
    RunRowDialog(m_fnDeviceDetails);
}

void CDeviceActionsPanel::OnManageDevice()
{
    RunRowDialog(m_fnManageDevice);
}

void CDeviceActionsPanel::OnSetDeviceInformation()
{
    SetNotes(CItemNotesDlg::Item::Device);
    FocusList();
}

void CDeviceActionsPanel::OnRemoveDevices()
{
    RemoveSelected(IDS_REMOVE_DEVICES_CONFIRM,
                   [](CDataHub& hub, const std::vector<std::string>& arrKeys) { return hub.RemoveDevices(arrKeys); });
}

void CDeviceActionsPanel::OnLearnMore()
{
    const auto arrRow = FirstSelectedRow();
    if (arrRow && m_pHub) {
        // The inner block ends the wait cursor before ShowPage, which may run a modal dialog.
        std::string strPage;
        {
            const CWaitCursor wait;
            strPage = BuildDevicePage((*arrRow)[0], (*arrRow)[1], (*arrRow)[2], *m_pHub->CopyDevices(),
                                      *m_pHub->CopyPorts(), *m_pHub->CopySettings());
        }
        ShowPage("Device Information", strPage, (*arrRow)[1]);
    }
    FocusList();
}
