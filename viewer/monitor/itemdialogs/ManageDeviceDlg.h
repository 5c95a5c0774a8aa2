#pragma once
// "Manage Device and Interfaces": how much of one device the service
// manages (the device with its ports, without them, or nothing), which of
// its ports, and by which of its addresses it is queried. OK reads the
// server's settings afresh, writes the choice into them and hands them to
// the service; only when the service took them does it correct the
// device's row of the monitor's devices list and the hub's device counts.
// The service's own check of who may hand settings over is what guards
// the change; a refusal is reported like any failed save.
#include "viewer/models/ListModel.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/scan/DeviceManagement.h"
#include "viewer/models/CheckedRowsProxy.h"

#include <QDialog>
#include <QMessageBox>
#include <QTableView>

#include <functional>
#include <string>

class CCustomDrawListCtrl;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CManageDeviceDlg : public QDialog {
public:
    // pDevicesList: the monitor's devices list, whose row of the device OK
    // corrects (none: no row to correct). strMac: the device's key.
    CManageDeviceDlg(CDataHub& hub, CCustomDrawListCtrl* pDevicesList, std::string strMac, QWidget* pParent = nullptr);

    // The radio buttons and the ports buttons.
    void OnManage();
    void OnManageWithoutPorts();
    void OnUnmanage();
    void OnManageAll();
    void OnUnmanageAll();
    // A mouse press on an address row, before the list toggles a box under
    // it: a checked row is cleared, else every other row is, so that a click
    // on a box leaves exactly that address checked.
    void OnAddressClick(int nRow);
    void accept() override; // OK

    // The state the radio buttons show.
    DeviceManageState ChosenState() const;

    // The lists' rows as shown.
    int PortCount() const { return m_portRows.rowCount(); }
    std::string PortText(int nRow) const;
    bool IsPortChecked(int nRow) const { return m_portRows.IsChecked(nRow); }
    void SetPortChecked(int nRow, bool bChecked) { m_portRows.SetChecked(nRow, bChecked); }
    int AddressCount() const { return m_addressRows.rowCount(); }
    std::string AddressText(int nRow) const;
    bool IsAddressChecked(int nRow) const { return m_addressRows.IsChecked(nRow); }
    QRect AddressBoxRect(int nRow) const; // in the addresses list's viewport

    // Shows a message box; tests replace it.
    std::function<void(QMessageBox::Icon, unsigned nStringId)> m_fnMessage;

    QPushButton* m_btnOk;
    QPushButton* m_btnCancel; // its place sets the painted panel's
    QPushButton* m_btnManageAll;
    QPushButton* m_btnUnmanageAll;
    QRadioButton* m_pManage;
    QRadioButton* m_pManageWithoutPorts;
    QRadioButton* m_pUnmanage;
    QLabel* m_wndSingleAddressNote;  // in place of the addresses list
    QLabel* m_wndPortsUnmanagedNote; // in place of the ports list
    QTableView m_wndAddressList;
    QTableView m_wndPortList;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // The constructor's steps, in this order: the controls of each part of
    // the dialog at their places, then the state of the settings held.
    void PlaceTitleAndGroups();
    void PlaceStatusButtons();
    QRect Below(int x, int y, int cx, int cy) const;
    QGroupBox* Group(const char* pszTitle, QRect rc);
    void PlacePortsList();
    void PlaceAddressList();
    void PlaceDialogButtons();
    void ShowSettings();
    void FillPorts(const CZandrelDoc& doc, DeviceManageState state);
    void FillAddresses(const CZandrelDoc& doc);
    void ShowPorts(bool bShow);
    // Corrects the device's row of the devices list after a save.
    void CorrectDevicesRow(const DeviceManagement& choice);

    CDataHub& m_hub;
    CCustomDrawListCtrl* m_pDevicesList;
    std::string m_strMac;
    CListModel m_ports;
    CCheckedRowsProxy m_portRows;
    CListModel m_addresses;
    CCheckedRowsProxy m_addressRows;
    QLabel* m_pTitle;
    QGroupBox* m_pStatusGroup = nullptr;
    int m_nBelow = 0; // pixels the status frame grew to hold its radios
};
