#pragma once
// The actions of the selected device of the devices monitor: "Device
// details...", "Manage device...", "Set device information...", "Remove
// selected devices" and "Learn more about this device..." (the device page).
#include "viewer/monitor/MonitorActionsPanel.h"

class CDeviceActionsPanel : public CMonitorActionsPanel {
public:
    CDeviceActionsPanel(CCustomDrawListCtrl& list, QWidget* pParent);

    // The dialogs of the details and manage links, given the devices list
    // and the selected row's MAC, address and name; the links only move the
    // focus to the list while these are unset.
    using RowDialog = std::function<void(CCustomDrawListCtrl& list, const std::vector<std::string>& arrRow)>;
    RowDialog m_fnDeviceDetails;
    RowDialog m_fnManageDevice;

    void OnDeviceDetails(); // also a double-click of a row
    void OnManageDevice();
    void OnSetDeviceInformation();
    void OnRemoveDevices();
    void OnLearnMore();

private:
    void RunRowDialog(const RowDialog& fnDialog);
};
